// The second-generation trade content window: nothing before Subclass, the lock window as a
// hidden child of the frame's main window, Show by account and lock (any non-zero value locks),
// the notices and the theme change from the centre's workers switching on the UI thread only,
// the menu while locked, the button images, and a notice arriving while the window goes.
#include "controls/VKTContentWnd2.h"
#include "platform/winmenu.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "trade_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace content_window2_test {

using namespace tradetest;
using Veko::Interface::MsgThemeChanged;
using Veko::Interface::TradeLockChangedMsg;
using Veko::Interface::TradeWindowsHideMsg;
using Veko::Interface::TradeWindowsShowMsg;

namespace {

// Inherits the probe's constructors and makes AttachHwnd callable from the tests.
class Trade2 : public Probe<VKTContentWindow2> {
public:
    using Probe<VKTContentWindow2>::Probe;
    using VKTContentWindow2::AttachHwnd;
};

class ContentWindow2Test : public testing::Test {
protected:
    ContentWindow2Test()
    {
        window->AttachHwnd(stage.trade);
        window->AttachHwnd(stage.trade2);
        // The first dialog is attached a second time, so every test here also covers a repeated
        // handle.
        window->AttachHwnd(stage.trade);
    }
    ~ContentWindow2Test() override
    {
        // The test that destroys the window itself leaves an empty handle behind, hence the check.
        if (window) window->PreDestroy({});
    }
    void Place()
    {
        // Subclass comes first because it creates the lock window. SetParent and Move then have a
        // window to carry from the main window into the holder.
        window->Subclass();
        window->SetParent(stage.holder);
        window->Move(0, 0, 400, 240);
    }
    void Deliver(std::uint32_t id)
    {
        // Read before posting. Read afterwards, the count could already include this notice, and
        // the wait would be for one that never comes.
        const int before = window->delivered.Count();
        stage.Post(id);
        // This proves only that the worker delivered the notice. The windows switch later, when
        // the test pumps messages.
        ASSERT_TRUE(window->delivered.WaitFor(before + 1));
    }
    // Both trade dialogs shown and the lock window hidden, or the other way round.
    void ExpectUnlocked(bool unlocked)
    {
        EXPECT_EQ(Shown(stage.trade), unlocked);
        EXPECT_EQ(Shown(stage.trade2), unlocked);
        EXPECT_EQ(Shown(window->GetHandle()), !unlocked);
    }

    TradeStage stage;
    // Declared after the stage and therefore destroyed before it, while the dialogs and services
    // it uses still exist.
    Handle<Trade2> window { new Trade2 };
};

}  // namespace

TEST_F(ContentWindow2Test, BeforeSubclassThereIsNoLockWindowAndNoticesAreIgnored)
{
    EXPECT_FALSE(window->GetHandle());
    window->SetParent(stage.holder);
    window->Move(0, 0, 100, 100);
    window->Redraw();
    // Logging in without an argument leaves trading unlocked, so Show has to bring up the dialogs.
    stage.LogIn();
    window->Show(true);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(Shown(stage.trade));
    Deliver(TradeWindowsHideMsg);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Shown(stage.trade)) << "no lock window: the notice is ignored";
    const Veko::Interface::ContentWindowI::MenuRows rows { { { L"Name", L"撤单" } } };
    // With no lock window the rows come back unchanged, even for a null menu.
    EXPECT_EQ(*window->BuildMenu(HMENU(), 0, 0, 0, rows), rows);
}

TEST_F(ContentWindow2Test, SubclassMakesAHiddenChildOfTheMainWindowFromTemplate9061)
{
    window->Subclass();
    const HWND lock = window->GetHandle();
    ASSERT_TRUE(::IsWindow(lock));
    // Until SetParent is called, the lock window's parent is the frame's main window.
    EXPECT_EQ(::GetAncestor(lock, GA_PARENT), stage.main.GetSafeHwnd());
    EXPECT_FALSE(Shown(lock));
    const HWND link = ::GetDlgItem(lock, CVKTContentWnd2::LoginLinkId);
    ASSERT_TRUE(::IsWindow(link));
    wchar_t text[16] {};
    ::GetWindowTextW(link, text, 16);
    EXPECT_STREQ(text, L"点击登录");
    // A second call must keep the existing window. A new one would leave the handle taken above
    // stale.
    window->Subclass();
    EXPECT_EQ(window->GetHandle(), lock) << "once";

    window->SetParent(stage.holder);
    EXPECT_EQ(::GetAncestor(lock, GA_PARENT), stage.holder.GetSafeHwnd());
    window->Move(5, 6, 200, 100);
    // Left 5 plus width 200 and top 6 plus height 100 give the far corner (205, 106).
    EXPECT_EQ(captiontest::WindowRectIn(stage.holder, lock), (RECT { 5, 6, 205, 106 }));
}

