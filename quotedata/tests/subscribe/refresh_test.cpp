// A refresh reads again only the subscribers that changed and still ends where a merge of every
// subscriber's sets would: edits of each kind, subscribers coming and going, shared stocks and
// requests, the spelling that goes out, subscribers that keep no edit count, and subscribers
// that more than one service reads or that outlive a service.
#include <gmock/gmock.h>

#include <functional>
#include <numeric>
#include <utility>

#include "SubscribeStage.h"
#include "sdk/window/SubscriberEdits.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace refresh_test {

using namespace subscribetest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class Refreshes : public SubscribeStage {
protected:
    void Refresh(const Json::Value& options = Json::Value()) { service->RefreshSubscriptions(options); }
};

TEST_F(Refreshes, EveryKindOfEditIsSeenByTheNextRefresh)
{
    using Edit = std::function<void(Kernel::QuoteSubscriber&)>;
    struct Case {
        const char* name;
        Edit edit;
        std::vector<std::wstring> sent;
    };
    const Case cases[] = {
        { "SetStocks", [](auto& s) { s.SetStocks({ B, C }); }, { L"S2 sub 2:C", L"S1 unsub 1:A" } },
        { "AddStock", [](auto& s) { s.AddStock(C); }, { L"S2 sub 2:C" } },
        { "RemoveStock", [](auto& s) { s.RemoveStock(STKPTR(1, L"a")); }, { L"S1 unsub 1:A" } },
        // B stays: its request still wants it.
        { "ClearStocks", [](auto& s) { s.ClearStocks(); }, { L"S1 unsub 1:A" } },
        { "SetRequests",
          [](auto& s) { s.SetRequests({ Key(C, L"Tick") }); },
          { L"reg 2:C Tick", L"unreg 1:B Tick", L"S2 sub 2:C", L"S1 unsub 1:B" } },
        { "AddRequest", [](auto& s) { s.AddRequest(Key(A, L"Trend")); }, { L"reg 1:A Trend" } },
        { "ClearRequests", [](auto& s) { s.ClearRequests(); }, { L"unreg 1:B Tick", L"S1 unsub 1:B" } },
        // Edits that change nothing send nothing.
        { "AddStock again", [](auto& s) { s.AddStock(A); }, {} },
        { "RemoveStock absent", [](auto& s) { s.RemoveStock(C); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto subscriber = Subscriber({ A }, { Key(B, L"Tick") });
        Add(subscriber);
        EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:B Tick", L"S1 sub 1:A,1:B"));

        c.edit(*subscriber);
        Refresh();
        EXPECT_THAT(journal.Take(), ElementsAreArray(c.sent));
        // A second refresh finds nothing more to do.
        Refresh();
        EXPECT_THAT(journal.Take(), IsEmpty());

        Remove(subscriber);
        EXPECT_FALSE(service->IsStockSubscribed(A));
        EXPECT_FALSE(service->IsStockSubscribed(B));
        EXPECT_FALSE(service->IsStockSubscribed(C));
        journal.Take();
    }
}

// Stocks of one market, so that each refresh makes at most one call of a kind.
const STKPTR D(1, L"D");

TEST_F(Refreshes, AStockOrRequestStaysWhileAnySubscriberWantsIt)
{
    const auto first = Subscriber({ A, B }, { Key(D, L"Tick") });
    const auto second = Subscriber({ A }, { Key(D, L"Tick"), Key(B, L"Trend") });
    Add(first);
    Add(second);
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:D Tick", L"S1 sub 1:A,1:B,1:D", L"reg 1:B Trend"));

    // B is still wanted by the second's request, A and D by the second.
    first->ClearStocks();
    first->ClearRequests();
    Refresh();
    EXPECT_THAT(journal.Take(), IsEmpty());
    Remove(first);
    EXPECT_THAT(journal.Take(), IsEmpty());

    // Left alone, the second takes every one of them away.
    second->ClearRequests();
    Refresh();
    EXPECT_THAT(journal.Take(), ElementsAre(L"unreg 1:B Trend", L"unreg 1:D Tick", L"S1 unsub 1:B,1:D"));
    Remove(second);
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:A"));
}

// Many subscribers of one stock, as the resting orders of one contract: the stock goes out with
// the first and is taken back with the last, whatever the order they come and go in; the service
// holds each one count while it is added, and only then answers for it.
TEST_F(Refreshes, ManySubscribersOfOneStockSendItOnceAndHoldOneCountEach)
{
    std::vector<Handle<Kernel::QuoteSubscriber>> subscribers;
    for (int i = 0; i < 40; ++i) subscribers.push_back(Subscriber({ A }, { Key(A, L"Tick") }));
    for (const auto& subscriber : subscribers) Add(subscriber);
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:A Tick", L"S1 sub 1:A"));
    for (const auto& subscriber : subscribers) EXPECT_EQ(subscriber->GetRef(), 2);
    EXPECT_EQ(service->KeepWanted({ A, B }), (QuoteSubscribeSvc::StockSet { A }));

    // Every seventh in turn, so that the first and last in address order go at no fixed time.
    std::vector<std::size_t> left(subscribers.size());
    std::iota(left.begin(), left.end(), std::size_t { 0 });
    std::size_t at = 0;
    while (left.size() > 1) {
        at = (at + 7) % left.size();
        const auto& leaving = subscribers[left[at]];
        Remove(leaving);
        EXPECT_EQ(leaving->GetRef(), 1);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    EXPECT_THAT(journal.Take(), IsEmpty()) << "still wanted by the one left";
    EXPECT_EQ(service->KeepWanted({ A }), (QuoteSubscribeSvc::StockSet { A }));
    Remove(subscribers[left[0]]);
    EXPECT_THAT(journal.Take(), ElementsAre(L"unreg 1:A Tick", L"S1 unsub 1:A"));
    EXPECT_TRUE(service->KeepWanted({ A }).empty());
    for (const auto& subscriber : subscribers) EXPECT_EQ(subscriber->GetRef(), 1);
}

TEST_F(Refreshes, ANewcomerToAnAskedRequestIsToldOfItsDataAtOnce)
{
    const auto first = Subscriber({}, { Key(A, L"Tick") });
    Add(first);
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:A Tick", L"S1 sub 1:A"));
    centre->Deliver();

    // The request is answered already: nothing asks again, and only the newcomer's refresh
    // tells its subscribers of the data there is.
    const auto second = Subscriber({}, { Key(A, L"Tick"), Key(B, L"Trend") });
    Add(second);
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:B Trend", L"S1 sub 1:B"));
    ASSERT_EQ(centre->posted.size(), 1u);
    EXPECT_EQ(centre->posted[0].msgId, MsgRequestData);
    EXPECT_EQ(centre->Payload<DataKey>(0), Key(A, L"Tick"));
    centre->Deliver();
    Refresh();
    EXPECT_TRUE(centre->posted.empty()) << "told once";

    // Two newcomers at once both wait for the one answer.
    const auto third = Subscriber({}, { Key(C, L"Tick") });
    const auto fourth = Subscriber({}, { Key(C, L"Tick") });
    third->ClearRequests();
    Add(third);
    Add(fourth);
    journal.Take();
    centre->Deliver();
    third->SetRequests({ Key(C, L"Tick") });
    Refresh();
    ASSERT_EQ(centre->posted.size(), 1u) << "the third joins the fourth's request";
    EXPECT_EQ(centre->Payload<DataKey>(0), Key(C, L"Tick"));
    centre->Deliver();
    for (const auto& subscriber : { first, second, third, fourth }) Remove(subscriber);
}

TEST_F(Refreshes, ASubscriberRemovedWithoutRefreshCountsUntilTheNextOne)
{
    const auto first = Subscriber({ A });
    const auto second = Subscriber({ B });
    Add(first);
    Add(second);
    journal.Take();

    Remove(first, Parse(L"{\"AutoUpdate\": false}"));
    // Gone and back before anything was refreshed: nothing to send.
    Add(first, Parse(L"{\"AutoUpdate\": false}"));
    Refresh();
    EXPECT_THAT(journal.Take(), IsEmpty());

    Remove(first, Parse(L"{\"AutoUpdate\": false}"));
    Remove(first, Parse(L"{\"AutoUpdate\": false}"));
    EXPECT_TRUE(service->IsStockSubscribed(A));
    Refresh();
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:A"));
    EXPECT_TRUE(service->IsStockSubscribed(B));
}

// Two empty subscribers, the first one first in the service's order.
std::pair<Handle<Kernel::QuoteSubscriber>, Handle<Kernel::QuoteSubscriber>> OrderedPair()
{
    Handle<Kernel::QuoteSubscriber> first(new Kernel::QuoteSubscriber());
    Handle<Kernel::QuoteSubscriber> second(new Kernel::QuoteSubscriber());
    if (QuoteSubscribeSvc::SubscriberHandle(second) < QuoteSubscribeSvc::SubscriberHandle(first)) std::swap(first, second);
    return { first, second };
}

// Of equal spellings the first subscriber's goes out, whenever the subscribers came, as when
// every refresh merged all sets in the service's order.
TEST_F(Refreshes, TheFirstSubscriberInOrderSpellsASharedKey)
{
    const auto [first, second] = OrderedPair();
    second->SetStocks({ STKPTR(1, L"ab") });
    second->SetRequests({ Key(STKPTR(1, L"ab"), L"Tick") });
    Add(second);
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:ab Tick", L"S1 sub 1:ab"));
    first->SetStocks({ STKPTR(1, L"AB") });
    first->SetRequests({ Key(STKPTR(1, L"AB"), L"Tick") });
    Add(first);

    // Respelling sends nothing; only the first one's spelling is kept.
    second->SetStocks({ STKPTR(1, L"aB") });
    Refresh();
    first->SetStocks({ STKPTR(1, L"Ab") });
    first->SetRequests({ Key(STKPTR(1, L"Ab"), L"Tick") });
    Refresh();
    EXPECT_THAT(journal.Take(), IsEmpty());

    Remove(second);
    EXPECT_THAT(journal.Take(), IsEmpty());
    Remove(first);
    EXPECT_THAT(journal.Take(), ElementsAre(L"unreg 1:Ab Tick", L"S1 unsub 1:Ab"));

    // The first one leaving hands the key to the next one's spelling.
    Add(first);
    Add(second);
    journal.Take();
    second->ClearRequests();
    Remove(first);
    EXPECT_THAT(journal.Take(), ElementsAre(L"unreg 1:Ab Tick"));
    Remove(second);
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:aB"));

    // One coming before the holder in order brings its own spelling.
    Add(second);
    Add(first);
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:aB", L"reg 1:Ab Tick"));
    Remove(second);
    EXPECT_THAT(journal.Take(), IsEmpty());
    Remove(first);
    EXPECT_THAT(journal.Take(), ElementsAre(L"unreg 1:Ab Tick", L"S1 unsub 1:Ab"));
}

// Records the stocks it is told to drop, with their look-up caches.
class DroppingSession : public quotetest::IdleSession {
public:
    std::vector<STKPTR> dropped;
    bool Unsubscribe(const StockList& stocks) override
    {
        dropped.insert(dropped.end(), stocks.begin(), stocks.end());
        return true;
    }
};

TEST_F(Refreshes, TheLookUpCachesOfTheFirstSpellingGoOut)
{
    const Handle<DroppingSession> session(new DroppingSession());
    tables->sessions[1] = session;
    const auto [first, second] = OrderedPair();
    first->SetStocks({ STKPTR(1, L"A", 3, 30) });
    second->SetStocks({ STKPTR(1, L"A", 4, 40) });
    Add(second);
    Add(first);
    first->SetStocks({ STKPTR(1, L"A", 5, 50) });
    Refresh();

    Remove(second);
    Remove(first);
    ASSERT_EQ(session->dropped.size(), 1u);
    EXPECT_EQ(session->dropped[0].Market, 5);
    EXPECT_EQ(session->dropped[0].Serial, 50);
}

TEST_F(Refreshes, AStockLeftOutOfARefreshIsSentByTheNextFullOne)
{
    const auto subscriber = Subscriber({ A }, { Key(A, L"Tick") });
    Add(subscriber);
    journal.Take();

    subscriber->SetStocks({ D });
    subscriber->SetRequests({ Key(B, L"Tick") });
    Refresh(Parse(L"{\"IgnoreQuote\": true}"));
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:B Tick", L"unreg 1:A Tick"));
    Refresh(Parse(L"{\"IgnoreDataKey\": true}"));
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:B,1:D", L"S1 unsub 1:A"));
    Refresh();
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(Refreshes, AStockDroppedAsVanishedReturnsWithTheNextRefreshWhileStillWanted)
{
    tables->items = { A, B };
    const auto subscriber = Subscriber({ A, B }, { Key(B, L"Tick") });
    Add(subscriber);
    journal.Take();

    tables->items.erase(B);
    service->ReinitMarketSubscriptions(Parse(L"{\"MarketID\": 2}"));
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:B", L"unreg 1:B Tick"));
    EXPECT_FALSE(service->IsStockSubscribed(B));

    Refresh();
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:B Tick", L"S1 sub 1:B"));
    EXPECT_TRUE(service->IsStockSubscribed(B));
}

// A subscriber of another kind keeps no edit count: it is read at every refresh.
class PlainSubscriber : public Interface::QuoteSubscriberI {
public:
    std::set<STKPTR> stocks;
    std::set<DataKey> requests;
    int reads { 0 };
    std::set<STKPTR> GetStocks() override { return stocks; }
    std::set<DataKey> GetRequests() override
    {
        ++reads;
        return requests;
    }
    void Subscribe() override {}
    void Unsubscribe() override {}
};

TEST_F(Refreshes, ASubscriberWithoutAnEditCountIsReadEveryTime)
{
    const Handle<PlainSubscriber> plain(new PlainSubscriber());
    plain->stocks = { A };
    const auto counted = Subscriber({ B });
    Add(counted);
    service->AddSubscriber(QuoteSubscribeSvc::SubscriberHandle(plain), Json::Value());
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:B", L"S1 sub 1:A"));

    plain->stocks = { C };
    plain->requests = { Key(B, L"Trend") };
    Refresh();
    EXPECT_THAT(journal.Take(), ElementsAre(L"reg 1:B Trend", L"S2 sub 2:C", L"S1 unsub 1:A"));
    const int reads = plain->reads;
    Refresh();
    Refresh();
    EXPECT_EQ(plain->reads, reads + 2);
    EXPECT_THAT(journal.Take(), IsEmpty());

    service->RemoveSubscriber(QuoteSubscribeSvc::SubscriberHandle(plain), Json::Value());
    EXPECT_THAT(journal.Take(), ElementsAre(L"unreg 1:B Trend", L"S2 unsub 2:C"));
    EXPECT_TRUE(service->IsStockSubscribed(B));
}

// A subscriber built on the SDK's base, also behind other bases as the order executors are, is
// watched by the service from the moment it is added (so it is read only after an edit) until it
// is removed.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Heard() {}
};

class WithMoreBases : public Listener, public Kernel::QuoteSubscriber {};

TEST_F(Refreshes, ASubscriberBehindOtherBasesIsWatchedWhileAdded)
{
    const Handle<WithMoreBases> subscriber(new WithMoreBases());
    subscriber->SetStocks({ A });
    Kernel::SubscriberEdits probe;
    service->AddSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), Json::Value());
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:A"));
    EXPECT_FALSE(subscriber->Watch(&probe)) << "the service watches it already";
    subscriber->AddStock(B);
    Refresh();
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:B"));
    EXPECT_TRUE(probe.Take().empty());

    service->RemoveSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), Json::Value());
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:A,1:B"));
    EXPECT_TRUE(subscriber->Watch(&probe)) << "let go when removed";
    subscriber->Unwatch(&probe);
}

