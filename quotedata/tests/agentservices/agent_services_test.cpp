// The agents' own look-ups: service fakes registered by name in a kernel container (not
// started, so every call looks the service up afresh) and the agents' environment left to the
// services.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "../agents/AgentFakes.h"
#include "AgentServiceFakes.h"
#include "agents/AgentEnv.h"
#include "agents/DataAgentMgr.h"
#include "agents/TrendDataAgent.h"
#include "kernel/Container.h"
#include "series/HisDataCache.h"

using namespace agentservicetest;
using agenttest::Key;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

namespace {

// Market 1 ties this stock to the records the fixture files under markets[1], groups {1, 3} and
// sessions[1].
const STKPTR Stock(1, L"600000");

// Holds one fake per service and an empty registry in a container of its own. A test registers
// what it needs with Add, so a look-up without its service takes the fallback path. The fakes can
// be filled before or after Add, since the environment asks them again on every call.
class AgentServicesTest : public ::testing::Test {
protected:
    AgentServicesTest()
    {
        // The environment finds services through this registry, so it has to be in the container
        // before a test's first Add can have an effect.
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        // Without this, an environment set earlier in the same process would answer in place of
        // the registered fakes.
        Veko::AgentEnv::Set(nullptr);
        // The manager is process-wide and carries flags such as FakeDataClear. Dropping it here
        // and in the destructor keeps one test's flags out of the next.
        Veko::DataAgentMgr::Destroy();

        BaseMarketData market;
        market.Status = 2;
        market.MarketTime = VirDate(2026, 12, 17, 10, 5, 0);
        base->markets[1] = market;
        BaseItemData item;
        item.MarketID = 1;
        item.VKCode = Stock.VKCode;
        // Together with MarketID this picks the group stored below under {1, 3}; with another
        // number the flag 130 and the sessions would not be found.
        item.GroupID = 3;
        item.PriceRate = 100;
        item.ContractMultiple = 10;
        base->items[Stock.VKCode] = item;
        MarketGroup group;
        group.Flag = 130;
        // The two lists run in parallel: the first session goes from 570 to 690, the second from
        // 780 to 900.
        group.TradeBegins = { 570, 780 };
        group.TradeEnds = { 690, 900 };
        base->groups[{ 1, 3 }] = group;
        DynItemData quote;
        quote.Now = 1234;
        quote.Volume = 100;
        base->quotes[Stock.VKCode] = quote;
    }
    ~AgentServicesTest() override { Veko::DataAgentMgr::Destroy(); }

    void Add(const Handle<ServiceInterfaceI>& service) { registry->RegisterAPI(service); }
    void Remove(const Handle<ServiceInterfaceI>& service) { registry->UnregisterAPI(service); }

    static Veko::AgentEnv& Env() { return Veko::AgentEnv::Current(); }
    // PriceRate, ContractMultiple and group flag.
    static std::tuple<int, double, int> Item(const STKPTR& stock)
    {
        int priceRate = 0;
        double multiple = 0;
        // Starts at 7, and priceRate at 0, because the defaults for an unknown item are 1, 1.0 and
        // 0. A result of (1, 1.0, 0) therefore proves that ItemInfo wrote all three values itself.
        int flag = 7;
        Env().ItemInfo(stock, priceRate, multiple, flag);
        return { priceRate, multiple, flag };
    }

