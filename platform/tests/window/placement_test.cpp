// Tree and placement: z-order bands, deferred positioning, maximize and restore, re-parenting.
#include "window_fixture.h"

#include <vector>

#include "platform/wingdi.h"

namespace {

using namespace wintest;
namespace hl = platform::headless;

using PlacementTest = WindowTest;

// GetWindowRect works in screen coordinates with exclusive right and bottom edges. A child's
// expected rectangle therefore includes its parent's position, and a width of 20 starting at 5
// ends at 25.
RECT Rect(HWND h)
{
    RECT r {};
    GetWindowRect(h, &r);
    return r;
}

// A new window goes to the top of its own band, not of the whole stack. b is made last, yet it
// lands below the topmost window and above a, so the order starts as top, b, a.
TEST_F(PlacementTest, TopmostWindowsStayAboveTheOthers)
{
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND(), kClass, WS_EX_TOPMOST);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(HWND()), top);
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    // Joining the topmost band puts a at that band's head, which gives a, top, b. The move, size
    // and activation flags keep this a pure z-order change, so the zero coordinates are ignored.
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(HWND()), a);
    EXPECT_TRUE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Leaving the topmost band puts the window at the head of the ordinary one. The order stays a,
    // top, b although top has changed bands.
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), top);
    // HWND_BOTTOM sends it under its remaining neighbour, leaving a, b, top.
    SetWindowPos(top, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), top);
}

// As on Windows, a window stays above its owner: the owner brought to the top (raised, or
// activated as a click does) takes its shown owned windows along, above itself; a hidden one
// stays where it was.
TEST_F(PlacementTest, AnOwnerBroughtToTheTopTakesItsShownOwnedWindowsAlong)
{
    // Each new popup lands on top, so from the top down the stack is other, hidden, dialog, owner.
    // Both owned windows therefore start above their owner but below the unrelated one.
    HWND owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND dialog = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner);
    HWND hidden = Make(WS_POPUP, 10, 10, 50, 50, owner);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    ASSERT_EQ(GetTopWindow(HWND()), other);
    // Raising the owner must lift dialog as well and leave hidden behind. The full order becomes
    // dialog, owner, other, hidden, which the next four checks walk link by link.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(HWND()), dialog);
    EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), hidden);

    // Activation has to start from a stack where the owner is not already in front, so other is
    // brought up first. Without this the last two checks would pass even if activating the owner
    // raised nothing.
    SetActiveWindow(other);
    ASSERT_EQ(GetTopWindow(HWND()), other);
    SetActiveWindow(owner);
    EXPECT_EQ(GetTopWindow(HWND()), dialog);
    EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), owner);
}

TEST_F(PlacementTest, DeferredPositionsApplyTogether)
{
    HWND p = MakeActivePopup(0, 0, 300, 300);
    HWND c1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p);
    HWND c2 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p);
    HDWP d = BeginDeferWindowPos(2);
    // The handle returned by each call replaces the previous one, because DeferWindowPos may hand
    // back a different handle when it has to grow its storage.
    d = DeferWindowPos(d, c1, HWND(), 5, 6, 20, 30, SWP_NOZORDER);
    d = DeferWindowPos(d, c2, HWND(), 50, 60, 70, 80, SWP_NOZORDER);
    // Queued positions must not leak out early: c1 still has its creation rectangle after both
    // calls have been accepted.
    EXPECT_EQ(Rect(c1), (RECT { 0, 0, 10, 10 }));
    ASSERT_TRUE(EndDeferWindowPos(d));
    // The parent's client area starts at the screen origin, so the requested values carry over
    // directly: 5 + 20 = 25 and 6 + 30 = 36.
    EXPECT_EQ(Rect(c1), (RECT { 5, 6, 25, 36 }));
    EXPECT_EQ(Rect(c2), (RECT { 50, 60, 120, 140 }));
    // The first EndDeferWindowPos used the handle up, so a second one on the same value has to
    // fail instead of applying the moves again.
    EXPECT_FALSE(EndDeferWindowPos(d));
    HWND gone = Make(WS_CHILD, 0, 0, 1, 1, p);
    DestroyWindow(gone);
    // A window that no longer exists is turned down when it is queued, not later when the batch is
    // applied.
    EXPECT_FALSE(DeferWindowPos(BeginDeferWindowPos(1), gone, HWND(), 0, 0, 0, 0, 0));
}

