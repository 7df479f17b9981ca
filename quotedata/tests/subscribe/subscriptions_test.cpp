// Merging what the subscribers want and telling the sessions and the agent manager about the
// changes, and sending it all again after a session came back or a market was rebuilt.
#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

#include "SubscribeStage.h"
#include "agents/DataAgentMgr.h"

using namespace subscribetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Subscriptions : public SubscribeStage {};

TEST_F(Subscriptions, AStockWantedTwiceIsSubscribedOnceAndDroppedWithItsLastSubscriber)
{
    const auto first = Subscriber({ A });
    const auto second = Subscriber({ STKPTR(1, L"a") });

    Add(first);
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:A"));
    Add(second);
    Add(second);
    EXPECT_THAT(journal.Take(), IsEmpty());
    Remove(first);
    EXPECT_THAT(journal.Take(), IsEmpty());
    EXPECT_TRUE(service->IsStockSubscribed(A));
    // Added twice, it is still one entry: one removal ends it. The set was rebuilt from the
    // second subscriber, so its spelling of the code goes out.
    Remove(second);
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:a"));
    EXPECT_FALSE(service->IsStockSubscribed(A));
}

TEST_F(Subscriptions, ARequestAloneSubscribesItsStockAndRegistersItsKey)
{
    Add(Subscriber({}, { Key(A, L"KLine_Day") }));

    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:A KLine_Day", L"S1 sub 1:A"));
    EXPECT_TRUE(service->IsStockSubscribed(A));
    EXPECT_TRUE(service->IsRequestSubscribed(Key(A, L"KLine_Day")));
    EXPECT_FALSE(service->IsRequestSubscribed(Key(A, L"KLine_Week")));
}

TEST_F(Subscriptions, ARefreshSendsTheNewBeforeItDropsTheOld)
{
    const auto subscriber = Subscriber({ A, B }, { Key(A, L"KLine_Day"), Key(B, L"Tick") });
    Add(subscriber);
    journal.Take();

    subscriber->SetStocks({ B, C });
    subscriber->SetRequests({ Key(B, L"Tick"), Key(C, L"KLine_Day") });
    service->RefreshSubscriptions(Json::Value());

    EXPECT_THAT(journal.Take(),
                ElementsAre(L"reg 2:C KLine_Day", L"unreg 1:A KLine_Day", L"S2 sub 2:C", L"S1 unsub 1:A"));
    EXPECT_TRUE(service->IsRequestSubscribed(Key(B, L"Tick")));
    EXPECT_FALSE(service->IsRequestSubscribed(Key(A, L"KLine_Day")));
}

TEST_F(Subscriptions, EachSessionGetsItsStocksInOneCallAndStocksWithoutASessionStillCount)
{
    const STKPTR D(3, L"D");
    Add(Subscriber({ A, B, C, D }));

    EXPECT_THAT(journal.Take(), ::testing::UnorderedElementsAre(L"S1 sub 1:A,1:B", L"S2 sub 2:C"));
    EXPECT_TRUE(service->IsStockSubscribed(D));
}

