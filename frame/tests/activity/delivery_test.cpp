// Which windows an activity reaches, in which order and in which form: the group delivery with
// its followers and stock listeners, cycle changes, the follow delivery within a page and across
// pages, stock changes, the function and linkage activities.
#include <gtest/gtest.h>

#include "ActivityFakes.h"
#include "HeadlessEnvironment.h"
#include "platform/codec.h"
#include "sdk/core/Exception.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace delivery_test {

namespace {

using namespace activitytest;

// The tests place recording windows in numbered groups of pages, or of container 0, named here,
// then send one activity through the service. They compare the journal's order text, the records
// or stocks received, and the calls noted by the stock and centre fakes. As the expectations show,
// group 1001 holds followers, 1002 isolated windows and 1003 stock listeners, while low numbers
// are ordinary linked groups. In the order text, Do marks a record handed over and Stock a stock
// change. Several tests register windows out of order, so that the sequence seen comes from the
// delivery rules.
constexpr std::uint32_t Global = 0;

class Delivering : public ActivityStage {
protected:
    // Looks up the delivery noted for a window. If there is none it records a failure and returns
    // a shared empty delivery, so the caller's comparisons go on without a null pointer; it is
    // static because a reference to it leaves the function.
    const Delivery& Got(const std::string& window)
    {
        const Delivery* found = journal.Of(window);
        if (!found) ADD_FAILURE() << window << " received nothing";
        static const Delivery none;
        return found ? *found : none;
    }
    // Copies the matching stock calls in the order they were made, so back() is the latest one.
    std::vector<StockCall> Calls(const std::string& operation) const
    {
        std::vector<StockCall> calls;
        for (const StockCall& call : stocks->calls) {
            if (call.operation == operation) calls.push_back(call);
        }
        return calls;
    }
};

// The Extra field is there to be lost: windows get a record without it, while the posted message
// still carries it.
const wchar_t* const LinkageText =
    L"{\"Function\":\"Linkage\",\"Type\":\"Stock\",\"Extra\":1,\"ActivityParam\":{\"Stock\":\"(1,AB)\",\"Block\":\"BK\"}}";

// The page listener is registered first and the source's peer near the end, yet the peer is served
// first, so the stage of the delivery decides the order. D, in the isolated group, and the source
// itself get nothing.
TEST_F(Delivering, ALinkageReachesTheGroupThenItsFollowersThenThePageListenersThenTheGlobalOnes)
{
    const std::uint32_t page = Page();
    // B's number is higher than the source's, which would shut out a peer in the source's own
    // group; a follower is not held to it.
    const auto source = Make("Src"), a = Make("A"), b = Make("B", 9), d = Make("D");
    const auto pageListener = Make<StockWindow>("PL");
    const auto globalListener = Make<StockWindow>("GL");
    const auto recordListener = Make("RL");
    b->Show(false);  // followers are not asked whether they show
    service->AddAcceptor(pageListener, 1003, page);
    service->AddAcceptor(d, 1002, page);
    service->AddAcceptor(b, 1001, page);
    service->AddAcceptor(source, 0, page);
    service->AddAcceptor(a, 0, page);
    service->AddAcceptor(globalListener, 1003, Global);
    service->AddAcceptor(recordListener, 1003, Global);

    const Json::Value activity = Parse(LinkageText);
    EXPECT_EQ(service->DoActivity(activity, source), 1);

    EXPECT_EQ(journal.Order(), "A:Do B:Do PL:Stock GL:Stock RL:Do");
    // Function, Type and ActivityParam survive; Extra does not.
    EXPECT_EQ(Got("A").record, Parse(L"{\"Function\":\"Linkage\",\"Type\":\"Stock\","
                                      L"\"ActivityParam\":{\"Stock\":\"(1,AB)\",\"Block\":\"BK\"}}"));
    EXPECT_EQ(Got("B").record, Got("A").record);
    EXPECT_EQ(Got("PL").stock, STKPTR(1, L"AB"));
    EXPECT_EQ(Got("PL").block, L"BK");
    // A stock change that stems from an activity carries no options, unlike one sent with
    // SendActivityToAcceptor.
    EXPECT_TRUE(Got("PL").extra.isNull());
    // RL takes records and no stock changes, so as a listener it is given the change in record
    // form.
    EXPECT_EQ(Got("RL").record, Parse(L"{\"Type\":\"Stock\",\"Function\":\"Linkage\","
                                       L"\"ActivityParam\":{\"Stock\":\"(1,AB)\",\"Block\":\"BK\"}}"));
    const auto posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].msgId, 10000864u);
    EXPECT_EQ(posted[0].payload, activity) << "the record as received";
}

