// The first-generation trade content window: its lock window without parent until SetParent,
// Show by the lock alone (only 1 locks), ShowNoCareLock, the active flag, the notices from the
// centre's workers switching on the UI thread only, the menu while locked, the button images in
// the transient data, the unregistering, and the last handle going on a worker.
#include <memory>
#include <thread>

#include "controls/VKTContentWnd.h"
#include "platform/winmenu.h"
#include "sdk/data/JsonDataUnit.h"
#include "trade_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace content_window_test {

using namespace tradetest;
using Veko::Interface::TradeLockChangedMsg;
using Veko::Interface::TradeWindowsHideMsg;
using Veko::Interface::TradeWindowsShowMsg;

namespace {

// Adds no behaviour of its own. Probe counts each delivery after the base has handled it and can
// hold one back, and the using line makes the lock window's handle reachable from the tests.
class Trade1 : public Probe<VKTContentWindow> {
public:
    using Probe<VKTContentWindow>::Probe;
    using VKTContentWindow::LockWindowHandle;
};

// Member order matters: the stage is built before the window, so theme, centre and engine exist
// when its constructor runs, and it is destroyed after the window's handle has gone.
class ContentWindow1Test : public testing::Test {
protected:
    ContentWindow1Test()
    {
        window->SetTradeFuncWnd(stage.trade);
        window->SetParent(stage.holder);
        window->Move(0, 0, 400, 240);
    }
    ~ContentWindow1Test() override
    {
        // Some tests move the handle away or reset it after calling PreDestroy themselves, so it
        // may be empty here.
        if (window) window->PreDestroy({});
    }
    HWND Lock() const { return window->LockWindowHandle(); }
    // Posts the notice and waits until the worker handed it on.
    void Deliver(std::uint32_t id)
    {
        // Read before the post, because a worker may deliver before Post returns. A count taken
        // afterwards could include this notice, and the wait would then be for one that never
        // comes. Delivery is counted after the base's handler, so a pump that follows finds
        // whatever the handler queued.
        const int before = window->delivered.Count();
        stage.Post(id);
        ASSERT_TRUE(window->delivered.WaitFor(before + 1));
    }

    TradeStage stage;
    Handle<Trade1> window { new Trade1 };
};

}  // namespace