TEST_F(Subscriptions, TheOptionsOfAddingAndRemovingDecideWhetherToRefresh)
{
    struct Case {
        const wchar_t* options;
        bool refreshes;
    };
    const Case cases[] = {
        { L"null", true },
        { L"{}", true },
        { L"{\"AutoUpdate\": true}", true },
        { L"{\"AutoUpdate\": false}", false },
        // Not a boolean: the default.
        { L"{\"AutoUpdate\": 0}", true },
        { L"[false]", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const auto subscriber = Subscriber({ A });
        Add(subscriber, Parse(c.options));
        EXPECT_EQ(service->IsStockSubscribed(A), c.refreshes);
        service->RefreshSubscriptions(Json::Value());
        EXPECT_TRUE(service->IsStockSubscribed(A));
        Remove(subscriber, Parse(c.options));
        EXPECT_EQ(service->IsStockSubscribed(A), !c.refreshes);
        service->RefreshSubscriptions(Json::Value());
        EXPECT_FALSE(service->IsStockSubscribed(A));
        journal.Take();
    }
}

TEST_F(Subscriptions, IgnoreFlagsRefreshOnlyTheOtherPart)
{
    struct Case {
        const wchar_t* options;
        bool stocks;
        bool requests;
    };
    const Case cases[] = {
        { L"{\"IgnoreQuote\": true}", false, true },
        { L"{\"IgnoreDataKey\": true}", true, false },
        { L"{\"IgnoreQuote\": true, \"IgnoreDataKey\": true}", false, false },
        { L"{\"IgnoreQuote\": false, \"IgnoreDataKey\": false}", true, true },
        { L"{\"IgnoreQuote\": \"true\", \"IgnoreDataKey\": 1}", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const auto subscriber = Subscriber({ C }, { Key(A, L"Trend") });
        Add(subscriber, Parse(L"{\"AutoUpdate\": false}"));
        service->RefreshSubscriptions(Parse(c.options));

        std::vector<std::wstring> expected;
        if (c.requests) expected.push_back(L"reg 1:A Trend");
        if (c.stocks) expected.insert(expected.end(), { L"S1 sub 1:A", L"S2 sub 2:C" });
        EXPECT_THAT(journal.Take(), ::testing::UnorderedElementsAreArray(expected));
        EXPECT_EQ(service->IsStockSubscribed(C), c.stocks);
        EXPECT_EQ(service->IsRequestSubscribed(Key(A, L"Trend")), c.requests);

        Remove(subscriber);
        journal.Take();
    }
}

TEST_F(Subscriptions, AnEmptySubscriberHandleIsIgnored)
{
    const auto waiting = Subscriber({ A });
    Add(waiting, Parse(L"{\"AutoUpdate\": false}"));

    service->AddSubscriber({}, Json::Value());
    service->RemoveSubscriber({}, Json::Value());

    // Neither call refreshed: the waiting subscriber's stock is not subscribed yet.
    EXPECT_THAT(journal.Take(), IsEmpty());
    service->RefreshSubscriptions(Json::Value());
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:A"));
}

TEST_F(Subscriptions, WithoutTheQuoteTablesNothingIsSentButTheStocksCountAsSubscribed)
{
    registry->UnregisterAPI(tables);
    Add(Subscriber({ A }, { Key(B, L"Tick") }));

    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:B Tick"));
    EXPECT_TRUE(service->IsStockSubscribed(A));

    // A full re-send does nothing at all without them.
    service->ReinitMarketSubscriptions(Json::Value());
    EXPECT_THAT(journal.Take(), IsEmpty());

    // Once the tables are back, the re-send delivers what was never sent.
    registry->RegisterAPI(tables);
    service->OnSessionStatus(Json::Value(L"session"), Parse(L"{\"OldStatus\": 4, \"NewStatus\": 5}"));
    EXPECT_THAT(journal.Take(),
                ElementsAre(L"S1 unsub 1:A,1:B", L"S1 sub 1:A,1:B", L"unreg 1:B Tick", L"reg 1:B Tick"));
}

TEST_F(Subscriptions, ReinitOfEveryMarketSendsEverythingWantedAgain)
{
    const auto options = { L"null", L"{}", L"{\"MarketID\": 0}", L"{\"MarketID\": -3}", L"{\"MarketID\": \"1\"}" };
    const auto subscriber = Subscriber({ A, C }, { Key(A, L"KLine_Day") });
    Add(subscriber);
    journal.Take();
    // Wanted now, but not yet refreshed: the re-send takes what is wanted.
    subscriber->AddStock(B);

    for (const wchar_t* text : options) {
        SCOPED_TRACE(text);
        service->ReinitMarketSubscriptions(Parse(text));
        const auto lines = journal.Take();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_THAT(std::vector<std::wstring>(lines.begin(), lines.begin() + 2),
                    ::testing::UnorderedElementsAre(L"S1 unsub 1:A,1:B", L"S2 unsub 2:C"));
        EXPECT_THAT(std::vector<std::wstring>(lines.begin() + 2, lines.begin() + 4),
                    ::testing::UnorderedElementsAre(L"S1 sub 1:A,1:B", L"S2 sub 2:C"));
        EXPECT_THAT(std::vector<std::wstring>(lines.begin() + 4, lines.end()),
                    ElementsAre(L"unreg 1:A KLine_Day", L"reg 1:A KLine_Day"));
        EXPECT_TRUE(service->IsStockSubscribed(B));
    }
}

TEST_F(Subscriptions, ReinitOfOneMarketResendsItsStocksAndDropsVanishedOnesForGood)
{
    tables->items = { A, B, C };
    Add(Subscriber({ A, B, C }, { Key(A, L"KLine_Day"), Key(B, L"Tick"), Key(C, L"Trend") }));
    journal.Take();

    // The rebuilt market 1 lost B.
    tables->items.erase(B);
    service->ReinitMarketSubscriptions(Parse(L"{\"MarketID\": 1}"));

    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:A,1:B", L"S1 sub 1:A", L"unreg 1:A KLine_Day",
                                            L"unreg 1:B Tick", L"reg 1:A KLine_Day"));
    EXPECT_TRUE(service->IsStockSubscribed(A));
    EXPECT_FALSE(service->IsStockSubscribed(B));
    EXPECT_FALSE(service->IsRequestSubscribed(Key(B, L"Tick")));
    EXPECT_TRUE(service->IsStockSubscribed(C));
    EXPECT_TRUE(service->IsRequestSubscribed(Key(C, L"Trend")));

    // A stock of another market that vanished is dropped too, and nothing is resent for it.
    tables->items.erase(C);
    service->ReinitMarketSubscriptions(Parse(L"{\"MarketID\": 1}"));
    // The sessions come in no set order, each with one call.
    const std::vector<std::wstring> sent = journal.Take();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_THAT(std::vector(sent.begin(), sent.begin() + 2),
                ::testing::UnorderedElementsAre(L"S1 unsub 1:A", L"S2 unsub 2:C"));
    EXPECT_THAT(std::vector(sent.begin() + 2, sent.end()),
                ElementsAre(L"S1 sub 1:A", L"unreg 1:A KLine_Day", L"unreg 2:C Trend", L"reg 1:A KLine_Day"));
    EXPECT_FALSE(service->IsStockSubscribed(C));
    EXPECT_FALSE(service->IsRequestSubscribed(Key(C, L"Trend")));
}

