// Top-level windows become X windows at their rectangles; child windows stay drawn into them;
// menus and other windows shown without activation are override-redirect.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "desktop_fixture.h"
#include "dialogs/dialog_fixture.h"
#include "gdi/golden_sample.h"
#include "platform/winmenu.h"

namespace {

using namespace desktoptest;

using DesktopWindowTest = DesktopTest;

// The process id in the name keeps test processes running at the same time from overwriting each
// other's pictures.
std::string TempPng(const char* name)
{
    return std::string(::testing::TempDir()) + name + std::to_string(::getpid()) + ".png";
}

// Compares two pictures of one dialog: the one composed from its surface and the one read back
// from the display.
TEST_F(DesktopWindowTest, SampleDialogIsOneXWindowShowingWhatItsSurfaceHolds)
{
    auto t = dlgtest::SampleTemplate(WS_VISIBLE | DS_CENTER);
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(WaitShownAtItsRectangle(dlg));
    const unsigned long xid = platform::desktop::NativeWindowOf(dlg);
    // The controls are drawn client-side: no X window of their own.
    EXPECT_EQ(m_x.VisibleChildCount(xid), 0);
    // For a control, NativeWindowOf answers with the window of its top-level parent, not with 0.
    EXPECT_EQ(platform::desktop::NativeWindowOf(GetDlgItem(dlg, dlgtest::kEditId)), xid);
    EXPECT_FALSE(m_x.OverrideRedirect(xid));

    // Pending paints must be finished and then pushed to the X server, or the display capture
    // could lag behind the composed picture.
    platform::headless::PumpUntilIdle();
    platform::desktop::Flush();
    RECT r;
    GetWindowRect(dlg, &r);
    const std::string composed = TempPng("composed");
    ASSERT_TRUE(platform::headless::CaptureWindowToPng(dlg, composed));
    const platform::PixelBuffer shown = platform::desktop::CaptureDisplay(&r);
    // Checked first because the comparison below takes its width from the captured picture.
    ASSERT_EQ(shown.width, r.right - r.left);
    gditest::ExpectLikeGolden(shown.pixels, shown.width, shown.height, composed);
    EXPECT_TRUE(platform::desktop::CaptureDisplayToPng(TempPng("display")));
    std::remove(composed.c_str());
}

// Ends the dialog with the id of the command, which DialogBoxIndirectParamW then returns. Cancel
// ends it too, but with a different result, so the test would fail on its comparison instead of
// waiting on.
INT_PTR EndOnCommand(HWND hwnd, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == dlgtest::kDefaultId || LOWORD(wp) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

// The UI thread is held inside the modal loop, so a second thread plays the user. It uses an
// XServer object of its own rather than the fixture's.
TEST_F(DesktopWindowTest, XTestClickOnTheDefaultButtonEndsTheModalDialog)
{
    auto t = dlgtest::SampleTemplate(WS_VISIBLE);
    std::atomic<bool> ended { false };
    std::thread hand([&] {
        XServer x;
        // Clicks until the dialog has ended: the first may come before its window is mapped.
        for (int i = 0; i < 100 && !ended; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            HWND dlg = platform::headless::FindWindowByText(L"委托设置");
            HWND button = dlg ? GetDlgItem(dlg, dlgtest::kDefaultId) : HWND();
            RECT r;
            // The dialog or its button may not exist yet, or may already be gone between two
            // calls; such a round is skipped and tried again 100 ms later, for at most 100 rounds.
            if (!button || !IsWindowVisible(button) || !GetWindowRect(button, &r)) continue;
            x.Move((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            x.Button(1, true);
            x.Button(1, false);
        }
    });
    const INT_PTR result = DialogBoxIndirectParamW(HINSTANCE(), &t, HWND(), EndOnCommand, 0);
    // Stops the clicking before the join. The join must come before the test returns, since the
    // thread uses `ended` by reference.
    ended = true;
    hand.join();
    EXPECT_EQ(result, dlgtest::kDefaultId);
}

// Carries the X connection into the timer callback and its findings back out, because a timer
// callback has no parameter for user data.
struct MenuProbe {
    XServer* x { nullptr };
    HWND menu;
    bool overrideRedirect { false };
    bool seen { false };
};
// Set only while the menu test runs its timer; the callback dereferences it without a check.
MenuProbe* g_probe = nullptr;

void CALLBACK_ProbeMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    // Runs inside the menu's own loop: finds the menu's window, looks at it, ends the menu.
    HWND menu = platform::headless::FindWindowByText(nullptr, L"#32768");
    const unsigned long xid = menu ? platform::desktop::NativeWindowOf(menu) : 0;
    // Returning here leaves the timer running, so the next tick looks again until the menu's
    // window is viewable.
    if (!xid || !g_probe->x->Viewable(xid)) return;
    g_probe->seen = true;
    g_probe->overrideRedirect = g_probe->x->OverrideRedirect(xid);
    // The timer goes before the menu ends, so no further tick searches for a menu that is closing.
    KillTimer(HWND(), id);
    EndMenu();
}

TEST_F(DesktopWindowTest, MenuTrackedFromTheDialogIsOverrideRedirect)
{
    auto t = dlgtest::SampleTemplate(WS_VISIBLE);
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(WaitShownAtItsRectangle(dlg));
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"买入");
    AppendMenuW(menu, MF_STRING, 2, L"卖出");
    MenuProbe probe;
    probe.x = &m_x;
    g_probe = &probe;
    // Without a window the system picks the timer's id, so the returned value is needed to kill it
    // later.
    const UINT_PTR timer = SetTimer(HWND(), 0, 20, CALLBACK_ProbeMenu);
    RECT r;
    GetWindowRect(dlg, &r);
    // Blocks in the menu's own loop until the callback calls EndMenu, so the probe is filled in
    // when this returns.
    TrackPopupMenu(menu, TPM_RETURNCMD, r.left + 20, r.top + 40, 0, dlg, nullptr);
    KillTimer(HWND(), timer);
    DestroyMenu(menu);
    g_probe = nullptr;
    EXPECT_TRUE(probe.seen);
    EXPECT_TRUE(probe.overrideRedirect);
    EXPECT_FALSE(m_x.OverrideRedirect(platform::desktop::NativeWindowOf(dlg)));
}

TEST_F(DesktopWindowTest, MoveResizeHideAndShowFollowTheCore)
{
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_TRUE(WaitShownAtItsRectangle(w));
    // The id is read once and used through the hide and the show: the same X window has to be
    // unmapped and mapped again, not replaced by a new one.
    const unsigned long xid = platform::desktop::NativeWindowOf(w);
    SetWindowPos(w, HWND(), 300, 250, 320, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    // The expected rectangle holds edges, not sizes: 300 + 320 = 620 and 250 + 200 = 450.
    EXPECT_TRUE(PumpUntil([&] { return m_x.Geometry(xid) == RECT { 300, 250, 620, 450 }; }));
    ShowWindow(w, SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return !m_x.Viewable(xid); }));
    ShowWindow(w, SW_SHOWNA);
    EXPECT_TRUE(PumpUntil([&] { return m_x.Viewable(xid); }));
    DestroyWindow(w);
    EXPECT_TRUE(PumpUntil([&] { return platform::desktop::NativeWindowOf(w) == 0; }));
}

// A window's own DC is seldom released: what it draws outside WM_PAINT still reaches the screen.
TEST_F(DesktopWindowTest, DrawingThroughAnOwnDcThatIsNeverReleasedIsShown)
{
    WNDCLASSEXW wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"DesktopTestOwnDc";
    wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
    RegisterClassExW(&wc);
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, 120, 120, 100, 80, L"DesktopTestOwnDc");
    ASSERT_TRUE(WaitShownAtItsRectangle(w));
    platform::headless::PumpUntilIdle();
    platform::desktop::Flush();
    const RECT inner { 150, 140, 151, 141 };  // screen point (150, 140): client (30, 20)
    // The mask drops the top byte, leaving 0xRRGGBB to compare.
    auto shown = [&] { return platform::desktop::CaptureDisplay(&inner).at(0, 0) & 0xFFFFFF; };
    // The point must not be blue beforehand, or the check after the drawing would prove nothing.
    ASSERT_NE(shown(), 0x0000FFu);