TEST_F(ContentWindow1Test, TheLockWindowIsAHiddenWindowWithoutParentUntilSetParent)
{
    // A window of its own, since the fixture's has already been given its parent.
    Handle<Trade1> fresh(new Trade1);
    const HWND lock = fresh->LockWindowHandle();
    ASSERT_TRUE(::IsWindow(lock));
    EXPECT_FALSE(Shown(lock));
    // For a top-level window GA_PARENT yields the desktop window, not null, hence the separate
    // owner check on the next line.
    EXPECT_EQ(::GetAncestor(lock, GA_PARENT), ::GetDesktopWindow());
    EXPECT_EQ(::GetWindow(lock, GW_OWNER), HWND());
    EXPECT_FALSE(::GetWindowLongW(lock, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(fresh->GetHandle()) << "not overridden in the first generation";

    fresh->SetParent(stage.holder);
    EXPECT_EQ(::GetAncestor(lock, GA_PARENT), stage.holder.GetSafeHwnd());
    EXPECT_TRUE(::GetWindowLongW(lock, GWL_STYLE) & WS_CHILD);
    fresh->Move(10, 20, 300, 100);
    // Move takes a position and a size: 10 + 300 gives the right edge 310, 20 + 100 the bottom
    // edge 120.
    EXPECT_EQ(captiontest::WindowRectIn(stage.holder, lock), (RECT { 10, 20, 310, 120 }));
    EXPECT_FALSE(Shown(lock)) << "reparenting and moving keep it hidden";
    fresh->PreDestroy({});
}

TEST_F(ContentWindow1Test, ShowFollowsTheLockAloneAndOnlyOneLocks)
{
    // The rows share one window and build on each other: lock 0, 1, 2, 1, 0 must switch it there
    // and back, so a Show that did nothing would fail at the second row. The third row keeps 2
    // from being taken for locked, and the fourth shows that a false argument does not hide the
    // lock window.
    const struct {
        bool engine;
        int lock;
        bool argument;
        bool locked;
    } cases[] = {
        { true, 0, true, false }, { true, 1, true, true },   { true, 2, true, false },
        { true, 1, false, true }, { true, 0, false, false }, { false, 1, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "engine " << c.engine << " lock " << c.lock << " show " << c.argument);
        stage.engine->SetProperty(L"Lock", c.lock);
        // The property is still 1 in this row, but the engine can no longer be found through the
        // registry, and that counts as unlocked.
        if (!c.engine) stage.stage.registry->UnregisterAPI(stage.engine);
        window->Show(c.argument);
        EXPECT_EQ(Shown(stage.trade), !c.locked);
        EXPECT_EQ(Shown(Lock()), c.locked);
        EXPECT_FALSE(window->IsShown()) << "the base's flag is not updated";
        if (!c.engine) stage.stage.registry->RegisterAPI(stage.engine);
    }
}

TEST_F(ContentWindow1Test, ShowNoCareLockActsOnTheWindowTheLockSelectsOnly)
{
    stage.engine->SetProperty(L"Lock", 1);
    window->Show(true);
    // Show has hidden the trade dialog and shown the lock window. With Lock 1 this call reaches
    // the lock window alone, so for a moment neither is visible.
    window->ShowNoCareLock(false);
    EXPECT_FALSE(Shown(Lock()));
    EXPECT_FALSE(Shown(stage.trade)) << "left as Show made it";
    window->ShowNoCareLock(true);
    EXPECT_TRUE(Shown(Lock()));

    stage.engine->SetProperty(L"Lock", 0);
    window->ShowNoCareLock(true);
    EXPECT_TRUE(Shown(stage.trade));
    EXPECT_TRUE(Shown(Lock())) << "the lock window is left alone";
    window->ShowNoCareLock(false);
    EXPECT_FALSE(Shown(stage.trade));
}

TEST_F(ContentWindow1Test, WorkerNoticesSwitchTheWindowsOnlyWhenTheUiThreadPumps)
{
    stage.engine->SetProperty(L"Lock", 0);
    window->Show(true);
    ASSERT_TRUE(Shown(stage.trade));

    stage.engine->SetProperty(L"Lock", 1);
    Deliver(TradeWindowsHideMsg);
    // Reading the plain thread id is ordered after the worker's write, because the write comes
    // before the counter's mutex is taken and WaitFor takes the same mutex.
    EXPECT_NE(window->workerThread, std::this_thread::get_id());
    EXPECT_TRUE(Shown(stage.trade)) << "nothing switched on the worker";
    EXPECT_FALSE(Shown(Lock()));
    hl::PumpUntilIdle();
    EXPECT_FALSE(Shown(stage.trade));
    EXPECT_TRUE(Shown(Lock()));

    // Lock is still 1 here, so it is the notice's id that decides the switch, not the engine's
    // property.
    Deliver(TradeWindowsShowMsg);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Shown(stage.trade));
    EXPECT_FALSE(Shown(Lock()));
}

TEST_F(ContentWindow1Test, ALockWindowLetGoOnAWorkerGoesWithItsParent)
{
    // The sanitizer build's leak check sees a lock window whose object stayed behind.
    const HWND lock = Lock();
    ASSERT_TRUE(::IsWindow(lock));
    window->PreDestroy({});
    // The handle is moved into the thread and emptied there, so the object's last reference goes
    // on the worker. The fixture's handle is left empty and its destructor skips PreDestroy.
    std::thread([last = std::move(window)]() mutable { last = Handle<Trade1>(); }).join();
    EXPECT_TRUE(::IsWindow(lock)) << "destroyed on its own thread only";
    // Windows lets a window be destroyed by its own thread alone, so it outlives its object.
    // Nothing has been pumped since the worker ended; destroying the holder takes the child with
    // it.
    stage.holder.DestroyWindow();
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(lock));
}