// The source has number 2: Eq with 2 and Low with -4 qualify, High with 3 does not, for either
// kind of sending. Being hidden or locked bars a window from activities but not from stock
// changes.
TEST_F(Delivering, OnlyShownUnlockedLinkedPeersTakeAnActivityWhileStockChangesPassVisibilityAndLock)
{
    const std::uint32_t page = Page();
    const auto source = Make<BothWindow>("Src", 2);
    const auto equal = Make<BothWindow>("Eq", 2), lower = Make<BothWindow>("Low", -4);
    const auto higher = Make<BothWindow>("High", 3), hidden = Make<BothWindow>("Hidden");
    const auto locked = Make<BothWindow>("Locked"), refuses = Make<BothWindow>("Refuses");
    const auto refused = Make<BothWindow>("Refused");
    const auto lockedFollower = Make<BothWindow>("LockedFollower");
    hidden->Show(false);
    Lock(locked);
    Lock(lockedFollower);
    // A refusal on either side breaks the link: Refuses turns down the source, and the source
    // turns down Refused. Neither gets an activity or a stock change.
    refuses->refused.insert(source.get());
    source->refused.insert(refused.get());
    service->AddAcceptor(source, 0, page);
    for (const Handle<BothWindow>& window : { equal, higher, hidden, locked, refuses, refused, lower })
        service->AddAcceptor(window, 0, page);
    // An empty handle among the peers is passed over without ending the delivery.
    service->AddAcceptor({}, 0, page);
    // A follower may be hidden, but a locked one is left out. It also gets no stock change, as
    // that goes to the source's group alone.
    service->AddAcceptor(lockedFollower, 1001, page);

    service->DoActivity(Parse(L"{\"Function\":\"F\",\"Type\":\"Other\"}"), source);
    EXPECT_EQ(journal.Order(), "Eq:Do Low:Do");

    journal.entries.clear();
    EXPECT_EQ(service->SendActivityToAcceptor(source, STKPTR(3, L"X"), L"B", Json::Value()), 0);
    EXPECT_EQ(journal.Order(), "Eq:Stock Hidden:Stock Locked:Stock Low:Stock");
}

// Source and peer share group 1002, but sharing it makes no link between them. The listeners of
// the page and of the global container are served all the same.
TEST_F(Delivering, AnIsolatedSourceServesOnlyTheStockListeners)
{
    const std::uint32_t page = Page();
    const auto source = Make("Src"), peer = Make("Peer");
    const auto pageListener = Make<StockWindow>("PL"), globalListener = Make<StockWindow>("GL");
    service->AddAcceptor(source, 1002, page);
    service->AddAcceptor(peer, 1002, page);
    service->AddAcceptor(pageListener, 1003, page);
    service->AddAcceptor(globalListener, 1003, Global);
    service->DoActivity(Parse(LinkageText), source);
    EXPECT_EQ(journal.Order(), "PL:Stock GL:Stock");
}

// The source's type must be exactly KLineChart or VekoKLine; klinechart fails on case. Any other
// type gives 0 and no delivery. A cycle change that passes still reaches neither the stock
// listeners nor the message centre.
TEST_F(Delivering, CycleChangesComeOnlyFromKLineWindows)
{
    struct Case {
        const wchar_t* sourceType;
        int result;
        const char* order;
    };
    for (const Case& test : { Case { L"KLineChart", 1, "Peer:Do" }, Case { L"VekoKLine", 1, "Peer:Do" },
                              Case { L"VekoReport", 0, "" }, Case { L"klinechart", 0, "" } }) {
        journal.entries.clear();
        // A new page for each round keeps the peers of earlier rounds out of reach.
        const std::uint32_t page = Page();
        const auto source = Make("Src"), peer = Make("Peer");
        source->SetType(test.sourceType);
        service->AddAcceptor(source, 0, page);
        service->AddAcceptor(peer, 0, page);
        // This listener is not removed after the round, so a stock step run by mistake would show
        // up in every later order text.
        service->AddAcceptor(Make<StockWindow>("GL"), 1003, Global);
        EXPECT_EQ(service->DoActivity(Parse(L"{\"Function\":\"Linkage\",\"Type\":\"Cycle\"}"), source), test.result);
        EXPECT_EQ(journal.Order(), test.order) << "a cycle is no stock: " << journal.Order();
        service->RemoveAcceptor(source, page);
        service->RemoveAcceptor(peer, page);
    }
    EXPECT_TRUE(Posted().empty());
    // The rule depends on the source's type, so an empty source cannot be judged and throws
    // instead of returning 0.
    EXPECT_THROW(service->DoActivity(Parse(L"{\"Type\":\"Cycle\"}"), {}), Veko::Utility::NullHandleException);
    EXPECT_TRUE(OtherThreadRegisters()) << "the lock was left on the way out";
}

