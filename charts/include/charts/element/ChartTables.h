// The chart library's fixed vocabulary: cycle names and codes, view layouts, quote levels,
// line colours, the multi-day menu, the quote item catalogue, and five chart settings.
//
// The tables are constant and built with the library, so any thread may read them. The five
// setting texts start at their defaults; only the UI property manager replaces them (on the
// user-interface thread), and K-line charts replace RecentCycle when their cycle changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A display name or short name with its cycle identifier.
struct CycleNamePair {
    const wchar_t* name;
    const wchar_t* cycle;
};

struct QuoteItemName {
    int id;
    const wchar_t* name;
};

struct CycleCode {
    const wchar_t* cycle;
    int code;
};

inline constexpr std::size_t CycleMenuTableSize = 16;
inline constexpr std::size_t CycleShortNamesSize = 18;
inline constexpr std::size_t CalcCycleCodesSize = 23;
inline constexpr std::size_t MultiCycleListSize = 12;
inline constexpr std::size_t QuoteItemCatalogueSize = 99;

// The cycles the chart button bar offers, "分时" first; no year or any-length cycles.
extern const CycleNamePair CycleMenuTable[CycleMenuTableSize];
// Short names by cycle; the any-length rows hold only the unit ("秒", "分", "天").
extern const CycleNamePair CycleShortNames[CycleShortNamesSize];
// The formula engine's cycle codes.
extern const CycleCode CalcCycleCodes[CalcCycleCodesSize];
// The multi-cycle window's default cycles; the first is the empty identifier.
extern const wchar_t* const MultiCycleList[MultiCycleListSize];
extern const wchar_t* const ViewLayoutNames[6];
extern const int ViewLayoutCounts[12];
// Numbered 1, 2 and 3 in this order.
extern const wchar_t* const QuoteLevelNames[3];
extern const wchar_t* const KLineLineColorNames[8];
// "-" is a separator line.
extern const wchar_t* const RecentDayItems[13];
extern const QuoteItemName QuoteItemCatalogue[QuoteItemCatalogueSize];

// Exact, case-sensitive look-ups.
std::optional<int> FindCalcCycleCode(const std::wstring& cycle);
// Empty when the cycle has no short name.
std::wstring FindCycleShortName(const std::wstring& cycle);
// The display name of a cycle of the button bar's menu; empty when it offers none.
std::wstring FindCycleMenuName(const std::wstring& cycle);

// Chart settings as text, defaults until the quote settings are read.
extern std::wstring CommonSwitchIndicators;
extern std::wstring DefaultKLineCycle;
extern std::wstring DiagnosisAddress;
extern std::wstring ProfitLossAvgPriceField;
// The cycle a K-line chart switched to last; new charts start with it when the default cycle
// setting is "最近使用周期".
extern std::wstring RecentCycle;
