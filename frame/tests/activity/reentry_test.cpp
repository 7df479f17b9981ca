// Receivers that call back into the manager from their handlers, receivers that throw, and
// registrations from other threads while the user-interface thread delivers.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "ActivityFakes.h"
#include "HeadlessEnvironment.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace reentry_test {

namespace {

using namespace activitytest;

// Receivers here act from inside a delivery: a window's onDelivery hook runs while the service is
// still calling windows, and it changes registrations or throws. The tests expect a running
// delivery to keep to the windows it began with, and locks to be free again after an exception. To
// see a leftover lock they call the service from a second thread. The last test has four threads
// change the tables while this thread delivers, then checks that the tables end as they began.
class Reentry : public ActivityStage {};

const wchar_t* const Linkage = L"{\"Function\":\"Linkage\",\"ActivityParam\":{\"Stock\":\"(1,A)\"}}";

// Second is removed while First is being served and still gets this delivery; Late and LateL,
// added at the same moment, wait for the next one. LateL then appears twice, once as a listener of
// the page and once as a global one.
TEST_F(Reentry, ChangesMadeInsideAHandlerReachOnlyLaterDeliveries)
{
    const std::uint32_t page = Page();
    const auto source = Make("Src"), first = Make("First"), second = Make("Second"), late = Make("Late");
    const auto lateListener = Make<StockWindow>("LateL");
    service->AddAcceptor(source, 0, page);
    service->AddAcceptor(first, 0, page);
    service->AddAcceptor(second, 0, page);
    first->onDelivery = [&] {
        // The hook clears itself so that the second delivery does not register the same windows
        // again.
        first->onDelivery = nullptr;
        service->RemoveAcceptor(second, page);
        service->AddAcceptor(late, 0, page);
        service->AddAcceptor(lateListener, 1003, page);
        service->AddAcceptor(lateListener, 1003, 0);
    };
    service->DoActivity(Parse(Linkage), source);
    EXPECT_EQ(journal.Order(), "First:Do Second:Do");

    journal.entries.clear();
    service->DoActivity(Parse(Linkage), source);
    EXPECT_EQ(journal.Order(), "First:Do Late:Do LateL:Stock LateL:Stock");
}

// Late is added on the other page before that page's turn and is still left out, so the pages to
// come are fixed at the start as well. The same holds for the global listener.
TEST_F(Reentry, AFollowDeliveryServesTheTablesAsTheyWereWhenItBegan)
{
    const auto pages = TwoPages();
    // Plain variables, because the hook captures other and a lambda cannot capture a structured
    // binding before C++20.
    const auto home = pages.first, other = pages.second;
    const auto source = Make("Src"), first = Make("First"), late = Make("Late");
    service->AddAcceptor(source, 0, home);
    service->AddAcceptor(first, 0, home);
    service->SetActivityFlag(true);
    first->onDelivery = [&] {
        first->onDelivery = nullptr;
        service->AddAcceptor(late, 0, other);
        service->AddAcceptor(Make<StockWindow>("GL"), 1003, 0);
    };
    service->DoActivity(Parse(Linkage), source);
    EXPECT_EQ(journal.Order(), "First:Do");
    journal.entries.clear();
    service->DoActivity(Parse(Linkage), source);
    EXPECT_EQ(journal.Order(), "First:Do Late:Do GL:Stock");
}

// Thrower's exception leaves DoActivity unchanged and ends the delivery there: After and the
// listener get nothing. The same is then asked of the group stock and of the bound pair.
TEST_F(Reentry, AHandlerThatThrowsPassesItsErrorOnAndLeavesNoLockHeld)
{
    const std::uint32_t page = Page();
    const auto source = Make("Src"), thrower = Make("Thrower"), after = Make("After");
    const auto listener = Make<StockWindow>("GL");
    service->AddAcceptor(source, 0, page);
    service->AddAcceptor(thrower, 0, page);
    service->AddAcceptor(after, 0, page);
    service->AddAcceptor(listener, 1003, 0);
    thrower->onDelivery = [] { throw std::runtime_error("receiver failed"); };
    listener->onDelivery = [] { throw std::runtime_error("listener failed"); };

    EXPECT_THROW(service->DoActivity(Parse(Linkage), source), std::runtime_error);
    EXPECT_EQ(journal.Order(), "Thrower:Do");
    EXPECT_TRUE(OtherThreadRegisters());
    // Group 1003 of container 0 holds the listener, so its own exception is the one that arrives
    // here.
    EXPECT_THROW(service->SetGroupStock(STKPTR(1, L"A"), 1003, 0, Json::Value()), std::runtime_error);
    EXPECT_TRUE(OtherThreadRegisters());
    service->BindPair(source, thrower);
    EXPECT_THROW(service->DoBoundActivity(source, Json::Value()), std::runtime_error);
    // The unbinding runs on another thread because a lock that lets its owner in again would not
    // show on this one. The wait has a limit so that a held lock counts as a failure.
    auto bound = std::async(std::launch::async, [&] { service->UnbindPair(source, thrower); });
    EXPECT_EQ(bound.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(Reentry, OtherThreadsRegisterAndRemoveWhileTheInterfaceThreadDelivers)
{
    const auto pages = TwoPages();
    const auto page = pages.first, other = pages.second;
    const auto source = Make("Src"), peer = Make("Peer");
    service->AddAcceptor(source, 0, page);
    service->AddAcceptor(peer, 0, page);
    std::atomic<bool> stop { false };
    // Written by this thread's deliveries only; outlives every window the threads make.
    std::array<Journal, 4> journals;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value: each thread needs its own number for its own journal,
        // and the loop variable goes on changing.
        threads.emplace_back([&, t] {
            const Window group[] = { Window(new StockWindow(journals[t], "T")),
                                     Window(new RecordWindow(journals[t], "U")) };
            // Runs until told to stop, but for at least 200 rounds, so a thread that starts late
            // still does its share.
            for (int round = 0; !stop || round < 200; ++round) {
                // Round 4 uses the other page with groups 1 and 1002, round 5 the first page with
                // groups 2 and 1003. Whenever an odd round divides by three, the first window
                // becomes a peer of the source.
                const std::uint32_t container = round % 2 ? page : other;
                service->AddAcceptor(group[0], round % 3, container);
                service->AddAcceptor(group[1], 1002 + round % 2, container);
                service->BindPair(group[0], group[1]);
                Veko::Interface::ActivityMgrSvcI::WindowList peers;
                service->GetGroupAcceptors(peers, 0, group[0]);
                // Each round takes back what it registered and bound; the checks after the join
                // depend on that.
                service->RemoveAcceptor(group[0], container);
                service->RemoveAcceptorAndClearGroup(group[1], container);
                service->UnbindPair(group[0], group[1]);
                // One thread flips the flag, so the deliveries below switch between serving one
                // page and several.
                if (t == 0) service->SetActivityFlag(round % 2);
            }
        });
    }
    // The windows the threads register here are called on this thread only.
    for (int round = 0; round < 300; ++round) {
        // Results are not compared in this loop, since which windows are registered at a given
        // moment depends on timing.
        service->DoActivity(Parse(Linkage), source);
        service->SendActivityToAcceptor(source, STKPTR(1, L"A"), L"", Json::Value());
        service->DoStockActivity(Parse(Linkage), 1003, 0);
    }
    // Must come before the joins, as the threads do not leave their loops without it.
    stop = true;
    for (auto& thread : threads) thread.join();
    // The flag stands wherever the last round left it, so it is set to a known value before the
    // final delivery.
    service->SetActivityFlag(false);
    journal.entries.clear();
    service->DoActivity(Parse(Linkage), source);
    EXPECT_EQ(journal.Order(), "Peer:Do");
    Veko::Interface::ActivityMgrSvcI::GroupList groups;
    // Just the group of source and peer is left, which shows that no registration made by the
    // threads was lost track of.
    EXPECT_EQ(service->GetGroupList(groups, page), (Veko::Interface::ActivityMgrSvcI::GroupList { 0 }));
    EXPECT_TRUE(service->GetGroupList(groups, other).empty());
}

}  // namespace

}  // namespace reentry_test
