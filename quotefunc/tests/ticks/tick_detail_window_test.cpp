// The tick detail's content window as the provider makes it: its display draws into the page
// desktop, the messages of the display's callbacks come back through the desktop, and the
// page's commands and states reach the display.
#include <gtest/gtest.h>

#include "sdk/component/Do2I.h"
#include "shell/ZRFuncCW.h"
#include "support/TickDetailStage.h"
#include "ticks/WTransactionDetail.h"

namespace tickdetailwindowtest {

using namespace tickdetailstage;
using zrfunc::CDCTransactionDetail;
using zrfunc::CWTransactionDetail;

// TickDetailStage supplies the desktop, ticks, active stock and subscriptions; this class adds a
// real provider and keeps what it makes. The tests work with plain pointers into that store, so a
// content window lives until teardown, even when an ASSERT ends a test early.
class TickDetailWindow : public TickDetailStage {
protected:
    ~TickDetailWindow() override
    {
        // PreDestroy comes before the handles are dropped, and both happen in the destructor body,
        // while the base fixture and its desktop still exist. One test has already called
        // PreDestroy itself by then, so a second call has to be harmless.
        for (auto& made : windows) made->PreDestroy({});
        windows.clear();
    }

    // The returned pointer is borrowed, since the handle in windows is the owner. It is null when
    // the provider makes nothing or makes another type. The page goes through as raw text, so a
    // test can also pass something that is no window handle.
    CWTransactionDetail* Make(const std::wstring& page)
    {
        Veko::Interface::ContentWindowParams params { { L"PageHwnd", page } };
        params[L"PersistentDataID"] = window->GetPersistentDataID(0);
        params[L"TransientDataID"] = window->GetTransientDataID(0);
        auto made = provider->CreateContentWindow(L"TransactionDetail", params);
        if (!made) return nullptr;
        // Stored before the cast, so that a window of an unexpected type still gets its PreDestroy
        // at teardown.
        windows.push_back(made);
        return dynamic_cast<CWTransactionDetail*>(made.get());
    }
    CWTransactionDetail* MakeOnDesktop()
    {
        return Make(std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())));
    }
    static void ChangeStock(CWTransactionDetail& made, const Json::Value& subscribeNow)
    {
        Json::Value command(Json::objectValue);
        command[L"Function"] = L"ChangeStock";
        // A null subscribeNow leaves the member out altogether, which lets a test tell an absent
        // SubscribeNow from an explicit true or false.
        if (!subscribeNow.isNull()) command[L"SubscribeNow"] = subscribeNow;
        EXPECT_TRUE(made.Do(command).isNull());
    }

    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    std::vector<Handle<Veko::Interface::ContentWindowI>> windows;
};

TEST_F(TickDetailWindow, TheProviderMakesItWithItsTypeSelfHandleAndDisplay)
{
    CWTransactionDetail* made = MakeOnDesktop();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetType(), L"TransactionDetail");
    // Both sides are brought to the Shared base first: with several bases, pointers to one and the
    // same object can differ in address.
    EXPECT_EQ(made->GetAttachedHandle().get(), static_cast<Veko::Utility::Shared*>(made));
    EXPECT_TRUE(dynamic_cast<Veko::Interface::Do2I*>(made));
    EXPECT_TRUE(dynamic_cast<Veko::Kernel::MsgHandler*>(made));
    // The content window has no HWND of its own. What it draws belongs to the desktop, which it
    // reports as its parent.
    EXPECT_EQ(made->GetHandle(), HWND());
    EXPECT_EQ(made->GetParent(0), desktop->GetSafeHwnd());
    ASSERT_TRUE(made->Display());
    EXPECT_EQ(made->Display()->parentWnd, desktop->GetSafeHwnd());
    EXPECT_EQ(made->Display()->ownerHandle.get(), static_cast<Veko::Interface::ContentWindowI*>(made));
    EXPECT_TRUE(made->Display()->list.GetSafeHwnd());
    EXPECT_EQ(made->Display()->list.GetDlgCtrlID(), 800);
    EXPECT_EQ(made->GetPersistentDataID(0), window->GetPersistentDataID(0));
    EXPECT_TRUE(zrfunc::ZRFuncCW::Offers(L"TransactionDetail"));
}

TEST_F(TickDetailWindow, ChangeStockShowsTheActiveStockUnlessSubscribeNowIsFalse)
{
    SetTicks(L"rb2705", TickRun(0, 40));
    SetTicks(L"au2702", TickRun(0, 7, 300000));
    CWTransactionDetail* made = MakeOnDesktop();
    ASSERT_TRUE(made);
    made->Move(0, 0, 600, 400);
    CDCTransactionDetail& display = *made->Display();

    SetActiveStock(L"(2000,rb2705)");
    ChangeStock(*made, Json::Value());
    EXPECT_EQ(display.stock.VKCode, L"rb2705") << "without SubscribeNow, as with true";
    EXPECT_EQ(display.count, 40);
    SetActiveStock(L"(2000,au2702)");
    ChangeStock(*made, Json::Value(true));
    EXPECT_EQ(display.stock.VKCode, L"au2702");
    EXPECT_EQ(display.count, 7);
    EXPECT_TRUE(subscriptions->IsRequestSubscribed(display.TickKey()));

    SetActiveStock(L"(2000,rb2705)");
    ChangeStock(*made, Json::Value(false));
    EXPECT_EQ(display.stock.VKCode, L"au2702") << "false only clears the subscription";
    // The stock is still au2702, so TickKey() names the subscription that the previous command
    // made. The active rb2705 must neither be loaded nor subscribed.
    EXPECT_FALSE(subscriptions->IsRequestSubscribed(display.TickKey()));
    EXPECT_TRUE(display.GetSubscriber()->GetStocks().empty());
}