// With no source there is no group and no page to work from, so the peer and the page listener are
// skipped. The global listeners and the announcement do not depend on a source.
TEST_F(Delivering, WithoutASourceALinkageIsStillAnnouncedAndServesTheGlobalListeners)
{
    const std::uint32_t page = Page();
    service->AddAcceptor(Make("Peer"), 0, page);
    service->AddAcceptor(Make<StockWindow>("PL"), 1003, page);
    service->AddAcceptor(Make<StockWindow>("GL"), 1003, Global);
    EXPECT_EQ(service->DoActivity(Parse(LinkageText), {}), 1);
    EXPECT_EQ(journal.Order(), "GL:Stock");
    EXPECT_EQ(Posted().size(), 1u);
}

// The group number is the index into FollowStocks: group 0 gets (1,A), group 1 gets (2,B). Group 2
// has no entry and sees the original record, with (9,OLD) and the list still in it. Groups are
// served by number although they were registered as 2, 1, 0, and the isolated group is skipped.
TEST_F(Delivering, FollowStocksGiveEachGroupOfThePageItsOwnEntry)
{
    const std::uint32_t page = Page();
    const auto source = Make("Src");
    service->AddAcceptor(source, 0, page);
    service->AddAcceptor(Make("W2"), 2, page);
    service->AddAcceptor(Make("W1"), 1, page);
    service->AddAcceptor(Make("W0"), 0, page);
    service->AddAcceptor(Make("Iso"), 1002, page);
    service->AddAcceptor(Make<StockWindow>("GL"), 1003, Global);
    const Json::Value activity = Parse(L"{\"Function\":\"Linkage\",\"Type\":\"Stock\",\"ActivityParam\":"
                                       L"{\"Stock\":\"(9,OLD)\",\"Block\":\"K\",\"FollowStocks\":[\"(1,A)\",\"(2,B)\"]}}");

    EXPECT_EQ(service->DoActivity(activity, source), 1);

    EXPECT_EQ(journal.Order(), "W0:Do W1:Do W2:Do GL:Stock");
    Json::Value first = activity;
    // The entry replaces Stock and the list is dropped; the other parameters, here Block, stay.
    first[L"ActivityParam"] = Parse(L"{\"Stock\":\"(1,A)\",\"Block\":\"K\"}");
    EXPECT_EQ(Got("W0").record, first);
    EXPECT_EQ(Got("W1").record[L"ActivityParam"], Parse(L"{\"Stock\":\"(2,B)\",\"Block\":\"K\"}"));
    EXPECT_EQ(Got("W2").record, activity) << "a group beyond the entries takes the activity as sent";
    // The listeners are told the stock of the last group that had an entry, not the (9,OLD) the
    // record arrived with.
    EXPECT_EQ(Got("GL").stock, STKPTR(2, L"B"));
    const auto active = Calls("Active");
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].stock, STKPTR(2, L"B")) << "the last entry set";
}

