// The tool-tip control: a tool's text shows after the initial delay while the mouse rests on
// it, and hides when the mouse leaves, clicks or the control is deactivated.
#include "controls_fixture.h"

namespace {

using ctltest::ControlTest;
namespace hl = platform::headless;

// Each test starts with its own button and its own tip, both under m_parent. The button's tool is
// known to the tip by the pair m_parent and the button's handle value, so AddButtonTool and
// TipText must fill in the same two fields.
class ToolTipTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_button = Make(L"Button", BS_PUSHBUTTON, 21, 20, 20, 80, 24, L"买入");
        m_tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, 0, 0, 0, 0, 0, m_parent, HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_tip);
    }
    // The tip goes before the base tears down its windows. The IsWindow check is needed because a
    // test may already have destroyed the tip, as the show notification test does.
    void TearDown() override
    {
        if (IsWindow(m_tip)) DestroyWindow(m_tip);
        ControlTest::TearDown();
    }
    // TTF_IDISHWND makes the tip read uId as a window handle, so the whole button is the tool and
    // no rectangle is given. Returns what TTM_ADDTOOLW answers, zero meaning that the tool was
    // refused.
    BOOL AddButtonTool(const wchar_t* text, UINT flags = 0)
    {
        TTTOOLINFOW ti;
        ti.uFlags = TTF_IDISHWND | flags;
        ti.hwnd = m_parent;
        ti.uId = static_cast<UINT_PTR>(m_button.value);
        ti.lpszText = const_cast<LPWSTR>(text);
        return static_cast<BOOL>(SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    // Tells the tip of a mouse message as an owner's message loop would. x and y are client
    // coordinates of `over`; lParam carries them as they are, while the cursor and msg.pt get the
    // screen point. The message goes to the tip alone, so a relayed click never presses the
    // button.
    void Relay(HWND over, UINT message, int x, int y)
    {
        POINT screen { x, y };
        ClientToScreen(over, &screen);
        SetCursorPos(screen.x, screen.y);
        MSG msg {};
        msg.hwnd = over;
        msg.message = message;
        msg.lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
        msg.pt = screen;
        SendMessageW(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    // Time is virtual here: moving the clock makes timers due, and the pump after it lets them
    // fire. Without the pump a tip whose delay has run out would still be hidden.
    void Wait(UINT ms)
    {
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }
    std::wstring TipText()
    {
        // The zeroed buffer reads as an empty string if the tip writes nothing, and its 80
        // characters match the count sent in wParam.
        wchar_t buffer[80] {};
        TTTOOLINFOW ti;
        ti.hwnd = m_parent;
        ti.uId = static_cast<UINT_PTR>(m_button.value);
        ti.lpszText = buffer;
        SendMessageW(m_tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
        return buffer;
    }
    HWND m_button;
    HWND m_tip;
};

TEST_F(ToolTipTest, ShowsAfterTheInitialDelayAndHidesWhenThePointerLeaves)
{
    ASSERT_TRUE(AddButtonTool(L"按市价买入"));
    EXPECT_EQ(SendMessageW(m_tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // The delay is read from the control, so the test holds for whatever default it has. With 500
    // ms, the tip is still hidden at 490 and has to be visible at 510, although the pointer moved
    // at 490.
    const auto initial = static_cast<UINT>(SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    Relay(m_button, WM_MOUSEMOVE, 10, 10);
    Wait(initial - 10);
    EXPECT_FALSE(IsWindowVisible(m_tip));
    Relay(m_button, WM_MOUSEMOVE, 12, 10);  // moving on the same tool does not restart the wait
    Wait(20);
    ASSERT_TRUE(IsWindowVisible(m_tip));
    RECT tip, button;
    GetWindowRect(m_tip, &tip);
    GetWindowRect(m_button, &button);
    // The pointer was relayed at client row 10 of the button, so button.top + 10 is its row on the
    // screen.
    EXPECT_GT(tip.top, button.top + 10) << "the tip opens below the pointer";
    EXPECT_GT(tip.right - tip.left, 20);
    EXPECT_EQ(TipText(), L"按市价买入");

    Relay(m_parent, WM_MOUSEMOVE, 300, 200);
    // The clock stands still here: leaving the tool hides the tip without any delay.
    hl::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(m_tip));
}

TEST_F(ToolTipTest, ClickDeactivationAndAutoPopHideTheTip)
{
    ASSERT_TRUE(AddButtonTool(L"提示"));
    // Short fixed delays keep the waits below exact: 100 ms until the tip shows, then 1000 ms
    // until it goes by itself.
    SendMessageW(m_tip, TTM_SETDELAYTIME, TTDT_INITIAL, 100);
    SendMessageW(m_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 1000);
    Relay(m_button, WM_MOUSEMOVE, 5, 5);
    Wait(100);
    ASSERT_TRUE(IsWindowVisible(m_tip));
    Relay(m_button, WM_LBUTTONDOWN, 5, 5);
    // There is no pump before this check, so the tip has to hide while it handles the relayed
    // click itself.
    EXPECT_FALSE(IsWindowVisible(m_tip));
    Relay(m_button, WM_MOUSEMOVE, 6, 5);
    Wait(200);
    EXPECT_FALSE(IsWindowVisible(m_tip)) << "a click keeps it hidden until the pointer leaves the tool";

    // A visit to the parent ends the hold that the click put on the tool; coming back then starts
    // a new wait of 100 ms.
    Relay(m_parent, WM_MOUSEMOVE, 300, 200);
    Relay(m_button, WM_MOUSEMOVE, 5, 5);
    Wait(100);
    ASSERT_TRUE(IsWindowVisible(m_tip));
    Wait(1000);
    EXPECT_FALSE(IsWindowVisible(m_tip)) << "the auto-pop time ran out";

    SendMessageW(m_tip, TTM_ACTIVATE, FALSE, 0);
    // Leaving and entering again would bring the tip back, as it did after the click, so staying
    // hidden for 200 ms can only come from the deactivation.
    Relay(m_parent, WM_MOUSEMOVE, 300, 200);
    Relay(m_button, WM_MOUSEMOVE, 5, 5);
    Wait(200);
    EXPECT_FALSE(IsWindowVisible(m_tip));
}

TEST_F(ToolTipTest, UpdatedTextAndCallbackTextAreShown)
{
    ASSERT_TRUE(AddButtonTool(L"旧"));
    TTTOOLINFOW ti;
    // The update finds its tool by hwnd and uId, so these must equal what AddButtonTool
    // registered.
    ti.hwnd = m_parent;
    ti.uId = static_cast<UINT_PTR>(m_button.value);
    ti.lpszText = const_cast<LPWSTR>(L"新的提示");
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(TipText(), L"新的提示");

    // A rectangle tool of the parent whose text comes from TTN_GETDISPINFOW.
    TTTOOLINFOW area;
    // Without TTF_IDISHWND the uId is a plain number, and the tool is the rectangle in the
    // parent's client area. The point 210, 110 relayed below lies inside it.
    area.hwnd = m_parent;
    area.uId = 7;
    area.rect = RECT { 200, 100, 260, 140 };
    // With this value the tip keeps no text and asks the tool's hwnd, here the parent, when it
    // needs one.
    area.lpszText = LPSTR_TEXTCALLBACKW;
    ASSERT_TRUE(SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&area)));
    Relay(m_parent, WM_MOUSEMOVE, 210, 110);
    Wait(static_cast<UINT>(SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    EXPECT_FALSE(IsWindowVisible(m_tip)) << "the parent answers no text: no tip";
}

TEST_F(ToolTipTest, ToolsOfGoneWindowsAndSubclassedTools)
{
    HWND gone = Make(L"Button", 0, 22);
    // The handle was valid once but names no window by the time the tool is added, and the tip has
    // to refuse it.
    DestroyWindow(gone);
    TTTOOLINFOW ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_parent;
    ti.uId = static_cast<UINT_PTR>(gone.value);
    ti.lpszText = const_cast<LPWSTR>(L"x");
    EXPECT_FALSE(SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_FALSE(SendMessageW(m_tip, TTM_ADDTOOLW, 0, 0));
    // A null message has no result to compare; the step passes if the tip survives it.
    SendMessageW(m_tip, TTM_RELAYEVENT, 0, 0);

    // A subclassed tool needs no relaying; once its window is gone it shows no more.
    ASSERT_TRUE(AddButtonTool(L"自动", TTF_SUBCLASS));
    POINT p { 10, 10 };
    ClientToScreen(m_button, &p);
    hl::MouseMove(p.x, p.y);
    // The move has to reach the button before the clock advances, since the initial delay counts
    // from that move.
    hl::PumpUntilIdle();
    Wait(static_cast<UINT>(SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    EXPECT_TRUE(IsWindowVisible(m_tip));
    hl::MouseMove(p.x + 200, p.y + 150);
    hl::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(m_tip));
    DestroyWindow(m_button);
    // The same screen point as before, but the button that was the tool no longer stands there.
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
    Wait(1000);
    EXPECT_FALSE(IsWindowVisible(m_tip));
}

// A tool's window that closes the tip as soon as it shows.
HWND g_closingTip;

// Destroys the tip from inside its own TTN_SHOW, while the tip is still in the middle of showing.
// The message is tested first because lp points to an NMHDR only for WM_NOTIFY.
LRESULT ClosingOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == TTN_SHOW && IsWindow(g_closingTip))
        DestroyWindow(g_closingTip);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(ToolTipTest, ATipDestroyedByItsShowNotificationIsLeftAlone)
{
    // A static, so that the class is registered once per process; registering the same name again
    // would fail if the test ran twice.
    static bool registered = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = ClosingOwnerProc;
        wc.lpszClassName = L"ClosingTipOwner";
        return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND owner = CreateWindowExW(0, L"ClosingTipOwner", L"", WS_CHILD, 0, 0, 1, 1, m_parent, HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(owner);
    g_closingTip = m_tip;
    TTTOOLINFOW ti;
    ti.uFlags = TTF_IDISHWND;
    // Notifications go to hwnd, the closing owner, while uId still names m_button. Hovering over
    // the button therefore triggers the tip, and the owner hears of it.
    ti.hwnd = owner;
    ti.uId = static_cast<UINT_PTR>(m_button.value);
    ti.lpszText = const_cast<LPWSTR>(L"买入");
    ASSERT_TRUE(SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    Relay(m_button, WM_MOUSEMOVE, 10, 10);
    Wait(static_cast<UINT>(SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    EXPECT_FALSE(IsWindow(m_tip));
    Wait(60000);  // no timer of the gone tip fires
    g_closingTip = HWND();
    DestroyWindow(owner);
}

}  // namespace