TEST_F(ContentWindow2Test, WithoutTheFrameSubclassRaisesAndTheLockWindowStaysWithoutWindow)
{
    // With the frame unregistered Subclass has no main window to use as parent.
    stage.stage.registry->UnregisterAPI(stage.frame);
    EXPECT_THROW(window->Subclass(), Veko::Utility::NullHandleException);
    EXPECT_FALSE(window->GetHandle());
    // Logged in but locked. The notice changes nothing without a lock window, whereas Show looks
    // at the lock itself and hides the dialogs.
    stage.LogIn(1);
    Deliver(TradeWindowsHideMsg);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Shown(stage.trade)) << "a lock window without window ignores the notices";
    window->Show(true);
    EXPECT_FALSE(Shown(stage.trade)) << "locked: the dialogs hide, with nothing in their place";
}

TEST_F(ContentWindow2Test, ShowIsLockedWithoutEngineOrAccountAndForAnyNonZeroLock)
{
    Place();
    // Only the row with an engine, an account and a lock of 0 is unlocked. The values 2 and -1
    // show that the lock is tested against zero and not against 1.
    const struct {
        bool engine;
        bool account;
        int lock;
        bool unlocked;
    } cases[] = {
        { false, true, 0, false }, { true, false, 0, false }, { true, true, 0, true },
        { true, true, 1, false },  { true, true, 2, false },  { true, true, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "engine " << c.engine << " account " << c.account << " lock " << c.lock);
        if (c.account) stage.LogIn(c.lock);
        else stage.engine->SetActiveAccount(Json::Value());
        // Set for every row, because LogIn passes the lock only when there is an account.
        stage.engine->SetProperty(L"Lock", c.lock);
        // Taken out last, after the row's account and lock are set, and put back at the end of the
        // loop so that the next row finds an engine.
        if (!c.engine) stage.stage.registry->UnregisterAPI(stage.engine);
        window->Show(true);
        EXPECT_TRUE(window->IsShown());
        ExpectUnlocked(c.unlocked);
        if (!c.engine) stage.stage.registry->RegisterAPI(stage.engine);
    }
}

TEST_F(ContentWindow2Test, ShowFalseHidesEverything)
{
    Place();
    // Nobody is logged in yet, so this shows the lock window. The second half logs in and repeats
    // the check with the trade dialogs.
    window->Show(true);
    ASSERT_TRUE(Shown(window->GetHandle()));
    window->Show(false);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(Shown(window->GetHandle()));
    stage.LogIn();
    window->Show(true);
    window->Show(false);
    EXPECT_FALSE(Shown(stage.trade));
    EXPECT_FALSE(Shown(stage.trade2));
}

TEST_F(ContentWindow2Test, WorkerNoticesSwitchTheWindowsOnlyWhenTheUiThreadPumps)
{
    Place();
    stage.LogIn();
    window->Show(true);
    ExpectUnlocked(true);

    // The list starts from the unlocked state and each notice reverses the one before, so the
    // opposite state can be checked before every pump.
    const std::pair<std::uint32_t, bool> notices[] = {
        { TradeWindowsHideMsg, false }, { TradeWindowsShowMsg, true }, { TradeLockChangedMsg, false },
        { TradeWindowsShowMsg, true },
    };
    for (const auto& [id, unlocked] : notices) {
        SCOPED_TRACE(id);
        Deliver(id);
        // Read after the delivery has been waited for, so the worker has already stored its id.
        EXPECT_NE(window->workerThread, std::this_thread::get_id());
        // The old state must still stand here, which shows that the worker itself switched
        // nothing.
        ExpectUnlocked(!unlocked);
        hl::PumpUntilIdle();
        ExpectUnlocked(unlocked);
    }
}

TEST_F(ContentWindow2Test, AThemeChangeReloadsTheLockWindowsColoursOnTheUiThread)
{
    Place();
    window->Show(true);
    const HWND lock = window->GetHandle();
    // A point near the corner shows plain background, so it follows the background colour alone.
    EXPECT_EQ(captiontest::At(lock, 2, 2), Back2);

    // Changing the entry alone repaints nothing. The notice brings the new colour in, and the pump
    // lets the window redraw with it.
    captiontest::AddColor(*stage.stage.theme, L"交易相关面板锁定状态窗口背景色", RGB(10, 120, 10));
    Deliver(MsgThemeChanged);
    hl::PumpUntilIdle();
    EXPECT_EQ(captiontest::At(lock, 2, 2), RGB(10, 120, 10));
}