// Pages are served one after another and, inside each, group by group. The hidden page gets
// nothing, and neither does the ordinary group in the global container.
TEST_F(Delivering, AcrossPagesEveryVisiblePageIsServedGroupByGroup)
{
    auto [home, other] = TwoPages();
    const std::uint32_t hidden = Page();
    HidePage(hidden);
    const auto source = Make("Src");
    service->AddAcceptor(source, 0, home);
    service->AddAcceptor(Make("A1"), 0, home);
    service->AddAcceptor(Make("B1"), 1, home);
    service->AddAcceptor(Make("A2"), 0, other);
    service->AddAcceptor(Make("B2"), 1, other);
    service->AddAcceptor(Make("A3"), 0, hidden);
    service->AddAcceptor(Make("G0"), 0, Global);
    service->SetActivityFlag(true);
    const Json::Value activity =
        Parse(L"{\"Function\":\"Linkage\",\"ActivityParam\":{\"Stock\":\"(9,OLD)\",\"FollowStocks\":[\"(1,A)\"]}}");

    EXPECT_EQ(service->DoActivity(activity, source), 1);
    EXPECT_EQ(journal.Order(), "A1:Do B1:Do A2:Do B2:Do");
    // Group 1 gets (1,A) too, although the list has a single entry. Within one page a group beyond
    // the entries would receive the record as sent, as the next step shows for B1.
    for (const char* window : { "A1", "B1", "A2", "B2" })
        EXPECT_EQ(Got(window).record[L"ActivityParam"], Parse(L"{\"Stock\":\"(1,A)\"}")) << window;

    journal.entries.clear();
    Json::Value inPage = activity;
    // InChildFrame overrides the activity flag for this one record, so the rules for a single page
    // apply again.
    inPage[L"ActivityParam"][L"InChildFrame"] = true;
    service->DoActivity(inPage, source);
    EXPECT_EQ(journal.Order(), "A1:Do B1:Do") << "kept inside the source's page";
    EXPECT_EQ(Got("B1").record, inPage);

    journal.entries.clear();
    service->DoActivity(Parse(L"{\"Function\":\"F\",\"ActivityParam\":{\"Stock\":\"(4,D)\"}}"), source);
    EXPECT_EQ(journal.Order(), "A1:Do A2:Do") << "without entries only the source's group";
    // The stock calls of the earlier deliveries are still listed, so the last one is read.
    EXPECT_EQ(Calls("Active").back().stock, STKPTR(4, L"D"));
}

// The source is registered in the global container, so there is no page to serve, and GPeer is not
// reached though it shares the source's group and container. The call still returns 1; with an
// empty source it returns 0.
TEST_F(Delivering, AFollowDeliveryFromAWindowOnNoVisiblePageServesNoPage)
{
    const std::uint32_t page = Page();
    const auto source = Make("Src");
    service->AddAcceptor(source, 0, Global);
    service->AddAcceptor(Make("Peer"), 0, page);
    service->AddAcceptor(Make("GPeer"), 0, Global);
    EXPECT_EQ(service->DoActivity(Parse(L"{\"ActivityParam\":{\"Stock\":\"(7,G)\",\"FollowStocks\":[\"(1,A)\"]}}"), source), 1);
    EXPECT_EQ(journal.Order(), "");
    EXPECT_EQ(Calls("Active").size(), 1u) << "the stock it carried still becomes the active one";
    EXPECT_EQ(service->DoActivity(Parse(L"{\"ActivityParam\":{\"FollowStocks\":[]}}"), {}), 0);
}

// For SyncPrice a window that takes both forms gets the record, and S, which takes stock changes
// alone, is passed over. For any other function Both gets the stock change, and just R, which
// cannot take one, gets the record.
TEST_F(Delivering, StockListenersTakeAStockChangeUnlessTheFunctionSyncsAPrice)
{
    struct Case {
        const wchar_t* activity;
        const char* order;
    };
    service->AddAcceptor(Make<BothWindow>("Both"), 1003, Global);
    service->AddAcceptor(Make<StockWindow>("S"), 1003, Global);
    service->AddAcceptor(Make("R"), 1003, Global);
    for (const Case& test : {
             Case { L"{\"Function\":\"SyncPrice\",\"ActivityParam\":{\"Stock\":\"(1,A)\",\"OrderPrice\":5}}", "Both:Do R:Do" },
             Case { L"{\"Function\":\"Linkage\",\"ActivityParam\":{\"Stock\":\"(1,A)\"}}", "Both:Stock S:Stock R:Do" },
             Case { L"{\"Function\":7}", "Both:Stock S:Stock R:Do" },
         }) {
        journal.entries.clear();
        EXPECT_EQ(service->DoStockActivity(Parse(test.activity), 1003, Global), 1);
        EXPECT_EQ(journal.Order(), test.order) << platform::WideToUtf8(test.activity);
    }
    // The journal still holds the last case, {"Function":7}: a function that is not text becomes
    // empty text, and the absent parameter becomes null.
    EXPECT_EQ(Got("R").record, Parse(L"{\"Type\":\"Stock\",\"Function\":\"\",\"ActivityParam\":null}"));
    EXPECT_EQ(Got("S").stock, STKPTR()) << "an unparsed key is handed on";

    journal.entries.clear();
    service->DoStockActivity(Parse(L"{\"Function\":\"SyncPrice\",\"ActivityParam\":{\"OrderPrice\":5}}"), 1003, Global);
    // The parameter is passed on as it came: no Stock field is added when the record has none.
    EXPECT_EQ(Got("Both").record,
              Parse(L"{\"Type\":\"Stock\",\"Function\":\"SyncPrice\",\"ActivityParam\":{\"OrderPrice\":5}}"));
    // A container without listeners is no error; the result is 1 as before.
    EXPECT_EQ(service->DoStockActivity(Parse(L"{}"), 1003, 0x999), 1);
}