    HDC dc = GetDC(w);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Client coordinates: the rectangle covers the sampled client point (30, 20).
    const RECT fill { 10, 10, 60, 50 };
    FillRect(dc, &fill, blue);
    DeleteObject(blue);
    // The DC is deliberately still held here. Each round flushes and samples again, as the drawing
    // may take a moment to reach the display.
    EXPECT_TRUE(PumpUntil([&] {
        platform::desktop::Flush();
        return shown() == 0x0000FFu;
    })) << std::hex << shown();
}

// Fills the client area with the magenta key and puts a blue block at (40, 30) to (80, 60) on it.
// Returning 1 reports the background as erased, so the default procedure does not paint over it.
LRESULT KeyedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(HDC(wp), &r, key);
        DeleteObject(key);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        const RECT middle { 40, 30, 80, 60 };
        FillRect(HDC(wp), &middle, blue);
        DeleteObject(blue);
        return 1;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Without a compositor a colour key becomes the X window's shape: keyed pixels show what lies
// beneath, the others the window.
TEST_F(DesktopWindowTest, ColourKeyedLayeredWindowShowsOnlyItsUnkeyedPixels)
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = KeyedProc;
    wc.lpszClassName = L"DesktopTestKeyed";
    RegisterClassExW(&wc);
    HWND w = MakeTop(WS_POPUP, 200, 200, 120, 90, L"DesktopTestKeyed", WS_EX_LAYERED);
    // The key is set while the window is still hidden, so it is in place by the time the window is
    // first shown.
    ASSERT_TRUE(SetLayeredWindowAttributes(w, RGB(255, 0, 255), 255, LWA_COLORKEY));
    ShowWindow(w, SW_SHOWNA);
    ASSERT_TRUE(WaitShownAtItsRectangle(w));
    // Reads one screen pixel. With the window at (200, 200), the points sampled below are client
    // (60, 45) in the blue block, and (5, 5) and (118, 88) in the keyed area of the 120 by 90
    // window.
    auto at = [](int x, int y) {
        const RECT one { x, y, x + 1, y + 1 };
        return platform::desktop::CaptureDisplay(&one).at(0, 0) & 0xFFFFFF;
    };
    EXPECT_TRUE(PumpUntil([&] {
        platform::desktop::Flush();
        return at(260, 245) == 0x0000FFu;
    })) << std::hex << at(260, 245);
    // A keyed pixel near the corner and one on the far edge.
    for (POINT p : { POINT { 205, 205 }, POINT { 318, 288 } })
        EXPECT_NE(at(p.x, p.y), 0xFF00FFu) << p.x << "," << p.y;
}

