// Activity records and arguments that are not what senders should pass: each gives the
// documented fallback and never a crash.
#include <gtest/gtest.h>

#include "ActivityFakes.h"
#include "HeadlessEnvironment.h"
#include "platform/codec.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace bad_input_test {

namespace {

using namespace activitytest;

// The tests send malformed records, odd option values and empty window handles through the
// activity service and check what still arrives. The fixture registers source and peer in group 0
// of one page, other in group 1 of that page and a stock listener in group 1003 of container 0.
// Receivers write to the shared journal, whose Order() text such as "Peer:Do GL:Stock" gives
// window and kind of call in sequence. The stock and centre fakes keep their own call lists. Loops
// that check the result of one delivery clear the lists they read first.
class BadInput : public ActivityStage {
protected:
    BadInput()
    {
        page = Page();
        service->AddAcceptor(source, 0, page);
        service->AddAcceptor(peer, 0, page);
        service->AddAcceptor(other, 1, page);
        service->AddAcceptor(listener, 1003, 0);
    }
    // Counts the recorded calls that set the active stock, by adding each comparison as 0 or 1;
    // calls with another operation name do not count.
    std::size_t ActiveCalls() const
    {
        std::size_t count = 0;
        for (const StockCall& call : stocks->calls) count += call.operation == "Active";
        return count;
    }

