/*
 * Drives a live scroll bar inside a host window with synthetic mouse input and an advanced clock,
 * then compares its position, part rectangles, painted pixels and callbacks with fixed numbers.
 * The two callbacks append to one shared list, so a test reads the order of click and scroll
 * reports as well as their values. That list outlives a single test, which is why the fixture
 * empties it after creating the bar and tests empty it again before the step they measure. Most
 * geometry follows from the fixture's bar: with total 100 and page 10 the thumb is 20 high and
 * positions run from 0 to 90.
 */
#include <climits>
#include <vector>

#include "FakeTheme.h"
#include "controls/CustomScrollBar2.h"
#include "tabs_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace scrollbar2_test {

namespace {

using tabstest::hl::AdvanceClock;
using tabstest::hl::PumpUntilIdle;

// One callback as it arrived. The defaulted comparison lets a whole expected sequence be checked
// with a single EXPECT_EQ.
struct Call {
    CWnd* owner;
    char kind;  // 's' scroll, 'c' click
    int value;
    friend bool operator==(const Call&, const Call&) = default;
};
// Global because the callbacks are plain functions with no fixture to write to; the owner kept in
// each entry tells which record was called.
std::vector<Call> g_calls;

void OnScroll(CWnd* owner, CCustomScrollBar2*, int, int position)
{
    g_calls.push_back({ owner, 's', position });
}
void OnClick(CWnd* owner, CCustomScrollBar2*, int, int state)
{
    g_calls.push_back({ owner, 'c', state });
}

// The colours differ from each other, so one sampled pixel tells which part was painted there and
// in which state.
constexpr COLORREF Back = RGB(10, 20, 30);
constexpr COLORREF ArrowLow = RGB(0, 0, 200);
constexpr COLORREF ArrowUnable = RGB(200, 0, 0);
constexpr COLORREF ThumbLow = RGB(0, 200, 0);
constexpr COLORREF ThumbHigh = RGB(200, 200, 0);

// The using-declarations republish base members under public names, so tests can read the layout
// and end flags directly.
class ProbeBar : public CCustomScrollBar2 {
public:
    using CCustomScrollBar2::CCustomScrollBar2;
    using CCustomScrollBar2::m_atEnd;
    using CCustomScrollBar2::m_atStart;
    using CCustomScrollBar2::m_minThumb;
    using CCustomScrollBar2::m_parts;
    using CCustomScrollBar2::m_thumbHot;

    void Colour()
    {
        SetScrollBarBKColor(Back);
        SetScrollBarArrowLowColor(ArrowLow);
        SetScrollBarArrowHighColor(RGB(255, 255, 255));
        SetScrollBarArrowUnableColor(ArrowUnable);
        SetScrollBarBlockLowColor(ThumbLow);
        SetScrollBarBlockHighColor(ThumbHigh);
    }
};

// A vertical bar 16 x 132 at (10, 10): arrows of 16, a track of 100 from y 16 to 116.
class ScrollBar2 : public tabstest::Host {
protected:
    // The window class is registered before Create, which needs it. Clearing comes last, so calls
    // made while the window was being set up cannot leak into a test's expected list.
    ScrollBar2()
    {
        CCustomScrollBar2::RegisterWindowClass();
        bar.Colour();
        EXPECT_TRUE(bar.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 10, 10, 26, 142 }, &host, 7));
        bar.SetCallbackFun({ &OnScroll, &OnClick, &host });
        PumpUntilIdle();
        g_calls.clear();
    }

    // The argument 1 makes the bar vertical. As a member of the derived fixture it is destroyed
    // before the Host base that owns its parent window.
    ProbeBar bar { 1 };
};