TEST_F(TickDetailWindow, AnotherStateThanActiveUnsubscribesAndHidesTheList)
{
    SetTicks(L"rb2705", TickRun(0, 40));
    SetActiveStock(L"(2000,rb2705)");
    CWTransactionDetail* made = MakeOnDesktop();
    ASSERT_TRUE(made);
    made->Move(0, 0, 600, 400);
    made->DoCommand(L"NewParam", {});
    CDCTransactionDetail& display = *made->Display();
    ASSERT_TRUE(subscriptions->IsRequestSubscribed(display.TickKey()));
    // The state is compared exactly: lower-case "active" counts as another state, just like the
    // empty one. Each round first goes back to "Active", so the hiding starts from a visible,
    // subscribed list and the way back is tested too.
    for (const wchar_t* state : { L"Silent", L"active", L"" }) {
        made->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        EXPECT_TRUE(display.list.IsWindowVisible());
        EXPECT_TRUE(subscriptions->IsRequestSubscribed(display.TickKey()));
        made->DoCommand(L"UpdateState", { { L"State", state } });
        EXPECT_FALSE(display.list.IsWindowVisible()) << platform::WideToUtf8(state);
        EXPECT_FALSE(subscriptions->IsRequestSubscribed(display.TickKey())) << platform::WideToUtf8(state);
    }
    made->DoCommand(L"UpdateState", {});
    EXPECT_FALSE(display.list.IsWindowVisible()) << "no state at all";
    EXPECT_TRUE(made->DoCommand(L"SaveParam", {})) << "nothing saved, an empty answer";
}

TEST_F(TickDetailWindow, WithoutAPageWindowItDrawsNothingAndALaterParentChangesNothing)
{
    SetTicks(L"rb2705", TickRun(0, 40));
    SetActiveStock(L"(2000,rb2705)");
    // No text, text that is no number, and a number that names no window must all end as a display
    // without a parent. The earlier windows stay alive in the fixture while the next one is made.
    for (const std::wstring page : { L"", L"abc", L"999999" }) {
        CWTransactionDetail* made = Make(page);
        ASSERT_TRUE(made);
        CDCTransactionDetail& display = *made->Display();
        EXPECT_FALSE(display.parentWnd);
        EXPECT_FALSE(display.list.GetSafeHwnd());
        made->Move(0, 0, 600, 400);
        made->DoCommand(L"NewParam", {});
        EXPECT_EQ(display.count, 40) << "the ticks load all the same";
        made->Show(true);
        made->Redraw();
        // The parent counts only while the display is being made. A valid one given later creates
        // no list, though the rectangle from Move is still kept.
        made->SetParent(desktop->GetSafeHwnd());
        EXPECT_FALSE(display.parentWnd) << "a display without parent stays without";
        EXPECT_FALSE(display.list.GetSafeHwnd());
        EXPECT_EQ(made->GetRect().right, 600);
    }
}

TEST_F(TickDetailWindow, TheDisplaysPostsComeBackThroughThePageWindow)
{
    SetTicks(L"rb2705", TickRun(0, 40));
    SetActiveStock(L"(2000,rb2705)");
    CWTransactionDetail* made = MakeOnDesktop();
    ASSERT_TRUE(made);
    made->Move(0, 0, 600, 400);
    made->DoCommand(L"NewParam", {});
    CDCTransactionDetail& display = *made->Display();
    ASSERT_EQ(display.count, 40);

    // New ticks: the series callback (a worker's) posts 11027; the page hands it back.
    SetTicks(L"rb2705", TickRun(0, 45));
    // A copy, because the key is used again after PreDestroy, both for a late callback and to ask
    // about the subscription.
    const Veko::DataKey key = display.TickKey();
    // Called directly, the callback may only post. The count stays at 40 until the pump lets the
    // desktop take the message and hand it back to the content window, which then loads 45.
    display.OnSeriesData(&key, {});
    EXPECT_EQ(display.count, 40) << "not before the page window's turn";
    hl::PumpUntilIdle();
    EXPECT_EQ(display.count, 45);

    // An option change (10000704) posts 11026 code 3, which reloads from an empty array.
    SetTicks(L"rb2705", TickRun(0, 47));
    display.OnVekoNotify(10000704, {}, {});
    hl::PumpUntilIdle();
    EXPECT_EQ(display.count, 47);

    // "RefreshData" drops the cached series: the agent starts again and announces it.
    const int inits = Inits(L"rb2705");
    Json::Value refresh(Json::objectValue);
    refresh[L"Function"] = L"RefreshData";
    made->Do(refresh);
    EXPECT_EQ(Inits(L"rb2705"), inits + 1);

    // After PreDestroy the callbacks post nothing and the commands are harmless.
    made->PreDestroy({});
    // Two ticks more than the display holds, so a callback that still got through would turn the
    // 47 into 49.
    SetTicks(L"rb2705", TickRun(0, 49));
    display.OnSeriesData(&key, {});
    display.OnVekoNotify(10000704, {}, {});
    hl::PumpUntilIdle();
    EXPECT_EQ(display.count, 47);
    EXPECT_NO_THROW(made->DoCommand(L"NewParam", {}));
    EXPECT_FALSE(subscriptions->IsRequestSubscribed(key));
}

