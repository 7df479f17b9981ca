// The date-and-time value of trading time. One trading day may run past midnight, so the hour
// runs from 0 to 47: hours 24 to 47 stand for hour - 24 of the next calendar day.
//
// Weekdays are 0 = Sunday to 6 = Saturday. A default or cleared value is all zeros and not
// valid. Steps do nothing on a value that is not valid in the trading view. A plain value;
// nothing is locked.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace Veko::Utility {

class VirDate {
public:
    VirDate() = default;
    VirDate(int year, int month, int day) : Year(year), Month(month), Day(day) {}
    VirDate(int year, int month, int day, int hour, int minute, int second)
        : Year(year), Month(month), Day(day), Hour(hour), Minute(minute), Second(second)
    {
    }
    // yyyymmdd and hhmmss.
    VirDate(unsigned packedDate, unsigned packedTime);

    void Clear() { *this = VirDate(); }
    // Keeps the date; for day-or-longer periods.
    void ClearTime() { Hour = Minute = Second = Millisecond = 0; }
    // From the system clock in UTC.
    void SetNow();
    void SetToday();

    // The hour limit is 23 in the calendar view, 47 in the trading view.
    bool IsValid(bool calendar = false) const;
    bool IsLeapYear() const { return IsLeapYear(Year); }
    int GetWeekday() const;
    bool IsSameDay(const VirDate& other) const;

    bool operator==(const VirDate& other) const;
    bool operator!=(const VirDate& other) const { return !(*this == other); }
    bool operator<(const VirDate& other) const;
    bool operator>(const VirDate& other) const { return other < *this; }
    bool operator<=(const VirDate& other) const { return !(other < *this); }
    bool operator>=(const VirDate& other) const { return !(*this < other); }

    void NextDay();
    void PrevDay();
    // A day beyond the new month's length is clamped to it.
    void AddMonth();
    void PrevMonth();
    // Hour 47 goes on to hour 24 of the next day.
    void NextHour();
    void PrevHour();
    // Hour 23 goes on to hour 24 of the same date: the value stays in the trading view.
    void NextMinute();
    void PrevMinute();
    // A negative n changes nothing.
    void AddSeconds(int n);
    // Calendar arithmetic (Gregorian): the result has hours 0 to 23, an hour of 24 or more carries
    // into the next day, the millisecond stays. A year outside the calendar's range (1400 to
    // 9999) or a month outside 1 to 12 throws the calendar's std::out_of_range.
    VirDate PlusSeconds(std::int64_t n) const;

    // The calendar day of a trading-view time; a Friday night at or past `limitMinutes` (when
    // above 0) falls on Monday.
    VirDate ToCalendarDay(int limitMinutes) const;
    // The trading-view time of a calendar time in the night trading of the next trading day.
    VirDate ToTradingDayTime(int startMinutes, bool night, int limitMinutes) const;

    Json::Value ToJson() const;
    // Missing or non-integer members read as 0.
    void FromJson(const Json::Value& value);
    // Empty for fields that do not fit (or are negative).
    std::wstring FormatYYYYMMDD() const;
    std::wstring FormatHHMMSS() const;
    // Seconds since 1970 of the value read as local time without daylight saving, an hour of
    // 24 or more running into the next day; -1 before 1970-01-01 or after 3000-12-31 23:59:59
    // UTC.
    std::int64_t ToTime64() const;

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);
    // Days since 1970-01-01 of a proleptic Gregorian date; any field values, no throw.
    static std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);

    std::int32_t Year { 0 };
    std::int32_t Month { 0 };
    std::int32_t Day { 0 };
    std::int32_t Hour { 0 };
    std::int32_t Minute { 0 };
    std::int32_t Second { 0 };
    std::int32_t Millisecond { 0 };

private:
    bool StepDayForward();
    bool StepDayBack();
    void SetTimeOfDay(int minutes);
};

}  // namespace Veko::Utility

// The file's last-write time in the system's local time, to the second; all zeros when the
// file cannot be opened or its time read.
Veko::Utility::VirDate GetFileWriteVirDate(const std::wstring& path);
// Sets the existing file's last-write time from a local calendar time; false when the file
// cannot be opened for writing or the value is not a valid calendar time.
bool SetFileWriteVirDate(const std::wstring& path, const Veko::Utility::VirDate& localTime);