// Agents that do nothing, so that the manager's counts show the registrations.
class QuietAgent : public DataAgent {
public:
    explicit QuietAgent(const DataKey& key) : DataAgent(key) {}
    void GetData(std::vector<std::uint8_t>&) override {}
    int GetCount() override { return 0; }
    void Init() override {}
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override {}
    bool OnRequestData(const DataKey&) override { return false; }
    void Reinit() override {}
};

TEST_F(Subscriptions, ByDefaultRequestsAreCountedAtTheAgentManager)
{
    DataAgentMgr::Destroy();
    DataAgentMgr* agents = DataAgentMgr::Instance();
    agents->SetAgentFactory([](const DataKey& key) { return DataAgentMgr::AgentHandle(new QuietAgent(key)); });
    const Handle<QuoteSubscribeSvc> plain(new QuoteSubscribeSvc());
    const auto subscriber = Subscriber({}, { Key(A, L"Tick") });
    const auto second = Subscriber({}, { Key(A, L"Tick") });

    plain->AddSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), Json::Value());
    plain->AddSubscriber(QuoteSubscribeSvc::SubscriberHandle(second), Json::Value());
    EXPECT_EQ(agents->RefCount(Key(A, L"Tick")), 1);
    plain->ReinitMarketSubscriptions(Json::Value());
    EXPECT_EQ(agents->RefCount(Key(A, L"Tick")), 1);
    plain->RemoveSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), Json::Value());
    plain->RemoveSubscriber(QuoteSubscribeSvc::SubscriberHandle(second), Json::Value());
    EXPECT_EQ(agents->RefCount(Key(A, L"Tick")), 0);
    EXPECT_FALSE(agents->GetAgent(Key(A, L"Tick")));
    DataAgentMgr::Destroy();
}

}  // namespace

namespace {

TEST_F(Subscriptions, SubscribersComingAndGoingOnManyThreadsLeaveNothingSubscribed)
{
    constexpr int Threads = 4;
    constexpr int Rounds = 50;
    const STKPTR shared(1, L"SHARED");
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            const STKPTR own(2, L"T" + std::to_wstring(t));
            for (int round = 0; round < Rounds; ++round) {
                const auto subscriber = Subscriber({ shared, own }, { Key(own, L"Tick") });
                Add(subscriber);
                service->PushQuote(own, Parse(L"{\"IsNewTick\": true}"), nullptr);
                service->KeepWanted({ shared, own });
                Remove(subscriber);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_FALSE(service->IsStockSubscribed(shared));
    for (int t = 0; t < Threads; ++t) {
        EXPECT_FALSE(service->IsStockSubscribed(STKPTR(2, L"T" + std::to_wstring(t))));
        EXPECT_FALSE(service->IsRequestSubscribed(Key(STKPTR(2, L"T" + std::to_wstring(t)), L"Tick")));
    }
    // Every stock subscribed and every key registered was undone exactly once.
    int stocks = 0;
    int keys = 0;
    for (const std::wstring& line : journal.Take()) {
        const int count = 1 + static_cast<int>(std::count(line.begin(), line.end(), L','));
        if (line.find(L" sub ") != std::wstring::npos) stocks += count;
        if (line.find(L" unsub ") != std::wstring::npos) stocks -= count;
        if (line.rfind(L"reg ", 0) == 0) ++keys;
        if (line.rfind(L"unreg ", 0) == 0) --keys;
    }
    EXPECT_EQ(stocks, 0);
    EXPECT_EQ(keys, 0);
    // Each instrument's next update goes out once the one before was delivered.
    while (!centre->posted.empty()) centre->Deliver();
    EXPECT_EQ(centre->recycled, Threads * Rounds);
}

}  // namespace
