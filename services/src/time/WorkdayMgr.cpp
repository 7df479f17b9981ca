/*
 * Loads the trading calendar from three ini files and answers questions about single dates from
 * it. A holiday or extra-workday file holds two kinds of section: assignments, which name a
 * calendar for each market in a year, and day sets, which list that calendar's days. Load parses
 * both kinds into maps, and FindDaySet joins them again at lookup, so the order of the sections in
 * a file does not matter. IsWorkday combines holidays, extra workdays and the weekday;
 * NextTradingDate looks only at the weekday and the Friday extension.
 */
#include "time/WorkdayMgr.h"

#include "platform/crt.h"
#include "platform/format.h"
#include "platform/ini.h"
#include "sdk/util/ProfileLists.h"
#include "time/ProfileReads.h"

namespace Veko::Platform {
namespace {

// The terminator is included, so an assignment value keeps at most 259 characters.
constexpr std::size_t AssignmentValueBuffer = 260;
constexpr std::size_t MonthValueBuffer = 1024;

// Empty pieces vanish: "a,,b," gives "a" and "b". After a trailing separator start equals the size
// of the text; that last, empty piece is dropped too.
std::vector<std::wstring> SplitDroppingEmpty(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::size_t stop = end == std::wstring::npos ? text.size() : end;
        if (stop > start) items.push_back(text.substr(start, stop - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return items;
}

// The range list of a bracketed entry; an entry whose ']' is missing takes the rest of the text.
std::wstring RangeList(const std::wstring& rest, std::size_t open, std::size_t close)
{
    if (close == std::wstring::npos) return rest.substr(open + 1);
    return rest.substr(open + 1, close - open - 1);
}

}  // namespace

std::wstring UpperCaseAscii(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

void CXDayInfo::LoadSection(const std::wstring& path, const std::wstring& section)
{
    for (int month = 1; month <= 12; ++month) {
        const std::wstring monthKey = platform::FormatW(L"%02d", month);
        const std::wstring value = ReadValue(path, section, monthKey, MonthValueBuffer);
        if (!value.empty()) ParseMonth(monthKey, value);
    }
}

// Cuts entries off the front of rest until no comma is left; the tail is the last entry. For month
// "05", "01[2100-2700],02" first has its '[' at 2, before the comma at 13, so "0501" gets the
// range and rest becomes "02", which the tail stores as "0502" for the whole day.
void CXDayInfo::ParseMonth(const std::wstring& monthKey, const std::wstring& value)
{
    std::wstring rest = value;
    std::size_t comma = rest.find(L',');
    while (comma != std::wstring::npos && comma > 0) {
        // A '[' before the first comma means that the comma may belong to the range list, as in
        // "01[0900-1130,2100-2700]", so the entry is cut at ']' instead.
        const std::size_t open = rest.find(L'[');
        if (open == std::wstring::npos || open >= comma) {
            AddEntry(monthKey + rest.substr(0, comma), rest, nullptr);
            rest.erase(0, comma + 1);
        } else {
            const std::size_t close = rest.find(L']', open + 1);
            const std::wstring ranges = RangeList(rest, open, close);
            AddEntry(monthKey + rest.substr(0, open), rest, &ranges);
            // The character after ']' separates this entry from the next.
            rest = close == std::wstring::npos || close + 2 > rest.size() ? std::wstring() : rest.substr(close + 2);
        }
        comma = rest.find(L',');
    }
    if (rest.empty()) return;
    const std::size_t open = rest.find(L'[');
    if (open == std::wstring::npos) {
        AddEntry(monthKey + rest, rest, nullptr);
        return;
    }
    const std::wstring ranges = RangeList(rest, open, rest.find(L']', open + 1));
    AddEntry(monthKey + rest.substr(0, open), rest, &ranges);
}

// The key keeps the day as written, and Contains looks it up with two digits, so day 5 must be
// written "05". The text may run on past the entry, because _wtoi stops at the first character
// that is no digit.
void CXDayInfo::AddEntry(const std::wstring& key, const std::wstring& text, const std::wstring* ranges)
{
    // Finds the entry of an earlier mention of the same day, if there is one, so that its ranges
    // are kept and new ones are appended.
    DayEntry& entry = m_days[key];
    entry.Day = _wtoi(text.c_str());
    if (!ranges) return;
    for (const std::wstring& item : SplitDroppingEmpty(*ranges, L',')) {
        const std::vector<std::wstring> bounds = SplitDroppingEmpty(item, L'-');
        // Only a pair forms a range; skipping the others keeps Begins and Ends the same length.
        if (bounds.size() != 2) continue;
        entry.Begins.push_back(_wtoi(bounds[0].c_str()));
        entry.Ends.push_back(_wtoi(bounds[1].c_str()));
    }
}

bool CXDayInfo::Contains(const VirDate& date, const VirDate& dateTime) const
{
    const auto found = m_days.find(platform::FormatW(L"%02d%02d", date.Month, date.Day));
    if (found == m_days.end()) return false;
    const DayEntry& entry = found->second;
    if (entry.Day != date.Day) return false;
    if (entry.Begins.empty() || entry.Ends.empty()) return true;
    // The same form as the stored ranges: 26:30 becomes 2630 and lies in 2100-2700, while 27:00
    // becomes 2700 and is outside.
    const std::int64_t time = static_cast<std::int64_t>(dateTime.Hour) * 100 + dateTime.Minute;
    if (time == 0) return false;
    for (std::size_t i = 0; i < entry.Begins.size() && i < entry.Ends.size(); ++i)
        if (entry.Begins[i] <= time && time < entry.Ends[i]) return true;
    return false;
}

void CWorkdayMgr::Load(const std::wstring& holidayPath, const std::wstring& extraWorkdayPath,
                       const std::wstring& fridayPath)
{
    LoadDayFile(holidayPath, L"holiday-", m_holidays, m_holidayAssignments);
    LoadDayFile(extraWorkdayPath, L"ExWkDay-", m_extraWorkdays, m_extraWorkdayAssignments);
    LoadFridayExtensions(fridayPath);
}

void CWorkdayMgr::LoadDayFile(const std::wstring& path, const wchar_t* prefix, DaySets& daySets,
                              Assignments& assignments)
{
    for (const std::wstring& section : Utility::ReadProfileSectionNames(path)) {
        // The prefix alone tells the two kinds of section apart, wherever it stands in the name
        // and with its case as written.
        if (section.find(prefix) != std::wstring::npos) {
            // The first line of a key counts, as a read of that key would find it.
            std::map<std::wstring, std::wstring> calendars;
            for (auto& [key, value] : ReadSectionEntries(path, section)) {
                if (value.size() >= AssignmentValueBuffer) value.resize(AssignmentValueBuffer - 1);
                // emplace leaves an existing key alone, which is what makes the first line win,
                // also when two keys differ only in ASCII case.
                calendars.emplace(UpperCaseAscii(key), std::move(value));
            }
            assignments[section] = std::move(calendars);
            continue;
        }
        CXDayInfo days;
        days.LoadSection(path, section);
        daySets[section] = std::move(days);
    }
}

void CWorkdayMgr::LoadFridayExtensions(const std::wstring& path)
{
    m_fridayExtensions.clear();
    for (const std::wstring& section : Utility::ReadProfileSectionNames(path)) {
        const int flag = static_cast<int>(GetPrivateProfileIntW(section.c_str(), L"Flag", 0, path.c_str()));
        const int value = static_cast<int>(GetPrivateProfileIntW(section.c_str(), L"Value", -1, path.c_str()));
        if (flag == 0 || value < 0) continue;
        // Value is hour x 100 + minute on Saturday: 230 becomes 2 x 60 + 30 + 1440 = 1590 minutes
        // after Friday 00:00.
        m_fridayExtensions[section] = value / 100 * 60 + value % 100 + 1440;
    }
}

// Looks up in two steps: the year's assignment section gives the market's calendar name, and that
// name with the year gives the day set. For 2024, a market assigned "ABC" in "holiday-2024" uses
// the section "ABC-2024". The pointer refers into daySets and holds only while that map keeps the
// entry.
const CXDayInfo* CWorkdayMgr::FindDaySet(const DaySets& daySets, const Assignments& assignments,
                                         const wchar_t* assignmentFormat, const std::wstring& marketKey,
                                         const VirDate& date)
{
    const auto section = assignments.find(platform::FormatW(assignmentFormat, date.Year));
    if (section == assignments.end()) return nullptr;
    const auto calendar = section->second.find(UpperCaseAscii(marketKey));
    if (calendar == section->second.end()) return nullptr;
    const auto days = daySets.find(platform::FormatW(L"%s-%04d", calendar->second.c_str(), date.Year));
    return days == daySets.end() ? nullptr : &days->second;
}

bool CWorkdayMgr::IsHoliday(const std::wstring& marketKey, const VirDate& date, const VirDate& dateTime) const
{
    const CXDayInfo* days = FindDaySet(m_holidays, m_holidayAssignments, L"holiday-%04d", marketKey, date);
    return days && days->Contains(date, dateTime);
}

bool CWorkdayMgr::IsExtraWorkday(const std::wstring& marketKey, const VirDate& date) const
{
    const CXDayInfo* days =
        FindDaySet(m_extraWorkdays, m_extraWorkdayAssignments, L"ExWkDay-%04d", marketKey, date);
    return days && days->Contains(date, date);
}

bool CWorkdayMgr::IsWorkday(const std::wstring& marketKey, const VirDate& date) const
{
    // Holidays are asked first and so win over an extra workday. The date also serves as the time
    // of day: at 00:00 a holiday of certain hours does not match, and the day can still be a
    // workday.
    if (IsHoliday(marketKey, date, date)) return false;
    if (IsExtraWorkday(marketKey, date)) return true;
    const int weekday = date.GetWeekday();
    return weekday != 0 && weekday != 6;
}

std::int32_t CWorkdayMgr::GetFridayExtension(const std::wstring& marketKey) const
{
    if (const auto exact = m_fridayExtensions.find(marketKey); exact != m_fridayExtensions.end())
        return exact->second;
    // Without an exact match, the first section in map order that differs only in case is taken.
    for (const auto& [section, minutes] : m_fridayExtensions)
        if (_wcsicmp(section.c_str(), marketKey.c_str()) == 0) return minutes;
    return -1;
}

VirDate CWorkdayMgr::NextTradingDate(const std::wstring& marketKey, bool crossesMidnight,
                                     const VirDate& dateTime) const
{
    VirDate date = dateTime;
    date.ClearTime();
    if (!crossesMidnight) return date;
    // Read before date moves on, since the steps below depend on the starting day. With an
    // extension, Friday (5) moves three days and Saturday (6) two, both to Monday; without one,
    // Friday moves to Saturday.
    const int weekday = dateTime.GetWeekday();
    const bool extended = GetFridayExtension(marketKey) >= 0;
    date.NextDay();
    if (weekday == 5 && extended) {
        date.NextDay();
        date.NextDay();
    } else if (weekday == 6 && extended) {
        date.NextDay();
    }
    return date;
}

}  // namespace Veko::Platform