    // Declared first because the scope and the registry below take it in their initialisers, and
    // members are built in declaration order.
    Handle<Veko::Kernel::Container> container { new Veko::Kernel::Container };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    // The fixture's handles keep the fakes alive when they are not registered, so a test can
    // remove a service, change it and add it again.
    Handle<FakeBaseQuoteData> base { new FakeBaseQuoteData };
    Handle<FakeAdvanceData> advance { new FakeAdvanceData };
    Handle<RecordingSubscriptions> subscriptions { new RecordingSubscriptions };
    Handle<ScriptedTimeService> time { new ScriptedTimeService };
    Handle<agenttest::RecordingLog> log { new agenttest::RecordingLog };
};

TEST_F(AgentServicesTest, QuoteBlockMarketRecordItemAndGroupComeFromTheBaseQuoteData)
{
    Add(base);
    base->leadingIndexes = { L"000001" };

    DynItemData quote;
    ASSERT_TRUE(Env().CopyQuote(Stock, quote));
    EXPECT_EQ(quote.Now, 1234);
    VirDate infoTime;
    ASSERT_TRUE(Env().MarketDateTime(1, infoTime));
    EXPECT_EQ(infoTime, VirDate(2026, 12, 17, 10, 5, 0));
    int status = -1;
    ASSERT_TRUE(Env().MarketStatus(1, status));
    EXPECT_EQ(status, 2);

    EXPECT_EQ(Item(Stock), std::make_tuple(100, 10.0, 130));  // the group of the item's market and group id
    std::vector<std::int32_t> begins;
    std::vector<std::int32_t> ends;
    ASSERT_TRUE(Env().GroupSessions(Stock, begins, ends));
    EXPECT_EQ(begins, (std::vector<std::int32_t> { 570, 780 }));
    EXPECT_EQ(ends, (std::vector<std::int32_t> { 690, 900 }));
    EXPECT_FALSE(Env().IsLeadingIndex(Stock));
    EXPECT_TRUE(Env().IsLeadingIndex(STKPTR(1, L"000001")));

    // A record the service does not hold: no quote, no market, default item values.
    const STKPTR unknown(1, L"999999");
    EXPECT_FALSE(Env().CopyQuote(unknown, quote));
    EXPECT_FALSE(Env().MarketStatus(7, status));
    EXPECT_FALSE(Env().MarketDateTime(7, infoTime));
    // The flag went from 7 to 0, so unlike the look-ups above, which report failure, ItemInfo
    // fills in usable defaults.
    EXPECT_EQ(Item(unknown), std::make_tuple(1, 1.0, 0));
    EXPECT_FALSE(Env().GroupSessions(unknown, begins, ends));

    // A block shorter than 960 bytes is no quote.
    base->copiedBytes = 959;
    EXPECT_FALSE(Env().CopyQuote(Stock, quote));
}

TEST_F(AgentServicesTest, ClockAndMinutesComeFromTheTimeService)
{
    Add(time);
    time->Now = VirDate(2026, 12, 17, 9, 40, 0);
    time->tradingMinutes = 240;
    time->crossesMidnight = true;
    time->fridayExtension = 150;
    time->switchMinutes = 1620;

    VirDate marketTime;
    ASSERT_TRUE(Env().MarketTime(Stock, marketTime));
    EXPECT_EQ(marketTime, time->Now);
    EXPECT_EQ(Env().TradingMinutes(Stock), 240);
    EXPECT_TRUE(Env().IsBeforeOpen(Stock, VirDate(2026, 12, 17, 9, 0, 0)));
    // The opening minute itself no longer counts as before the open: 9:00 is, 9:30 is not.
    EXPECT_FALSE(Env().IsBeforeOpen(Stock, VirDate(2026, 12, 17, 9, 30, 0)));
    // Counted from the 9:30 open to the time passed in, 9:42, which gives 12. Counting from the
    // service's Now, 9:40, would give 2.
    EXPECT_EQ(Env().ElapsedMinutes(Stock, VirDate(2026, 12, 17, 9, 42, 0)), 12);
    // The inverse direction: minute 31 after 9:30 is 10:01, with minute 0 being the open itself.
    EXPECT_EQ(Env().MinuteTime(Stock, 31), VirDate(2026, 12, 17, 10, 1, 0));
    bool crosses = false;
    int friday = 0;
    int switchMinutes = 0;
    ASSERT_TRUE(Env().TradingClock(Stock, crosses, friday, switchMinutes));
    EXPECT_TRUE(crosses);
    EXPECT_EQ(friday, 150);
    EXPECT_EQ(switchMinutes, 1620);
    for (const std::wstring& code : time->askedCodes) EXPECT_EQ(code, Stock.VKCode);
}

TEST_F(AgentServicesTest, ReferencePricesComeFromTheAdvancedData)
{
    Add(advance);
    advance->settlementPriced = { L"IF2612" };
    advance->refPrices[Stock.VKCode] = 3500;

    EXPECT_FALSE(Env().IsSettlementPriced(Stock));
    EXPECT_TRUE(Env().IsSettlementPriced(STKPTR(1, L"IF2612")));
    EXPECT_EQ(Env().RefPriceInt(Stock), 3500);
}

TEST_F(AgentServicesTest, RequestsGoToTheSubscriptionServiceWithTheirOptions)
{
    Add(subscriptions);
    Json::Value options(Json::objectValue);
    options[L"Count"] = 1000;
    Env().RequestData(Key(L"Tick"), options);

    ASSERT_EQ(subscriptions->asked.size(), 1u);
    EXPECT_EQ(subscriptions->asked[0].first, Key(L"Tick"));
    EXPECT_EQ(subscriptions->asked[0].second, options);
}

TEST_F(AgentServicesTest, SeriesAndSeriesInformationComeFromTheHistoryCache)
{
    // The history cache is a process-wide singleton and not a registered service, so this test
    // needs no Add. It uses a code of its own to keep clear of the other tests' series.
    const DataKey key = Key(L"Tick", L"600123");
    std::vector<Veko::TickRecord> ticks(3);
    for (int i = 0; i < 3; ++i) ticks[static_cast<std::size_t>(i)].Serial = 7 + i;
    Veko::HisDataCache::Instance().MergeSeries(key, Veko::EncodeRecords(ticks), 0);
    Json::Value info(Json::objectValue);
    info[L"HisTickCount"] = 3;
    Veko::HisDataCache::Instance().SetSeriesInfo(key, info);

    EXPECT_EQ(Env().GetSeries(key), Veko::EncodeRecords(ticks));
    EXPECT_EQ(Env().GetSeriesInfo(key), info);
    // The neighbouring code was never merged, so its series comes back as empty bytes.
    EXPECT_TRUE(Env().GetSeries(Key(L"Tick", L"600124")).empty());
    // Nothing in the fixture clears the cache, so the series has to be dropped here or it would
    // outlive the test.
    Veko::HisDataCache::Instance().DropSeries(key, true);
}

TEST_F(AgentServicesTest, LogLinesAreSystemLogLinesOfLogger15)
{
    Add(log);
    Env().Log(L"TickDataAgent", L"行情|Tick数据为空|x");

    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].id, 15);
    // The text arrives whole: the bars inside it are not split into fields, and the extra field
    // stays empty.
    EXPECT_EQ(log->lines[0].text, L"行情|Tick数据为空|x");
    EXPECT_EQ(log->lines[0].extra, L"");
    EXPECT_EQ(log->lines[0].module, L"TickDataAgent");
}

