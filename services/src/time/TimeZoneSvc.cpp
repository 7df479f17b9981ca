/*
 * Load turns each section of an ini file into a DaylightRule, FindRule looks up the rule for a
 * market key, and Apply moves a date-time by that rule's hour. ShiftHours needs no table: it works
 * from two whole-hour offsets alone.
 */
#include "time/TimeZoneSvc.h"

#include "platform/crt.h"
#include "platform/ini.h"
#include "sdk/util/ProfileLists.h"
#include "time/ProfileReads.h"

namespace Veko::Platform {

VirDate DaylightRule::Apply(const VirDate& dateTime, bool forward) const
{
    VirDate moved = dateTime;
    if (!dateTime.IsValid() || Bias != 60) return moved;
    // Only the calendar day is compared, so the correction starts and ends at midnight. With Begin
    // 20240310 and End 20241103, 20241102 still moves and 20241103 does not.
    const std::int64_t day = static_cast<std::int64_t>(dateTime.Year) * 10000 + dateTime.Month * 100 + dateTime.Day;
    if (day < Begin || day >= End) return moved;
    if (forward)
        moved.NextHour();
    else
        moved.PrevHour();
    return moved;
}

void TimeZoneSvc::Load(const std::wstring& path)
{
    m_rules.clear();
    for (const std::wstring& section : Utility::ReadProfileSectionNames(path)) {
        DaylightRule rule;
        rule.Begin = static_cast<std::int32_t>(GetPrivateProfileIntW(section.c_str(), L"begin", 0, path.c_str()));
        rule.End = static_cast<std::int32_t>(GetPrivateProfileIntW(section.c_str(), L"end", 0, path.c_str()));
        // A missing key reads as 0, and a Bias of 0 makes Apply leave every date-time unchanged.
        rule.Bias = static_cast<std::int32_t>(GetPrivateProfileIntW(section.c_str(), L"bias", 0, path.c_str()));
        m_rules[section] = rule;
    }
}

const DaylightRule* TimeZoneSvc::FindRule(const std::wstring& marketKey) const
{
    // The returned pointer refers into m_rules and dangles once Load clears the map.
    if (const auto exact = m_rules.find(marketKey); exact != m_rules.end()) return &exact->second;
    for (const auto& [section, rule] : m_rules)
        if (_wcsicmp(section.c_str(), marketKey.c_str()) == 0) return &rule;
    return nullptr;
}

// A shift of more than a day steps day by day until the hour lies in 0-23; the step leaves an
// invalid date as it is, so such a date only has its hour set.
VirDate ShiftHours(const VirDate& dateTime, std::int32_t fromOffset, std::int32_t toOffset)
{
    VirDate shifted = dateTime;
    std::int64_t hour = static_cast<std::int64_t>(toOffset) + dateTime.Hour - fromOffset;
    // Rounds down, so the hour left over is never negative: 03:00 from offset 8 to -5 gives -10,
    // hence -1 day and 14:00.
    std::int64_t days = hour >= 0 ? hour / 24 : -((-hour + 23) / 24);
    hour -= days * 24;
    if (shifted.IsValid()) {
        for (; days > 0; --days) shifted.NextDay();
        for (; days < 0; ++days) shifted.PrevDay();
    }
    shifted.Hour = static_cast<std::int32_t>(hour);
    return shifted;
}

}  // namespace Veko::Platform