    std::uint32_t page;
    // These initialisers run before the constructor body, so the windows exist by the time the
    // body registers them.
    Handle<RecordWindow> source { Make("Src") }, peer { Make("Peer") }, other { Make("Other") };
    Handle<StockWindow> listener { Make<StockWindow>("GL") };
};

// The type is spliced in as raw JSON, so 5 arrives as a number and ["Cycle"] as an array. Even a
// value that contains the word Cycle must not select the cycle path: the peer gets Type "Stock",
// the listener is served and one message is posted.
TEST_F(BadInput, ATypeThatIsNoTextCountsAsAStockChange)
{
    for (const wchar_t* type : { L"5", L"null", L"[\"Cycle\"]", L"{\"Cycle\":1}" }) {
        journal.entries.clear();
        centre->calls.clear();
        const Json::Value activity =
            Parse((L"{\"Function\":\"Linkage\",\"Type\":" + std::wstring(type) + L",\"ActivityParam\":{\"Stock\":\"(1,A)\"}}").c_str());
        EXPECT_EQ(service->DoActivity(activity, source), 1);
        EXPECT_EQ(journal.Order(), "Peer:Do GL:Stock") << platform::WideToUtf8(type);
        // Entry 0 is the peer's record, because the expected order puts it ahead of the listener.
        EXPECT_EQ(journal.entries[0].record[L"Type"], Json::Value(L"Stock"));
        EXPECT_EQ(Posted().size(), 1u);
    }
}

// Checked with the activity flag off and on. Text that looks like a stock, as in "(1,A)", is not
// parsed when it stands where the parameter object belongs; the value reaches the peer unchanged.
TEST_F(BadInput, AParameterThatIsNoObjectIsCarriedAsItIs)
{
    for (const bool across : { false, true }) {
        service->SetActivityFlag(across);
        for (const wchar_t* param : { L"\"(1,A)\"", L"5", L"[\"(1,A)\",\"(2,B)\"]", L"null" }) {
            journal.entries.clear();
            const Json::Value activity = Parse((L"{\"Function\":\"F\",\"ActivityParam\":" + std::wstring(param) + L"}").c_str());
            EXPECT_EQ(service->DoActivity(activity, source), 1);
            // Must stop the test on failure, since the next lines index the first entry.
            ASSERT_FALSE(journal.entries.empty()) << platform::WideToUtf8(param);
            EXPECT_EQ(journal.entries[0].window, "Peer");
            EXPECT_EQ(journal.entries[0].record[L"ActivityParam"], activity[L"ActivityParam"]);
            if (!across) {
                EXPECT_EQ(journal.Order(), "Peer:Do GL:Stock");
                EXPECT_EQ(journal.entries[1].stock, STKPTR()) << "no instrument to parse";
            }
        }
    }
    // The stock calls are not cleared in the loops, so this covers all eight deliveries together.
    EXPECT_EQ(ActiveCalls(), 0u);
}

// The key's presence is enough to widen the delivery to group 1, which is why Other is served
// here. With no entries to hand out, the active stock comes from the Stock field: (2,B), not the
// (1,A) inside the malformed value.
TEST_F(BadInput, FollowStocksThatAreNoArrayHoldNoEntries)
{
    for (const wchar_t* follow : { L"\"(1,A)\"", L"{\"0\":\"(1,A)\"}", L"null", L"3" }) {
        journal.entries.clear();
        stocks->calls.clear();
        const Json::Value activity = Parse(
            (L"{\"Function\":\"F\",\"ActivityParam\":{\"Stock\":\"(2,B)\",\"FollowStocks\":" + std::wstring(follow) + L"}}").c_str());
        EXPECT_EQ(service->DoActivity(activity, source), 1);
        EXPECT_EQ(journal.Order(), "Peer:Do Other:Do GL:Stock") << platform::WideToUtf8(follow);
        EXPECT_EQ(journal.entries[0].record, activity) << "every group takes the activity as sent";
        ASSERT_EQ(ActiveCalls(), 1u);
        EXPECT_EQ(stocks->calls[0].stock, STKPTR(2, L"B"));
    }
}

// Differs from an empty list: one entry is present, so the valid Stock "(2,B)" is not used in its
// place. Both groups are still served, but no active stock is set and the stock listener hears
// nothing.
TEST_F(BadInput, AStockThatDoesNotParseSetsNoGroupStock)
{
    for (const wchar_t* entry : { L"\"bad\"", L"\"(1)\"", L"\"(1,A,B)\"", L"5", L"null" }) {
        journal.entries.clear();
        stocks->calls.clear();
        const Json::Value activity =
            Parse((L"{\"ActivityParam\":{\"Stock\":\"(2,B)\",\"FollowStocks\":[" + std::wstring(entry) + L"]}}").c_str());
        EXPECT_EQ(service->DoActivity(activity, source), 1);
        EXPECT_EQ(journal.Order(), "Peer:Do Other:Do") << platform::WideToUtf8(entry);
        EXPECT_EQ(ActiveCalls(), 0u) << platform::WideToUtf8(entry);
    }
    // Called directly, the stock step does not need a key that parses: the listener gets a stock
    // with market -1.
    EXPECT_EQ(service->DoStockActivity(Parse(L"{\"ActivityParam\":{\"Stock\":\"(x\"}}"), 1003, 0), 1);
    EXPECT_EQ(journal.Of("GL")->stock.MarketID, -1) << "handed on unparsed";
}

TEST_F(BadInput, AnActivityThatIsNoObjectStillRunsEveryStep)
{
    // Function activities start from the active window, so without this the third call below would
    // reach nobody.
    windows->active = source;
    for (const bool across : { false, true }) {
        service->SetActivityFlag(across);
        for (const wchar_t* text : { L"[1,2]", L"null", L"\"Linkage\"", L"7" }) {
            journal.entries.clear();
            const Json::Value activity = Parse(text);
            EXPECT_EQ(service->DoActivity(activity, source), 1) << platform::WideToUtf8(text);
            EXPECT_EQ(service->DoStockActivity(activity, 1003, 0), 1);
            EXPECT_EQ(service->DoFunctionActivity(activity), 1);
            ASSERT_NE(journal.Of("Peer"), nullptr) << platform::WideToUtf8(text);
            // Within a page the record is rebuilt from its three known fields, so a value without
            // fields yields nulls plus the default type. Across pages the value itself is handed
            // on.
            if (!across)
                EXPECT_EQ(journal.Of("Peer")->record, Parse(L"{\"Function\":null,\"Type\":\"Stock\",\"ActivityParam\":null}"));
            else
                EXPECT_EQ(journal.Of("Peer")->record, activity);
        }
    }
}

// The empty handle is put into a group, a listener group and a container of its own, so each
// delivery below meets it. The expected order joins three deliveries: Peer and GL from the
// linkage, GL from the stock step, then Peer, Other and GL from the follow delivery. The group
// stock adds no entry, as group 4 of 0x900 holds just the empty handle.
TEST_F(BadInput, EmptyWindowHandlesAreListedButNeverCalled)
{
    const Window none;
    service->AddAcceptor(none, 0, page);
    service->AddAcceptor(none, 1003, 0);
    service->AddAcceptor(none, 4, 0x900);
    const Json::Value activity = Parse(L"{\"Function\":\"Linkage\",\"ActivityParam\":{\"Stock\":\"(1,A)\"}}");
    service->DoActivity(activity, source);
    service->DoStockActivity(activity, 1003, 0);
    service->SetGroupStock(STKPTR(1, L"A"), 4, 0x900, Json::Value());
    service->SendActivityToAcceptor(source, STKPTR(1, L"A"), L"", Parse(L"{\"IgnoreWndLimit\":true}"));
    Veko::Interface::ActivityMgrSvcI::WindowList peers;
    // Group 0 holds source, peer and the empty handle; the source asking is left out as well,
    // which leaves one.
    EXPECT_EQ(service->GetGroupAcceptors(peers, 0, source).size(), 1u) << "the peer, not the empty entry";
    EXPECT_TRUE(service->GetGroupAcceptors(peers, 0, none).empty());
    service->SetActivityFlag(true);
    service->DoActivity(Parse(L"{\"ActivityParam\":{\"FollowStocks\":[\"(1,A)\"]}}"), source);
    EXPECT_EQ(journal.Order(), "Peer:Do GL:Stock GL:Stock Peer:Do Other:Do GL:Stock");

    // No group is found although the handle was registered three times.
    EXPECT_EQ(service->FindAcceptorGroup(none), -1);
    service->RemoveAcceptor(none, 0x900);
    Veko::Interface::ActivityMgrSvcI::GroupList groups;
    // The empty handle was the sole entry of 0x900, so removing it leaves no group there.
    EXPECT_TRUE(service->GetGroupList(groups, 0x900).empty());
    // The pair calls return nothing to check; they pass by coming back.
    service->BindPair(none, none);
    service->UnbindPair(none, source);
    service->DoBoundActivity(none, activity);
    EXPECT_EQ(service->SendActivityToAcceptor(none, STKPTR(1, L"A"), L"", Json::Value()), 0);
    // A follow delivery needs a source, so an empty one gives 0 instead of 1.
    EXPECT_EQ(service->DoActivity(Parse(L"{\"ActivityParam\":{\"FollowStocks\":[]}}"), none), 0);
}

TEST_F(BadInput, WithoutTheContentWindowServiceAndTheCentreTheRestStillRuns)
{
    // Set before the service goes, so the empty journal below can only come from the service being
    // absent, not from a missing active window.
    windows->active = source;
    stage.Remove(windows);
    stage.container->UnregisterService(L"Veko.MsgCenter.Normal");
    EXPECT_EQ(service->DoFunctionActivity(Parse(L"{\"Function\":\"F\"}")), 1);
    EXPECT_EQ(service->DoLinkageActivity(STKPTR(1, L"A"), L"", 0), 1);
    EXPECT_EQ(journal.Order(), "") << "no active window to start from";
    // The source is passed in here, so no active window has to be looked up and delivery works as
    // usual; just the announcement is lost.
    EXPECT_EQ(service->DoActivity(Parse(L"{\"Function\":\"Linkage\",\"ActivityParam\":{\"Stock\":\"(1,A)\"}}"), source), 1);
    EXPECT_EQ(journal.Order(), "Peer:Do GL:Stock");
    EXPECT_TRUE(centre->calls.empty());
}

}  // namespace

}  // namespace bad_input_test
