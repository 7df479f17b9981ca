// The mini money bar (the lock toggle, the minimise check, the figures on 58007008/58007009)
// and its content window, and the trade container's switch between panes and screen lock, its
// stored position and its keys.
#include "TradeStage.h"
#include "combopanel/component/CWProvider.h"
#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/trade/DlgMoney.h"

namespace bar_container_test {

using namespace tradetest;
using vktframe::trade::CContainerDlg;
using vktframe::trade::CMiniMoneyBar;
using vktframe::trade::CWMiniMoneyBar;

namespace {

// Makes "acct-1" active without adding an account for it. A test that has to check a password adds
// the account itself.
class BarTest : public TradeTest {
protected:
    BarTest()
    {
        Json::Value active(Json::objectValue);
        active[L"EAccountID"] = L"acct-1";
        engine->SetActiveAccount(active);
    }
    ~BarTest() override
    {
        // This runs before the base fixture's destructor, so the windows are released and their
        // messages handled while the services are still registered.
        windowsMade.clear();
        hl::PumpUntilIdle();
    }

    // The handle in windowsMade keeps the window alive, so the reference can be used until the
    // fixture is torn down.
    CWMiniMoneyBar& MakeWindow()
    {
        Veko::Interface::ContentWindowParams params;
        windowsMade.emplace_back(new CWMiniMoneyBar(params));
        CWMiniMoneyBar& window = *windowsMade.back();
        window.Move(0, 0, 500, 30);
        hl::PumpUntilIdle();
        return window;
    }
    // A bar that has no money window counts as not showing it, so an EXPECT_FALSE on this also
    // passes when the window was never made.
    static bool MoneyShown(CMiniMoneyBar& bar) { return bar.Money() && bar.Money()->IsWindowVisible(); }
    void Click(CMiniMoneyBar& bar, UINT id)
    {
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }
    // Joins each instruction with its target, as in "HideFrameCW CWMiniMoneyBar", so one
    // comparison checks names, targets and order. An instruction without a "FrameCW" parameter
    // makes at() throw and fails the test.
    std::vector<std::wstring> FrameInstructions() const
    {
        std::vector<std::wstring> names;
        for (const auto& call : instructions->executed) names.push_back(call.name + L" " + call.params.at(L"FrameCW"));
        return names;
    }