TEST_F(ScrollBar2, SettersKeepThePositionBetweenZeroAndTotalLessPage)
{
    // A total below the page is raised to the page: 5 becomes 10, the last position is 10 - 10 =
    // 0, and the bar is at both ends at once.
    bar.SetScrollInfo(5, 10);
    EXPECT_EQ(bar.GetTotal(), 10);
    EXPECT_EQ(bar.GetOnePageCount(), 10);
    EXPECT_EQ(bar.GetPos(), 0);
    EXPECT_TRUE(bar.m_atStart && bar.m_atEnd);
    EXPECT_EQ(PixelAt(bar, 8, 9), ArrowUnable);     // inside the up arrow
    EXPECT_EQ(PixelAt(bar, 8, 122), ArrowUnable);   // inside the down arrow

    // Negative totals and pages are stored as 0.
    bar.SetScrollInfo(-5, -3);
    EXPECT_EQ(bar.GetTotal(), 0);
    EXPECT_EQ(bar.GetOnePageCount(), 0);

    bar.SetScrollInfo(100, 10);
    // The last valid position is now 100 - 10 = 90. INT_MAX and INT_MIN check that clamping also
    // holds at the limits of int.
    const struct {
        int wanted;
        int stored;
    } positions[] = { { -3, 0 }, { 45, 45 }, { 100, 90 }, { INT_MAX, 90 }, { INT_MIN, 0 } };
    for (const auto& p : positions) {
        bar.SetScrollPos(p.wanted);
        EXPECT_EQ(bar.GetPos(), p.stored) << p.wanted;
    }
    // The loop ended on INT_MIN, so the position is 0: the up arrow has nowhere to go while the
    // down arrow is still usable.
    EXPECT_EQ(PixelAt(bar, 8, 9), ArrowUnable);
    EXPECT_EQ(PixelAt(bar, 8, 122), ArrowLow);

    bar.SetScrollPos(90);
    // The new last position is 50 - 10 = 40, so the stored 90 drops to 40 and the bar remains at
    // its end.
    bar.SetScrollInfo(50, 10);  // a smaller range pulls the position back
    EXPECT_EQ(bar.GetPos(), 40);
    EXPECT_TRUE(bar.m_atEnd);
    EXPECT_TRUE(g_calls.empty());  // the owner's own changes are not reported
}

TEST_F(ScrollBar2, TheThumbKeepsItsMinimumAndEndsAtTheTrackEnd)
{
    // In proportion, a page of 10 in 1000 would give a thumb of 1 pixel on the 100-pixel track, so
    // the minimum of 20 applies instead.
    bar.SetScrollInfo(1000, 10);
    bar.SetScrollPos(990);
    // Bound by reference to the bar's own rectangle, so the check after the next SetScrollPos
    // reads the new layout and not a snapshot.
    const RECT& thumb = bar.m_parts.thumb;
    EXPECT_EQ(thumb.bottom - thumb.top, 20);
    EXPECT_EQ(thumb.bottom, bar.m_parts.track.bottom);
    // With a breadth of 16: 16 / 4 = 4 on the left, and 4 + 16 / 2 + 1 = 13 on the right.
    EXPECT_EQ(thumb.left, 4);  // a quarter in, half the breadth plus one
    EXPECT_EQ(thumb.right, 13);
    EXPECT_EQ(PixelAt(bar, 8, 106), ThumbLow);

    bar.SetScrollPos(0);
    EXPECT_EQ(thumb.top, 16);

    // A track shorter than the minimum lowers the minimum for good.
    bar.MoveWindow(10, 10, 16, 42);
    // A height of 42 less two arrows of 16 leaves a track of 10, so the minimum falls from 20 to
    // 10. Growing the bar again does not restore it.
    EXPECT_EQ(bar.m_minThumb, 10);
    bar.MoveWindow(10, 10, 16, 132);
    EXPECT_EQ(bar.m_minThumb, 10);
}

TEST_F(ScrollBar2, TheWheelMovesTwentyPositionsANotch)
{
    bar.SetScrollInfo(100, 10);
    // A delta of 120 is one notch, and a negative delta moves towards the end. From 80 one notch
    // would reach 100 and stops at 90; half a notch moves nothing; the extreme deltas run to the
    // ends without wrapping.
    const struct {
        int start;
        int delta;
        int after;
    } cases[] = {
        { 0, -120, 20 }, { 80, -120, 90 }, { 90, -120, 90 }, { 50, 120, 30 }, { 10, 240, 0 },
        { 0, 120, 0 },   { 50, 60, 50 },   { 50, -60, 50 },  { 50, 32767, 0 }, { 50, -32767, 90 },
    };
    for (const auto& c : cases) {
        bar.SetScrollPos(c.start);
        g_calls.clear();
        // The delta travels in the high word of wParam. The cast to WORD keeps the 16-bit pattern
        // of a negative value, which reads back as signed.
        const LRESULT handled = bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
        EXPECT_EQ(handled, TRUE);
        EXPECT_EQ(bar.GetPos(), c.after) << c.start << " " << c.delta;
        // A wheel message that leaves the position unchanged is still handled but must not call
        // the owner.
        const std::vector<Call> reported = c.after == c.start ? std::vector<Call> {}
                                                              : std::vector<Call> { { &host, 's', c.after } };
        EXPECT_EQ(g_calls, reported) << c.start << " " << c.delta;
    }
}

