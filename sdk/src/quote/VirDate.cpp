/*
 * A date and time whose hour may run to 47, so that the hours after midnight can stay with the day
 * before: hour 25 is 01:00 of the next day. The stepping methods leave a value that fails
 * IsValid(false) untouched, and going forward they carry to the next day after hour 47, not 23.
 * ToCalendarDay and ToTradingDayTime move between the two ways of writing a night hour, and
 * PlusSeconds gives plain calendar time. The rest converts to and from packed numbers, JSON, text,
 * system time and file times.
 */
#include "sdk/quote/VirDate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <climits>
#include <ctime>
#include <tuple>

#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Utility {
namespace {

constexpr int MinutesPerDay = 24 * 60;
// 3000-12-31 23:59:59 UTC, the last second _mktime64 answers.
constexpr std::int64_t LastTime64 = 32535215999;

// tm counts years from 1900 and months from 0. Millisecond is not touched, so callers that have
// one set it themselves.
void FromTm(VirDate& date, const std::tm& tm)
{
    date.Year = tm.tm_year + 1900;
    date.Month = tm.tm_mon + 1;
    date.Day = tm.tm_mday;
    date.Hour = tm.tm_hour;
    date.Minute = tm.tm_min;
    date.Second = tm.tm_sec;
}

// False when a field does not fit the C library's record.
bool ToTm(const VirDate& date, int isDst, std::tm& tm)
{
    // Widened first, since subtracting from an int near its minimum would overflow.
    const std::int64_t year = static_cast<std::int64_t>(date.Year) - 1900;
    const std::int64_t month = static_cast<std::int64_t>(date.Month) - 1;
    if (year < INT_MIN || year > INT_MAX || month < INT_MIN) return false;
    tm = {};
    tm.tm_sec = date.Second;
    tm.tm_min = date.Minute;
    tm.tm_hour = date.Hour;
    tm.tm_mday = date.Day;
    tm.tm_mon = static_cast<int>(month);
    tm.tm_year = static_cast<int>(year);
    tm.tm_wday = date.GetWeekday();
    tm.tm_isdst = isDst;
    return true;
}

timespec UtcNow()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

}  // namespace

// Splits decimal digits without checking them: 20240315 and 93005 give 2024-03-15 09:30:05.
VirDate::VirDate(unsigned packedDate, unsigned packedTime)
    : Year(static_cast<int>(packedDate / 10000)), Month(static_cast<int>(packedDate % 10000 / 100)),
      Day(static_cast<int>(packedDate % 100)), Hour(static_cast<int>(packedTime / 10000)),
      Minute(static_cast<int>(packedTime % 10000 / 100)), Second(static_cast<int>(packedTime % 100))
{
}

void VirDate::SetNow()
{
    const timespec now = UtcNow();
    std::tm tm {};
    gmtime_r(&now.tv_sec, &tm);
    FromTm(*this, tm);
    Millisecond = static_cast<int>(now.tv_nsec / 1000000);
}

void VirDate::SetToday()
{
    SetNow();
    ClearTime();
}