// A child made smaller where it stands, or moved, gives back to its parent what it no longer
// covers; one made larger, or not resized, asks nothing of the parent.
TEST_F(PlacementTest, AChildShrunkInPlaceInvalidatesTheParentStripsItUncovers)
{
    HWND p = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 100);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 10, 10, 200, 30, p);
    // The first paint of both windows is still outstanding after creation. It must be worked off
    // here, or the parent's update region would already hold something before the first resize.
    hl::PumpUntilIdle();
    RECT update {};
    ASSERT_FALSE(GetUpdateRect(p, &update, FALSE));
    struct Case {
        int width;
        int height;
        RECT uncovered;  // empty: the parent has nothing to paint
    };
    // The rows build on one another, each starting from the size the previous one left: 200x30,
    // 110x30, 110x10, 240x10, 240x10. In the first, the child spans x from 10 to 120 instead of
    // 210, which uncovers 120 to 210. In the second its bottom rises from 40 to 20, which uncovers
    // that strip over the new width. Reordering the rows changes the expected rectangles.
    const Case cases[] = {
        { 110, 30, { 120, 10, 210, 40 } },  // narrower
        { 110, 10, { 10, 20, 120, 40 } },   // lower
        { 240, 10, {} },                    // wider
        { 240, 10, {} },                    // the same
    };
    for (const Case& k : cases) {
        MoveWindow(c, 10, 10, k.width, k.height, TRUE);
        // GetUpdateRect reads the region without validating it, so what it reports is still there
        // for the parent to paint.
        const BOOL any = GetUpdateRect(p, &update, FALSE);
        if (k.uncovered.right > k.uncovered.left) {
            EXPECT_TRUE(any) << k.width << "x" << k.height;
            EXPECT_EQ(update, k.uncovered) << k.width << "x" << k.height;
        } else {
            EXPECT_FALSE(any) << k.width << "x" << k.height;
        }
        // Painting clears the strip just checked. Otherwise it would merge into the next row's
        // update rectangle.
        hl::PumpUntilIdle();
    }
}

TEST_F(PlacementTest, MaximizeFillsTheWorkAreaAndRestoreReturns)
{
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    std::vector<WPARAM> kinds;
    // Returning false leaves the message to its normal handling, so the handler can watch WM_SIZE
    // without changing what the window does.
    CurrentHandler() = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_SIZE) kinds.push_back(wp);
        return false;
    };
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    RECT client;
    GetClientRect(w, &client);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Width is the side that can be compared directly: the caption still takes part of the height,
    // so the client area is lower than the work area.
    EXPECT_EQ(client.right, work.right - work.left);
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(Rect(w), (RECT { 100, 100, 400, 300 }));
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    // A minimized window gives up activation, so it must not still be the active one here.
    EXPECT_NE(GetActiveWindow(), w);
    ShowWindow(w, SW_RESTORE);
    // The window was in its normal state when it was minimized, so restoring leads back to the
    // original rectangle, 100 + 300 = 400 by 100 + 200 = 300, and not to the maximized state.
    EXPECT_EQ(Rect(w), (RECT { 100, 100, 400, 300 }));
    // WM_SIZE carries the kind of change in wParam. One entry per ShowWindow call also proves that
    // no state change sends a second WM_SIZE.
    EXPECT_EQ(kinds, (std::vector<WPARAM> { SIZE_MAXIMIZED, SIZE_RESTORED, SIZE_MINIMIZED, SIZE_RESTORED }));
}

TEST_F(PlacementTest, AMinimisedWindowHasNoClientAreaUntilItIsRestored)
{
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    RECT before;
    GetClientRect(w, &before);
    std::vector<LPARAM> sizes;
    CurrentHandler() = [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT&) {
        // For WM_SIZE, lParam packs the new client width and height into one value, so a single 0
        // in the list means one message announcing a 0x0 client area.
        if (m == WM_SIZE && wp == SIZE_MINIMIZED) sizes.push_back(lp);
        return false;
    };
    ShowWindow(w, SW_MINIMIZE);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client, (RECT { 0, 0, 0, 0 }));
    EXPECT_EQ(sizes, (std::vector<LPARAM> { 0 }));
    ShowWindow(w, SW_RESTORE);
    GetClientRect(w, &client);
    // The comparison uses the client area measured before minimizing, so the test does not depend
    // on the frame and caption sizes.
    EXPECT_EQ(client, before);
}