TEST_F(AgentServicesTest, LinesAreWrittenOnlyWithBothServicesOutsideTheSession)
{
    // One row per combination: which services are registered, whether the market is in session,
    // and the expected answer. QuietLog is true when a line must not be written, so only the last
    // row, both services and no session, gives false.
    struct Case {
        bool withLog;
        bool withTime;
        bool inSession;
        bool quiet;
    };
    const std::vector<Case> cases {
        { false, false, false, true }, { true, false, false, true }, { false, true, false, true },
        { true, true, true, true },    { true, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withLog << c.withTime << c.inSession);
        if (c.withLog) Add(log);
        if (c.withTime) Add(time);
        time->inSession = c.inSession;
        time->askedTimes.clear();
        EXPECT_EQ(Env().QuietLog(Stock), c.quiet);
        // Asked about the market's current time: the zero date-time, no holiday check.
        if (c.withLog && c.withTime) {
            // The list was cleared for this row, so this also proves that the time service was
            // asked exactly once.
            EXPECT_EQ(time->askedTimes, std::vector<VirDate> { VirDate() });
        }
        // Both are removed even when the row added neither, as in the first one, so every row
        // starts from an empty registry.
        Remove(log);
        Remove(time);
    }
}

TEST_F(AgentServicesTest, HistoryGoesToTheSessionOfTheStocksMarketWithNullOptions)
{
    Add(base);
    Handle<RecordingSession> own(new RecordingSession);
    Handle<RecordingSession> other(new RecordingSession);
    // Two sessions are on offer, so a request sent to the wrong market would show up in the other
    // one.
    base->sessions[1] = own;
    base->sessions[2] = other;

    Env().RequestHistory(Key(L"Trend"));

    ASSERT_EQ(own->histories.size(), 1u);
    EXPECT_EQ(own->histories[0].first, Key(L"Trend"));
    EXPECT_TRUE(own->histories[0].second.isNull());
    EXPECT_TRUE(other->histories.empty());

    // A market without a session asks nobody.
    Env().RequestHistory(Key(L"Trend", L"600000", 5));
    // Market 5 has no session. The total stays at the one request made before, so it did not fall
    // back to another market's session.
    EXPECT_EQ(own->histories.size() + other->histories.size(), 1u);
}

