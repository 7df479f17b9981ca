// The activity manager and the active-window store where they meet the platform services: the
// staged ZRSvc's registry, content-window service, active-stock service and normal centre,
// started by the kernel's container.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "StagedInstallation.h"
#include "activity/ActivityFakes.h"
#include "frame/activity/ActivityMgrSvc.h"
#include "frame/activity/DesktopActiveWndSvc.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ActiveStkServiceI.h"
#include "sdk/component/ActiveWndSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"

namespace {

using namespace activitytest;

// Collects the bodies of the linkage announcements that reach it on the centre's workers.
class LinkageListener : public Veko::Kernel::MsgHandler {
public:
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        // Other ids leave before the lock is taken, so m_bodies holds linkage bodies only and
        // First can take the front one.
        if (msgId != Veko::Interface::MsgLinkageStockActivity) return;
        std::lock_guard lock(m_lock);
        m_bodies.push_back(payload);
        m_arrived.notify_all();
    }
    // The first body, or null when none came in time.
    Json::Value First()
    {
        std::unique_lock lock(m_lock);
        // The predicate is tested before sleeping, so a body that came before this call is
        // returned at once. The result of the wait is dropped because the empty vector already
        // tells a timeout.
        m_arrived.wait_for(lock, std::chrono::seconds(10), [this] { return !m_bodies.empty(); });
        return m_bodies.empty() ? Json::Value() : m_bodies.front();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Json::Value> m_bodies;
};

class StagedActivity : public testing::Test {
protected:
    // Runs before the first fixture is constructed, so the container is up when the constructor
    // asks for the registry.
    static void SetUpTestSuite() { s_installation = new frametest::StagedInstallation("frame_activity_staged"); }
    static void TearDownTestSuite()
    {
        delete s_installation;
        s_installation = nullptr;
    }

    // Puts this test's own instances into the registry that the suite shares. The manager is
    // started first, so no lookup by name can reach it unstarted.
    StagedActivity()
    {
        activities->OnStart();
        GetAPIMgr()->RegisterAPI(activities);
        GetAPIMgr()->RegisterAPI(store);
    }
    // Undoes the constructor in reverse order. The registry outlives the test, so a service left
    // in it could still be found by the next one.
    ~StagedActivity() override
    {
        GetAPIMgr()->UnregisterAPI(store);
        GetAPIMgr()->UnregisterAPI(activities);
        activities->OnStop();
    }

    static frametest::StagedInstallation* s_installation;
    Handle<Veko::Service::CActivityMgrSvc> activities { new Veko::Service::CActivityMgrSvc };
    Handle<DesktopActiveWndSvc> store { new DesktopActiveWndSvc };
    // Handed to each window a test makes, so one list holds the order of calls across them.
    Journal journal;
};

frametest::StagedInstallation* StagedActivity::s_installation = nullptr;

TEST_F(StagedActivity, ComponentsFindBothServicesByName)
{
    const auto found = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    ASSERT_TRUE(found);
    EXPECT_EQ(found.get(), static_cast<Veko::Interface::ActivityMgrSvcI*>(activities.get()));

    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ActiveWndSvcI, L"DesktopActiveWndSvc">();
    ASSERT_TRUE(windows);
    // Written through the interface found by name and read through the fixture's handle: the value
    // only agrees if both are the same store.
    windows->SetActiveWnd(L"Staged.Panel", 0x4321);
    EXPECT_EQ(store->GetActiveWnd(L"Staged.Panel"), 0x4321u);
}

TEST_F(StagedActivity, ALinkageStartsAtTheActiveWindowSetsTheStocksAndIsAnnounced)
{
    const auto stocks = Veko::Kernel::GetNamedService<Veko::Interface::ActiveStkServiceI, L"ActiveStkService">();
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(stocks && windows);
    Handle<LinkageListener> listener(new LinkageListener);
    // Subscribed before the linkage runs, so the announcement cannot go by unheard.
    listener->AddMsg(Veko::Interface::MsgLinkageStockActivity);

    const Handle<RecordWindow> active(new RecordWindow(journal, "Act")), peer(new RecordWindow(journal, "Peer"));
    const Handle<StockWindow> stockListener(new StockWindow(journal, "GL"));
    activities->AddAcceptor(active, 0, 0);
    activities->AddAcceptor(peer, 0, 0);
    activities->AddAcceptor(stockListener, 1003, 0);
    // DoLinkageActivity is given no window, so the active one must be set here beforehand. It is
    // cleared after the call because the window service lives on for the suite.
    windows->SetActiveWindow(active, {});

    EXPECT_EQ(activities->DoLinkageActivity(STKPTR(1, L"AB"), L"自选", 0), 1);
    windows->SetActiveWindow({}, {});

    EXPECT_EQ(journal.Order(), "Act:Do Peer:Do GL:Stock");
    STKPTR linked;
    std::wstring linkage;
    stocks->GetLinkedStock(linked, linkage);
    EXPECT_EQ(linked, STKPTR(1, L"AB"));
    EXPECT_EQ(linkage, L"自选");
    // Only the announcement is waited for, as it comes on a worker. The journal and the linked
    // stock are read at once, so they must be complete when DoLinkageActivity returns.
    EXPECT_EQ(listener->First(), Parse(L"{\"Function\":\"Linkage\",\"ActivityParam\":{\"Stock\":\"(1,AB)\"}}"));
    listener->RemoveAllMsgs();

    // The pair 1003, 0 is the one stockListener was added under. A stock other than the linkage's
    // (1,AB) is used, so a value left from before cannot pass.
    activities->SetGroupStock(STKPTR(2, L"CD"), 1003, 0, Json::Value());
    EXPECT_EQ(stocks->GetActiveStock(), STKPTR(2, L"CD"));
    EXPECT_EQ(journal.entries.back().stock, STKPTR(2, L"CD"));
}

}  // namespace