// By default the change goes to the source's group on its own page. DestAcceptor narrows that to
// windows of the named type, and IgnoreWndLimit widens it to the same group on other pages; G1, in
// group 1, is not reached in any case. An option of the wrong JSON type, such as 5 or "true", is
// ignored.
TEST_F(Delivering, StockChangesToAcceptorsFollowTheirOptions)
{
    struct Case {
        const wchar_t* options;
        const char* order;
    };
    const auto [home, other] = TwoPages();
    const auto source = Make("Src");
    const auto kline = Make<StockWindow>("K"), report = Make<StockWindow>("R"), far = Make<StockWindow>("K2");
    kline->SetType(L"KLineChart");
    far->SetType(L"KLineChart");
    report->SetType(L"VekoReport");
    service->AddAcceptor(source, 0, home);
    service->AddAcceptor(kline, 0, home);
    service->AddAcceptor(report, 0, home);
    service->AddAcceptor(Make<StockWindow>("G1"), 1, home);
    service->AddAcceptor(far, 0, other);
    for (const Case& test : { Case { L"null", "K:Stock R:Stock" },
                              Case { L"{\"DestAcceptor\":\"KLineChart\"}", "K:Stock" },
                              Case { L"{\"DestAcceptor\":5}", "K:Stock R:Stock" },
                              Case { L"{\"IgnoreWndLimit\":true}", "K:Stock R:Stock K2:Stock" },
                              Case { L"{\"IgnoreWndLimit\":\"true\"}", "K:Stock R:Stock" },
                              Case { L"{\"IgnoreWndLimit\":true,\"DestAcceptor\":\"KLineChart\"}", "K:Stock K2:Stock" },
                              Case { L"{\"IngnoreSameType\":true}", "" } }) {
        journal.entries.clear();
        stocks->calls.clear();
        const Json::Value options = Parse(test.options);
        // The result is 0 whether or not a window was reached, so it tells nothing about the
        // delivery.
        EXPECT_EQ(service->SendActivityToAcceptor(source, STKPTR(5, L"E"), L"BK", options), 0);
        EXPECT_EQ(journal.Order(), test.order) << platform::WideToUtf8(test.options);
        // Setting the linked stock happens once per call and does not depend on the options or on
        // finding a receiver.
        ASSERT_EQ(stocks->calls.size(), 1u);
        EXPECT_EQ(stocks->calls[0].operation, "Linked");
        EXPECT_EQ(stocks->calls[0].linkage, L"BK");
        // One case reaches no window, and entry 0 does not exist then.
        if (!journal.entries.empty()) {
            EXPECT_EQ(journal.entries[0].extra, options);
        }
    }
}

// Group 1002 normally cuts the source off even from I1 beside it. With IgnoreWndLimit it counts as
// a group like the others, so I1 and I2 are reached on both pages.
TEST_F(Delivering, AnIsolatedSourceSendsStockChangesOnlyWhenEveryPageIsAsked)
{
    const auto [home, other] = TwoPages();
    const auto source = Make("Src");
    service->AddAcceptor(source, 1002, home);
    service->AddAcceptor(Make<StockWindow>("I1"), 1002, home);
    service->AddAcceptor(Make<StockWindow>("I2"), 1002, other);
    service->SendActivityToAcceptor(source, STKPTR(1, L"A"), L"", Json::Value());
    EXPECT_EQ(journal.Order(), "");
    service->SendActivityToAcceptor(source, STKPTR(1, L"A"), L"", Parse(L"{\"IgnoreWndLimit\":true}"));
    EXPECT_EQ(journal.Order(), "I1:Stock I2:Stock");

    journal.entries.clear();
    stocks->calls.clear();
    EXPECT_EQ(service->SendActivityToAcceptor({}, STKPTR(1, L"A"), L"", Parse(L"{\"IgnoreWndLimit\":true}")), 0);
    EXPECT_EQ(journal.Order(), "");
    EXPECT_EQ(stocks->calls.size(), 1u) << "the linked stock is set first";
}

