// The window-less family scroll bars: layout arithmetic, clamps, presses, repeats, drags, the
// wheel and the owner's subclass chain.
#include "controls/VekoScrollBar.h"
#include "veko_fixture.h"

namespace {

using namespace vekotest;

// A horizontal bar whose track is `track` pixels long, laid out without an owner.
CHVekoScrollBar& Laid(CHVekoScrollBar& bar, int min, int max, int page, int track, int minThumb, int pos = 0)
{
    // The track is what remains between the two arrows, each Thickness long, so the bar is made
    // longer by both. The rectangle and the minimum thumb must be set before SetScrollInfo, which
    // computes the layout from them.
    bar.m_rcLocal = RECT { 0, 0, track + 2 * Thickness, Thickness };
    bar.m_nMinThumbLen = minThumb;
    SCROLLINFO info;
    info.nMin = min;
    info.nMax = max;
    info.nPage = static_cast<UINT>(page);
    info.nPos = pos;
    bar.SetScrollInfo(&info, FALSE);
    return bar;
}

TEST(VekoBarLayout, ThumbAndScaleFollowRangePageAndMinimumThumb)
{
    // The thumb is track * page / (max - min + 1), raised to the minimum, and the scale is (track
    // - thumb) / (max - min - page + 1). The first row gives 200 * 10 / 100 = 20 and 180 / 90 =
    // 2.0, so position 45 lies 90 pixels into the track. The second row's thumb would be 2 and is
    // raised to 30, which leaves 170 pixels for 990 units.
    struct Case {
        int min, max, page, track, minThumb, pos;
        double perUnit;
        int thumb, thumbLeft;
    } cases[] = {
        { 0, 99, 10, 200, 20, 45, 2.0, 20, Thickness + 90 },
        { 0, 999, 10, 200, 30, 0, 170.0 / 990.0, 30, Thickness },
        { 0, 999, 10, 200, 30, 990, 170.0 / 990.0, 30, Thickness + 170 },
        { 0, 99, 0, 200, 20, 0, 180.0 / 100.0, 20, Thickness },  // a page of 0: minimum thumb
    };
    for (const Case& c : cases) {
        CHVekoScrollBar bar;
        Laid(bar, c.min, c.max, c.page, c.track, c.minThumb, c.pos);
        EXPECT_DOUBLE_EQ(bar.m_dPixelsPerUnit, c.perUnit) << c.max;
        EXPECT_EQ(bar.m_nThumbLen, c.thumb) << c.max;
        EXPECT_EQ(bar.m_rcThumb.left, c.thumbLeft) << c.max;
        EXPECT_EQ(bar.m_nTrackLen, c.track);
        // A position must survive the way to pixels and back. At 170 / 990 many positions share
        // one pixel, so the long ranges are tried only at their ends, 0 and 990.
        EXPECT_EQ(bar.X2Pos(bar.Pos2X(c.pos)), c.pos) << c.max;
    }
}

TEST(VekoBarLayout, VerticalBarMeasuresDownwards)
{
    CVVekoScrollBar bar;
    bar.m_rcLocal = RECT { 0, 0, Thickness, 200 + 2 * Thickness };
    bar.m_nMinThumbLen = 20;
    bar.SetScrollRange(0, 99, FALSE);
    // Page and position are written straight into the fields, which computes nothing. CalcLayout
    // has to follow before the thumb or the arrows are read.
    bar.m_nPage = 10;
    bar.m_nPos = 45;
    bar.CalcLayout();
    EXPECT_EQ(bar.m_rcThumb.top, Thickness + 90);
    EXPECT_EQ(bar.m_rcThumb.bottom, Thickness + 110);
    EXPECT_EQ(bar.Y2Pos(Thickness + 90), 45);
    EXPECT_EQ(bar.m_rcArrow2.top, 200 + Thickness);
}

// Without a usable scale a coordinate never gives a new position, and nothing divides by 0.
TEST(VekoBarLayout, DegenerateRangesKeepThePosition)
{
    // The last reachable position is max - page + 1, but never less than min. For 0 to 9 with page
    // 10 that is 0, so 5 becomes 0; for 3 to 5 with page 50 it would be -44, so min 3 is taken. In
    // the other rows the given position stays as it is.
    struct Case {
        const char* what;
        int min, max, page, track, minThumb, pos;
        int expectPos;
    } cases[] = {
        { "page covers the range", 0, 9, 10, 200, 10, 5, 0 },
        { "page larger than the range", 3, 5, 50, 200, 10, 4, 3 },
        { "max below min", 10, 2, 1, 200, 10, 10, 10 },
        { "track shorter than the minimum thumb", 0, 99, 10, 8, 20, 40, 40 },
        { "empty track", 0, 99, 10, 0, 20, 40, 40 },
    };
    for (const Case& c : cases) {
        CHVekoScrollBar bar;
        Laid(bar, c.min, c.max, c.page, c.track, c.minThumb, c.pos);
        EXPECT_EQ(bar.GetScrollPos(), c.expectPos) << c.what;
        // The coordinates run from before the bar to beyond its end. Each must return the stored
        // position, since the thumb has no way to travel.
        for (int x : { -50, 0, Thickness + 1, 100, 500 }) EXPECT_EQ(bar.X2Pos(x), c.expectPos) << c.what << " x " << x;
    }
    CHVekoScrollBar fresh;  // never laid out: no scale yet
    EXPECT_EQ(fresh.m_dPixelsPerUnit, 0.0);
    EXPECT_EQ(fresh.X2Pos(100), 0);
}

TEST(VekoBarValues, SetScrollPosClampsBelowMinAndAboveMax)
{
    // The limit is checked against max, not against the last page position 99 - 10 + 1 = 90. So 91
    // and 99 are stored as asked, while 100 is over max and falls back to 90.
    struct Case {
        int asked, stored;
    } cases[] = { { -5, 0 }, { 45, 45 }, { 91, 91 }, { 99, 99 }, { 100, 90 }, { 5000, 90 } };
    for (const Case& c : cases) {
        CHVekoScrollBar bar;
        Laid(bar, 0, 99, 10, 200, 20, 10);
        // The bar starts at 10, so the result shows that the new position is returned, unlike the
        // Win32 SetScrollPos, which returns the previous one.
        EXPECT_EQ(bar.SetScrollPos(c.asked, FALSE), c.stored) << c.asked;
        EXPECT_EQ(bar.GetScrollPos(), c.stored);
    }
}

TEST(VekoBarValues, ScrollInfoCopiesAllFourWhateverTheMask)
{
    CVVekoScrollBar bar;
    bar.m_rcLocal = RECT { 0, 0, Thickness, 120 };
    SCROLLINFO in;
    // The mask names only the position, and later only the page, yet all four values must go in
    // and come out: fMask and the mask argument select nothing.
    in.fMask = SIF_POS;
    in.nMin = 2;
    in.nMax = 50;
    in.nPage = 7;
    in.nPos = 9;
    EXPECT_TRUE(bar.SetScrollInfo(&in, TRUE));
    SCROLLINFO out;
    EXPECT_TRUE(bar.GetScrollInfo(&out, SIF_PAGE));
    EXPECT_EQ(out.nMin, 2);
    EXPECT_EQ(out.nMax, 50);
    EXPECT_EQ(out.nPage, 7u);
    EXPECT_EQ(out.nPos, 9);
    EXPECT_FALSE(bar.SetScrollInfo(nullptr, TRUE));
    EXPECT_FALSE(bar.m_bmpMem);  // no owner: stored, not drawn
}

// A horizontal bar along the bottom of a 240 x 60 owner: arrows at 0-10 and 230-240, track 220.
class VekoBarOnOwner : public Host {
protected:
    // With track 220 and 11 units, page 1 gives a thumb of 220 / 11 = 20 and a scale of 200 / 10 =
    // 20 pixels a unit. CalcLayout comes last because the minimum thumb and the page are set
    // directly in the fields.
    VekoBarOnOwner()
    {
        owner.Make(&host, RECT { 20, 20, 260, 80 });
        bar.Create(RECT { 0, 0, 240, 60 }, &owner);
        bar.m_nMinThumbLen = 20;
        bar.SetScrollRange(0, 10, FALSE);
        bar.m_nPage = 1;
        bar.CalcLayout();
    }
    // The owner's window procedure finds the bar through g_HSBObjs. The window is therefore
    // destroyed here, before the members go; `bar` is declared last and would be destroyed first.
    ~VekoBarOnOwner() override { owner.DestroyWindow(); }