TEST_F(PlacementTest, ReparentingAndEnumeration)
{
    HWND a = MakeActivePopup(0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, a);
    HWND g = Make(WS_CHILD | WS_VISIBLE, 1, 1, 2, 2, c);
    EXPECT_EQ(GetAncestor(g, GA_ROOT), a);
    // SetParent returns the previous parent. The child keeps its position relative to the parent,
    // so c stays at 5,5 but now counts from b.
    EXPECT_EQ(SetParent(c, b), a);
    EXPECT_EQ(GetAncestor(g, GA_ROOT), b);
    // g moves along with its parent c: 200 + 5 + 1 = 206 across and 0 + 5 + 1 = 6 down, with its
    // own size of 2x2.
    EXPECT_EQ(Rect(g), (RECT { 206, 6, 208, 8 }));
    // g is a grandchild of b, so accepting this would close a loop in the window tree. The refusal
    // shows as a null previous parent.
    EXPECT_FALSE(SetParent(b, g)) << "a window cannot move under its own descendant";
    std::vector<HWND> seen;
    // EnumChildWindows visits all descendants, a parent before its children, and goes on while the
    // callback returns TRUE. The callback is a plain function pointer that cannot capture, so the
    // vector travels through the LPARAM.
    EnumChildWindows(b, [](HWND h, LPARAM lp) {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND> { c, g }));
    EXPECT_EQ(WindowFromPoint(POINT { 206, 6 }), g);
    // This call takes client coordinates of b and looks at direct children alone. It answers c
    // although g also covers that point, whereas WindowFromPoint takes screen coordinates and goes
    // down to g.
    EXPECT_EQ(ChildWindowFromPoint(b, POINT { 6, 6 }), c);
    // Disabling c takes its whole subtree out of hit testing, so g is no longer found either,
    // although it was not disabled itself.
    EnableWindow(c, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT { 206, 6 }), b) << "a disabled child leaves the hit to its parent";
}

TEST_F(PlacementTest, TrackingOutsideTheWindowLeavesAtOnce)
{
    HWND w = MakeActivePopup(0, 0, 50, 50);
    // The pointer has to be outside the 50x50 window before tracking starts. The handler is
    // installed after this pump, so messages from the move itself are not counted.
    hl::MouseMove(500, 500);
    hl::PumpUntilIdle();
    int leaves = 0;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        leaves += m == WM_MOUSELEAVE;
        return false;
    };
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = w;
    // The request succeeds although the pointer is elsewhere, and the leave it asks for falls due
    // at once. It arrives as an ordinary message, hence the pump before the count is checked.
    EXPECT_TRUE(TrackMouseEvent(&tme));
    hl::PumpUntilIdle();
    EXPECT_EQ(leaves, 1);
}

}  // namespace

TEST_F(PlacementTest, TheMousePassesThroughClickThroughLayeredWindowsAndTheirClearPixels)
{
    HWND below = MakeActivePopup(0, 0, 100, 100);
    HWND clickThrough = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), kClass, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    EXPECT_EQ(WindowFromPoint(POINT { 10, 10 }), below);
    // This overwrites the whole extended style instead of adding to it, so WS_EX_LAYERED is
    // dropped and WS_EX_TRANSPARENT is left by itself.
    SetWindowLongW(clickThrough, GWL_EXSTYLE, WS_EX_TRANSPARENT);
    EXPECT_EQ(WindowFromPoint(POINT { 10, 10 }), clickThrough) << "only a layered window is click-through";
    // It covers 0 to 50 both ways, which includes the point 25,45 tested next, so it has to leave
    // the screen first.
    ShowWindow(clickThrough, SW_HIDE);

    // A 60 x 20 per-pixel image: clear on the left half, alpha 1 on the right half.
    HWND shaped = Make(WS_POPUP | WS_VISIBLE, 20, 40, 60, 20, HWND(), kClass, WS_EX_LAYERED);
    EXPECT_EQ(WindowFromPoint(POINT { 25, 45 }), shaped) << "a layered window without content is hit";
    // The vector starts zeroed, so the left half is fully transparent without being written. The
    // loop gives columns 30 to 59 the smallest alpha above zero, with the pixels stored row by
    // row.
    std::vector<std::uint32_t> pixels(60 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 30; x < 60; ++x) pixels[static_cast<size_t>(y) * 60 + x] = 0x01000000u;
    const SIZE size { 60, 20 };
    // The constant alpha of 255 adds no fading of its own, so the image's own alpha values decide
    // what shows.
    BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    ASSERT_TRUE(platform::UpdateLayeredWindowImage(shaped, nullptr, &size, pixels.data(), 0, &blend, ULW_ALPHA));
    // The window starts at 20,40, so this point is image pixel 5,5 in the clear half. The next
    // one, 55,45, is pixel 35,5, where an alpha of 1 is already enough to be hit.
    EXPECT_EQ(WindowFromPoint(POINT { 25, 45 }), below);
    EXPECT_EQ(WindowFromPoint(POINT { 55, 45 }), shaped);

    // A constant alpha keeps the whole window hit.
    ASSERT_TRUE(SetLayeredWindowAttributes(shaped, 0, 128, LWA_ALPHA));
    // This is the same point that just fell through to the window below. With a constant alpha
    // set, the earlier image's clear pixels no longer decide the hit.
    EXPECT_EQ(WindowFromPoint(POINT { 25, 45 }), shaped);
}

