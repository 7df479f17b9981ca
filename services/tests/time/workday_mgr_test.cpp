/*
 * Checks the trading calendar, from parsing one month line into day entries up to deciding
 * workdays and the next trading date. The DayInfo tests feed text straight to the parser, while
 * the Calendar tests write three INI files to a scratch folder, load them and ask about single
 * dates. A market's name leads through a per-year assignment section to a named calendar section,
 * so both must be present for a holiday to apply. Two tests feed seeded random text and pass as
 * long as nothing crashes or throws.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TimeTestSupport.h"
#include "time/WorkdayMgr.h"

using Veko::Platform::CWorkdayMgr;
using Veko::Platform::CXDayInfo;
using Veko::Platform::UpperCaseAscii;
using Veko::Utility::VirDate;

namespace {

// One month line and a single entry expected from it. Begins and ends are hour-minute numbers, so
// 2130 means 21:30, and both stay empty for a whole day.
struct DayCase {
    const wchar_t* value;
    const wchar_t* key;  // the day key expected, or null when none
    int day;
    std::vector<int> begins;
    std::vector<int> ends;
};

class Calendar : public testing::Test {
protected:
    // Writes all three files on each call, so an argument left out gives an empty file, not a
    // missing one. The missing case calls the calendar's own Load instead.
    void Load(const std::string& holidays, const std::string& extraWorkdays = "", const std::string& fridays = "")
    {
        m_folder.Write(L"holidayX.ini", holidays);
        m_folder.Write(L"exwkdayx.ini", extraWorkdays);
        m_folder.Write(L"FridayEx.ini", fridays);
        m_calendar.Load(m_folder.File(L"holidayX.ini"), m_folder.File(L"exwkdayx.ini"), m_folder.File(L"FridayEx.ini"));
    }

    timetest::ScratchFolder m_folder;
    CWorkdayMgr m_calendar;
};

}  // namespace

TEST(DayInfo, MonthLinesGiveTheirDayEntries)
{
    // The key is the month followed by the entry's text as written, so "9" gives "059" without
    // padding. In "03,,04" the second entry reads ",04", which yields that odd key and day 0. A
    // range without a dash is dropped, letters count as 0, and an unclosed bracket still gives its
    // range, here 2100 to 27.
    const DayCase cases[] = {
        { L"01", L"0501", 1, {}, {} },
        { L"09,10", L"0510", 10, {}, {} },
        { L"01[2100-2700]", L"0501", 1, { 2100 }, { 2700 } },
        { L"01[0900-1130,1330-1500],02", L"0501", 1, { 900, 1330 }, { 1130, 1500 } },
        { L"01[0900-1130,1330-1500],02", L"0502", 2, {}, {} },
        { L"01[],02", L"0501", 1, {}, {} },
        { L"01[2100],02", L"0501", 1, {}, {} },
        { L"01[a-b,2100]", L"0501", 1, { 0 }, { 0 } },
        { L"01[2100-27", L"0501", 1, { 2100 }, { 27 } },
        { L"9", L"059", 9, {}, {} },
        { L"03,,04", L"05,04", 0, {}, {} },
    };
    for (const DayCase& c : cases) {
        CXDayInfo days;
        days.ParseMonth(L"05", c.value);
        const auto found = days.Days().find(c.key);
        // Stops the test when the key is missing, since the lines below dereference the iterator.
        ASSERT_NE(found, days.Days().end()) << c.value << " has no " << c.key;
        EXPECT_EQ(found->second.Day, c.day) << c.value;
        EXPECT_EQ(found->second.Begins, c.begins) << c.value;
        EXPECT_EQ(found->second.Ends, c.ends) << c.value;
    }
}

TEST(DayInfo, EntriesOfOneDayAddTheirRanges)
{
    CXDayInfo days;
    // The second entry for the same day is appended to the first, not put in its place.
    days.ParseMonth(L"05", L"01[0900-1000],01[2100-2200]");
    const auto& entry = days.Days().at(L"0501");
    EXPECT_EQ(entry.Begins, (std::vector<int> { 900, 2100 }));
    EXPECT_EQ(entry.Ends, (std::vector<int> { 1000, 2200 }));
}

TEST(DayInfo, PartialDaysMatchTheirRangesButNeverMidnight)
{
    CXDayInfo days;
    days.ParseMonth(L"05", L"01[2100-2700],02");
    const VirDate mayFirst(2024, 5, 1);
    EXPECT_TRUE(days.Contains(mayFirst, VirDate(2024, 5, 1, 21, 30, 0)));
    // The end of a range is exclusive: 2700 itself no longer matches.
    EXPECT_FALSE(days.Contains(mayFirst, VirDate(2024, 5, 1, 27, 0, 0)));
    // A time of exactly midnight does not match a day that has ranges, whereas a whole day such as
    // May 2 does match at midnight.
    EXPECT_FALSE(days.Contains(mayFirst, mayFirst));
    EXPECT_TRUE(days.Contains(VirDate(2024, 5, 2), VirDate(2024, 5, 2)));
    EXPECT_FALSE(days.Contains(VirDate(2024, 5, 3), VirDate(2024, 5, 3)));
}

TEST(DayInfo, ParsingGarbageNeverFails)
{
    std::mt19937 random(20240501);
    const std::wstring alphabet = L"0123456789[]-,, a";
    for (int round = 0; round < 20000; ++round) {
        std::wstring value;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) value += alphabet[random() % alphabet.size()];
        CXDayInfo days;
        days.ParseMonth(L"05", value);
        for (int day = 1; day <= 31; ++day) days.Contains(VirDate(2024, 5, day), VirDate(2024, 5, day, 21, 30, 0));
    }
}

TEST_F(Calendar, HolidaysFollowTheMarketsAssignmentForTheYear)
{
    // The assignment key is written in lower case for 2024 and still serves "SHFE". The second 02
    // line does not displace the first, as February 12 stays a holiday. The section [cn-2024],
    // which differs from [CN-2024] only in case, adds no June holiday.
    Load("[holiday-2024]\nshfe=CN\n[holiday-2025]\nSHFE=CN\n"
         "[CN-2024]\n01=01\n02=09,12,13\n05=01[2100-2700]\n02=9\n[CN-2025]\n01=02\n[cn-2024]\n06=03\n");
    struct Case {
        VirDate date;
        VirDate dateTime;
        bool holiday;
    } const cases[] = {
        { VirDate(2024, 1, 1), VirDate(2024, 1, 1), true },
        { VirDate(2024, 2, 12), VirDate(2024, 2, 12), true },
        { VirDate(2024, 2, 10), VirDate(2024, 2, 10), false },
        { VirDate(2024, 5, 1), VirDate(2024, 5, 1, 21, 30, 0), true },
        { VirDate(2024, 5, 1), VirDate(2024, 5, 1, 27, 0, 0), false },
        { VirDate(2024, 5, 1), VirDate(2024, 5, 1), false },
        { VirDate(2025, 1, 1), VirDate(2025, 1, 1), false },
        { VirDate(2025, 1, 2), VirDate(2025, 1, 2), true },
        { VirDate(2024, 6, 3), VirDate(2024, 6, 3), false },
        { VirDate(2023, 1, 1), VirDate(2023, 1, 1), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_calendar.IsHoliday(L"SHFE", c.date, c.dateTime), c.holiday)
            << c.date.Year << "-" << c.date.Month << "-" << c.date.Day << " " << c.dateTime.Hour;
    // DCE has no assignment, so the CN calendar does not apply to it.
    EXPECT_FALSE(m_calendar.IsHoliday(L"DCE", VirDate(2024, 1, 1), VirDate(2024, 1, 1)));
    EXPECT_TRUE(m_calendar.IsHoliday(L"shfe", VirDate(2024, 1, 1), VirDate(2024, 1, 1)));
}

TEST_F(Calendar, ThousandsOfMarketsInOneSectionAllKeepTheirCalendar)
{
    // The section grows to about 40,000 characters. Asking for the first, a middle and the last
    // market shows a cut at any of these points.
    std::string holidays = "[holiday-2024]\n";
    for (int i = 0; i < 3000; ++i) holidays += "MARKET" + std::to_string(i) + "=CN\n";
    holidays += "[CN-2024]\n01=01\n";
    Load(holidays);
    for (int i : { 0, 1500, 2999 })
        EXPECT_TRUE(m_calendar.IsHoliday(L"MARKET" + std::to_wstring(i), VirDate(2024, 1, 1), VirDate(2024, 1, 1)))
            << i;
}

TEST_F(Calendar, WorkdaysAreWeekdaysLessHolidaysPlusExtraWorkdays)
{
    // 2024-02-04 is a Sunday, 2024-02-10 a Saturday.
    Load("[holiday-2024]\nSHFE=CN\n[CN-2024]\n02=09,10\n", "[ExWkDay-2024]\nSHFE=CN\n[CN-2024]\n02=04,10\n");
    EXPECT_TRUE(m_calendar.IsWorkday(L"SHFE", VirDate(2024, 2, 4)));
    EXPECT_FALSE(m_calendar.IsWorkday(L"SHFE", VirDate(2024, 2, 9)));
    // February 10 is listed both as a holiday and as an extra workday; the holiday wins, although
    // IsExtraWorkday still reports it.
    EXPECT_FALSE(m_calendar.IsWorkday(L"SHFE", VirDate(2024, 2, 10)));
    EXPECT_TRUE(m_calendar.IsWorkday(L"SHFE", VirDate(2024, 2, 8)));
    EXPECT_FALSE(m_calendar.IsWorkday(L"SHFE", VirDate(2024, 2, 11)));
    EXPECT_TRUE(m_calendar.IsExtraWorkday(L"SHFE", VirDate(2024, 2, 10)));
    EXPECT_TRUE(m_calendar.IsWorkday(L"DCE", VirDate(2024, 2, 9)));
}

TEST_F(Calendar, FridayExtensionsCountFromFridayMidnight)
{
    Load("", "",
         "[SHFE]\nFlag=1\nValue=230\n[DCE]\nFlag=1\nValue=0230\n[CZCE]\nFlag=1\nValue=0\n"
         "[INE]\nFlag=0\nValue=230\n[GFEX]\nFlag=1\n[cffex]\nFlag=1\nValue=100\n");
    // The value is an hour-minute number added to 1440, the minutes of Friday: 230 is 2 h 30 min,
    // so 1440 + 150 = 1590. A value of 0 is valid and gives 1440, while a flag of 0, a missing
    // value or an unknown market gives -1.
    struct Case {
        const wchar_t* key;
        int minutes;
    } const cases[] = {
        { L"SHFE", 1590 }, { L"DCE", 1590 }, { L"CZCE", 1440 }, { L"INE", -1 },
        { L"GFEX", -1 },   { L"CFFEX", 1500 }, { L"NONE", -1 },
    };
    for (const Case& c : cases) EXPECT_EQ(m_calendar.GetFridayExtension(c.key), c.minutes) << c.key;
}

TEST_F(Calendar, NightTradingDatesSkipTheWeekendOnlyWithAFridayExtension)
{
    Load("", "", "[SHFE]\nFlag=1\nValue=230\n");
    const VirDate friday(2024, 3, 8, 21, 30, 0);
    // Hour 25 on Saturday's date is already 01:00 on Sunday, and the result is still Monday, March
    // 11.
    const VirDate saturday(2024, 3, 9, 25, 0, 0);
    EXPECT_EQ(m_calendar.NextTradingDate(L"SHFE", true, friday), VirDate(2024, 3, 11));
    EXPECT_EQ(m_calendar.NextTradingDate(L"SHFE", true, saturday), VirDate(2024, 3, 11));
    // Without an extension the night session belongs to the next calendar day, even a Saturday.
    EXPECT_EQ(m_calendar.NextTradingDate(L"DCE", true, friday), VirDate(2024, 3, 9));
    EXPECT_EQ(m_calendar.NextTradingDate(L"SHFE", false, friday), VirDate(2024, 3, 8));
}

TEST_F(Calendar, MissingFilesGiveAPlainWeekdayCalendar)
{
    m_calendar.Load(m_folder.File(L"none1.ini"), m_folder.File(L"none2.ini"), m_folder.File(L"none3.ini"));
    EXPECT_TRUE(m_calendar.IsWorkday(L"SHFE", VirDate(2024, 1, 1)));
    EXPECT_FALSE(m_calendar.IsWorkday(L"SHFE", VirDate(2024, 1, 6)));
    EXPECT_EQ(m_calendar.GetFridayExtension(L"SHFE"), -1);
}

TEST_F(Calendar, GarbageFilesLoadWithoutFailing)
{
    std::mt19937 random(7);
    const std::string alphabet = "[]=-,0123456789abc\n\n holiday-2024CN";
    // A new calendar in each round keeps entries of earlier rounds out, and the same text plays
    // all three file roles.
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 300);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        CWorkdayMgr calendar;
        m_folder.Write(L"garbage.ini", text);
        calendar.Load(m_folder.File(L"garbage.ini"), m_folder.File(L"garbage.ini"), m_folder.File(L"garbage.ini"));
        calendar.IsWorkday(L"CN", VirDate(2024, 5, 1));
    }
}

TEST(UpperCase, OnlyAsciiLettersChange)
{
    EXPECT_EQ(UpperCaseAscii(L"shfe-ä_ß1"), L"SHFE-ä_ß1");
}
