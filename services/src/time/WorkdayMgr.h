// The trading calendar: per market key, holidays (whole days or hours of a day), weekend days
// that are extra workdays, and the end of Friday's night session (the Friday extension).
//
// Read from "holidayX.ini", "exwkdayx.ini" and "FridayEx.ini". A calendar is built whole by
// Load and never changed afterwards, so any number of threads may read one; it has no lock of
// its own. Section names and market keys compare exactly; assignment keys are upper-cased in
// ASCII only when loaded, and the market key the same way when looked up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/quote/VirDate.h"

namespace Veko::Platform {

using Utility::VirDate;

// One day of a day set. Both range vectors empty means the whole day; otherwise element i of
// each forms the half-open range i, as hour x 100 + minute (hours up to 47 in trading-day form).
struct DayEntry {
    std::int32_t Day { 0 };
    std::vector<std::int32_t> Begins;
    std::vector<std::int32_t> Ends;
};

// One calendar of one year: the month key ("05") followed by the day text as written ("01").
class CXDayInfo {
public:
    virtual ~CXDayInfo() = default;

    // Parses the twelve month keys "01" to "12" of the section.
    void LoadSection(const std::wstring& path, const std::wstring& section);
    // One month line: "09,12,13" or "01[2100-2700],02". Entries of the same day add up.
    void ParseMonth(const std::wstring& monthKey, const std::wstring& value);
    // Whether the date is in the set; for a partial day, whether the time of day of dateTime
    // lies in one of its ranges (a time of 00:00 never does).
    bool Contains(const VirDate& date, const VirDate& dateTime) const;

    const std::map<std::wstring, DayEntry>& Days() const { return m_days; }

private:
    void AddEntry(const std::wstring& key, const std::wstring& text, const std::wstring* ranges);

    std::map<std::wstring, DayEntry> m_days;
};

class CWorkdayMgr {
public:
    virtual ~CWorkdayMgr() = default;

    void Load(const std::wstring& holidayPath, const std::wstring& extraWorkdayPath, const std::wstring& fridayPath);

    bool IsHoliday(const std::wstring& marketKey, const VirDate& date, const VirDate& dateTime) const;
    bool IsExtraWorkday(const std::wstring& marketKey, const VirDate& date) const;
    // Not a holiday, and an extra workday or Monday to Friday.
    bool IsWorkday(const std::wstring& marketKey, const VirDate& date) const;
    // Minutes after Friday 00:00; -1 when the market has none.
    std::int32_t GetFridayExtension(const std::wstring& marketKey) const;
    // The trading date a night-session date-time belongs to: the next day, or the Monday after
    // a Friday or Saturday when the market has a Friday extension. May be a holiday.
    VirDate NextTradingDate(const std::wstring& marketKey, bool crossesMidnight, const VirDate& dateTime) const;

private:
    using DaySets = std::map<std::wstring, CXDayInfo>;
    using Assignments = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

    static void LoadDayFile(const std::wstring& path, const wchar_t* prefix, DaySets& daySets,
                            Assignments& assignments);
    void LoadFridayExtensions(const std::wstring& path);
    // The day set named for the market in the year of the date; null when there is none.
    static const CXDayInfo* FindDaySet(const DaySets& daySets, const Assignments& assignments,
                                       const wchar_t* assignmentFormat, const std::wstring& marketKey,
                                       const VirDate& date);

    DaySets m_holidays;
    DaySets m_extraWorkdays;
    Assignments m_holidayAssignments;
    Assignments m_extraWorkdayAssignments;
    std::map<std::wstring, std::int32_t> m_fridayExtensions;
};

// ASCII letters a-z to A-Z; every other character as it is.
std::wstring UpperCaseAscii(std::wstring text);

}  // namespace Veko::Platform
