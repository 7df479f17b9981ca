/*
 * Runs the time service against fake quote data, calendar files in a scratch folder and a message
 * centre whose posted messages the tests take out and check. A shared fixture writes the files,
 * adds four instruments and starts the service, which asks a callback for its quote data. The
 * timer fixture adds a virtual clock that fires real timer code on demand. The schedule fixture
 * installs its own manager as the process-wide instance and dispatches it by hand. Times run past
 * 24:00 for night sessions, so 34:00 on Monday is 10:00 on Tuesday.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "TimeTestSupport.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/timer_queue.h"
#include "sdk/core/Exception.h"
#include "time/TimeService.h"
#include "time/TimerMgr.h"

using Veko::STKPTR;
using Veko::Platform::TimeService;
using Veko::Platform::TimerMgr;
using Veko::Platform::VekoTimer;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

namespace {

// The ids of the messages posted when a timer or a schedule fires. Filters and the dispatch helper
// tell the two kinds apart by them.
constexpr std::uint32_t TimerFired = 10000003;
constexpr std::uint32_t ScheduleFired = 10000004;

// A night-trading market (SHFE, with a Friday extension), a night-trading market without one
// (DCE), a day market (CFFEX, id 2300) and a foreign market with a daylight rule (CME).
class TimeServiceTest : public testing::Test {
protected:
    // The files must be on disk before OnStart, and a test that rewrites one has to call
    // ReloadCalendars before the change shows.
    TimeServiceTest()
    {
        // The first section maps an exchange to a calendar name, and the section of that name
        // gives days by month. SHFE and CFFEX are therefore closed on 5 March and on 4 and 5
        // April, while DCE has no entry.
        m_folder.Write(L"holidayX.ini", "[holiday-2024]\nSHFE=CN\nCFFEX=CN\n[CN-2024]\n03=05\n04=04,05\n");
        m_folder.Write(L"exwkdayx.ini", "[ExWkDay-2024]\nCFFEX=CN\n[CN-2024]\n04=07\n");
        m_folder.Write(L"FridayEx.ini", "[SHFE]\nFlag=1\nValue=230\n");
        m_folder.Write(L"daylight.ini", "[CME]\nbegin=20240310\nend=20241103\nbias=60\n");
        // Session starts and ends are minutes from midnight in two parallel vectors. Here 1260 to
        // 1590 is 21:00 to 26:30, and 1980 to 2340 is 33:00 to 39:00, which is 9:00 to 15:00 on
        // the next calendar day.
        m_night = m_data->AddInstrument(2000, L"SHFE", L"cu2405", { 1260, 1980 }, { 1590, 2340 }, 3900);
        m_nightPlain = m_data->AddInstrument(2100, L"DCE", L"m2405", { 1260 }, { 1590 }, 3900);
        m_day = m_data->AddInstrument(2300, L"CFFEX", L"IF2403", { 540, 780 }, { 690, 900 });
        m_foreign = m_data->AddInstrument(5000, L"CME", L"ES2406", { 540 }, { 900 });
        // Both copies keep the sessions and market of IF2403 and differ in the code alone, so a
        // different last trading date can only come from the code.
        m_data->items[L"T2403"] = m_data->items[L"IF2403"];
        m_data->items[L"T2403"].BRCode = L"T2403";
        m_data->items[L"IF240"] = m_data->items[L"IF2403"];
        m_data->items[L"IF240"].BRCode = L"IF240";
        m_service->OnStart();
        m_stage.registry->RegisterAPI(m_service);
    }
    ~TimeServiceTest() override
    {
        m_service->OnStop();
        m_stage.registry->UnregisterAPI(m_service);
    }

    // Stamps the market time with the current tick count, from which the service works out how far
    // the clock has run. Switch to the virtual clock before calling this, or the stamp and later
    // readings come from different clocks.
    void SetMarketTime(std::int32_t marketId, const VirDate& time, std::int32_t status)
    {
        auto& market = m_data->markets[marketId];
        market.MarketTime = time;
        market.MarketTimeTicks = GetTickCount();
        market.Status = status;
    }

    timetest::PinnedTimeZone m_zone;
    // Declared before the service because its path is needed to build it. Members are destroyed in
    // reverse order, so the folder and the quote data also outlive the fixture's handle to the
    // service.
    timetest::ScratchFolder m_folder;
    timetest::ContainerStage m_stage;
    std::shared_ptr<timetest::FakeQuoteData> m_data { std::make_shared<timetest::FakeQuoteData>() };
    bool m_dataPresent { true };
    // The callback looks at m_dataPresent on each call, so a test can take the quote data away
    // from a service that is already running.
    Handle<TimeService> m_service { new TimeService(
        [this]() -> std::shared_ptr<Veko::Platform::QuoteDataSource> {
            return m_dataPresent ? m_data : nullptr;
        },
        m_folder.Path()) };
    STKPTR m_night;
    STKPTR m_nightPlain;
    STKPTR m_day;
    STKPTR m_foreign;
};

// The platform's virtual clock, so timers fire as the test moves it.
class TimerTest : public TimeServiceTest {
protected:
    // The base constructor has already started the service when the clock is switched. On the way
    // out the real clock is back before the base destructor stops the service.
    TimerTest() { platform::UseVirtualClock(true, 1000000); }
    ~TimerTest() override { platform::UseVirtualClock(false); }

    // Moves the clock and then lets the timers settle, so that a test can read the posted messages
    // right after the call.
    void Advance(std::uint64_t ms)
    {
        platform::AdvanceVirtualClock(ms);
        platform::SettleTimers();
    }
    // Takes the messages out of the centre, so a second call reports only what fired since the
    // first.
    std::vector<timetest::PostedMsg> Fired() { return m_stage.centre->Taken(); }
};

// The process's schedule manager on a clock the test moves; never started, the test
// dispatches.
class ScheduleTest : public TimeServiceTest {
protected:
    // The service finds its schedules through the process-wide instance, so it must be replaced
    // before a test adds one. Clearing it afterwards keeps this manager from leaking into the next
    // test.
    ScheduleTest() { TimerMgr::SetInstance(m_manager); }
    ~ScheduleTest() override { TimerMgr::SetInstance(nullptr); }

    // Runs one dispatch at m_now and returns the ids in the order they were posted. A message of
    // another kind fails the test here.
    std::vector<std::wstring> Dispatch()
    {
        m_manager->Dispatch();
        std::vector<std::wstring> ids;
        for (const auto& message : m_stage.centre->Taken()) {
            EXPECT_EQ(message.msgId, ScheduleFired);
            ids.push_back(message.payload.asString());
        }
        return ids;
    }
    Json::Value Schedule(const char* time, const wchar_t* type, int deviation, bool repeat)
    {
        Json::Value options(Json::objectValue);
        options[L"Time"] = platform::Utf8ToWide(time);
        options[L"Type"] = type;
        options[L"Deviation"] = deviation;
        options[L"Repeat"] = repeat;
        return options;
    }

    // Microseconds, starting at Monday 2024-03-04 10:00 local time. The manager's clock reads this
    // field on each call, so adding to it is all that is needed to move time.
    std::int64_t m_now { timetest::LocalMicros(2024, 3, 4, 10, 0, 0) };
    std::shared_ptr<TimerMgr> m_manager { std::make_shared<TimerMgr>([this] { return m_now; }) };
};

// Prints the fields as they are held, so an hour of 34 stays visible and is not confused with
// 10:00 on the next day. Seconds are left out.
std::string Text(const VirDate& d)
{
    char text[64];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", d.Year, d.Month, d.Day, d.Hour, d.Minute);
    return text;
}

}  // namespace

TEST_F(TimeServiceTest, NightTimesFoldOntoTheirTradingDay)
{
    // Each row gives a calendar time, the session time it folds to and the trading date. Saturday
    // 01:00 becomes Friday 25:00 and counts for Monday 11 March. Sunday noon and Monday 01:00 lie
    // past the end of the Friday extension, so both are held at Friday 26:30. Without an
    // extension, Monday 10:00 folds onto Sunday 34:00 instead of Friday, yet still belongs to
    // Monday.
    struct Case {
        bool fridayExtension;
        VirDate time;
        VirDate tradingTime;
        VirDate tradingDate;
    } const cases[] = {
        { true, VirDate(2024, 3, 5, 10, 0, 0), VirDate(2024, 3, 4, 34, 0, 0), VirDate(2024, 3, 5) },
        { true, VirDate(2024, 3, 4, 21, 30, 0), VirDate(2024, 3, 4, 21, 30, 0), VirDate(2024, 3, 5) },
        { true, VirDate(2024, 3, 9, 1, 0, 0), VirDate(2024, 3, 8, 25, 0, 0), VirDate(2024, 3, 11) },
        { true, VirDate(2024, 3, 10, 12, 0, 0), VirDate(2024, 3, 8, 26, 30, 0), VirDate(2024, 3, 11) },
        { true, VirDate(2024, 3, 11, 1, 0, 0), VirDate(2024, 3, 8, 26, 30, 0), VirDate(2024, 3, 11) },
        { true, VirDate(2024, 3, 11, 10, 0, 0), VirDate(2024, 3, 8, 34, 0, 0), VirDate(2024, 3, 11) },
        { false, VirDate(2024, 3, 11, 10, 0, 0), VirDate(2024, 3, 10, 34, 0, 0), VirDate(2024, 3, 11) },
    };
    // The file's Value=230 is read as 2:30 after midnight, which gives 1440 + 150 = 1590 minutes.
    // A market without an extension gives -1.
    EXPECT_EQ(m_service->GetFridayExtension(m_night), 1590);
    EXPECT_EQ(m_service->GetFridayExtension(m_nightPlain), -1);
    EXPECT_EQ(m_service->GetMarketEndMinutes(m_night), 2340);
    EXPECT_TRUE(m_service->CrossesMidnight(m_night));
    for (const Case& c : cases) {
        const STKPTR& stock = c.fridayExtension ? m_night : m_nightPlain;
        const VirDate tradingTime = c.time.ToTradingDayTime(
            m_service->GetFridayExtension(stock), m_service->CrossesMidnight(stock), m_service->GetMarketEndMinutes(stock));
        EXPECT_EQ(Text(tradingTime), Text(c.tradingTime)) << Text(c.time);
        EXPECT_EQ(m_service->GetTradingDate(stock, tradingTime), c.tradingDate) << Text(c.time);
        // A non-const date can select another overload than the const one above, so both are held
        // to the same answer.
        VirDate writable = tradingTime;
        EXPECT_EQ(m_service->GetTradingDate(stock, writable), c.tradingDate) << Text(c.time);
    }
    // Sessions that end before midnight leave a date-time where it is.
    const VirDate evening(2024, 3, 8, 21, 30, 0);
    EXPECT_FALSE(m_service->CrossesMidnight(m_day));
    EXPECT_EQ(evening.ToTradingDayTime(m_service->GetFridayExtension(m_day), false, m_service->GetMarketEndMinutes(m_day)),
              evening);
    EXPECT_EQ(m_service->GetTradingDate(m_day, evening), VirDate(2024, 3, 8));
}

TEST_F(TimeServiceTest, HolidaysAreTestedOnTheTradingDate)
{
    // Tuesday 2024-03-05 is a holiday: its night session on Monday evening is too.
    EXPECT_TRUE(m_service->IsStockHoliday(m_night, VirDate(2024, 3, 4, 21, 30, 0)));
    EXPECT_TRUE(m_service->IsStockHoliday(m_night, VirDate(2024, 3, 5, 10, 0, 0)));
    // The day part of Monday is still Monday's own trading date, and Tuesday evening already
    // counts for Wednesday, so neither meets the holiday.
    EXPECT_FALSE(m_service->IsStockHoliday(m_night, VirDate(2024, 3, 4, 10, 0, 0)));
    EXPECT_FALSE(m_service->IsStockHoliday(m_night, VirDate(2024, 3, 5, 21, 30, 0)));
    EXPECT_TRUE(m_service->IsStockHoliday(m_day, VirDate(2024, 3, 5, 10, 0, 0)));
    // A day market never moves an evening on to the next date, so Monday 21:30 stays on Monday
    // here, unlike in the night market.
    EXPECT_FALSE(m_service->IsStockHoliday(m_day, VirDate(2024, 3, 4, 21, 30, 0)));
    // The session facts come from the arguments here. With false passed for the night market,
    // Monday evening is not carried over to Tuesday's holiday, the opposite of the first check.
    EXPECT_FALSE(m_service->IsHolidayEx(m_night, -1, 3900, false, VirDate(2024, 3, 4, 21, 30, 0)));
}

TEST_F(TimeServiceTest, WorkdaysStepOverWeekendsAndHolidays)
{
    // 2024-04-04 and 05 are holidays, Sunday 04-07 an extra workday of CFFEX only.
    EXPECT_EQ(m_service->NextWorkday(m_day, VirDate(2024, 4, 3, 15, 0, 0)), VirDate(2024, 4, 7));
    // SHFE has no extra workday, so it passes over Sunday the 7th as well and lands on Monday the
    // 8th.
    EXPECT_EQ(m_service->NextWorkday(m_night, VirDate(2024, 4, 3)), VirDate(2024, 4, 8));
    EXPECT_EQ(m_service->PrevWorkday(m_day, VirDate(2024, 4, 8)), VirDate(2024, 4, 7));
    EXPECT_EQ(m_service->PrevWorkday(m_day, VirDate(2024, 4, 7)), VirDate(2024, 4, 3));
    // A date that does not exist, such as 30 February, gives an empty date rather than being
    // rolled over to March. An empty date gives an empty date too.
    EXPECT_EQ(m_service->NextWorkday(m_day, VirDate(2024, 2, 30)), VirDate());
    EXPECT_EQ(m_service->PrevWorkday(m_day, VirDate()), VirDate());
    EXPECT_TRUE(m_service->IsExtraWorkday(m_day, VirDate(2024, 4, 7)));
    EXPECT_FALSE(m_service->IsWorkday(m_night, VirDate(2024, 4, 7)));
    EXPECT_TRUE(m_service->IsMarketWorkday(2300, VirDate(2024, 4, 7)));
    // 8 April is an ordinary Monday, so the answer is false only because the market id is unknown.
    EXPECT_FALSE(m_service->IsMarketWorkday(9999, VirDate(2024, 4, 8)));
}

TEST_F(TimeServiceTest, LastTradingDatesComeFromTheInstrumentsCode)
{
    // 15 March 2024 is the third Friday of the month. T2403 gets the second Friday, the 8th,
    // although its record is otherwise the same.
    EXPECT_EQ(m_service->GetLastTradingDate(m_day, false), VirDate(2024, 3, 15));
    EXPECT_EQ(m_service->GetLastTradingDate(STKPTR(2300, L"T2403"), false), VirDate(2024, 3, 8));
    // A code with too few digits for a year and month gives an empty date, as does an instrument
    // without a record.
    EXPECT_EQ(m_service->GetLastTradingDate(STKPTR(2300, L"IF240"), false), VirDate());
    EXPECT_EQ(m_service->GetLastTradingDate(STKPTR(2300, L"XX9999"), false), VirDate());
}

TEST_F(TimeServiceTest, SessionTestsSeeBreaksAndWorkdays)
{
    // 12:00 falls between the sessions ending at 690 and starting at 780. IsInTradingHours looks
    // only at the span from first start to last end, while IsInSession leaves the break out.
    const VirDate lunch(2024, 3, 4, 12, 0, 0);
    EXPECT_TRUE(m_service->IsInTradingHours(m_day, lunch, false));
    EXPECT_FALSE(m_service->IsInSession(m_day, lunch, false));
    // A session includes its first minute. The last argument asks for a workday as well, which is
    // why Saturday 9 March fails with true and passes with false.
    EXPECT_TRUE(m_service->IsInSession(m_day, VirDate(2024, 3, 4, 13, 0, 0), true));
    EXPECT_FALSE(m_service->IsInSession(m_day, VirDate(2024, 3, 9, 13, 0, 0), true));
    EXPECT_TRUE(m_service->IsInSession(m_day, VirDate(2024, 3, 9, 13, 0, 0), false));
    EXPECT_FALSE(m_service->IsInTradingHours(m_day, VirDate(2024, 3, 5, 10, 0, 0), true));
    EXPECT_TRUE(m_service->IsBeforeOpen(m_day, VirDate(2024, 3, 4, 8, 59, 0)));
    // Monday 21:30 belongs to Tuesday, a holiday; Tuesday 21:30 to Wednesday.
    EXPECT_FALSE(m_service->IsInSession(m_night, VirDate(2024, 3, 4, 21, 30, 0), true));
    EXPECT_TRUE(m_service->IsInSession(m_night, VirDate(2024, 3, 5, 21, 30, 0), true));
    EXPECT_TRUE(m_service->IsMarketOpen(2300, VirDate(2024, 3, 4, 10, 0, 0), true));
    EXPECT_FALSE(m_service->IsMarketOpen(2300, lunch, false));
    EXPECT_FALSE(m_service->IsMarketOpen(2300, VirDate(2024, 3, 5, 10, 0, 0), true));
}

TEST_F(TimeServiceTest, TheMarketClockRunsOnWhileItsStatusIs2)
{
    // The virtual clock must be on before the market time is set, since the tick stamp is taken at
    // that moment.
    platform::UseVirtualClock(true, 5000000);
    SetMarketTime(2300, VirDate(2024, 3, 4, 12, 59, 30), 2);
    platform::AdvanceVirtualClock(65900);
    // Only whole seconds count: 65900 ms adds 65 seconds to 12:59:30 and gives 13:00:35, which is
    // inside the afternoon session.
    EXPECT_EQ(m_service->GetMarketTime(m_day), VirDate(2024, 3, 4, 13, 0, 35));
    // Without a date the session tests ask the market clock.
    EXPECT_TRUE(m_service->IsInSession(m_day, VirDate(), false));
    EXPECT_FALSE(m_service->IsBeforeOpen(m_day, VirDate()));
    SetMarketTime(2300, VirDate(2024, 3, 4, 12, 59, 30), 1);
    platform::AdvanceVirtualClock(65900);
    // With status 1 the clock stands still however much time passes, so the market remains in its
    // lunch break.
    EXPECT_EQ(m_service->GetMarketTime(m_day), VirDate(2024, 3, 4, 12, 59, 30));
    EXPECT_FALSE(m_service->IsInSession(m_day, VirDate(), false));
    // This fixture does not restore the clock by itself, so the test has to do it.
    platform::UseVirtualClock(false);
    EXPECT_EQ(m_service->GetMarketTime(STKPTR(4444, L"X")), VirDate());
}

TEST_F(TimeServiceTest, MinutePositionsFollowTheSessions)
{
    // The sessions last 150 and 90 minutes, 240 in all, with a break from 11:30 to 13:30.
    const STKPTR stock = m_data->AddInstrument(2400, L"SSE", L"600000", { 540, 810 }, { 690, 900 });
    // Turning an index back into a time needs a day, and that day comes from the market time.
    m_data->markets[2400].MarketTime = VirDate(2024, 3, 4, 10, 5, 0);
    EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 4, 11, 29, 0), stock), 149);
    // The break is split in the middle. Up to 12:29 a time counts as the last morning minute, 149,
    // and from 12:30 as the first afternoon one, 150.
    EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 4, 12, 29, 0), stock), 149);
    EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 4, 12, 30, 0), stock), 150);
    EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 4, 15, 0, 0), stock), 240);
    // Index 150 is both the end of the morning and the start of the afternoon, and is given as
    // 11:30. Index 151 is one minute into the afternoon, 810 + 1 = 13:31.
    EXPECT_EQ(m_service->GetTimeOfMinuteIndex(150, stock), VirDate(2024, 3, 4, 11, 30, 0));
    EXPECT_EQ(m_service->GetTimeOfMinuteIndex(151, stock), VirDate(2024, 3, 4, 13, 31, 0));
    // The whole morning is 9000 seconds and 13:31:30 is 90 seconds into the afternoon, so the
    // break adds nothing.
    EXPECT_EQ(m_service->GetElapsedTradingSeconds(VirDate(2024, 3, 4, 13, 31, 30), stock), 9090);
    EXPECT_EQ(m_service->GetSecondsToClose(VirDate(2024, 3, 4, 14, 59, 0), stock), 60);
    EXPECT_EQ(m_service->GetTradingMinutes(stock), 240);
    // The night market's day starts the evening before: Tuesday 10:00 is on Monday's day.
    m_data->markets[2000].MarketTime = VirDate(2024, 3, 5, 10, 0, 0);
    EXPECT_EQ(m_service->GetTimeOfMinuteIndex(0, m_night), VirDate(2024, 3, 4, 21, 0, 0));
    // 1260 + 330 = 1590, the end of the night session. The time keeps hour 26 on Monday rather
    // than turning into 02:30 on Tuesday.
    EXPECT_EQ(m_service->GetTimeOfMinuteIndex(330, m_night), VirDate(2024, 3, 4, 26, 30, 0));
}

TEST_F(TimeServiceTest, BrokenGroupsAreReadOnlyAsFarAsBothVectorsGo)
{
    // Three starts but two ends make two sessions, 150 + 90 = 240 minutes. The unpaired start at
    // 1260 is ignored and does not make this a night market.
    const STKPTR uneven = m_data->AddInstrument(2500, L"X", L"U1", { 540, 810, 1260 }, { 690, 900 });
    const STKPTR empty = m_data->AddInstrument(2600, L"Y", L"E1", {}, { 690 });
    m_data->markets[2600].MarketTime = VirDate(2024, 3, 4, 10, 0, 0);
    EXPECT_EQ(m_service->GetTradingMinutes(uneven), 240);
    EXPECT_FALSE(m_service->CrossesMidnight(uneven));
    EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 4, 10, 0, 0), empty), -1);
    EXPECT_EQ(m_service->GetTradingMinutes(empty), 0);
    EXPECT_FALSE(m_service->IsInTradingHours(empty, VirDate(2024, 3, 4, 10, 0, 0), false));
    // Without any session there is no minute to find, so only the market's day comes back, at
    // midnight.
    EXPECT_EQ(m_service->GetTimeOfMinuteIndex(3, empty), VirDate(2024, 3, 4));
}

TEST_F(TimeServiceTest, MissingRecordsGiveTheirDefaults)
{
    const STKPTR unknown(2300, L"NOPE");
    EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 4, 10, 0, 0), unknown), -1);
    EXPECT_EQ(m_service->GetMarketEndMinutes(unknown), -1);
    EXPECT_EQ(m_service->GetElapsedTradingSeconds(VirDate(2024, 3, 4, 10, 0, 0), unknown), 0);
    EXPECT_EQ(m_service->GetLastTradingDate(unknown, false), VirDate());
    // 0 means the market is unknown, whereas -1 means it is known but has no extension. Callers
    // must keep the two apart.
    EXPECT_EQ(m_service->GetFridayExtensionOfMarket(9999), 0);
    EXPECT_EQ(m_service->GetFridayExtensionOfMarket(2100), -1);
    EXPECT_EQ(m_service->GetFridayExtensionOfMarket(2000), 1590);

    m_dataPresent = false;
    EXPECT_FALSE(m_service->IsMarketWorkday(2300, VirDate(2024, 3, 4)));
    EXPECT_EQ(m_service->GetFridayExtensionOfMarket(2300), 0);
    EXPECT_FALSE(m_service->IsMarketOpen(2300, VirDate(2024, 3, 4, 10, 0, 0), true));
    EXPECT_EQ(m_service->GetTimeOfMinuteIndex(5, m_day), VirDate());
    EXPECT_EQ(m_service->GetMarketTime(m_day), VirDate());
    // Asked by instrument, the lack of data gives -1, not the 0 that the lookup by market gives.
    EXPECT_EQ(m_service->GetFridayExtension(m_night), -1);
    // 5 March is a holiday of CFFEX, but without a record the exchange cannot be found, so only
    // the weekday rule is left and Tuesday passes.
    EXPECT_TRUE(m_service->IsWorkday(m_day, VirDate(2024, 3, 5)));
}

TEST_F(TimeServiceTest, ReloadSwapsInTheNewCalendar)
{
    EXPECT_FALSE(m_service->IsWorkday(m_day, VirDate(2024, 3, 5)));
    m_folder.Write(L"holidayX.ini", "");
    m_folder.Write(L"daylight.ini", "");
    m_service->ReloadCalendars();
    EXPECT_TRUE(m_service->IsWorkday(m_day, VirDate(2024, 3, 5)));
    // With the daylight rule loaded this would give 9:00. An unchanged 8:00 shows that the
    // daylight file was read again too.
    EXPECT_EQ(m_service->ToZoneTime(m_foreign, VirDate(2024, 5, 1, 8, 0, 0), 0, true), VirDate(2024, 5, 1, 8, 0, 0));
}

// The files stay the same during the reloads, so the right answers never change. Any other answer
// means that a reader saw a calendar which was empty or half loaded.
TEST_F(TimeServiceTest, ReloadsWhileOtherThreadsAskSeeAWholeCalendar)
{
    std::atomic<bool> done { false };
    std::atomic<int> wrong { 0 };
    std::thread reader([&] {
        while (!done) {
            if (m_service->IsWorkday(m_day, VirDate(2024, 3, 5))) ++wrong;
            if (m_service->ToZoneTime(m_foreign, VirDate(2024, 5, 1, 8, 0, 0), 0, true).Hour != 9) ++wrong;
        }
    });
    for (int i = 0; i < 50; ++i) m_service->ReloadCalendars();
    // Must come before the join, because the reader loops until it sees this flag.
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(TimeServiceTest, ZoneConversionsApplyTheMarketsDaylightRule)
{
    const VirDate summer(2024, 5, 1, 23, 30, 0);
    // From -5 to 8 is 13 hours, which gives 12:30 on 2 May, and the daylight rule adds one more.
    EXPECT_EQ(m_service->ConvertMarketTime(m_foreign, summer, -5, 8, true), VirDate(2024, 5, 2, 13, 30, 0));
    // An offset of -24 on either side switches the conversion off, daylight rule included.
    EXPECT_EQ(m_service->ConvertMarketTime(m_foreign, summer, -5, -24, true), summer);
    EXPECT_EQ(m_service->ConvertMarketTime(m_foreign, summer, -24, 8, true), summer);
    EXPECT_EQ(m_service->ConvertMarketTime(m_day, summer, 8, 9, true), VirDate(2024, 5, 2, 0, 30, 0));
    // The zone moves the time by one hour and the daylight rule by one hour the other way, so the
    // result equals the input. The next check does the same in reverse.
    EXPECT_EQ(m_service->ToZoneTime(m_foreign, summer, 1, false), VirDate(2024, 5, 1, 23, 30, 0));
    EXPECT_EQ(m_service->FromZoneTime(m_foreign, summer, 1, true), VirDate(2024, 5, 1, 23, 30, 0));
    EXPECT_EQ(m_service->ToZoneTime(m_foreign, summer, -24, true), summer);
    EXPECT_EQ(m_service->ShiftHours(VirDate(2024, 3, 10, 23, 30, 0), 8, 9), VirDate(2024, 3, 11, 0, 30, 0));
}

TEST_F(TimeServiceTest, DayCountsAreTheSharedOnes)
{
    EXPECT_EQ(m_service->DaysBetween365(VirDate(2023, 1, 31), VirDate(2023, 3, 1)), 29);
    EXPECT_EQ(m_service->DaysBetween(20240101, 20240105), 4);
    // The second of the two years contains 29 February 2024, so the count is 365 + 366 = 731.
    EXPECT_EQ(m_service->DaysBetweenDates(VirDate(2022, 3, 1), VirDate(2024, 3, 1)), 731);
}

TEST_F(TimerTest, ASingleFiringTimerFiresOnceAndDeletesItself)
{
    // A due time without a period makes a timer that fires once.
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = 200;
    const Json::Value id = m_service->CreateTimer(options);
    ASSERT_TRUE(id.isString());
    // 36 characters is the length of a UUID written with its hyphens.
    ASSERT_EQ(id.asString().size(), 36u);
    EXPECT_EQ(m_service->GetTimers().size(), 1u);
    EXPECT_TRUE(m_service->StartTimer(id));
    Advance(199);
    EXPECT_TRUE(Fired().empty());
    Advance(1);
    const auto fired = Fired();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].msgId, TimerFired);
    // The description is missing from the payload when the options gave none. The text ends in a
    // line break because the writer adds one.
    EXPECT_EQ(fired[0].payload.toFastString(), L"{\"TimerID\":\"" + id.asString() + L"\"}\n");
    // With no timers left the list is a null value, not an empty array. The timer has also left
    // the container, where it was registered under its id.
    EXPECT_TRUE(m_service->GetTimers().isNull());
    EXPECT_FALSE(m_stage.container->GetService(id.asString()));
    Advance(1000);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(TimerTest, StartingTwiceGivesOneStreamAndStoppingEndsIt)
{
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = 100;
    options[L"Period"] = 100;
    options[L"TimerFuncDesc"] = L"心跳";
    const Json::Value id = m_service->CreateTimer(options);
    EXPECT_TRUE(m_service->StartTimer(id));
    // Starting a running timer succeeds but adds no second stream: two periods give two messages,
    // where two streams would give four.
    EXPECT_TRUE(m_service->StartTimer(id));
    Advance(100);
    Advance(100);
    const auto fired = Fired();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].payload[L"TimerFuncDesc"].asString(), L"心跳");
    // Stopping keeps the timer, so it can be started again and then waits its full due time.
    // Stopping one that is not running returns false.
    EXPECT_TRUE(m_service->StopTimer(id));
    EXPECT_FALSE(m_service->StopTimer(id));
    Advance(500);
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(m_service->StartTimer(id));
    Advance(100);
    EXPECT_EQ(Fired().size(), 1u);
    EXPECT_EQ(m_service->GetTimers()[0u].asString(), id.asString());
}

TEST_F(TimerTest, TimersWithoutDueTimeOrWithForeignIdsDoNothing)
{
    // A timer without a due time is created and listed, but it cannot be started.
    const Json::Value idle = m_service->CreateTimer(Json::Value(Json::objectValue));
    EXPECT_FALSE(m_service->StartTimer(idle));
    EXPECT_FALSE(m_service->StartTimer(Json::Value(42)));
    EXPECT_FALSE(m_service->StartTimer(Json::Value(L"no such timer")));
    EXPECT_FALSE(m_service->StopTimer(Json::Value(Json::objectValue)));
    m_service->DeleteTimer(Json::Value(Json::arrayValue));
    // This id names a service in the container that is not a timer. DeleteTimer must leave it
    // there, as timers share the container with other services.
    m_service->DeleteTimer(Json::Value(L"Veko.Platform.Service.APIMgr"));
    EXPECT_TRUE(m_stage.container->GetService(L"Veko.Platform.Service.APIMgr"));
    EXPECT_EQ(m_service->GetTimers().size(), 1u);
    m_service->DeleteTimer(idle);
    EXPECT_TRUE(m_service->GetTimers().isNull());
}

TEST_F(TimerTest, ATimerInTheContainerFiltersItsOwnMessages)
{
    const Json::Value id = m_service->CreateTimer(Json::Value(Json::objectValue));
    const auto timer = Handle<VekoTimer>::DynamicCast(m_stage.container->GetService(id.asString()));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->GetID(), id.asString());
    EXPECT_EQ(timer->GetFilteredMsgIds(), std::vector<std::uint32_t> { TimerFired });
    Json::Value mine(Json::objectValue);
    mine[L"TimerID"] = id;
    Json::Value other(Json::objectValue);
    other[L"TimerID"] = L"another";
    // The filter answers 1 for the timer's own message, -1 for a firing of another timer or one
    // without an id, and 0 for a message kind it does not handle.
    EXPECT_EQ(timer->FilterMsg(TimerFired, mine, Json::Value()), 1);
    EXPECT_EQ(timer->FilterMsg(TimerFired, other, Json::Value()), -1);
    EXPECT_EQ(timer->FilterMsg(TimerFired, Json::Value(), Json::Value()), -1);
    EXPECT_EQ(timer->FilterMsg(10000004, mine, Json::Value()), 0);
}

TEST_F(TimerTest, StoppingTheServiceDeletesItsTimersAndDestroyingItSilencesThem)
{
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = 100;
    options[L"Period"] = 100;
    const Json::Value first = m_service->CreateTimer(options);
    m_service->StartTimer(first);
    // The fixture's destructor stops the service again, so OnStop has to bear a second call.
    m_service->OnStop();
    EXPECT_TRUE(m_service->GetTimers().isNull());
    EXPECT_FALSE(m_stage.container->GetService(first.asString()));
    Advance(300);
    EXPECT_TRUE(Fired().empty());

    // Timers need no quote data, so this service gets no callback and is never started.
    Handle<TimeService> other(new TimeService(nullptr, m_folder.Path()));
    const Json::Value second = other->CreateTimer(options);
    other->StartTimer(second);
    Advance(100);
    EXPECT_EQ(Fired().size(), 1u);
    // Releasing the last handle held here must end the timer as well, although OnStop was not
    // called. Three more periods pass without a message.
    other = nullptr;
    Advance(300);
    EXPECT_TRUE(Fired().empty());
}

// 09:58 has passed at 10:00, so the first firing moves on by one minute to 09:59. The dispatch
// then fires for 09:59 and 10:00, and the next one is due at 10:01.
TEST_F(ScheduleTest, AnEveryMinuteScheduleCatchesUpThenFiresEachMinute)
{
    const Json::Value id = m_service->AddSchedule(Schedule("09:58:00", L"Every Minute", 0, true));
    ASSERT_TRUE(id.isString());
    EXPECT_EQ(Dispatch(), (std::vector<std::wstring> { id.asString(), id.asString() }));
    m_now += 59 * 1000000LL;
    EXPECT_TRUE(Dispatch().empty());
    m_now += 1000000LL;
    EXPECT_EQ(Dispatch(), (std::vector<std::wstring> { id.asString() }));
}

TEST_F(ScheduleTest, TheDeviationSkipsLateFiringsAndIsReported)
{
    // The 09:59 firing is a minute late and is skipped, while the one at 10:00 is on time. The
    // reported time is the next firing, not the time first asked for.
    const Json::Value id = m_service->AddSchedule(Schedule("09:58:00", L"Every Minute", 10, true));
    EXPECT_EQ(Dispatch(), (std::vector<std::wstring> { id.asString() }));
    const Json::Value report = m_service->GetSchedule(id);
    EXPECT_EQ(report[L"Type"].asString(), L"Every Minute");
    EXPECT_EQ(report[L"Deviation"].asInt(), 10);
    EXPECT_TRUE(report[L"Repeat"].asBool());
    EXPECT_TRUE(report[L"Enabled"].asBool());
    EXPECT_EQ(report[L"Time"].asString(), L"10:01:00");
}

TEST_F(ScheduleTest, DailySchedulesFallOnTheNextDayOnceTheirTimeHasPassed)
{
    const Json::Value later = m_service->AddSchedule(Schedule("10:30:00", L"Everyday", 0, false));
    const Json::Value passed = m_service->AddSchedule(Schedule("09:30:00", L"Everyday", 0, false));
    // An unreadable time becomes midnight and an unknown type becomes empty. The schedule is still
    // added and falls due at the next midnight.
    const Json::Value garbage = m_service->AddSchedule(Schedule("abc", L"Sometimes", 0, false));
    EXPECT_EQ(m_service->GetSchedule(passed)[L"Time"].asString(), L"09:30:00");
    EXPECT_EQ(m_service->GetSchedule(garbage)[L"Time"].asString(), L"00:00:00");
    EXPECT_EQ(m_service->GetSchedule(garbage)[L"Type"].asString(), L"");
    EXPECT_FALSE(m_service->GetSchedule(later)[L"Repeat"].asBool());
    // The steps lead to 10:30 today, then 00:30 and 09:30 tomorrow, and one schedule falls due at
    // each. A day later nothing fires, because none of them repeats.
    m_now += 30 * 60 * 1000000LL;
    EXPECT_EQ(Dispatch(), (std::vector<std::wstring> { later.asString() }));
    m_now += 14 * 3600 * 1000000LL;
    EXPECT_EQ(Dispatch(), (std::vector<std::wstring> { garbage.asString() }));
    m_now += 9 * 3600 * 1000000LL;
    EXPECT_EQ(Dispatch(), (std::vector<std::wstring> { passed.asString() }));
    m_now += 86400 * 1000000LL;
    EXPECT_TRUE(Dispatch().empty());
}

TEST_F(ScheduleTest, SchedulesDueTogetherFireInIdOrder)
{
    const Json::Value first = m_service->AddSchedule(Schedule("10:05:00", L"", 0, false));
    const Json::Value second = m_service->AddSchedule(Schedule("10:05:00", L"", 0, false));
    m_now += 5 * 60 * 1000000LL;
    EXPECT_EQ(Dispatch(), (std::vector<std::wstring> { first.asString(), second.asString() }));
}

TEST_F(ScheduleTest, StoppedSchedulesAreGoneAndForeignIdsFindNothing)
{
    const Json::Value first = m_service->AddSchedule(Schedule("10:05:00", L"", 0, false));
    const Json::Value second = m_service->AddSchedule(Schedule("10:06:00", L"", 0, false));
    Json::Value ids = m_service->GetSchedules();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0u].asString(), first.asString());
    // Stopping a schedule removes it, so starting it again finds nothing. This differs from
    // timers, which survive a stop.
    m_service->StopSchedule(first);
    m_service->StartSchedule(first);
    EXPECT_TRUE(m_service->GetSchedule(first).isNull());
    // Ids are accepted as strings only. The same id passed as a number removes nothing, and the
    // schedule is still there afterwards.
    m_service->RemoveSchedule(Json::Value(_wtoi(second.asString().c_str())));
    EXPECT_TRUE(m_service->GetSchedule(Json::Value(2)).isNull());
    EXPECT_FALSE(m_service->GetSchedule(second).isNull());
    m_service->RemoveSchedule(second);
    EXPECT_TRUE(m_service->GetSchedules().isNull());
}

TEST(ScheduleManagerInstance, IsMadeWhenAScheduleFindsNone)
{
    timetest::ContainerStage stage;
    // An instance left over from elsewhere in the process would hide whether the service makes
    // one.
    TimerMgr::SetInstance(nullptr);
    Handle<TimeService> service(new TimeService(nullptr, L"/nonexistent"));
    // Reading the schedules must not create a manager; only adding one does. Id 0 would mean that
    // the manager refused the schedule.
    EXPECT_TRUE(service->GetSchedules().isNull());
    EXPECT_FALSE(TimerMgr::Instance());
    const Json::Value id = service->AddSchedule(Json::Value(Json::objectValue));
    EXPECT_NE(id.asString(), L"0");
    EXPECT_TRUE(TimerMgr::Instance());
    TimerMgr::SetInstance(nullptr);
}
