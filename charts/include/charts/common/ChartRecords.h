// Value records the chart windows and the info panels share, with their comparisons. Plain
// values; no locks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"

// The chart item a click selected: the indicator line of a graph (for highlighting it) and
// the instrument and indicator it belongs to.
struct ChartSelection {
    // The instrument; its numbers -1 when empty.
    Veko::STKPTR key;
    std::int32_t indicator { -1 };
    std::int32_t graphIndex { -1 };
    std::wstring name;
    std::int32_t lineIndex { -1 };
    std::int32_t pointIndex { -1 };
    std::int32_t outputLine { -1 };
    std::int32_t outputColumn { -1 };
    std::wstring text;

    // Every number -1, every text empty.
    void Reset() { *this = ChartSelection {}; }
    // A selected line: a graph and a line text.
    bool IsSet() const { return graphIndex >= 0 && !text.empty(); }
    // No indicator selected: no instrument or no name.
    bool IsEmpty() const { return key.MarketID < 0 || name.empty(); }
    // Another graph, name (ignoring case), output line or text; the line and point index are
    // not compared.
    bool Differs(const ChartSelection& other) const;
    void Assign(const ChartSelection& other) { *this = other; }
};

// The per-contract record of the bar feeders, the tick chart and the info panels.
struct StockInfoRecord {
    std::int32_t id { -1 };
    std::wstring code;
    std::wstring name;
    std::wstring market;
    std::map<std::wstring, std::wstring> children;
    std::int32_t decimals { -1 };
    double values[9] {};
    std::wstring unit;
    double extras[5] {};
};

inline bool WStringNotEqual(const std::wstring& a, const std::wstring& b) { return a != b; }

// A series of a data key and a number (an indicator or a layer).
struct SeriesKey {
    Veko::DataKey key;
    std::int32_t number { 0 };
};

// By contract (market, code ignoring case), data type, parameter, then the number; the date
// is not compared, so one series stands for every day of a contract.
struct SeriesKeyLess {
    bool operator()(const SeriesKey& a, const SeriesKey& b) const;
};