    int Y() const { return 55; }  // inside the bar
    // Splits each recorded wParam into the scroll code (low word) and the position (high word), so
    // that a whole sequence can be compared at once.
    std::vector<std::pair<WORD, WORD>> Codes() const
    {
        std::vector<std::pair<WORD, WORD>> codes;
        for (const auto& s : owner.scrolls) codes.emplace_back(LOWORD(s.wParam), HIWORD(s.wParam));
        return codes;
    }

    Recorder owner;
    CHVekoScrollBar bar;
};

TEST_F(VekoBarOnOwner, TakesTheBottomStripAndSubclassesTheOwner)
{
    // m_rcBar is in the owner's client coordinates, while m_rcLocal is the same strip moved to
    // start at 0, 0.
    EXPECT_EQ(bar.m_rcBar.top, 50);
    EXPECT_EQ(bar.m_rcBar.bottom, 60);
    EXPECT_EQ(bar.m_rcLocal.right, 240);
    EXPECT_EQ(bar.m_rcLocal.bottom, Thickness);
    // The map is keyed by the owner's handle and holds the bar together with the procedure that
    // the subclassing replaced.
    ASSERT_EQ(g_HSBObjs.count(owner.m_hWnd), 1u);
    EXPECT_EQ(g_HSBObjs[owner.m_hWnd].bar, &bar);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(owner.m_hWnd, GWLP_WNDPROC)), &HVekoScrollBarWindowProc);
}