    std::vector<Handle<CWMiniMoneyBar>> windowsMade;
};

}  // namespace

TEST_F(BarTest, TheToggleLocksAndWhileLockedRestoresThePanelWithoutUnlocking)
{
    // Set before the bar is made, because the figures and the picture are checked straight after
    // its making.
    engine->SetProperty(L"Lock", 0);
    CMiniMoneyBar& bar = *MakeWindow().Bar();
    EXPECT_TRUE(MoneyShown(bar));
    EXPECT_EQ(std::wstring(bar.LockImageName()), L"解锁按钮");

    Click(bar, vktframe::trade::LockToggleButtonId);
    EXPECT_EQ(Property(L"Lock"), 1);
    EXPECT_EQ(Posted(Veko::Interface::TradeWindowsHideMsg), 1);
    EXPECT_FALSE(MoneyShown(bar));
    EXPECT_EQ(std::wstring(bar.LockImageName()), L"锁定按钮");
    EXPECT_TRUE(instructions->executed.empty());

    // The same button takes another path once locked: it sends frame instructions, and the count
    // of posted hide notices stays at 1.
    Click(bar, vktframe::trade::LockToggleButtonId);
    EXPECT_EQ(Property(L"Lock"), 1) << "only the screen lock unlocks";
    EXPECT_EQ(Posted(Veko::Interface::TradeWindowsHideMsg), 1);
    EXPECT_EQ(FrameInstructions(), (std::vector<std::wstring> { L"ShowFrameCW CWVKTFrame", L"HideFrameCW CWMiniMoneyBar" }));

    // The figures follow the lock notices of any window.
    bar.SendMessage(vktframe::trade::MoneyShowMsg, 0, 0);
    // The property is still 1 here, so the bar goes by the message's wParam and not by the engine:
    // 0 shows the figures and 1 hides them.
    EXPECT_TRUE(MoneyShown(bar));
    bar.SendMessage(vktframe::trade::MoneyShowMsg, 1, 0);
    EXPECT_FALSE(MoneyShown(bar));
}

TEST_F(BarTest, TheMinimiseCheckActsOnlyWhileThePanelIsHidden)
{
    UseConfig(LockConfig(true, 3, true));
    engine->SetProperty(L"Lock", 0);
    engine->SetProperty(L"TradeMainShow", 0);
    CMiniMoneyBar& bar = *MakeWindow().Bar();
    // Lock is 0 and still the picture is the locked one, so with "LockOnMinimize" set it does not
    // follow the property alone.
    const std::wstring before = bar.LockImageName();
    EXPECT_EQ(before, L"锁定按钮") << "the configuration locks on minimise";
    bar.SendMessage(vktframe::trade::MoneyBarCheckMsg, 0, 0);
    EXPECT_EQ(Property(L"Lock"), 0);
    EXPECT_EQ(Posted(Veko::Interface::TradeWindowsHideMsg), 0);
    EXPECT_TRUE(MoneyShown(bar));

    // This property is all that changes between the two checks. With 0 the message leaves the lock
    // alone; with 1 the same message locks, posts the hide notice and hides the figures.
    engine->SetProperty(L"TradeMainShow", 1);
    bar.SendMessage(vktframe::trade::MoneyBarCheckMsg, 0, 0);
    EXPECT_EQ(Property(L"Lock"), 1);
    EXPECT_EQ(Posted(Veko::Interface::TradeWindowsHideMsg), 1);
    EXPECT_FALSE(MoneyShown(bar));
}

TEST_F(BarTest, WithoutLockingOnMinimiseTheCheckOnlySetsThePicture)
{
    UseConfig(LockConfig(true, 3, false));
    engine->SetProperty(L"Lock", 0);
    engine->SetProperty(L"TradeMainShow", 1);
    CMiniMoneyBar& bar = *MakeWindow().Bar();
    bar.SendMessage(vktframe::trade::MoneyBarCheckMsg, 0, 0);
    EXPECT_EQ(Property(L"Lock"), 0);
    EXPECT_EQ(std::wstring(bar.LockImageName()), L"解锁按钮");
    // The property is written directly, past the button, so the bar learns of it only through the
    // next check. That check changes the picture and posts nothing.
    engine->SetProperty(L"Lock", 1);
    bar.SendMessage(vktframe::trade::MoneyBarCheckMsg, 0, 0);
    EXPECT_EQ(std::wstring(bar.LockImageName()), L"锁定按钮");
    EXPECT_EQ(Posted(Veko::Interface::TradeWindowsHideMsg), 0);
}

TEST_F(BarTest, ShowingOrHidingTheWindowPostsTheCheck)
{
    UseConfig(LockConfig(true, 3, true));
    engine->SetProperty(L"Lock", 0);
    engine->SetProperty(L"TradeMainShow", 1);
    CWMiniMoneyBar& window = MakeWindow();
    // Without a handle the visibility check after hiding would pass for the wrong reason, so the
    // test stops here.
    ASSERT_TRUE(window.GetHandle());
    // Nothing is pumped between this call and the first look at the property. That gap is what
    // tells a posted check from one handled on the spot; after the pump the lock is on.
    window.Show(false);
    EXPECT_FALSE(::IsWindowVisible(window.GetHandle()));
    EXPECT_EQ(Property(L"Lock"), 0) << "posted, not yet handled";
    hl::PumpUntilIdle();
    EXPECT_EQ(Property(L"Lock"), 1) << "hiding still posts 40313";
    EXPECT_EQ(window.GetParent(0), main.GetSafeHwnd()) << "the parent also while hidden";
    window.Show(true);
    EXPECT_TRUE(::IsWindowVisible(window.GetHandle()));
}

TEST_F(BarTest, TheProviderMakesTheMoneyBarWindow)
{
    Handle<vktframe::CWProvider> provider(new vktframe::CWProvider);
    Veko::Interface::ContentWindowParams params { { L"PersistentDataID", L"p-1" } };
    const auto window = provider->CreateContentWindow(L"CWMiniMoneyBar", params);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), L"CWMiniMoneyBar");
    EXPECT_EQ(window->GetPersistentDataID(0), L"p-1");
    EXPECT_TRUE(window->GetHandle());
    // This window was made by the provider and is not in windowsMade, so the fixture does not
    // clear it away and the test ends it itself.
    window->PreDestroy({});
}

namespace {

// Adds a container on top of the bar fixture. LockShown and PanesShown read through the pointer,
// so MakeContainer has to come first.
class ContainerTest : public BarTest {
protected:
    ~ContainerTest() override
    {
        // The window is destroyed before its object is deleted, and both before the base fixtures
        // remove the services. The handle check covers a container whose window is already gone.
        if (container && container->GetSafeHwnd()) container->DestroyWindow();
        container.reset();
        hl::PumpUntilIdle();
    }
    CContainerDlg& MakeContainer()
    {
        container = std::make_unique<CContainerDlg>();
        EXPECT_TRUE(container->Create(&main));
        container->MoveWindow(10, 20, 800, 600);
        container->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *container;
    }
    bool LockShown() const { return container->LockDialog()->IsWindowVisible(); }
    bool PanesShown() const { return container->DockBar()->IsWindowVisible(); }