TEST_F(AgentServicesTest, KLineLookUpsComeFromTheirServices)
{
    using Service = Veko::AgentEnv::Service;
    const std::vector<std::pair<Service, Handle<ServiceInterfaceI>>> services {
        { Service::BaseQuoteData, base }, { Service::Time, time }, { Service::Log, log },
        { Service::QuoteSubscribe, subscriptions } };
    for (const auto& [which, service] : services) {
        // Services stay registered as the loop goes on, so this check also shows that the ones
        // added earlier do not answer for this one.
        EXPECT_FALSE(Env().HasService(which));
        Add(service);
        EXPECT_TRUE(Env().HasService(which));
    }

    // Set after the service was registered, and a day later than MarketTime, so the result shows
    // that the trade date is read and not the market's clock.
    base->markets[1].TradeDate = VirDate(2026, 12, 18);
    VirDate tradeDate;
    ASSERT_TRUE(Env().TradeDateTime(1, tradeDate));
    EXPECT_EQ(tradeDate, VirDate(2026, 12, 18));
    EXPECT_FALSE(Env().TradeDateTime(7, tradeDate));

    bool workday = false;
    ASSERT_TRUE(Env().IsWorkday(Stock, VirDate(2026, 12, 18), workday));
    EXPECT_TRUE(workday);
    // 18 December 2026 is a Friday and the 19th a Saturday. Both calls succeed; the answer is in
    // the last argument and the return value only tells whether it could be found.
    ASSERT_TRUE(Env().IsWorkday(Stock, VirDate(2026, 12, 19), workday));
    EXPECT_FALSE(workday);

    base->seriesCounts[Key(L"KLine_Day")] = 42;
    EXPECT_EQ(Env().SeriesCount(Key(L"KLine_Day")), 42);
    // A series the service does not know counts 0. Without the service the count is -1, so callers
    // can tell the two cases apart.
    EXPECT_EQ(Env().SeriesCount(Key(L"KLine_Min")), 0);
}

TEST_F(AgentServicesTest, MissingServicesGiveTheFallbacksAndDoNothing)
{
    // The services exist but are not registered; without a registry, and without a container.
    Handle<RecordingSession> session(new RecordingSession);
    base->sessions[1] = session;
    // Runs the same expectations at three depths: an empty registry, no registry in the container,
    // and no container at all. Callers must not be able to tell these apart.
    const auto check = [&](const char* stage) {
        SCOPED_TRACE(stage);
        DynItemData quote;
        // A marker value: a failed look-up has to leave the caller's output as it was. The date,
        // the status and the workday flag below are checked the same way.
        quote.Now = 5;
        EXPECT_FALSE(Env().CopyQuote(Stock, quote));
        EXPECT_EQ(quote.Now, 5);
        VirDate date(2000, 1, 1);
        EXPECT_FALSE(Env().MarketDateTime(1, date));
        EXPECT_FALSE(Env().MarketTime(Stock, date));
        EXPECT_EQ(date, VirDate(2000, 1, 1));
        int status = 9;
        EXPECT_FALSE(Env().MarketStatus(1, status));
        EXPECT_EQ(status, 9);
        EXPECT_EQ(Env().TradingMinutes(Stock), 0);
        // With the time service, 8:00 would lie before the 9:30 open; without it the answer is
        // false.
        EXPECT_FALSE(Env().IsBeforeOpen(Stock, VirDate(2026, 12, 17, 8, 0, 0)));
        // Minus one cannot be mistaken for a real count, where 0 is the opening minute.
        EXPECT_EQ(Env().ElapsedMinutes(Stock, VirDate(2026, 12, 17, 10, 0, 0)), -1);
        EXPECT_EQ(Env().MinuteTime(Stock, 3), VirDate());
        bool crosses = false;
        int friday = 0;
        int switchMinutes = 0;
        EXPECT_FALSE(Env().TradingClock(Stock, crosses, friday, switchMinutes));
        EXPECT_EQ(Item(Stock), std::make_tuple(1, 1.0, 0));
        std::vector<std::int32_t> begins;
        std::vector<std::int32_t> ends;
        EXPECT_FALSE(Env().GroupSessions(Stock, begins, ends));
        EXPECT_FALSE(Env().IsLeadingIndex(Stock));
        EXPECT_FALSE(Env().IsSettlementPriced(Stock));
        EXPECT_EQ(Env().RefPriceInt(Stock), 0);
        EXPECT_TRUE(Env().QuietLog(Stock));
        for (const auto which : { Veko::AgentEnv::Service::BaseQuoteData, Veko::AgentEnv::Service::Time,
                                  Veko::AgentEnv::Service::Log, Veko::AgentEnv::Service::QuoteSubscribe }) {
            EXPECT_FALSE(Env().HasService(which));
        }
        EXPECT_FALSE(Env().TradeDateTime(1, date));
        bool workday = true;
        EXPECT_FALSE(Env().IsWorkday(Stock, date, workday));
        EXPECT_TRUE(workday);
        EXPECT_EQ(Env().SeriesCount(Key(L"KLine_Day")), -1);
        Env().RequestData(Key(L"Tick"), Json::Value());
        Env().RequestHistory(Key(L"Trend"));
        Env().Log(L"TickDataAgent", L"x");
        // The recorders were never reachable, so the three calls above must have been dropped
        // without an error.
        EXPECT_TRUE(subscriptions->asked.empty());
        EXPECT_TRUE(session->histories.empty());
        EXPECT_TRUE(log->lines.empty());
    };
    check("nothing registered");
    container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    check("no registry");
    {
        // Hides the container for this block only, while the fixture's own scope stays in place
        // around it.
        componenttest::ContainerGlobalScope none(nullptr);
        check("no container");
    }
}