bool VirDate::IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int VirDate::DaysInMonth(int year, int month)
{
    static constexpr int lengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

bool VirDate::IsValid(bool calendar) const
{
    // A calendar time stops at hour 23; otherwise the hours of the following day are allowed too.
    const int hourLimit = calendar ? 23 : 47;
    return Year >= 1 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0
        && Hour <= hourLimit && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0
        && Millisecond <= 999;
}

// Zeller's congruence, shifted so that 0 is Sunday.
int VirDate::GetWeekday() const
{
    std::int64_t m = Month;
    std::int64_t y = Year;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. For 2024-03-15 the sum below is 5 + 2 + 15 + 6 + 24 - 40 =
    // 12, and 12 % 7 = 5, Friday.
    if (m == 1 || m == 2) {
        m += 12;
        y -= 1;
    }
    const std::int64_t c = y / 100;
    const std::int64_t k = y % 100;
    const std::int64_t w = (c / 4 + (13 * m - 27) / 5 + Day + k / 4 + k - 2 * c) % 7;
    // The -2 * c term can make w negative, and % keeps the sign, so 7 is added before the last
    // remainder.
    return static_cast<int>((w + 7) % 7);
}

bool VirDate::IsSameDay(const VirDate& other) const
{
    return Year == other.Year && Month == other.Month && Day == other.Day;
}

bool VirDate::operator==(const VirDate& other) const
{
    return std::tie(Year, Month, Day, Hour, Minute, Second, Millisecond)
        == std::tie(other.Year, other.Month, other.Day, other.Hour, other.Minute, other.Second, other.Millisecond);
}

bool VirDate::operator<(const VirDate& other) const
{
    return std::tie(Year, Month, Day, Hour, Minute, Second, Millisecond)
        < std::tie(other.Year, other.Month, other.Day, other.Hour, other.Minute, other.Second, other.Millisecond);
}

// The value is known to be valid. False (nothing changed) past the last representable year.
bool VirDate::StepDayForward()
{
    if (Day < DaysInMonth(Year, Month)) {
        ++Day;
        return true;
    }
    if (Month < 12) {
        ++Month;
    } else {
        if (Year == INT_MAX) return false;
        ++Year;
        Month = 1;
    }
    Day = 1;
    return true;
}

bool VirDate::StepDayBack()
{
    if (Day > 1) {
        --Day;
        return true;
    }
    if (Month > 1) {
        --Month;
    } else {
        --Year;
        Month = 12;
    }
    // Set last, because the length depends on the new month and year: 1 March 2024 goes to 29
    // February.
    Day = DaysInMonth(Year, Month);
    return true;
}

void VirDate::NextDay()
{
    if (IsValid(false)) StepDayForward();
}

void VirDate::PrevDay()
{
    if (IsValid(false)) StepDayBack();
}

void VirDate::AddMonth()
{
    if (!IsValid(false)) return;
    if (Month < 12) {
        ++Month;
    } else {
        if (Year == INT_MAX) return;
        ++Year;
        Month = 1;
    }
    // The day is cut to the new month's length and not restored later: 31 January 2024 gives 29
    // February, then 29 March.
    if (Day > DaysInMonth(Year, Month)) Day = DaysInMonth(Year, Month);
}

void VirDate::PrevMonth()
{
    if (!IsValid(false)) return;
    if (Month > 1) {
        --Month;
    } else {
        --Year;
        Month = 12;
    }
    if (Day > DaysInMonth(Year, Month)) Day = DaysInMonth(Year, Month);
}

void VirDate::NextHour()
{
    if (!IsValid(false)) return;
    if (Hour < 47) {
        ++Hour;
        return;
    }
    // Hour 47 is already 23:00 of the next day, so the hour after it is hour 24 counted from that
    // day, not hour 0.
    if (StepDayForward()) Hour = 24;
}

void VirDate::PrevHour()
{
    if (!IsValid(false)) return;
    if (Hour > 0) {
        --Hour;
        return;
    }
    StepDayBack();
    // Going back from hour 0 enters the previous day at 23, its last ordinary hour.
    Hour = 23;
}

void VirDate::NextMinute()
{
    if (!IsValid(false)) return;
    if (Minute < 59) {
        ++Minute;
        return;
    }
    if (Hour < 47) {
        ++Hour;
    } else {
        // Returning before Minute is reset leaves the value whole when the year cannot grow.
        if (!StepDayForward()) return;
        Hour = 24;
    }
    Minute = 0;
}

void VirDate::PrevMinute()
{
    if (!IsValid(false)) return;
    if (Minute > 0) {
        --Minute;
        return;
    }
    if (Hour > 0) {
        --Hour;
    } else {
        StepDayBack();
        Hour = 23;
    }
    Minute = 59;
}

// Minute by minute as NextMinute would go, but once the hour is 24 or more every 1440 minutes
// are exactly one day, so a large n costs days, not minutes.
void VirDate::AddSeconds(int n)
{
    // A negative n is ignored, not subtracted.
    if (n < 0 || !IsValid(false)) return;
    const std::int64_t total = static_cast<std::int64_t>(Second) + n;
    std::int64_t minutes = total / 60;
    Second = static_cast<int>(total % 60);
    // From 10:00, 1440 minutes lead to hour 34 of the same day, so whole days cannot be skipped
    // yet. From hour 24 on, the same step ends at the same hour of the next day.
    for (; minutes > 0 && Hour < 24; --minutes) NextMinute();
    for (; minutes >= MinutesPerDay; minutes -= MinutesPerDay)
        if (!StepDayForward()) return;
    for (; minutes > 0; --minutes) NextMinute();
}

// Days since 1970-01-01, negative before it, worked out in 400-year eras of 146097 days.
std::int64_t VirDate::DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Years are counted from March so that the leap day comes last and does not shift the other
    // months.
    year -= month <= 2;
    // The 399 makes the division round down for negative years, which keeps yearOfEra within 0 to
    // 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Unlike AddSeconds this accepts a negative n and returns an hour from 0 to 23: hour 25 on the
// 15th plus 0 gives 01:00 on the 16th.
VirDate VirDate::PlusSeconds(std::int64_t n) const
{
    constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;
    namespace greg = boost::gregorian;
    // A value out of range becomes 0, which boost rejects with an exception; a bare cast would
    // wrap year 67560 to 2024.
    greg::date day(static_cast<unsigned short>(Year < 0 || Year > 0xFFFF ? 0 : Year),
                   static_cast<unsigned short>(Month < 1 || Month > 12 ? 0 : Month), 1);
    const std::int64_t seconds = std::int64_t { Hour } * 3600 + std::int64_t { Minute } * 60 + Second + n;
    std::int64_t days = seconds / SecondsPerDay;
    std::int64_t rest = seconds % SecondsPerDay;
    // Division rounds toward zero, so a negative rest borrows a day: -1 second becomes 86399 on
    // the day before.
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    // The date was built on the 1st and Day is added here, so a Day past the month's end rolls
    // over instead of being refused.
    day += greg::days(static_cast<long>(std::int64_t { Day } - 1 + days));
    const greg::date::ymd_type ymd = day.year_month_day();
    VirDate out(ymd.year, ymd.month, ymd.day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
    out.Millisecond = Millisecond;
    return out;
}

VirDate VirDate::ToCalendarDay(int limitMinutes) const
{
    VirDate calendar = *this;
    if (Hour < 24) return calendar;
    calendar.NextDay();
    calendar.Hour -= 24;
    const std::int64_t time = Minute + 60LL * Hour;
    // Weekday and time are those of the unshifted value. Friday at hour 26 is Saturday 02:00, but
    // with a limit of 1500 its 1560 minutes pass the limit and it becomes Monday 02:00.
    if (limitMinutes > 0 && GetWeekday() == 5 && time >= limitMinutes) {
        calendar.NextDay();
        calendar.NextDay();
    }
    return calendar;
}

VirDate VirDate::ToTradingDayTime(int startMinutes, bool night, int limitMinutes) const
{
    VirDate trading = *this;
    // A small hour moves to the day before only if it is within the limit once 24 hours are added:
    // with 1590, Tuesday 02:00 is 1560 and becomes Monday at hour 26, while 03:00 stays.
    if (Hour >= 24 || !night || Minute + 60LL * (Hour + 24LL) > limitMinutes) return trading;
    trading.PrevDay();
    trading.Hour += 24;
    const std::int64_t time = trading.Minute + 60LL * trading.Hour;
    if (startMinutes <= 0) return trading;

    // This is the weekday before the shift, while trading is already one day back. The three cases
    // end on Friday, and differ in when the time is replaced by the session start.
    switch (GetWeekday()) {
    case 1:  // Monday night belongs to Friday's session
        trading.PrevDay();
        trading.PrevDay();
        if (time < startMinutes) trading.SetTimeOfDay(startMinutes);
        break;
    case 0:
        trading.PrevDay();
        trading.SetTimeOfDay(startMinutes);
        break;
    case 6:
        if (time >= startMinutes) trading.SetTimeOfDay(startMinutes);
        break;
    default: break;
    }
    return trading;
}

void VirDate::SetTimeOfDay(int minutes)
{
    // Minutes past 1440 give an extended hour: 1590 is hour 26, minute 30.
    Hour = minutes / 60;
    Minute = minutes % 60;
    Second = 0;
    Millisecond = 0;
}

Json::Value VirDate::ToJson() const
{
    Json::Value json(Json::objectValue);
    json[L"Year"] = Year;
    json[L"Month"] = Month;
    json[L"Day"] = Day;
    json[L"Hour"] = Hour;
    json[L"Minute"] = Minute;
    json[L"Second"] = Second;
    json[L"Millisecond"] = Millisecond;
    return json;
}

void VirDate::FromJson(const Json::Value& value)
{
    Year = JsonGetInt(value, L"Year", 0);
    Month = JsonGetInt(value, L"Month", 0);
    Day = JsonGetInt(value, L"Day", 0);
    Hour = JsonGetInt(value, L"Hour", 0);
    Minute = JsonGetInt(value, L"Minute", 0);
    Second = JsonGetInt(value, L"Second", 0);
    Millisecond = JsonGetInt(value, L"Millisecond", 0);
}

// The texts fill buffers of exactly 8 and 6 characters: no room for signs or more digits.
std::wstring VirDate::FormatYYYYMMDD() const
{
    // Zero month and day are let through, so an all-zero date gives "00000000".
    if (Year < 0 || Year > 9999 || Month < 0 || Month > 12 || Day < 0 || Day > 31) return {};
    return platform::FormatW(L"%04d%02d%02d", Year, Month, Day);
}

std::wstring VirDate::FormatHHMMSS() const
{
    // Up to 99 fits two digits, which covers the hours from 24 to 47.
    if (Hour < 0 || Hour >= 100 || Minute < 0 || Minute >= 60 || Second < 0 || Second >= 60) return {};
    return platform::FormatW(L"%02d%02d%02d", Hour, Minute, Second);
}

std::int64_t VirDate::ToTime64() const
{
    std::tm tm {};
    // The fields are read as local time without daylight saving. mktime carries excess hours over,
    // so hour 25 counts as 01:00 of the next day.
    if (!ToTm(*this, 0, tm)) return -1;
    const std::time_t time = std::mktime(&tm);
    if (time < 0 || time > LastTime64) return -1;
    return time;
}

}  // namespace Veko::Utility

using Veko::Utility::VirDate;

// Gives the file's last write in local time to the second, or a default VirDate if the path cannot
// be opened or is a directory.
VirDate GetFileWriteVirDate(const std::wstring& path)
{
    VirDate date;
    const int fd = open(platform::ToFileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return date;
    struct stat info {};
    const bool read = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    close(fd);
    std::tm tm {};
    if (!read || !localtime_r(&info.st_mtim.tv_sec, &tm)) return date;
    Veko::Utility::FromTm(date, tm);
    return date;
}

bool SetFileWriteVirDate(const std::wstring& path, const VirDate& localTime)
{
    const int fd = open(platform::ToFileSystemPath(path).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool done = false;
    std::tm tm {};
    // The zone's own rule decides whether daylight saving applies on that date.
    if (localTime.IsValid(true) && Veko::Utility::ToTm(localTime, -1, tm)) {
        const std::time_t seconds = std::mktime(&tm);
        if (seconds != static_cast<std::time_t>(-1)) {
            // The access time is left as it is. IsValid(true) has held Millisecond to 0 to 999, so
            // the nanoseconds stay below one second: 250 gives 250000000.
            const timespec times[2] = { { 0, UTIME_OMIT }, { seconds, localTime.Millisecond * 1000000L } };
            done = futimens(fd, times) == 0;
        }
    }
    close(fd);
    return done;
}