TEST_F(VekoBarOnOwner, HeldArrowStepsAtOnceThenEvery200msUntilTheLimit)
{
    // With page 1 the last position is 3 - 1 + 1 = 3, so the press and two repeats reach the
    // limit.
    bar.SetScrollRange(0, 3, FALSE);
    Down(owner, 235, Y());
    EXPECT_EQ(bar.GetScrollPos(), 1);
    // One millisecond short of the interval nothing may move; the next one completes the 200. The
    // pump is needed for the timer message to be delivered.
    hl::AdvanceClock(199);
    hl::PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos(), 1);
    hl::AdvanceClock(1);
    hl::PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos(), 2);
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos(), 3);
    // Another second would be room for five repeats, but at the limit the bar neither moves nor
    // tells the owner, so the list below stays at three entries.
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    Up(owner, 235, Y());
    const std::vector<std::pair<WORD, WORD>> want { { SB_LINEDOWN, 1 }, { SB_LINEDOWN, 2 }, { SB_LINEDOWN, 3 } };
    EXPECT_EQ(Codes(), want);
    for (const auto& s : owner.scrolls) {
        EXPECT_EQ(s.message, static_cast<UINT>(WM_HSCROLL));
        EXPECT_EQ(s.lParam, 0);
    }
}

TEST_F(VekoBarOnOwner, ArrowAtTheLimitSendsNothing)
{
    // x 5 is in the first arrow and the position is already 0. A step that changes nothing must
    // not be reported.
    Click(owner, 5, Y());
    EXPECT_TRUE(owner.scrolls.empty());
    EXPECT_EQ(bar.GetScrollPos(), 0);
}

TEST_F(VekoBarOnOwner, TrackClicksPageTowardsThePointer)
{
    bar.SetScrollRange(0, 99, FALSE);
    bar.m_nPage = 10;
    bar.CalcLayout();  // 2.2 pixels a unit, thumb 22 at 10
    Click(owner, 200, Y());
    EXPECT_EQ(bar.GetScrollPos(), 10);
    Click(owner, 200, Y());
    EXPECT_EQ(bar.GetScrollPos(), 20);
    // At position 20 the thumb starts at 10 + 20 * 2.2 = 54. x 12 is on the track before it, so
    // this click pages up.
    Click(owner, 12, Y());
    EXPECT_EQ(bar.GetScrollPos(), 10);
    const std::vector<std::pair<WORD, WORD>> want { { SB_PAGEDOWN, 10 }, { SB_PAGEDOWN, 20 }, { SB_PAGEUP, 10 } };
    EXPECT_EQ(Codes(), want);
}