// A click on another of our windows activates it in the core and gives its X window the keyboard;
// the one that had it hears WM_ACTIVATE with WA_INACTIVE.
TEST_F(DesktopWindowTest, ClickOnAnotherWindowActivatesItAndMovesTheKeyboard)
{
    // Static because the window procedure is a lambda without captures, as a plain function
    // pointer requires. It therefore outlives the test and is cleared before use.
    static std::vector<std::pair<HWND, WPARAM>> activations;
    activations.clear();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        // The low word holds the activation state; the high word, which tells whether the window
        // is minimized, is left out.
        if (msg == WM_ACTIVATE) activations.emplace_back(hwnd, LOWORD(wp));
        return DefWindowProcW(hwnd, msg, wp, lp);
    };
    wc.lpszClassName = L"DesktopTestActivation";
    wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
    RegisterClassExW(&wc);
    HWND a = MakeTop(WS_POPUP | WS_VISIBLE, 100, 400, 150, 100, L"DesktopTestActivation");
    HWND b = MakeTop(WS_POPUP | WS_VISIBLE, 400, 400, 150, 100, L"DesktopTestActivation");
    ASSERT_TRUE(WaitShownAtItsRectangle(a));
    ASSERT_TRUE(WaitShownAtItsRectangle(b));
    // Window `a` must hold the X focus before the click, and the messages from getting there are
    // cleared, so the list holds only what the click causes.
    SetForegroundWindow(a);
    ASSERT_TRUE(PumpUntil([&] { return m_x.Focus() == platform::desktop::NativeWindowOf(a); })) << m_x.Focus();
    activations.clear();

    m_x.Move(470, 450);
    m_x.Button(1, true);
    m_x.Button(1, false);
    // The core's foreground window and the X focus are separate states that may change at
    // different moments, so the wait asks for both.
    EXPECT_TRUE(PumpUntil([&] {
        return GetForegroundWindow() == b && m_x.Focus() == platform::desktop::NativeWindowOf(b);
    })) << m_x.Focus();
    // The order counts: `a` is told that it loses activation before `b` gains it, and `b` learns
    // that a mouse click was the cause.
    const std::vector<std::pair<HWND, WPARAM>> want { { a, WA_INACTIVE }, { b, WA_CLICKACTIVE } };
    EXPECT_EQ(activations, want);
}

}  // namespace

