// Readings of the formula engine's values as the charts use them, and the initial state of the
// records the chart windows, the trend chart and the indicator layers embed. The value record
// and its readings are the engine's own (qrcalc/CalcInterface.h); the charts' names for two of
// them are kept here. Plain values; no locks.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "qrcalc/CalcInterface.h"
#include "sdk/quote/DataKey.h"

// Type 2: the integer is not 0; type 4: a magnitude of at least 1e-8; other types: false.
inline bool IsFormulaValueNonZero(const CalcParam& value) { return CalcParamIsTrue(value); }
// Type 4: the double; type 2: the integer; other types: 0.0.
inline double FormulaValueAsDouble(const CalcParam& value) { return CalcParamToDouble(value); }

// A chart's data request before it is filled.
struct ChartDataRequest {
    Veko::DataKey key;
    std::int32_t requestId { -1 };
    std::int32_t mode { 4 };
    bool sent { false };
    std::wstring caption;
    std::wstring parameters;
    bool answered { false };
};

// A value range; empty (minimum above maximum) until a value is taken in.
struct ChartValueRange {
    double minimum { std::numeric_limits<double>::max() };
    double maximum { std::numeric_limits<double>::lowest() };

    bool IsEmpty() const { return minimum > maximum; }
};

// What an indicator layer keeps of its scale between paints.
struct IndicatorScaleState {
    std::int32_t kind { 0 };
    Veko::DataKey key;
    std::int32_t indicator { -1 };
    ChartValueRange range;
    std::uint8_t fixed { 0 };
    std::uint8_t reversed { 0 };
    std::int32_t scaleType { 0 };
    ChartValueRange ownRange;
    std::int32_t firstBar { -1 };
    std::int32_t lastBar { -1 };
    std::int32_t highBar { -1 };
    std::int32_t lowBar { -1 };
    std::int32_t decimals { 0 };
    std::int32_t hotLine { -1 };
};

struct TextPair {
    std::wstring first;
    std::wstring second;
};

// Back to the state the constructors give.
void InitChartDataRequest(ChartDataRequest& record);
void InitIndicatorScaleState(IndicatorScaleState& record);
// Empties both texts and gives their storage back.
void ReleaseTextPair(TextPair& record);
