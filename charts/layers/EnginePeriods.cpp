#include "charts/layers/EnginePeriods.h"

#include <atomic>
#include <iterator>

#include "platform/crt.h"
#include "sdk/quote/DataKey.h"

namespace {

struct EnginePeriodRow {
    int code;
    const wchar_t* dataType;  // null: no cycle name
    int kind;
    int multiplier;           // 0: the any-count
};

constexpr EnginePeriodRow EnginePeriodRows[] = {
    { 0, L"KLine_Min", 6, 1 },        { 1, L"KLine_3Min", 6, 3 },     { 2, L"KLine_5Min", 6, 5 },
    { 3, L"KLine_15Min", 6, 15 },     { 4, L"KLine_30Min", 6, 30 },   { 5, L"KLine_Hour", 6, 60 },
    { 6, L"KLine_AnyMin", 6, 0 },     { 7, L"KLine_Day", 7, 1 },      { 8, L"KLine_Week", 8, 1 },
    { 9, L"KLine_Month", 9, 1 },      { 10, L"KLine_AnyDay", 7, 0 },  { 11, L"KLine_Season", 10, 1 },
    { 12, L"KLine_Year", 11, 1 },     { 13, nullptr, 3, 1 },          { 14, L"KLine_2Hour", 6, 120 },
    { 15, L"KLine_4Hour", 6, 240 },   { 16, L"KLine_Second", 5, 1 },  { 17, L"KLine_5Second", 5, 5 },
    { 18, L"KLine_30Second", 5, 30 }, { 19, L"KLine_AnySecond", 5, 0 },
};

// Names that reach the engine as another code with a fixed multiplier.
struct EngineForwardOnly {
    const wchar_t* dataType;
    int code;
    int kind;
    int multiplier;
};
constexpr EngineForwardOnly EngineForwardOnlyRows[] = {
    { L"KLine_10Min", 6, 6, 10 },
    { L"KLine_15Second", 19, 5, 15 },
};

std::atomic<int> EngineMaxDataRecords { DefaultMaxDataRecords };

}  // namespace

void ToEnginePeriod(const Veko::DataKey& key, int& kind, int& multiplier, std::uint16_t& code)
{
    for (const EngineForwardOnly& row : EngineForwardOnlyRows) {
        if (key.DataType != row.dataType) continue;
        kind = row.kind;
        multiplier = row.multiplier;
        code = static_cast<std::uint16_t>(row.code);
        return;
    }
    for (const EnginePeriodRow& row : EnginePeriodRows) {
        // "KLine_Second" only comes back from the engine; seconds go forward as code 17 and up.
        if (!row.dataType || row.code == 16 || key.DataType != row.dataType) continue;
        kind = row.kind;
        multiplier = row.multiplier ? row.multiplier : _wtoi(key.Param.c_str());
        code = static_cast<std::uint16_t>(row.code);
        return;
    }
}

void FromEnginePeriod(int code, int anyCount, int& kind, int& multiplier, std::wstring& dataType)
{
    kind = EnginePeriodKindNone;
    multiplier = 1;
    dataType.clear();
    if (code < 0 || code >= static_cast<int>(std::size(EnginePeriodRows))) return;
    const EnginePeriodRow& row = EnginePeriodRows[code];
    kind = row.kind;
    multiplier = row.multiplier ? row.multiplier : anyCount;
    if (row.dataType) dataType = row.dataType;
}

bool IsKnownPeriod(int code)
{
    return code >= 0 && code < static_cast<int>(std::size(EnginePeriodRows));
}

bool IsAnyLengthPeriod(int code)
{
    return code == 6 || code == 10 || code == 19;
}

int GetMaxDataRecords()
{
    return EngineMaxDataRecords.load(std::memory_order_relaxed);
}

void SetMaxDataRecords(int limit)
{
    if (limit > 0) EngineMaxDataRecords.store(limit, std::memory_order_relaxed);
}