TEST_F(Refreshes, ASubscriberOfTwoServicesIsReadAgainByBothAfterAnEdit)
{
    const auto subscriber = Subscriber({ A });
    Add(subscriber);
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:A"));
    const Handle<QuoteSubscribeSvc> other(new QuoteSubscribeSvc());
    other->AddSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), Json::Value());
    EXPECT_TRUE(other->IsStockSubscribed(A));

    journal.Take();
    // Both services send to the stage's sessions: each edit twice.
    for (const STKPTR& next : { B, C, A }) {
        subscriber->SetStocks({ next });
        Refresh();
        other->RefreshSubscriptions(Json::Value());
        EXPECT_TRUE(service->IsStockSubscribed(next));
        EXPECT_TRUE(other->IsStockSubscribed(next));
    }
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:B", L"S1 unsub 1:A", L"S1 sub 1:B", L"S1 unsub 1:A",
                                            L"S2 sub 2:C", L"S1 unsub 1:B", L"S2 sub 2:C", L"S1 unsub 1:B",
                                            L"S1 sub 1:A", L"S2 unsub 2:C", L"S1 sub 1:A", L"S2 unsub 2:C"));
    other->RemoveSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), Json::Value());
    EXPECT_FALSE(other->IsStockSubscribed(A));
    Remove(subscriber);
}

TEST_F(Refreshes, ASubscriberThatOutlivesAServiceIsStillSeenByTheNextOne)
{
    const auto subscriber = Subscriber({ A });
    {
        const Handle<QuoteSubscribeSvc> gone(new QuoteSubscribeSvc());
        gone->AddSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), Json::Value());
    }
    journal.Take();
    subscriber->AddStock(B);
    Add(subscriber);
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 sub 1:A,1:B"));
    subscriber->RemoveStock(A);
    Refresh();
    EXPECT_THAT(journal.Take(), ElementsAre(L"S1 unsub 1:A"));
    Remove(subscriber);
}

}  // namespace

}  // namespace refresh_test