TEST_F(ContentWindow1Test, AnInactiveWindowIgnoresLockAndUnlockButNotTheExitFromTrading)
{
    window->Show(true);
    window->UpdateState({ { L"State", L"Inactive" } });
    stage.engine->SetProperty(L"Lock", 1);
    // The same notice that switches an active window; here both windows must stay as they are.
    Deliver(TradeWindowsHideMsg);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Shown(stage.trade));
    EXPECT_FALSE(Shown(Lock()));

    window->ShowNoCareLock(true);  // the lock window shows, the trade dialog too
    ::ShowWindow(stage.trade, SW_HIDE);
    // This notice is obeyed although the state is still Inactive. With Lock 1 it swaps the lock
    // window for the trade dialog.
    Deliver(TradeLockChangedMsg);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Shown(stage.trade)) << "Lock 1: the trade dialog comes back";
    EXPECT_FALSE(Shown(Lock()));

    stage.engine->SetProperty(L"Lock", 0);
    // Sets up the reverse picture, trade dialog hidden and lock window shown, so that any
    // switching by the next notice would be visible.
    window->ShowNoCareLock(false);
    ::ShowWindow(Lock(), SW_SHOW);
    Deliver(TradeLockChangedMsg);
    hl::PumpUntilIdle();
    EXPECT_FALSE(Shown(stage.trade)) << "Lock 0: nothing changes";
    EXPECT_TRUE(Shown(Lock()));
}

TEST_F(ContentWindow1Test, OnlyTheExactStateActiveMakesTheWindowActive)
{
    // The active row comes first, so the lower-case row also has to clear a flag that was set.
    const std::pair<Veko::Interface::ContentWindowI::TextMap, bool> cases[] = {
        { { { L"State", L"Active" } }, true },
        { { { L"State", L"active" } }, false },
        { { { L"State", L"" } }, false },
        { { { L"Other", L"Active" } }, false },
    };
    stage.engine->SetProperty(L"Lock", 1);
    for (const auto& [params, active] : cases) {
        SCOPED_TRACE(active);
        window->UpdateState(params);
        ::ShowWindow(stage.trade, SW_SHOW);
        ::ShowWindow(Lock(), SW_HIDE);
        // The hide notice serves as the probe for the flag: an active window switches to the lock
        // window, an inactive one leaves the two as set by hand just above.
        Deliver(TradeWindowsHideMsg);
        hl::PumpUntilIdle();
        EXPECT_EQ(Shown(Lock()), active);
        EXPECT_EQ(Shown(stage.trade), !active);
    }
}

TEST_F(ContentWindow1Test, WhileTheLockWindowShowsTheMenuIsEmptiedAndNoRowsAreAdded)
{
    const Veko::Interface::ContentWindowI::MenuRows rows { { { L"Name", L"撤单" } }, { { L"Name", L"改单" } } };
    const HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 1, L"一");
    ::AppendMenuW(menu, MF_STRING, 2, L"二");

    stage.engine->SetProperty(L"Lock", 0);
    window->Show(true);
    // Unlocked, the rows come back unchanged and the menu keeps its two items.
    auto kept = window->BuildMenu(menu, 1, 2, 3, rows);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, rows);
    EXPECT_EQ(::GetMenuItemCount(menu), 2);

    stage.engine->SetProperty(L"Lock", 1);
    // The property alone is not enough: Show has to bring up the lock window first. BuildMenu then
    // returns an empty list, not a null result, and the menu goes from two items to none.
    window->Show(true);
    auto locked = window->BuildMenu(menu, 1, 2, 3, rows);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->empty());
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
    ::DestroyMenu(menu);
}