TEST_F(ScrollBar2, AHeldArrowRepeatsEveryTenthOfASecond)
{
    bar.SetScrollInfo(100, 10);
    // y 130 lies in the down arrow, which covers 116 to 132. The press itself moves one position
    // and the ten ticks add ten more, giving 11.
    Down(bar, 8, 130);
    for (int i = 0; i < 10; ++i) {
        AdvanceClock(100);
        PumpUntilIdle();
    }
    Up(bar, 8, 130);
    EXPECT_EQ(bar.GetPos(), 11);

    // The press and each tick report click state 0 followed by the new position; the release
    // reports state 1 once.
    std::vector<Call> expected { { &host, 'c', 0 }, { &host, 's', 1 } };
    for (int i = 2; i <= 11; ++i) {
        expected.push_back({ &host, 'c', 0 });
        expected.push_back({ &host, 's', i });
    }
    expected.push_back({ &host, 'c', 1 });
    EXPECT_EQ(g_calls, expected);

    // Released, nothing repeats; a held arrow at its end only reports the ticks.
    AdvanceClock(500);
    PumpUntilIdle();
    EXPECT_EQ(bar.GetPos(), 11);
    // The step becomes 50, so one press from 11 would reach -39 and is stored as 0. The tick that
    // follows finds the bar at its start and reports a click without a scroll.
    bar.SetScrollSpeed(50);
    g_calls.clear();
    Down(bar, 8, 3);
    AdvanceClock(100);
    PumpUntilIdle();
    Up(bar, 8, 3);
    EXPECT_EQ(bar.GetPos(), 0);
    EXPECT_EQ(g_calls, (std::vector<Call> { { &host, 'c', 0 }, { &host, 's', 0 }, { &host, 'c', 0 }, { &host, 'c', 1 } }));
}

TEST_F(ScrollBar2, APressOnTheTrackDragsFromTheFirstMove)
{
    bar.SetScrollInfo(100, 10);
    // The press takes the capture but leaves the position alone; the first move is what brings the
    // thumb under the pointer.
    Down(bar, 8, 100);  // well below the thumb at the top
    EXPECT_EQ(bar.GetPos(), 0);
    EXPECT_EQ(::GetCapture(), bar.m_hWnd);
    Move(bar, 8, 66);
    // (90 x (66 - 10 - 16)) / (116 - 20 - 16) = 45
    EXPECT_EQ(bar.GetPos(), 45);
    // Gives 90 x (200 - 26) / 80 = 195, clamped to 90. This one call accounts for both reports of
    // 90: a drag, unlike the wheel, reports even when the position stays the same.
    Up(bar, 8, 200);  // moved past the end, then released there
    EXPECT_EQ(bar.GetPos(), 90);
    EXPECT_EQ(::GetCapture(), HWND());
    EXPECT_EQ(g_calls, (std::vector<Call> { { &host, 'c', 0 }, { &host, 's', 45 }, { &host, 's', 90 },
                                           { &host, 's', 90 }, { &host, 'c', 1 } }));
}

TEST_F(ScrollBar2, TheThumbLightsUpUnderThePointer)
{
    bar.SetScrollInfo(100, 10);
    // At position 0 the thumb covers y 16 to 36, so 30 is on it and 80 is on bare track. The
    // sampled y 26 is the thumb's middle.
    Move(bar, 8, 30);
    EXPECT_TRUE(bar.m_thumbHot);
    EXPECT_EQ(PixelAt(bar, 8, 26), ThumbHigh);
    Move(bar, 8, 80);
    EXPECT_FALSE(bar.m_thumbHot);
    EXPECT_EQ(PixelAt(bar, 8, 26), ThumbLow);
}

