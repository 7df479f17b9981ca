// Daylight-saving corrections per market key, read from "daylight.ini", and whole-hour shifts
// between time zones. A table is built whole by Load and never changed afterwards; the time
// service swaps tables under its time-zone lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/quote/VirDate.h"

namespace Veko::Platform {

using Utility::VirDate;

struct DaylightRule {
    std::int32_t Begin { 0 };  // yyyymmdd, the first day of daylight-saving time
    std::int32_t End { 0 };    // yyyymmdd, the first day after it
    std::int32_t Bias { 0 };   // minutes; only 60 ever applies

    // One hour forward (forward true) or back inside [Begin, End); an invalid date-time and
    // any other day stay as they are.
    VirDate Apply(const VirDate& dateTime, bool forward) const;
};

class TimeZoneSvc {
public:
    virtual ~TimeZoneSvc() = default;

    void Load(const std::wstring& path);
    // The rule of exactly the key, else the first whose section name equals it ignoring case.
    const DaylightRule* FindRule(const std::wstring& marketKey) const;

private:
    std::map<std::wstring, DaylightRule> m_rules;
};

// The date-time moved by (to - from) hours, crossing as many days as that takes; minutes and
// seconds stay.
VirDate ShiftHours(const VirDate& dateTime, std::int32_t fromOffset, std::int32_t toOffset);

}  // namespace Veko::Platform
