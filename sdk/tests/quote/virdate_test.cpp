/*
 * Checks a date-time value against hand-worked tables, the C++20 calendar, and the C library's
 * clock and file calls. Two views of time run through the tests: calendar time keeps the hour
 * below 24, while the trading view lets a day run on to hour 47, so hour 25 is 1 o'clock on the
 * next calendar day. Dates are built with At, and Show prints them in failure messages. Tests that
 * depend on local time change TZ for the whole process through a scope guard, so they must not run
 * beside other threads that read the zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "sdk/quote/VirDate.h"

using Veko::Utility::VirDate;

namespace {

// The constructor takes no milliseconds, so they are set afterwards. No range is checked here: the
// tables below need dates such as month 13 or hour 48 as inputs.
VirDate At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    VirDate date(y, mo, d, h, mi, s);
    date.Millisecond = ms;
    return date;
}

// Prints the raw fields without padding, so a failure message still shows an out-of-range value
// such as month 13 or hour -3, where the text forms of the date would come out empty.
std::string Show(const VirDate& v)
{
    return std::to_string(v.Year) + "-" + std::to_string(v.Month) + "-" + std::to_string(v.Day) + " "
        + std::to_string(v.Hour) + ":" + std::to_string(v.Minute) + ":" + std::to_string(v.Second) + "."
        + std::to_string(v.Millisecond);
}

// Sets the process's time zone for one test and puts the old one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            // The text is copied before setenv runs, because the pointer from getenv may stop
            // being valid once the variable changes.
            m_old = old;
            m_hadOld = true;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own parsed copy of the zone; tzset makes it read TZ again.
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_hadOld) setenv("TZ", m_old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    // Tells a TZ that was set to an empty text from one that was not set at all, so the destructor
    // knows whether to restore or to unset.
    bool m_hadOld { false };
};

}  // namespace

TEST(VirDate, StepsFollowTheCalendarAndTheTradingView)
{
    using Step = void (VirDate::*)();
    struct Case {
        VirDate from;
        Step step;
        VirDate to;
    };
    // A change of day keeps a night hour: 31 December at hour 30 becomes 1 January at hour 30.
    // Hours step differently in each direction. Going forward, 23 leads to 24 of the same day and
    // 47 wraps to 24 of the next day, whereas going back from hour 0 gives hour 23 of the day
    // before. Month steps shorten the day to fit: 31 January and 31 March both lead to 29 February
    // 2024.
    const Case cases[] = {
        { At(2024, 2, 28), &VirDate::NextDay, At(2024, 2, 29) },
        { At(2023, 2, 28), &VirDate::NextDay, At(2023, 3, 1) },
        { At(2100, 2, 28), &VirDate::NextDay, At(2100, 3, 1) },
        { At(2000, 2, 28), &VirDate::NextDay, At(2000, 2, 29) },
        { At(2024, 12, 31, 30, 5), &VirDate::NextDay, At(2025, 1, 1, 30, 5) },
        { At(2024, 3, 1), &VirDate::PrevDay, At(2024, 2, 29) },
        { At(2024, 1, 1), &VirDate::PrevDay, At(2023, 12, 31) },
        { At(2024, 1, 31), &VirDate::AddMonth, At(2024, 2, 29) },
        { At(2023, 12, 15), &VirDate::AddMonth, At(2024, 1, 15) },
        { At(2024, 3, 31), &VirDate::PrevMonth, At(2024, 2, 29) },
        { At(2024, 1, 15), &VirDate::PrevMonth, At(2023, 12, 15) },
        { At(2024, 6, 30, 47, 10), &VirDate::NextHour, At(2024, 7, 1, 24, 10) },
        { At(2024, 6, 30, 23), &VirDate::NextHour, At(2024, 6, 30, 24) },
        { At(2024, 3, 1, 0, 10), &VirDate::PrevHour, At(2024, 2, 29, 23, 10) },
        { At(2024, 6, 7, 23, 59), &VirDate::NextMinute, At(2024, 6, 7, 24, 0) },
        { At(2024, 6, 7, 47, 59, 9), &VirDate::NextMinute, At(2024, 6, 8, 24, 0, 9) },
        { At(2024, 1, 1, 0, 0), &VirDate::PrevMinute, At(2023, 12, 31, 23, 59) },
        { At(2024, 6, 7, 24, 0), &VirDate::PrevMinute, At(2024, 6, 7, 23, 59) },
        // Values that are not valid in the trading view never move.
        { At(2024, 13, 1), &VirDate::NextDay, At(2024, 13, 1) },
        { At(2024, 0, 1), &VirDate::PrevDay, At(2024, 0, 1) },
        { At(2023, 2, 29), &VirDate::AddMonth, At(2023, 2, 29) },
        { At(2024, 6, 7, 48), &VirDate::NextHour, At(2024, 6, 7, 48) },
        { At(2024, 6, 7, 10, -1), &VirDate::NextMinute, At(2024, 6, 7, 10, -1) },
        { At(2024, 6, 7, 10, 0, 0, 1000), &VirDate::PrevMinute, At(2024, 6, 7, 10, 0, 0, 1000) },
        { VirDate(), &VirDate::PrevMonth, VirDate() },
        { At(INT_MAX, 12, 31, 47, 59), &VirDate::NextMinute, At(INT_MAX, 12, 31, 47, 59) },
    };
    // In the last row the carry would run from the minute up into a year beyond INT_MAX. The
    // expected value is the start itself, so a step that cannot finish must not leave some fields
    // already carried.
    for (const Case& c : cases) {
        VirDate value = c.from;
        (value.*c.step)();
        EXPECT_EQ(value, c.to) << Show(c.from) << " gave " << Show(value);
    }
}

TEST(VirDate, AddSeconds)
{
    VirDate v = At(2024, 6, 7, 10, 20, 30);
    v.AddSeconds(45);
    EXPECT_EQ(v, At(2024, 6, 7, 10, 21, 15));
    // Counts below zero and zero leave the value alone; this method moves forward only.
    // PlusSeconds is the one that takes negative counts.
    v.AddSeconds(-5);
    EXPECT_EQ(v, At(2024, 6, 7, 10, 21, 15));
    v.AddSeconds(0);
    EXPECT_EQ(v, At(2024, 6, 7, 10, 21, 15));

    // Against minute-by-minute stepping, from a calendar hour through several trading days.
    VirDate fast = At(2024, 2, 27, 10, 0, 50);
    VirDate slow = fast;
    // Long enough to wrap the day many times. From 10:00 the first day lasts until 47:59, and each
    // later day runs from hour 24 to 47, so a formula that treats the first day like the others
    // would differ from the slow stepping.
    const int n = 10'000'000;
    fast.AddSeconds(n);
    int rest = n;
    // The remainder may end below zero. 50 + 10000000 seconds are 166667 minutes and 30 seconds,
    // so the loop steps 166667 times, rest ends at -20 and the second becomes 50 - 20 = 30.
    while (slow.Second + rest > 59) {
        slow.NextMinute();
        rest -= 60;
    }
    slow.Second += rest;
    EXPECT_EQ(fast, slow) << Show(fast) << " vs " << Show(slow);

    // 10^9 seconds from hour 24: 16666666 minutes and 40 seconds, 11574 days and 106 minutes.
    VirDate big = At(2024, 1, 1, 24, 0, 0);
    big.AddSeconds(1'000'000'000);
    using namespace std::chrono;
    // From hour 24 a trading day has exactly 24 hours before it wraps to hour 24 again, so whole
    // days can be counted on the plain calendar. The 106 minutes left over turn 24:00 into 25:46.
    const year_month_day day { sys_days(year(2024) / January / 1) + days(11574) };
    EXPECT_EQ(big, At(int(day.year()), unsigned(day.month()), unsigned(day.day()), 25, 46, 40)) << Show(big);

    VirDate invalid = At(2024, 13, 1, 0, 0, 30);
    // The seconds must stay at 30 too: an invalid date is refused as a whole, before any field is
    // touched.
    invalid.AddSeconds(1'000'000'000);
    EXPECT_EQ(invalid, At(2024, 13, 1, 0, 0, 30));
}

TEST(VirDate, PlusSecondsUsesTheCalendar)
{
    struct Case {
        VirDate from;
        std::int64_t n;
        VirDate to;
    };
    // The result is a new value in calendar time. 25:30:00 on 7 June plus 30 seconds is 01:30:30
    // on 8 June, not 25:30:30. In the last row two days lead from Friday 15:00 to Sunday 15:00,
    // and 18 hours more to Monday 09:00.
    const Case cases[] = {
        { At(2024, 2, 28, 23, 59, 59), 1, At(2024, 2, 29, 0, 0, 0) },
        { At(2023, 12, 31, 23, 59, 30), 45, At(2024, 1, 1, 0, 0, 15) },
        { At(2024, 3, 1, 0, 0, 5), -10, At(2024, 2, 29, 23, 59, 55) },
        // An hour of the trading view carries into the next calendar day.
        { At(2024, 6, 7, 25, 30, 0), 30, At(2024, 6, 8, 1, 30, 30) },
        // Friday afternoon to Monday morning in one step.
        { At(2024, 6, 7, 15, 0, 0), 2 * 86400 + 18 * 3600, At(2024, 6, 10, 9, 0, 0) },
    };
    for (const Case& c : cases) {
        VirDate from = c.from;
        // Whole seconds are added, so the milliseconds must come through unchanged, also when the
        // day turns.
        from.Millisecond = 250;
        VirDate expected = c.to;
        expected.Millisecond = 250;
        EXPECT_EQ(from.PlusSeconds(c.n), expected) << Show(c.from);
    }
    // An unset date, the years 1399 and 10000, and the months 0 and 13 raise an exception here,
    // while AddSeconds leaves a date with month 13 as it was.
    for (const VirDate& bad : { VirDate(), At(1399, 1, 1, 0, 0, 0), At(10000, 1, 1, 0, 0, 0), At(2024, 13, 1, 0, 0, 0),
                                At(2024, 0, 1, 0, 0, 0) })
        EXPECT_THROW(bad.PlusSeconds(1), std::out_of_range) << Show(bad);
}

TEST(VirDate, WeekdayAgreesWithTheCalendar)
{
    // Sunday is 0 and Saturday 6, the same numbering that c_encoding uses below.
    EXPECT_EQ(At(2024, 1, 1).GetWeekday(), 1);
    EXPECT_EQ(At(2000, 1, 1).GetWeekday(), 6);
    EXPECT_EQ(At(2024, 6, 7).GetWeekday(), 5);
    using namespace std::chrono;
    // This range takes in 1900, which divides by 4 but has no leap day; the second loop takes in
    // the leap year 2024. Both cross turns of the year, where January and February are easy to
    // count with the wrong year.
    for (sys_days d = sys_days(year(1899) / December / 25); d < sys_days(year(1901) / March / 5); d += days(1)) {
        const year_month_day ymd { d };
        EXPECT_EQ(At(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())).GetWeekday(),
                  int(weekday(d).c_encoding()));
    }
    for (sys_days d = sys_days(year(2023) / December / 20); d < sys_days(year(2025) / March / 5); d += days(1)) {
        const year_month_day ymd { d };
        EXPECT_EQ(At(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())).GetWeekday(),
                  int(weekday(d).c_encoding()));
    }
}

TEST(VirDate, ToCalendarDay)
{
    struct Case {
        VirDate from;
        int limit;
        VirDate to;
    };
    // The limit is a minute of the trading day. Friday 26:00 is minute 1560, so with the limit
    // 1440 it moves on to Monday 02:00, while Friday 25:00, minute 1500, is below the limit 1560
    // and becomes Saturday 01:00. A limit of 0 turns the jump over the weekend off.
    const Case cases[] = {
        { At(2024, 6, 7, 26), 0, At(2024, 6, 8, 2) },
        { At(2024, 6, 7, 26), 1440, At(2024, 6, 10, 2) },
        { At(2024, 6, 7, 25), 1560, At(2024, 6, 8, 1) },       // Friday, before the limit
        { At(2024, 6, 6, 26), 1440, At(2024, 6, 7, 2) },       // Thursday
        { At(2024, 6, 7, 20, 5), 1440, At(2024, 6, 7, 20, 5) },  // calendar hours stay
    };
    for (const Case& c : cases) EXPECT_EQ(c.from.ToCalendarDay(c.limit), c.to) << Show(c.from) << " " << c.limit;
}

TEST(VirDate, ToTradingDayTime)
{
    struct Case {
        VirDate from;
        int start;
        bool night;
        int limit;
        VirDate to;
    };
    // Start and limit are minutes counted from midnight of the trading day, so 21:00 is 1260 and
    // 29:00 is 1740.
    const int nine = 21 * 60;
    // An early hour moves to the day before, as hour plus 24; Monday goes back to Friday. With
    // start 1600, Monday 01:00 is minute 1500 and is raised to the start, 26:40. Saturday works
    // the other way: minute 1500 is kept below the start 1600 but becomes 21:00 once past the
    // start 1260. Sunday takes the start itself, with seconds and milliseconds dropped. A 05:00
    // would become minute 1740, past the limit 1739, and so stays.
    const Case cases[] = {
        { At(2024, 6, 11, 1), nine, true, 29 * 60, At(2024, 6, 10, 25) },         // Tuesday
        { At(2024, 6, 10, 1), nine, true, 29 * 60, At(2024, 6, 7, 25) },          // Monday: Friday's night
        { At(2024, 6, 10, 1), 1600, true, 29 * 60, At(2024, 6, 7, 26, 40) },      // Monday, before the start
        { At(2024, 6, 9, 1, 5, 6, 7), nine, true, 29 * 60, At(2024, 6, 7, 21) },  // Sunday
        { At(2024, 6, 8, 1), nine, true, 29 * 60, At(2024, 6, 7, 21) },           // Saturday, past the start
        { At(2024, 6, 8, 1), 1600, true, 29 * 60, At(2024, 6, 7, 25) },           // Saturday, before the start
        { At(2024, 6, 10, 1), 0, true, 29 * 60, At(2024, 6, 9, 25) },             // no start
        { At(2024, 6, 11, 1), nine, false, 29 * 60, At(2024, 6, 11, 1) },         // no night trading
        { At(2024, 6, 11, 5), nine, true, 29 * 60 - 1, At(2024, 6, 11, 5) },      // past the limit
        { At(2024, 6, 11, 25), nine, true, 29 * 60, At(2024, 6, 11, 25) },        // already trading view
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.ToTradingDayTime(c.start, c.night, c.limit), c.to) << Show(c.from) << " " << c.start;
}

TEST(VirDate, ValidityAndComparisons)
{
    EXPECT_FALSE(VirDate().IsValid());
    EXPECT_TRUE(At(2024, 6, 7, 30).IsValid(false));
    EXPECT_TRUE(At(2024, 6, 7, 30).IsValid());
    // The argument true asks for a calendar time, where the hour must be below 24; the default is
    // the trading view.
    EXPECT_FALSE(At(2024, 6, 7, 30).IsValid(true));
    EXPECT_FALSE(At(2023, 2, 29).IsValid());
    EXPECT_TRUE(At(2024, 2, 29).IsValid(true));
    EXPECT_FALSE(At(2024, 6, 7, 0, 0, 0, 1000).IsValid());
    EXPECT_FALSE(At(0, 6, 7).IsValid());
    EXPECT_TRUE(At(2000, 1, 1).IsLeapYear());
    EXPECT_FALSE(At(2100, 1, 1).IsLeapYear());

    const VirDate a = At(2024, 6, 7, 10, 0, 0, 1);
    const VirDate b = At(2024, 6, 7, 10, 0, 0, 2);
    EXPECT_TRUE(a < b && b > a && a <= b && b >= a && a != b);
    EXPECT_TRUE(a <= a && a >= a && !(a < a) && !(a > a));
    // Fields are compared from the year down, not as moments: hour 47 on 31 December is 23:00 on 1
    // January by the calendar, yet it sorts before 1 January 00:00.
    EXPECT_TRUE(At(2023, 12, 31, 47) < At(2024, 1, 1));
    EXPECT_TRUE(a.IsSameDay(At(2024, 6, 7, 30)));
    EXPECT_FALSE(a.IsSameDay(At(2024, 6, 8)));

    // The packed time has no leading zero: 93005 splits into 9, 30 and 05.
    EXPECT_EQ(VirDate(20240607u, 93005u), At(2024, 6, 7, 9, 30, 5));
    VirDate cleared = a;
    cleared.ClearTime();
    EXPECT_EQ(cleared, At(2024, 6, 7));
    cleared.Clear();
    EXPECT_EQ(cleared, VirDate());
}

TEST(VirDate, NowAndTodayComeFromTheUtcClock)
{
    VirDate now;
    now.SetNow();
    const std::time_t seconds = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    EXPECT_TRUE(now.IsValid(true));
    EXPECT_EQ(now.Year, utc.tm_year + 1900);
    VirDate today;
    today.SetToday();
    // SetToday runs after SetNow, so midnight may pass between them; then today is the later date.
    EXPECT_TRUE(today.IsSameDay(now) || today > now);
    EXPECT_EQ(today.Hour + today.Minute + today.Second + today.Millisecond, 0);
}

TEST(VirDate, JsonRoundTripAndBadJson)
{
    const VirDate value = At(2024, 6, 7, 26, 5, 9, 123);
    const Json::Value json = value.ToJson();
    EXPECT_EQ(json.size(), 7u);
    EXPECT_EQ(json[L"Millisecond"], Json::Value(123));
    VirDate back;
    back.FromJson(json);
    EXPECT_EQ(back, value);

    Json::Value wrong = json;
    // Each bad member reads as 0: a text for the year, a number too large for an int for the
    // month, and no day at all. back already holds a full date, so the zeros also show that old
    // fields are overwritten.
    wrong[L"Year"] = L"2024";
    wrong[L"Month"] = 1e12;
    wrong.removeMember(L"Day");
    back.FromJson(wrong);
    EXPECT_EQ(back, At(0, 0, 0, 26, 5, 9, 123));
    back.FromJson(Json::Value(Json::arrayValue));
    EXPECT_EQ(back, VirDate());
}

TEST(VirDate, TextFormsAreEmptyWhenFieldsDoNotFit)
{
    EXPECT_EQ(At(2024, 6, 7).FormatYYYYMMDD(), L"20240607");
    EXPECT_EQ(At(99, 1, 2).FormatYYYYMMDD(), L"00990102");
    EXPECT_EQ(At(2024, 6, 7, 9, 5, 3).FormatHHMMSS(), L"090503");
    EXPECT_EQ(At(2024, 6, 7, 47, 59, 59).FormatHHMMSS(), L"475959");
    // The hour only has to fit two digits here, so 99 is written although no view allows it;
    // minutes and seconds stop at 59.
    EXPECT_EQ(At(2024, 6, 7, 99).FormatHHMMSS(), L"990000");
    const VirDate noDate[] = { At(12345, 1, 1), At(2024, 13, 1), At(2024, 1, 32), At(-1, 1, 1), At(2024, -1, 1),
                               At(2024, 1, INT_MIN) };
    for (const VirDate& v : noDate) EXPECT_EQ(v.FormatYYYYMMDD(), L"") << Show(v);
    const VirDate noTime[] = { At(1, 1, 1, 100), At(1, 1, 1, 1, 60), At(1, 1, 1, 1, 1, 60), At(1, 1, 1, -1),
                               At(1, 1, 1, 0, INT_MIN), At(1, 1, 1, 0, 0, -5) };
    for (const VirDate& v : noTime) EXPECT_EQ(v.FormatHHMMSS(), L"") << Show(v);
}

TEST(VirDate, ToTime64ReadsLocalTimeWithinTheRange)
{
    {
        TimeZoneScope utc("UTC0");
        EXPECT_EQ(At(2024, 1, 1).ToTime64(), 1704067200);
        EXPECT_EQ(At(2024, 1, 1, 24).ToTime64(), 1704067200 + 86400) << "hour 24 runs into the next day";
        EXPECT_EQ(At(1970, 1, 1).ToTime64(), 0);
        // Here -1 also means failure: 07:00 at UTC+8 on 1 January 1970 would be -3600, yet the
        // test further down expects -1 for it as well.
        EXPECT_EQ(At(1969, 12, 31, 23, 59, 59).ToTime64(), -1);
        EXPECT_EQ(At(3000, 12, 31, 23, 59, 59).ToTime64(), 32535215999);
        EXPECT_EQ(At(3001, 1, 1).ToTime64(), -1);
    }
    {
        // POSIX zone offsets are what is added to local time to get UTC, so "CST-8" lies eight
        // hours east and local 08:00 is midnight UTC.
        TimeZoneScope beijing("CST-8");
        EXPECT_EQ(At(2024, 1, 1, 8).ToTime64(), 1704067200);
        EXPECT_EQ(At(1970, 1, 1, 7).ToTime64(), -1);
    }
    {
        // Without daylight saving, even inside a zone's summer.
        TimeZoneScope summer("EST5EDT,M3.2.0,M11.1.0");
        // Five hours are added to midnight UTC of 1 July; with daylight saving it would be four.
        EXPECT_EQ(At(2024, 7, 1).ToTime64(), 1719792000 + 5 * 3600);
    }
    const VirDate extremes[] = { At(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX),
                                 At(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN), At(0, 0, 0) };
    for (const VirDate& v : extremes) EXPECT_EQ(v.ToTime64(), -1) << Show(v);
}

TEST(VirDate, BadFieldsNeverCrashTheViews)
{
    const VirDate values[] = { At(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX),
                               At(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN),
                               At(2024, 13, 0, 48), At(2024, 0, 40, -3, -1) };
    for (const VirDate& v : values) {
        EXPECT_GE(v.GetWeekday(), 0);
        EXPECT_LE(v.GetWeekday(), 6);
        // The results are dropped on purpose: these calls only have to return for fields at the
        // ends of int, where careless arithmetic would overflow.
        v.ToCalendarDay(1440);
        v.ToTradingDayTime(1260, true, INT_MAX);
        v.ToTradingDayTime(INT_MAX, true, INT_MAX);
        VirDate copy = v;
        copy.AddSeconds(INT_MAX);
        EXPECT_EQ(copy, v);
    }
}

TEST(VirDate, FileWriteTimeInLocalTime)
{
    TimeZoneScope beijing("CST-8");
    // The process id keeps test runs that go on side by side out of each other's folder.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("virdate_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "file.dat";
    // The unnamed stream closes at the end of this statement, so no later write can replace the
    // time set below.
    std::ofstream(file) << "x";

    const std::wstring path = file.wstring();
    const VirDate when = At(2023, 11, 5, 21, 30, 15, 250);
    ASSERT_TRUE(SetFileWriteVirDate(path, when));
    // Reading gives whole seconds, so the 250 milliseconds are absent here, although stat shows
    // below that they reached the disk.
    EXPECT_EQ(GetFileWriteVirDate(path), At(2023, 11, 5, 21, 30, 15));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1699191015) << "21:30:15 at UTC+8";
    EXPECT_EQ(info.st_mtim.tv_nsec, 250'000'000);

    EXPECT_FALSE(SetFileWriteVirDate(path, At(2023, 11, 5, 24))) << "not a calendar time";
    EXPECT_FALSE(SetFileWriteVirDate(path, At(2023, 2, 29)));
    EXPECT_EQ(GetFileWriteVirDate(path), At(2023, 11, 5, 21, 30, 15)) << "a refused time changes nothing";

    const std::wstring missing = (folder / "missing.dat").wstring();
    EXPECT_EQ(GetFileWriteVirDate(missing), VirDate());
    EXPECT_FALSE(SetFileWriteVirDate(missing, when));
    // Setting the time of a file that does not exist must fail without creating it.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.dat"));
    EXPECT_EQ(GetFileWriteVirDate(folder.wstring()), VirDate()) << "a folder is not a file";
    std::filesystem::remove_all(folder);
}

TEST(VirDateDays, DaysFromCivilCountsFromTheEpochAcrossLeapDaysAndBeforeIt)
{
    struct Case { int year, month, day; std::int64_t days; };
    // 1 March 2000 checks the leap day of a century year: 1 January is day 10957, and 31 + 29 days
    // later is 11017. The year 1600 gives 370 * 365 + 90 leap days = 135140 days before the epoch.
    const Case cases[] = {
        { 1970, 1, 1, 0 }, { 1969, 12, 31, -1 }, { 2000, 3, 1, 11017 }, { 2024, 2, 29, 19782 },
        { 2024, 3, 1, 19783 }, { 1600, 1, 1, -135140 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Veko::Utility::VirDate::DaysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
    }
}