TEST_F(ScrollBar2, OneOrEveryRecordIsCalled)
{
    CWnd other;
    other.CreateEx(0, AfxDefaultWndClass(), L"other", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    bar.SetScrollInfo(100, 10);
    // In the default mode a new record takes the place of the old one. Its click function is null,
    // and the wheel uses only the scroll function.
    bar.SetCallbackFun({ &OnScroll, nullptr, &other });  // replaces the host's record
    bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(g_calls, (std::vector<Call> { { &other, 's', 20 } }));

    // From here on records are added, not replaced. The one for `other` stays first, so calls
    // arrive in the order of registration, and a record without an owner is skipped.
    bar.SetMultiCallback(1);
    bar.SetCallbackFun({ &OnScroll, &OnClick, &host });
    bar.SetCallbackFun({ &OnScroll, &OnClick, nullptr });  // never called
    g_calls.clear();
    bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(g_calls, (std::vector<Call> { { &other, 's', 40 }, { &host, 's', 40 } }));
    other.DestroyWindow();
}

TEST_F(ScrollBar2, AutoHideHidesOnLeavingUnlessDragging)
{
    bar.SetScrollInfo(100, 10);
    bar.SetAutoHide(1);
    Move(bar, 8, 60);
    Move(host, 200, 200);
    EXPECT_FALSE(bar.IsWindowVisible());

    bar.ShowWindow(SW_SHOW);
    Down(bar, 8, 20);  // on the thumb
    Move(host, 200, 200);
    // Longer than the 250 ms that is enough to hide the bar further down, so it is the drag that
    // keeps it visible here.
    AdvanceClock(400);
    PumpUntilIdle();
    EXPECT_TRUE(bar.IsWindowVisible());
    Up(host, 200, 200);  // released outside
    EXPECT_FALSE(bar.IsWindowVisible());

    // Shown while the cursor is elsewhere, the bar hides on its timer.
    bar.ShowWindow(SW_SHOW);
    // Pumping without moving the clock shows that the bar does not vanish at once; it takes the
    // elapsed time below.
    PumpUntilIdle();
    EXPECT_TRUE(bar.IsWindowVisible());
    AdvanceClock(250);
    PumpUntilIdle();
    EXPECT_FALSE(bar.IsWindowVisible());
}

// Uses no fixture, so no window exists. The range is still clamped, 95 to 90, and the last two
// calls pass simply by returning with a null device context and no window.
TEST(ScrollBar2Unmade, ValuesWorkWithoutAWindow)
{
    CCustomScrollBar2 bar { 0 };
    bar.SetScrollInfo(100, 10);
    bar.SetScrollPos(95);
    EXPECT_EQ(bar.GetPos(), 90);
    bar.DrawView(HDC());
    bar.UpdateArrowEnabled();
}

TEST_F(ScrollBar2, ColoursWithoutSettersAreNotPainted)
{
    // Skips Colour() on purpose. Sampled y 9 is in the up arrow and y 20 in the thumb, and both
    // must show the background.
    ProbeBar plain { 1 };
    plain.SetScrollBarBKColor(Back);  // only the background
    ASSERT_TRUE(plain.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 40, 10, 56, 142 }, &host, 8));
    plain.SetScrollInfo(100, 10);
    EXPECT_EQ(PixelAt(plain, 8, 9), Back);
    EXPECT_EQ(PixelAt(plain, 8, 20), Back);
    plain.DestroyWindow();
}

TEST_F(ScrollBar2, DrawModeOneTakesTheArrowsFromTheTheme)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    // The theme is read in two steps: control and part name give a file name, and the file name
    // gives the bitmap.
    stage.theme->skins[L"滚动条控件"][L"向上箭头"] = L"up.png";
    stage.theme->skins[L"滚动条控件"][L"向下箭头"] = L"down.png";
    auto up = std::make_unique<Gdiplus::Bitmap>(16, 12);
    auto down = std::make_unique<Gdiplus::Bitmap>(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            up->SetPixel(x, y, Gdiplus::Color(255, 255, 0, 255));
            down->SetPixel(x, y, Gdiplus::Color(255, 0, 255, 255));
        }
    // Ownership passes to the theme and the local pointers become null, so the pixels have to be
    // filled in before this point.
    stage.theme->bitmaps[L"up.png"] = std::move(up);
    stage.theme->bitmaps[L"down.png"] = std::move(down);

    bar.SetDrawMode(1);
    // The arrows take the pictures' height of 12 instead of the bar's breadth, so 124 - 2 x 12
    // leaves the same 100-pixel track as before.
    bar.MoveWindow(10, 10, 16, 124);
    EXPECT_EQ(bar.m_parts.prevArrow.bottom, 12);
    EXPECT_EQ(bar.m_parts.nextArrow.top, 112);
    EXPECT_EQ(bar.m_parts.track.bottom - bar.m_parts.track.top, 100);
    bar.SetScrollInfo(100, 10);
    EXPECT_EQ(PixelAt(bar, 8, 2), RGB(255, 0, 255));
    EXPECT_EQ(PixelAt(bar, 8, 120), RGB(0, 255, 255));

    // Without the images the squares stay and only the background shows there.
    stage.theme->skins.clear();
    // The resize makes the bar lay itself out without pictures, and the arrows return to 16. Draw
    // mode 1 still holds, so the arrow colours are not used as a substitute.
    bar.MoveWindow(10, 10, 16, 132);
    EXPECT_EQ(bar.m_parts.prevArrow.bottom, 16);
    EXPECT_EQ(PixelAt(bar, 8, 9), Back);
}

}  // namespace

}  // namespace scrollbar2_test