TEST_F(PlacementTest, PaintingNeverCoversWhatUpdateLayeredWindowShows)
{
    HWND layered = Make(WS_POPUP | WS_VISIBLE, 0, 0, 4, 4, HWND(), kClass, WS_EX_LAYERED);
    // Sixteen pixels of black at half alpha fill the 4x4 window. The alpha of 0x80 is what the
    // final check looks for.
    std::vector<std::uint32_t> pixels(16, 0x80000000u);
    const SIZE size { 4, 4 };
    BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    ASSERT_TRUE(platform::UpdateLayeredWindowImage(layered, nullptr, &size, pixels.data(), 0, &blend, ULW_ALPHA));
    HDC dc = GetDC(layered);
    RECT all { 0, 0, 4, 4 };
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // This is ordinary painting through the window's own DC. If it reached the shown image, the
    // pixel read back would no longer be the one supplied above.
    FillRect(dc, &all, white);
    ReleaseDC(layered, dc);
    DeleteObject(white);
    // The shift keeps just the alpha byte, so the check does not depend on the colour channels.
    EXPECT_EQ(hl::CaptureWindow(layered).at(1, 1) >> 24, 0x80u);
}

namespace {

TEST_F(PlacementTest, PlacementKeepsTheRestoredRectangleAndGivesItBack)
{
    // The first half saves the child's placement, the middle reads that of a maximized window, and
    // the last part uses the saved copy to undo a detour as a popup. The saved structure must stay
    // untouched in between.
    HWND p = MakeActivePopup(0, 0, 300, 300);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, p);
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(GetWindowPlacement(c, &placement));
    EXPECT_EQ(placement.rcNormalPosition, (RECT { 10, 20, 110, 70 })) << "in the parent's client coordinates";
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));

    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // While maximized, the window's current rectangle and its restore rectangle differ. The
    // placement must report the latter, unchanged from creation: 100,100 to 400,300.
    ShowWindow(w, SW_MAXIMIZE);
    WINDOWPLACEMENT maximised;
    ASSERT_TRUE(GetWindowPlacement(w, &maximised));
    EXPECT_EQ(maximised.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(maximised.rcNormalPosition, (RECT { 100, 100, 400, 300 })) << "the rectangle to restore to";

    // Detached, moved over the screen, then put back where it was.
    SetWindowLongW(c, GWL_STYLE, (GetWindowLongW(c, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
    SetParent(c, HWND());
    MoveWindow(c, 0, 0, 640, 480, TRUE);
    SetParent(c, p);
    SetWindowLongW(c, GWL_STYLE, (GetWindowLongW(c, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    // The saved rectangle is relative to the parent's client area, so it is applied after the
    // child is back under p. It must undo both the move to 0,0 and the 640x480 size.
    ASSERT_TRUE(SetWindowPlacement(c, &placement));
    EXPECT_EQ(Rect(c), (RECT { 10, 20, 110, 70 }));
    EXPECT_TRUE(IsWindowVisible(c));

    // An unknown handle and a null structure pointer are both answered with FALSE.
    WINDOWPLACEMENT none;
    EXPECT_FALSE(GetWindowPlacement(HWND(12345u), &none));
    EXPECT_FALSE(GetWindowPlacement(c, nullptr));
    EXPECT_FALSE(SetWindowPlacement(HWND(12345u), &placement));
}

}  // namespace