// Only windows that take stock changes are served: R is in the group but gets no record in its
// place. The block text is empty and the extra value is handed on whole.
TEST_F(Delivering, AGroupStockBecomesTheActiveStockAndReachesTheGroup)
{
    const std::uint32_t page = Page();
    service->AddAcceptor(Make<StockWindow>("S"), 4, page);
    service->AddAcceptor(Make("R"), 4, page);
    service->AddAcceptor(Make<StockWindow>("Other"), 5, page);
    const Json::Value extra = Parse(L"{\"Why\":1}");
    EXPECT_EQ(service->SetGroupStock(STKPTR(2, L"B"), 4, page, extra), 1);
    EXPECT_EQ(journal.Order(), "S:Stock");
    EXPECT_EQ(Got("S").stock, STKPTR(2, L"B"));
    EXPECT_EQ(Got("S").block, L"");
    EXPECT_EQ(Got("S").extra, extra);
    // The container is unknown, yet the active stock is set and the result is 1, so success does
    // not mean that a window was told.
    EXPECT_EQ(service->SetGroupStock(STKPTR(3, L"C"), 4, 0x999, extra), 1);
    const auto active = Calls("Active");
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[1].stock, STKPTR(3, L"C"));
}

// Two steps: the active window is handed the activity, then it acts as the source of a group
// delivery. Without an active window neither happens, and the result is still 1.
TEST_F(Delivering, AFunctionGoesToTheActiveWindowAndFromItToItsGroup)
{
    const std::uint32_t page = Page();
    const auto active = Make("Act"), peer = Make("Peer");
    service->AddAcceptor(active, 0, page);
    service->AddAcceptor(peer, 0, page);
    const Json::Value activity = Parse(L"{\"Function\":\"ChangeTech\",\"Type\":\"Tech\",\"ActivityParam\":{\"X\":1},\"Y\":2}");
    EXPECT_EQ(service->DoFunctionActivity(activity), 1);
    EXPECT_EQ(journal.Order(), "") << "no active window";

    windows->active = active;
    EXPECT_EQ(service->DoFunctionActivity(activity), 1);
    EXPECT_EQ(journal.Order(), "Act:Do Peer:Do");
    // The active window's record has Function and ActivityParam but no Type, whereas its peers do
    // get the type. Y reaches neither.
    EXPECT_EQ(Got("Act").record, Parse(L"{\"Function\":\"ChangeTech\",\"ActivityParam\":{\"X\":1}}"));
    EXPECT_EQ(Got("Peer").record, Parse(L"{\"Function\":\"ChangeTech\",\"Type\":\"Tech\",\"ActivityParam\":{\"X\":1}}"));
}

// The linked stock is set first and needs no active window; the rest is the function path with a
// record made from the stock. Stock (3,C) becomes the text "(3,C)".
TEST_F(Delivering, ALinkageActivitySetsTheLinkedStockAndRunsAsAFunctionOfTheActiveWindow)
{
    const std::uint32_t page = Page();
    const auto active = Make("Act");
    service->AddAcceptor(active, 0, page);
    service->AddAcceptor(Make("Peer"), 0, page);
    service->AddAcceptor(Make<StockWindow>("GL"), 1003, Global);

    EXPECT_EQ(service->DoLinkageActivity(STKPTR(3, L"C"), L"BK", 99), 1);
    EXPECT_EQ(journal.Order(), "");
    EXPECT_TRUE(Posted().empty());
    ASSERT_EQ(stocks->calls.size(), 1u);
    EXPECT_EQ(stocks->calls[0].operation, "Linked");
    EXPECT_EQ(stocks->calls[0].stock, STKPTR(3, L"C"));
    EXPECT_EQ(stocks->calls[0].linkage, L"BK");

    windows->active = active;
    service->DoLinkageActivity(STKPTR(3, L"C"), L"BK", 0);
    // The block BK goes to the linked stock call alone and does not appear in the record.
    const Json::Value linkage = Parse(L"{\"Function\":\"Linkage\",\"ActivityParam\":{\"Stock\":\"(3,C)\"}}");
    EXPECT_EQ(journal.Order(), "Act:Do Peer:Do GL:Stock");
    EXPECT_EQ(Got("Act").record, linkage);
    EXPECT_EQ(Got("GL").stock, STKPTR(3, L"C"));
    const auto posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].payload, linkage);
}

}  // namespace

}  // namespace delivery_test