TEST_F(TickDetailWindow, OnMsgHandsTheCodesToTheDisplay)
{
    SetTicks(L"rb2705", TickRun(0, 40));
    SetActiveStock(L"(2000,rb2705)");
    CWTransactionDetail* made = MakeOnDesktop();
    ASSERT_TRUE(made);
    made->Move(0, 0, 600, 400);
    made->DoCommand(L"NewParam", {});
    CDCTransactionDetail& display = *made->Display();
    // One tick more than was loaded, so a message that wrongly reloads shows up at once as a count
    // of 41.
    SetTicks(L"rb2705", TickRun(0, 41));
    std::int32_t words[3] { 2, 0, 0 };
    // The messages carry the address of this block and its first word is the code. Later changes
    // to words[0] therefore reach the next OnMsg without building a new LPARAM.
    const LPARAM block = reinterpret_cast<LPARAM>(words);
    EXPECT_EQ(made->OnMsg(11027, 0, block), 1);
    EXPECT_EQ(display.count, 40) << "code 2 is no series notice";
    EXPECT_EQ(made->OnMsg(11025, 0, block), 1);
    // A message without a block is still answered with 1, so the pointer has to be tested before
    // the code is read through it.
    EXPECT_EQ(made->OnMsg(11027, 0, 0), 1);
    words[0] = 3;
    // Code 3 under message 11031 does nothing. The reload depends on the message number and the
    // code together, as the next two messages show with 41 and 42 ticks.
    EXPECT_EQ(made->OnMsg(11026 + 5, 0, block), 1);
    EXPECT_EQ(display.count, 40);
    EXPECT_EQ(made->OnMsg(11027, 0, block), 1);
    EXPECT_EQ(display.count, 41);
    SetTicks(L"rb2705", TickRun(0, 42));
    EXPECT_EQ(made->OnMsg(11026, 0, block), 1);
    EXPECT_EQ(display.count, 42) << "11026 code 3";

    words[0] = 4;
    // A negative lfHeight asks for a character height, here 30 units. The new theme value reaches
    // the list only through the code 4 message.
    zrfunc::QuoteTheme.headerFontDesc.lfHeight = -30;
    EXPECT_EQ(made->OnMsg(11026, 0, block), 1);
    EXPECT_GT(display.unitHeight, 25) << "code 4 measures the theme's fonts again";
    EXPECT_EQ(display.list.headerLogFont.lfHeight, -30);
}

TEST_F(TickDetailWindow, MenuAndKeysGoToTheDisplay)
{
    SetTicks(L"rb2705", TickRun(0, 600));
    SetActiveStock(L"(2000,rb2705)");
    CWTransactionDetail* made = MakeOnDesktop();
    ASSERT_TRUE(made);
    made->Move(0, 0, 600, 400);
    made->DoCommand(L"NewParam", {});
    CDCTransactionDetail& display = *made->Display();
    const HMENU menu = ::CreatePopupMenu();
    const auto rows = made->BuildMenu(menu, 300, 0, 0, {});
    ::DestroyMenu(menu);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    // The menu is already destroyed here, so a row must carry all that its command needs. The
    // return value is 1 for a row that was handled and 0 for an identity the display does not
    // take.
    EXPECT_EQ(made->OnMenuCommand(rows->at(0), 0), 1);
    EXPECT_EQ(display.anchor, 0) << "显示首页";
    EXPECT_EQ(made->OnMenuCommand({ { L"Identity", L"后退" } }, 0), 0);
    MSG key {};
    // The key message is addressed to the desktop, since the content window has no handle of its
    // own.
    key.hwnd = desktop->GetSafeHwnd();
    key.message = WM_KEYDOWN;
    key.wParam = VK_END;
    EXPECT_TRUE(made->PreTranslateMessage(&key));
    // This tells something only because the menu command has just put the anchor at 0.
    EXPECT_GT(display.anchor, 0);
    EXPECT_FALSE(made->BuildMenu(nullptr, 300, 0, 0, {}));
}

}  // namespace tickdetailwindowtest