    std::unique_ptr<CContainerDlg> container;
};

}  // namespace

TEST_F(ContainerTest, ALockedPanelShowsTheLockUntilTheUnlockIsApplied)
{
    AddAccount(L"acct-1", L"pass-1", 11);
    engine->SetProperty(L"Lock", 1);
    CContainerDlg& dialog = MakeContainer();
    EXPECT_TRUE(LockShown());
    EXPECT_FALSE(PanesShown());

    CDlgLock& lock = *dialog.LockDialog();
    BoxAnswerer user;
    // These are Attempt's steps without its closing pump, so that the moment between the unlock
    // and the container's switch can be looked at.
    lock.PasswordEdit().SetSafeText(L"pass-1", 1);
    lock.CodeEdit().SetWindowText(lock.Verify().GetCode());
    lock.PasswordEdit().SetFocus();
    lock.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockUnlockId, BN_CLICKED), 0);
    EXPECT_EQ(Property(L"Lock"), 0);
    EXPECT_TRUE(LockShown()) << "until the container is told";
    dialog.SendMessage(vktframe::trade::TradeLockStateMsg, 0, 0);
    EXPECT_FALSE(LockShown());
    EXPECT_TRUE(PanesShown());

    // Both children cover the container.
    RECT client {}, lockRect {}, paneRect {};
    // The client rectangle starts at 0, so its right and bottom are the width and height. The
    // other two are in screen coordinates, and only their sizes are compared.
    dialog.GetClientRect(&client);
    dialog.LockDialog()->GetWindowRect(&lockRect);
    dialog.DockBar()->GetWindowRect(&paneRect);
    EXPECT_EQ(lockRect.right - lockRect.left, client.right);
    EXPECT_EQ(paneRect.bottom - paneRect.top, client.bottom);
}

TEST_F(ContainerTest, WithoutTheEngineTheChildrenKeepTheirVisibility)
{
    engine->SetProperty(L"Lock", 1);
    CContainerDlg& dialog = MakeContainer();
    stage.registry->UnregisterAPI(engine);
    // Changed while the engine is out of the registry. A container that could still reach it would
    // read 0 and bring up the panes, so unchanged children show that it did not.
    engine->SetProperty(L"Lock", 0);
    dialog.SendMessage(vktframe::trade::TradeLockStateMsg, 0, 0);
    EXPECT_TRUE(LockShown());
    EXPECT_FALSE(PanesShown());
    dialog.SavePositionAndRelease();
    stage.registry->RegisterAPI(engine);
    // The fallback text comes back, so the release without an engine stored no position.
    EXPECT_EQ(engine->GetWindowPos(L"TradeMainPos", L"none"), L"none");
}

TEST_F(ContainerTest, ThePositionIsStoredOnRelease)
{
    CContainerDlg& dialog = MakeContainer();
    RECT rect {};
    dialog.GetWindowRect(&rect);
    ASSERT_EQ(rect.left, 10);
    dialog.SavePositionAndRelease();
    // The text holds left, top, right and bottom, not a size. MakeContainer's 10, 20, 800, 600
    // becomes 10 + 800 = 810 and 20 + 600 = 620.
    EXPECT_EQ(engine->GetWindowPos(L"TradeMainPos", L""), L"10,20,810,620");
}

TEST_F(ContainerTest, EscapeWithNeitherChildVisibleClosesNothing)
{
    CContainerDlg& dialog = MakeContainer();
    dialog.LockDialog()->ShowWindow(SW_HIDE);
    dialog.DockBar()->ShowWindow(SW_HIDE);
    for (const WPARAM key : { WPARAM(VK_ESCAPE), WPARAM(VK_RETURN) }) {
        MSG press { dialog.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {} };
        EXPECT_FALSE(dialog.PreTranslateMessage(&press));
    }
    // A dialog's default handling turns Escape and Enter into these two commands and would close
    // on them, so they are also sent directly, apart from the key presses above.
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST_F(ContainerTest, LayoutMessagesReachTheDockingContainer)
{
    CContainerDlg& dialog = MakeContainer();
    EXPECT_TRUE(dialog.GetLayout().isNull());
    Json::Value layout = Parse(PaneOf(L"VekoKLine"));
    // The layout travels as a bare address. SendMessage returns only after the handler has run, so
    // a local value lives long enough; a posted message would not give that guarantee.
    dialog.SendMessage(vktframe::DockChangeLayoutMsg, 0, reinterpret_cast<LPARAM>(&layout));
    hl::PumpUntilIdle();
    ASSERT_EQ(dialog.DockBar()->Frames().size(), 1u);
    EXPECT_FALSE(dialog.GetLayout().isNull());
}

}  // namespace bar_container_test