TEST_F(ContentWindow2Test, WhileTheLockWindowShowsTheMenuIsEmptiedAndNoRowsAreAdded)
{
    Place();
    const Veko::Interface::ContentWindowI::MenuRows rows { { { L"Name", L"撤单" } } };
    const HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 1, L"一");
    stage.LogIn();
    window->Show(true);
    // Unlocked, the menu keeps its single item and the rows pass through.
    EXPECT_EQ(*window->BuildMenu(menu, 0, 0, 0, rows), rows);
    EXPECT_EQ(::GetMenuItemCount(menu), 1);
    stage.engine->SetActiveAccount(Json::Value());
    // Show runs again after the account is removed, so the lock window is up when the menu is
    // asked for.
    window->Show(true);
    EXPECT_TRUE(window->BuildMenu(menu, 0, 0, 0, rows)->empty());
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
    ::DestroyMenu(menu);
}

TEST_F(ContentWindow2Test, TheTransientDataNamesTheCommonControlImages)
{
    Handle<Veko::Utility::JsonDataUnit> unit(new Veko::Utility::JsonDataUnit);
    stage.stage.container->RegisterService(L"CW2.Transient", unit);
    const Veko::Interface::ContentWindowI::TextMap params { { L"TransientDataID", L"CW2.Transient" } };
    // Constructing the window is enough: it finds the unit by the id in its parameters and writes
    // the four entries.
    Handle<Trade2> named(new Trade2(params));
    const Json::Value data = unit->GetData();
    EXPECT_EQ(data[L"MaxBtnImagePath"].asString(), L"控件公共");
    EXPECT_EQ(data[L"RestoreBtnImagePath"].asString(), L"控件公共");
    EXPECT_EQ(data[L"MaxBtnImageName"].asString(), L"固定最大化按钮");
    EXPECT_EQ(data[L"RestoreBtnImageName"].asString(), L"固定还原按钮");
    EXPECT_EQ(named->GetPersistentDataID(0), L"");

    // A unit that holds no object keeps what it holds.
    Json::Value list(Json::arrayValue);
    list.append(1);
    unit->SetData(list);
    Handle<Trade2> again(new Trade2(params));
    EXPECT_EQ(unit->GetData(), list);
}

TEST_F(ContentWindow2Test, PreDestroyUnregistersEveryNotice)
{
    Place();
    // The fixture's destructor calls PreDestroy again on this window, so a repeated call must do
    // no harm.
    window->PreDestroy({});
    for (const std::uint32_t id : { TradeWindowsHideMsg, TradeWindowsShowMsg, TradeLockChangedMsg, MsgThemeChanged })
        stage.centre->Send(id, Json::Value(), nullptr);
    // Not one of the four notices may reach the window. One registration left behind would raise
    // the count.
    EXPECT_EQ(window->delivered.Count(), 0);
}

TEST_F(ContentWindow2Test, ANoticeArrivingWhileTheWindowGoesNeitherHangsNorCrashes)
{
    Place();
    std::thread::id destroyedOn;
    Counter destroyed;
    // The window reports through pointers to these two locals, so it must be gone before the test
    // returns, and it is released below.
    window->destroyedOn = &destroyedOn;
    window->destroyed = &destroyed;
    // Keeps the worker inside the notice, so that the destruction reliably meets one in progress.
    window->hold = true;
    // Kept separately, because the window object can't be asked for it after its destruction.
    const HWND lock = window->GetHandle();
    stage.Post(TradeWindowsHideMsg);
    // Waits until the worker is really inside. Releasing the window earlier would miss the
    // overlap.
    ASSERT_TRUE(window->entered.WaitFor(1));

    // Destroyed here while the worker is inside: the probe lets it go on and waits for it.
    window = Handle<Trade2>();
    EXPECT_EQ(destroyed.Count(), 1);
    // The destructor has to run on the releasing thread and not on the worker that was still busy.
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
    EXPECT_FALSE(::IsWindow(lock));
    // Would carry out a switch that was still queued. The notice was a hide, so a dialog that
    // stays visible shows that none was left.
    hl::PumpUntilIdle();
    EXPECT_TRUE(Shown(stage.trade)) << "the late switch went with the lock window";
}

}  // namespace content_window2_test