// The trend agent over the registered services: the first request of its Init, the minute
// count from the market clock, and the steps that stop without a service.
class TrendOverServicesTest : public AgentServicesTest {
protected:
    TrendOverServicesTest()
    {
        // The base class constructor has already set up the registry, and session is built before
        // this body runs, so both can be used here.
        base->sessions[1] = session;
        // A day of five minutes has six points, numbered 0 to 5, which keeps the expected series
        // short.
        time->tradingMinutes = 5;
        advance->refPrices[Stock.VKCode] = 1200;
        // The log service is left out, so QuietLog is true for these agents.
        for (const auto& service : std::vector<Handle<ServiceInterfaceI>> { base, time, advance }) Add(service);
    }
    Handle<Veko::TrendDataAgent> NewAgent() { return Handle<Veko::TrendDataAgent>(new Veko::TrendDataAgent(Key(L"Trend"))); }

    Handle<RecordingSession> session { new RecordingSession };
};

TEST_F(TrendOverServicesTest, InitAsksTheMarketSessionOnceUnlessDataIsFakeCleared)
{
    NewAgent()->Init();
    ASSERT_EQ(session->histories.size(), 1u);
    EXPECT_EQ(session->histories[0].first, Key(L"Trend"));
    EXPECT_TRUE(session->histories[0].second.isNull());

    // The flag sits on the shared manager, so it reaches the second agent, whose Init then sends
    // no request: the count stays at 1.
    Veko::DataAgentMgr::Instance()->FakeDataClear = true;
    NewAgent()->Init();
    EXPECT_EQ(session->histories.size(), 1u);
}

TEST_F(TrendOverServicesTest, QuotesAndTimerStepsFollowTheMarketClock)
{
    time->Now = VirDate(2026, 12, 17, 9, 31, 10);  // the market's status is 2: trading
    const auto agent = NewAgent();
    agent->Init();
    // The agent is told only that something changed; the price 1234 it stores comes from the base
    // quote data.
    agent->OnQuote(nullptr);
    EXPECT_EQ(agent->GetCount(), 3);  // minutes 0 and 1 filled, the quote in minute 2
    // The clock has not moved since the quote, so there is no minute to fill and the timer reports
    // no change.
    EXPECT_FALSE(agent->OnTimer());

    // 9:34:10 is four full minutes after 9:30, so the running minute is number 5. The timer fills
    // minutes 3 to 5, which makes six points.
    time->Now = VirDate(2026, 12, 17, 9, 34, 10);
    ASSERT_TRUE(agent->OnTimer());
    std::vector<std::uint8_t> bytes;
    agent->GetData(bytes);
    const auto series = Veko::DecodeRecords<Veko::TrendPoint>(bytes);
    ASSERT_EQ(series.size(), 6u);
    // Before the first trade the advanced data's reference price; after it the quote's price.
    EXPECT_EQ(series[0].Close, 1200);
    EXPECT_EQ(series[0].DateTime, VirDate(2026, 12, 17, 9, 30, 0));
    EXPECT_EQ(series[2].Close, 1234);
    // No quote came after minute 2, so the filled minutes carry its price on.
    EXPECT_EQ(series[5].Close, 1234);
    EXPECT_EQ(series[5].DateTime, VirDate(2026, 12, 17, 9, 35, 0));
}

TEST_F(TrendOverServicesTest, WithoutAMarketRecordOrClockNothingChanges)
{
    // One service is taken away at a time and put back at the end of the round, so each round
    // lacks exactly one. The reference price stays available and must not be enough to start a
    // series.
    for (const auto& missing : std::vector<Handle<ServiceInterfaceI>> { base, time }) {
        Remove(missing);
        const auto agent = NewAgent();
        agent->Init();
        EXPECT_FALSE(agent->OnTimer());
        agent->OnQuote(nullptr);
        EXPECT_EQ(agent->GetCount(), 0);
        Add(missing);
    }
}

}  // namespace