TEST_F(VekoBarOnOwner, ClicksInsideNeverReachTheOwnerOutsideTheyDo)
{
    Click(owner, 120, Y());
    // The double-click message is a separate one and has to be swallowed as well. The helper takes
    // screen coordinates, hence the conversion.
    hl::DoubleClick(Screen(owner, 120, Y()).x, Screen(owner, 120, Y()).y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(owner.mouse.empty());
    // y 10 is above the strip, which starts at 50, so the bar must hand both the press and the
    // release on to the owner.
    Click(owner, 120, 10);
    const std::vector<UINT> want { WM_LBUTTONDOWN, WM_LBUTTONUP };
    EXPECT_EQ(owner.mouse, want);
}

TEST_F(VekoBarOnOwner, ThumbDragConfinesThePointerAndReportsThumbPositions)
{
    bar.SetScrollRange(0, 99, FALSE);
    bar.m_nPage = 10;
    bar.CalcLayout();
    const int thumbMiddle = (bar.m_rcThumb.left + bar.m_rcThumb.right) / 2;
    Down(owner, thumbMiddle, Y());
    EXPECT_TRUE(bar.m_bDragging);
    RECT clip {};
    ::GetClipCursor(&clip);
    const POINT origin = Screen(owner, 0, 50);
    // The pointer is held within the track, in screen coordinates: the arrows at both ends are
    // left out of the clip rectangle.
    EXPECT_EQ(clip.left, origin.x + Thickness);
    EXPECT_EQ(clip.right, origin.x + 240 - Thickness);
    EXPECT_EQ(clip.top, origin.y);
    EXPECT_EQ(clip.bottom, origin.y + Thickness);

    // The thumb was gripped in its middle and the distance moved counts, not where the pointer
    // stands: 44 / 2.2 = 20.
    Move(owner, thumbMiddle + 44, Y());  // 44 pixels = 20 units
    EXPECT_EQ(bar.GetScrollPos(), 20);
    ASSERT_FALSE(owner.scrolls.empty());
    EXPECT_EQ(LOWORD(owner.scrolls.back().wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(owner.scrolls.back().wParam), 20);

    // A release outside the bar still ends the drag, and the owner gets it.
    ::SendMessageW(owner.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(bar.m_bDragging);
    EXPECT_NE(::GetCapture(), owner.m_hWnd);
    ::GetClipCursor(&clip);
    // Once the confinement is lifted the clip rectangle is the whole screen again, which is wider
    // than the owner.
    EXPECT_GT(clip.right - clip.left, 240);
    // Only the release was recorded; the press on the thumb was the bar's own and never reached
    // the owner.
    EXPECT_EQ(owner.mouse, std::vector<UINT> { WM_LBUTTONUP });
}

TEST_F(VekoBarOnOwner, DragWithThePageCoveringTheRangeChangesNothing)
{
    bar.SetScrollRange(0, 5, FALSE);
    bar.m_nPage = 10;
    bar.m_nPos = 3;
    // The last position would be 5 - 10 + 1 = -4, below min, so the layout itself pulls the stored
    // 3 back to 0. The thumb then fills the track of 220 and a drag has nowhere to go.
    bar.CalcLayout();
    EXPECT_EQ(bar.GetScrollPos(), 0);
    EXPECT_EQ(bar.m_nThumbLen, 220);
    Down(owner, 100, Y());
    Move(owner, 180, Y());
    Up(owner, 180, Y());
    EXPECT_EQ(bar.GetScrollPos(), 0);
    EXPECT_TRUE(owner.scrolls.empty());
}

TEST_F(VekoBarOnOwner, LostCaptureOrDestroyedOwnerLiftsTheConfinement)
{
    bar.SetScrollRange(0, 99, FALSE);
    bar.m_nPage = 10;
    bar.CalcLayout();
    Down(owner, bar.m_rcThumb.left + 2, Y());
    ASSERT_TRUE(bar.m_bDragging);
    ::SetCapture(host.m_hWnd);
    // Taking the capture away ends the drag without any button release, so the bar must clean up
    // on the lost capture alone.
    hl::PumpUntilIdle();
    EXPECT_FALSE(bar.m_bDragging);
    RECT clip {};
    ::GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, 240);
    ::ReleaseCapture();
    // The button still counts as held from the first press. It is released here so that the next
    // Down starts a new drag.
    hl::MouseUp(0, 0);
    hl::PumpUntilIdle();

    Down(owner, bar.m_rcThumb.left + 2, Y());
    ASSERT_TRUE(bar.m_bDragging);
    // DestroyWindow clears m_hWnd, so the handle is kept for looking up the map entry afterwards.
    const HWND gone = owner.m_hWnd;
    owner.DestroyWindow();
    hl::PumpUntilIdle();
    EXPECT_FALSE(bar.m_bDragging);
    ::GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, 240);
    EXPECT_EQ(g_HSBObjs.count(gone), 0u);
}

TEST_F(VekoBarOnOwner, SecondCreateKeepsTheFirstSavedProcedure)
{
    // If a second Create saved the bar's own procedure as the previous one, that procedure would
    // call itself without end. The saved value must stay the one from before the first Create.
    const WNDPROC saved = g_HSBObjs[owner.m_hWnd].previous;
    ASSERT_NE(saved, &HVekoScrollBarWindowProc);
    CHVekoScrollBar other;
    other.Create(RECT { 0, 0, 240, 60 }, &owner);
    EXPECT_EQ(g_HSBObjs[owner.m_hWnd].previous, saved);
    EXPECT_EQ(g_HSBObjs[owner.m_hWnd].bar, &other);
    // Creating `bar` again repeats the check while the entry belongs to `other`.
    bar.Create(RECT { 0, 0, 240, 60 }, &owner);
    EXPECT_EQ(g_HSBObjs[owner.m_hWnd].previous, saved);
    Click(owner, 120, 10);  // reaches the owner once, no loop
    EXPECT_EQ(owner.mouse.size(), 2u);
}

TEST_F(VekoBarOnOwner, BothDirectionsChainAndUnchainOnDestroy)
{
    CVVekoScrollBar vertical;
    // The rectangle stops at 50 to leave the bottom strip to the horizontal bar. The vertical one
    // takes the right-hand edge.
    vertical.Create(RECT { 0, 0, 240, 50 }, &owner);
    vertical.m_nMinThumbLen = 10;
    vertical.SetScrollRange(0, 20, FALSE);
    vertical.m_nPage = 5;
    // The last position is 20 - 5 + 1 = 16, so a step of 3 from 15 is cut short there instead of
    // reaching 18.
    vertical.m_nPos = 15;
    vertical.CalcLayout();
    // The second subclassing saves the first one's procedure, so messages pass through the
    // vertical bar, then the horizontal one, then the owner.
    EXPECT_EQ(g_VSBObjs[owner.m_hWnd].previous, &HVekoScrollBarWindowProc);

    // Wheel: down by 3 up to max - page + 1, up by 3 down to 0; the owner never sees it.
    const POINT p = Screen(owner, 100, 20);
    ::SetFocus(owner.m_hWnd);
    // Wheel messages go to the window with the focus, which the owner was just given. The pointer
    // is placed over it too, away from both bars.
    hl::MouseMove(p.x, p.y);
    hl::MouseWheel(p.x, p.y, -120);
    hl::PumpUntilIdle();
    EXPECT_EQ(vertical.GetScrollPos(), 16);
    vertical.m_nPos = 2;
    vertical.CalcLayout();
    hl::MouseWheel(p.x, p.y, 120);
    hl::PumpUntilIdle();
    EXPECT_EQ(vertical.GetScrollPos(), 0);
    EXPECT_TRUE(owner.mouse.empty());
    // Each wheel notch gives one message carrying the position reached, not three line steps.
    ASSERT_EQ(owner.scrolls.size(), 2u);
    EXPECT_EQ(owner.scrolls[0].message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(owner.scrolls[0].wParam, MAKEWPARAM(SB_THUMBPOSITION, 16));

    const HWND gone = owner.m_hWnd;
    owner.DestroyWindow();
    EXPECT_EQ(g_HSBObjs.count(gone), 0u);
    EXPECT_EQ(g_VSBObjs.count(gone), 0u);
}

TEST_F(VekoBarOnOwner, MissingThemeBitmapsAreSkipped)
{
    // The theme's handles are shared by all bars, so they are kept here and put back at the end
    // for the tests that follow.
    const HBITMAP thumb = C::m_HScrollBarBmp_M_Nor;
    const HBITMAP grip = C::m_HScrollBarBmp_MM_Nor;
    const HBITMAP background = C::m_HScrollBarBmp_BK;
    C::m_HScrollBarBmp_M_Nor = HBITMAP();
    C::m_HScrollBarBmp_MM_Nor = HBITMAP();
    C::m_HScrollBarBmp_BK = HBITMAP();
    CHVekoScrollBar bare;
    // The minimum thumb is already known on construction, so `bare` has to be made after the
    // handles are cleared.
    EXPECT_EQ(bare.m_nMinThumbLen, 8);  // the two ends only
    bare.Create(RECT { 0, 0, 240, 60 }, &owner);
    bare.SetScrollRange(0, 99, FALSE);
    bare.m_nPage = 10;
    // Redrawing composes the memory bitmap with the pieces missing; UpdateWindow below then lets
    // the owner paint with it.
    bare.SetScrollPos(30, TRUE);
    EXPECT_TRUE(bare.m_bmpMem);
    owner.UpdateWindow();
    C::m_HScrollBarBmp_M_Nor = thumb;
    C::m_HScrollBarBmp_MM_Nor = grip;
    C::m_HScrollBarBmp_BK = background;
}

TEST_F(VekoBarOnOwner, HoverPicksTheHoverPieces)
{
    bar.SetScrollRange(0, 99, FALSE);
    bar.m_nPage = 10;
    // Position 50 puts the thumb at 10 + 50 * 2.2 = 120, so x 100 further down is bare track.
    bar.SetScrollPos(50, TRUE);
    const int thumbMiddle = (bar.m_rcThumb.left + bar.m_rcThumb.right) / 2;
    Move(owner, 5, Y());
    EXPECT_EQ(bar.m_nHoverPart, 1);
    HDC screen = ::GetDC(owner.m_hWnd);
    HDC mem = ::CreateCompatibleDC(screen);
    // A bitmap can be selected into only one device context at a time. It is therefore taken out
    // before each Move, when the bar composes it anew, and selected again for reading.
    const HGDIOBJ old = ::SelectObject(mem, bar.m_bmpMem);
    EXPECT_EQ(::GetPixel(mem, 5, 5), ArrowHoverColor);
    EXPECT_EQ(::GetPixel(mem, 235, 5), ArrowColor);
    EXPECT_EQ(::GetPixel(mem, bar.m_rcThumb.left + 1, 5), ThumbColor);
    EXPECT_EQ(::GetPixel(mem, thumbMiddle, 5), GripColor);
    EXPECT_EQ(::GetPixel(mem, 100, 5), TrackColor);
    ::SelectObject(mem, old);
    Move(owner, bar.m_rcThumb.left + 1, Y());
    // Part 1 is the first arrow and 3 the thumb. Moving from one to the other must also give the
    // arrow its normal look back.
    EXPECT_EQ(bar.m_nHoverPart, 3);
    ::SelectObject(mem, bar.m_bmpMem);
    EXPECT_EQ(::GetPixel(mem, bar.m_rcThumb.left + 1, 5), ThumbHoverColor);
    EXPECT_EQ(::GetPixel(mem, 5, 5), ArrowColor);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(owner.m_hWnd, screen);
}

// The bar is composed once per change and then only copied: composed with the pointer over the
// thumb's spot while the owner is hidden (a window made before it is placed and shown), it must
// not keep a hover look once the owner shows; a move over the shown bar still brings it.
TEST_F(VekoBarOnOwner, APointerOverAHiddenOwnerLeavesNoHoverLook)
{
    bar.SetScrollRange(0, 99, FALSE);
    bar.m_nPage = 10;
    bar.SetScrollPos(50, FALSE);
    bar.CalcLayout();
    // Reads the composed bitmap, not the screen, one pixel inside the thumb and clear of the grip
    // in its middle.
    const auto thumbPixel = [&] {
        HDC screen = ::GetDC(owner.m_hWnd);
        HDC mem = ::CreateCompatibleDC(screen);
        const HGDIOBJ old = ::SelectObject(mem, bar.m_bmpMem);
        const COLORREF pixel = ::GetPixel(mem, bar.m_rcThumb.left + 1, 5);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::ReleaseDC(owner.m_hWnd, screen);
        return pixel;
    };
    owner.ShowWindow(SW_HIDE);
    const POINT overThumb = Screen(owner, bar.m_rcThumb.left + 1, Y());
    hl::MouseMove(overThumb.x, overThumb.y);
    hl::PumpUntilIdle();
    // Composes the bar at the critical moment: the owner is hidden while the pointer is over the
    // place where the thumb will appear.
    bar.DrawMem();
    owner.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    EXPECT_EQ(thumbPixel(), ThumbColor) << "a hover look where no pointer hovered";

    // The pointer already rests on the thumb's place, so it goes to the arrow first; coming back
    // is then a real change of part.
    Move(owner, 5, Y());
    Move(owner, bar.m_rcThumb.left + 1, Y());
    EXPECT_EQ(bar.m_nHoverPart, 3);
    EXPECT_EQ(thumbPixel(), ThumbHoverColor);
}

}  // namespace