TEST_F(ContentWindow1Test, TheParametersNameTheDataUnitsAndTheTransientOneGetsTheButtonImages)
{
    Handle<Veko::Utility::JsonDataUnit> unit(new Veko::Utility::JsonDataUnit);
    Json::Value earlier(Json::objectValue);
    earlier[L"MaxBtnImageName"] = L"旧";
    earlier[L"Kept"] = 1;
    unit->SetData(earlier);
    // Registered before the window is made, because the images are already in the unit once the
    // constructor has returned.
    stage.stage.container->RegisterService(L"CW.Transient.1", unit);

    Handle<Trade1> named(new Trade1({ { L"PersistentDataID", L"CW.Persistent.1" }, { L"TransientDataID", L"CW.Transient.1" } }));
    EXPECT_EQ(named->GetPersistentDataID(0), L"CW.Persistent.1");
    EXPECT_EQ(named->GetTransientDataID(0), L"CW.Transient.1");
    // The old image name is replaced while "Kept" survives, so the constructor merges its four
    // entries into the unit's data and does not replace the whole.
    const Json::Value data = unit->GetData();
    EXPECT_EQ(data[L"MaxBtnImagePath"].asString(), L"切分窗口资源");
    EXPECT_EQ(data[L"MaxBtnImageName"].asString(), L"固定最大化按钮");
    EXPECT_EQ(data[L"RestoreBtnImagePath"].asString(), L"切分窗口资源");
    EXPECT_EQ(data[L"RestoreBtnImageName"].asString(), L"固定还原按钮");
    EXPECT_EQ(data[L"Kept"].asInt(), 1);
    named->PreDestroy({});

    // An empty ID names nothing and writes nothing.
    unit->SetData(earlier);
    Handle<Trade1> unnamed(new Trade1({ { L"TransientDataID", L"" }, { L"PersistentDataID", L"" } }));
    EXPECT_EQ(unnamed->GetTransientDataID(0), L"");
    EXPECT_EQ(unit->GetData(), earlier);
    unnamed->PreDestroy({});
}

TEST_F(ContentWindow1Test, PreDestroyUnregistersEveryNotice)
{
    stage.engine->SetProperty(L"Lock", 1);
    window->Show(true);
    // Send delivers before it returns, so the count can be checked without waiting. This first
    // delivery proves the window was registered; without it the unchanged count at the end would
    // prove nothing.
    stage.centre->Send(TradeWindowsShowMsg, Json::Value(), nullptr);
    EXPECT_EQ(window->delivered.Count(), 1);
    window->PreDestroy({});
    for (const std::uint32_t id : { TradeWindowsHideMsg, TradeWindowsShowMsg, TradeLockChangedMsg })
        stage.centre->Send(id, Json::Value(), nullptr);
    EXPECT_EQ(window->delivered.Count(), 1);
    // Dropped here so that the fixture's destructor does not call PreDestroy a second time.
    window = Handle<Trade1>();
}

TEST_F(ContentWindow1Test, TheLastHandleGoingOnAWorkerDestroysTheLockWindowOnItsOwnThread)
{
    // Both live outside the probe, since they are read after it has been destroyed.
    std::thread::id destroyedOn;
    Counter destroyed;
    window->destroyedOn = &destroyedOn;
    window->destroyed = &destroyed;
    window->hold = true;
    const HWND lock = Lock();
    stage.Post(TradeWindowsHideMsg);
    // From here the worker is inside OnVekoNotify, before the base's handler, and stays there
    // until release is signalled.
    ASSERT_TRUE(window->entered.WaitFor(1));

    // The frame lets go while the notice is delivered: the worker's handle is the last.
    window->PreDestroy({});
    // A raw pointer, so as not to add a reference. The worker's handle keeps the object alive
    // until the release; afterwards it may be gone at any moment and must not be touched.
    Trade1* held = window.get();
    window = Handle<Trade1>();
    held->release.Add();
    ASSERT_TRUE(destroyed.WaitFor(1));
    EXPECT_NE(destroyedOn, std::this_thread::get_id());

    // The probe signals from its own destructor, before the base's destructor has run, so the
    // request to destroy the window may not be queued yet. A single pump could miss it; hence the
    // loop.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(lock); })) << "destroyed here, where it lives";
}

}  // namespace content_window_test
