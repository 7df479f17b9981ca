#include "frame/menus/CycleParams.h"

#include <cstdint>
#include <string>

namespace {

// The cycle of a count, or null when the unit has none for it.
const wchar_t* CycleName(int unit, int count)
{
    switch (unit) {
    case CycleUnitMinutes:
        switch (count) {
        case 1: return L"KLine_Min";
        case 3: return L"KLine_3Min";
        case 5: return L"KLine_5Min";
        case 10: return L"KLine_10Min";
        case 15: return L"KLine_15Min";
        case 20: return L"KLine_20Min";
        case 30: return L"KLine_30Min";
        default: return L"KLine_AnyMin";
        }
    case CycleUnitHours:
        switch (count) {
        case 1: return L"KLine_Hour";
        case 2: return L"KLine_2Hour";
        case 3: return L"KLine_3Hour";
        case 4: return L"KLine_4Hour";
        default: return L"KLine_AnyMin";
        }
    case CycleUnitDays: return count == 1 ? L"KLine_Day" : L"KLine_AnyDay";
    case CycleUnitWeeks: return L"KLine_Week";
    case CycleUnitMonths: return count == 1 ? L"KLine_Month" : nullptr;
    case CycleUnitQuarters: return count == 1 ? L"KLine_Season" : nullptr;
    case CycleUnitYears: return count == 1 ? L"KLine_Year" : nullptr;
    case CycleUnitSeconds:
        switch (count) {
        case 5: return L"KLine_5Second";
        case 15: return L"KLine_15Second";
        case 30: return L"KLine_30Second";
        default: return L"KLine_AnySecond";
        }
    default: return nullptr;
    }
}

}  // namespace

void CycleToParams(Json::Value& target, int unit, int count)
{
    if (!target.isNull() && !target.isObject()) return;
    if (const wchar_t* cycle = CycleName(unit, count)) target[L"Cycle"] = cycle;
    // Hours beyond the fixed cycles go as any-minute cycles.
    const bool anyHours = unit == CycleUnitHours && (count < 1 || count > 4);
    const std::int64_t interval = anyHours ? std::int64_t(count) * 60 : count;
    target[L"Interval"] = std::to_wstring(interval);
    target[L"Assigned"] = L"1";
}