namespace {

// A child detached to the top level (a page desktop going full screen) gets an X window of its
// own, and loses it when it becomes a child again.
TEST_F(DesktopWindowTest, AChildMadeTopLevelGetsItsOwnWindowAndLosesItWhenPutBack)
{
    HWND parent = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    ASSERT_TRUE(WaitShownAtItsRectangle(parent));
    const unsigned long parentXid = platform::desktop::NativeWindowOf(parent);
    HWND child = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, parent, HMENU(), HINSTANCE(),
                                 nullptr);
    ASSERT_TRUE(child);
    EXPECT_EQ(platform::desktop::NativeWindowOf(child), parentXid) << "a child lives in its top's window";

    // WS_CHILD has to give way to WS_POPUP, and the parent has to be dropped as well, for the
    // window to count as top-level.
    SetWindowLongW(child, GWL_STYLE, (GetWindowLongW(child, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
    SetParent(child, HWND());
    // SWP_FRAMECHANGED makes the style change take effect; SetWindowLongW alone does not refresh
    // the frame.
    SetWindowPos(child, HWND_TOP, 0, 0, 320, 240, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    ASSERT_TRUE(PumpUntil([&] {
        const unsigned long own = platform::desktop::NativeWindowOf(child);
        // Zero would mean no X window at all, and the parent's id that the child is still drawn
        // into the parent.
        return own != 0 && own != parentXid;
    }));
    // Kept for the end of the test, when NativeWindowOf names the parent's window again and this
    // one must have vanished from the screen.
    const unsigned long xid = platform::desktop::NativeWindowOf(child);
    EXPECT_TRUE(PumpUntil([&] { return m_x.Viewable(xid) && m_x.Geometry(xid) == RECT { 0, 0, 320, 240 }; }));

    SetParent(child, parent);
    SetWindowLongW(child, GWL_STYLE, (GetWindowLongW(child, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    SetWindowPos(child, HWND(), 10, 10, 100, 80, SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_TRUE(PumpUntil([&] { return platform::desktop::NativeWindowOf(child) == parentXid; }));
    EXPECT_TRUE(PumpUntil([&] { return !m_x.Viewable(xid); })) << "its own window went";
    // Only the X window goes; the child itself stays visible inside its parent.
    EXPECT_TRUE(IsWindowVisible(child));
    DestroyWindow(parent);
}

// A global because the window procedure has no other way to reach the test; the test compares
// against a starting count instead of resetting it.
int g_heldDcPaints = 0;

LRESULT CountPaintsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) ++g_heldDcPaints;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Programs keep a window's plain DC across messages (a crosshair drawn as the mouse moves):
// what it draws reaches the screen once the UI thread goes idle, with no ReleaseDC and no repaint.
TEST_F(DesktopWindowTest, DrawingThroughAHeldDcOfAPlainWindowIsShownWhenThePumpGoesIdle)
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = CountPaintsProc;
    wc.lpszClassName = L"DesktopTestHeldDc";
    wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
    RegisterClassExW(&wc);
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, 140, 130, 120, 90, L"DesktopTestHeldDc");
    ASSERT_TRUE(WaitShownAtItsRectangle(w));
    platform::headless::PumpUntilIdle();
    platform::desktop::Flush();
    // Client row 40 is screen row 170; the line runs from client x 10 to 99.
    const RECT row { 150, 170, 240, 171 };
    // Reads the row back from the X server. An empty result counts as "not that colour", because
    // all_of over no pixels would be true.
    auto rowIs = [&](std::uint32_t rgb) {
        const auto px = m_x.Pixels(row);
        return !px.empty() && std::all_of(px.begin(), px.end(), [&](std::uint32_t p) { return (p & 0xFFFFFF) == rgb; });
    };
    ASSERT_FALSE(rowIs(0xFF0000u));
    // Taken after the first paints have settled, so a later WM_PAINT would show up as a
    // difference.
    const int paintsBefore = g_heldDcPaints;

    // Held through both lines and released only at the very end, so ReleaseDC cannot be what
    // brings the drawing to the screen.
    HDC dc = GetDC(w);
    // LineTo leaves out its end point, so x runs from 10 to 99, exactly the 90 pixels that are
    // checked. The old pen is selected back first, as a pen should not be deleted while a DC uses
    // it.
    auto line = [&](COLORREF colour) {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 10, 40, nullptr);
        LineTo(dc, 100, 40);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    line(RGB(255, 0, 0));
    EXPECT_TRUE(PumpUntil([&] { return rowIs(0xFF0000u); }));
    // The same DC, still held, draws again: shown again.
    line(RGB(0, 0, 255));
    EXPECT_TRUE(PumpUntil([&] { return rowIs(0x0000FFu); }));
    EXPECT_EQ(g_heldDcPaints, paintsBefore) << "shown without a repaint";
    ReleaseDC(w, dc);
}

}  // namespace
