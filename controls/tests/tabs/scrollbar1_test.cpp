/*
 * Drives the custom scroll bar with presses, wheel messages and pointer moves and compares its
 * layout, colours, hot parts and callbacks. The fixture creates a horizontal bar and hooks up two
 * plain functions that append to one shared list, g_calls. Because they write to the same list,
 * the order of clicks and scrolls can be checked as well as their values. Tests empty the list
 * before a step whose calls they compare. A probe template opens the bar's inner state, for the
 * bar and for its twin class.
 */
#include <vector>

#include "controls/CustomScrollBar.h"
#include "tabs_fixture.h"

namespace {

using tabstest::hl::AdvanceClock;
using tabstest::hl::PumpUntilIdle;

// The owner tells which callback record was called. For a scroll the value is the new position,
// for a click it is the phase: 0 at the press, 1 at the release.
struct Call {
    void* owner;
    char kind;  // 's' scroll, 'c' click
    int value;
    // Comparing vectors of calls needs an equality for the element type.
    friend bool operator==(const Call&, const Call&) = default;
};
std::vector<Call> g_calls;

void OnScroll(void* owner, CCustomScrollBar*, int, int position)
{
    g_calls.push_back({ owner, 's', position });
}
void OnClick(void* owner, CCustomScrollBar*, int, int phase)
{
    g_calls.push_back({ owner, 'c', phase });
}

constexpr COLORREF ArrowHot = RGB(255, 0, 0);
constexpr COLORREF Arrow = RGB(0, 0, 255);
constexpr COLORREF Thumb = RGB(0, 160, 0);
constexpr COLORREF ThumbHot = RGB(250, 250, 0);

// The using declarations make the inherited members public for the tests without changing the bar.
// As a template it fits both bar classes.
template <class Bar>
class Probe : public Bar {
public:
    using Bar::Bar;
    using Bar::m_parts;
    using Bar::m_nextHot;
    using Bar::m_prevHot;
    using Bar::m_thumbHot;
};
using ProbeBar = Probe<CCustomScrollBar>;

// A horizontal bar 200 x 16 at (10, 10).
class ScrollBar1 : public tabstest::Host {
protected:
    ScrollBar1()
    {
        CCustomScrollBar::RegisterWindowClass();
        bar.SetScrollBarArrowHighColor(ArrowHot);
        bar.SetScrollBarArrowLowColor(Arrow);
        bar.SetScrollBarBlockLowColor(Thumb);
        bar.SetScrollBarBlockHighColor(ThumbHot);
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(bar.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 10, 10, 210, 26 }, &host, 3));
        PumpUntilIdle();
        // Hooked up after the bar has been created and pumped, and the list is then emptied, so
        // tests start without calls.
        bar.SetCallbackFun({ &OnScroll, &OnClick, this });
        g_calls.clear();
    }

    ProbeBar bar { 0 };
};

TEST_F(ScrollBar1, ArrowSquaresTrackAndAThumbOfTheMinimumLength)
{
    // The arrows are squares as long as the bar is high, 16, which leaves 168 of the 200 pixels
    // for the track.
    EXPECT_EQ(bar.m_parts.prevArrow, (RECT { 0, 0, 16, 16 }));
    EXPECT_EQ(bar.m_parts.nextArrow, (RECT { 184, 0, 200, 16 }));
    EXPECT_EQ(bar.m_parts.track, (RECT { 16, 0, 184, 16 }));
    bar.SetScrollInfo(100, 10);
    // The track has 168 - 20 = 148 pixels of travel for 90 positions, so position 45 is 74 pixels
    // in. Added to the track's start at 16, that gives 90.
    bar.SetScrollPos(45);
    // 10 x 1.68 is 16, under 20: the scale becomes 148 / 90.
    EXPECT_EQ(bar.m_parts.thumb, (RECT { 90, 4, 110, 13 }));
    EXPECT_EQ(PixelAt(bar, 100, 8), Thumb);
}

// Nothing is clamped: a page larger than the total, a negative position and one past the end are
// all returned as they were set.
TEST_F(ScrollBar1, ValuesAreStoredAsGiven)
{
    bar.SetScrollInfo(5, 10);
    EXPECT_EQ(bar.GetTotal(), 5);
    EXPECT_EQ(bar.GetOnePageCount(), 10);
    bar.SetScrollPos(-5);
    EXPECT_EQ(bar.GetPos(), -5);
    bar.SetScrollInfo(0, 10);  // no thumb, the last one kept
    bar.SetScrollPos(500);
    EXPECT_EQ(bar.GetPos(), 500);
}

TEST_F(ScrollBar1, ATrackShorterThanTheThumbWithNothingToScrollIsAllThumb)
{
    ProbeBar small { 0 };
    // The bar is 40 long, and its two arrows leave a track of 8, shorter than the minimum thumb of
    // 20. The thumb is therefore cut to the track.
    ASSERT_TRUE(small.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 10, 40, 50, 56 }, &host, 4));
    small.SetScrollInfo(30, 30);
    EXPECT_EQ(small.m_parts.track, (RECT { 16, 0, 24, 16 }));
    EXPECT_EQ(small.m_parts.thumb, (RECT { 16, 4, 24, 13 }));
    small.SetScrollPos(3);  // unclamped, yet the scale is 0
    EXPECT_EQ(small.m_parts.thumb.left, 16);
    small.DestroyWindow();
}

TEST_F(ScrollBar1, ArrowsStepByOneAndClicksAreReportedTwice)
{
    bar.SetScrollInfo(100, 10);
    Click(bar, 5, 8);  // the first arrow at 0
    // At position 0 the first arrow cannot step, so the press and the release are reported with no
    // scroll between them.
    EXPECT_EQ(g_calls, (std::vector<Call> { { this, 'c', 0 }, { this, 'c', 1 } }));

    g_calls.clear();
    Down(bar, 195, 8);
    // Holding the arrow for a second still gives one step, which is taken at the press, before the
    // release is reported.
    AdvanceClock(1000);  // no repeat
    PumpUntilIdle();
    Up(bar, 195, 8);
    EXPECT_EQ(bar.GetPos(), 1);
    EXPECT_EQ(g_calls, (std::vector<Call> { { this, 'c', 0 }, { this, 's', 1 }, { this, 'c', 1 } }));

    g_calls.clear();
    // One wheel notch towards the user. The bar neither moves nor calls back.
    bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(bar.GetPos(), 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ScrollBar1, OneRecordOrAllInOrder)
{
    int second = 0;
    bar.SetScrollInfo(100, 10);
    bar.SetCallbackFun({ &OnScroll, &OnClick, &second });  // replaces
    Click(bar, 195, 8);
    EXPECT_EQ(g_calls, (std::vector<Call> { { &second, 'c', 0 }, { &second, 's', 1 }, { &second, 'c', 1 } }));

    // From here on a new record is added to the earlier one instead of taking its place.
    bar.SetMultiCallback(1);
    bar.SetCallbackFun({ &OnScroll, nullptr, this });
    g_calls.clear();
    AdvanceClock(1000);  // not a double click
    Click(bar, 195, 8);
    // Calls are grouped by event, and within an event they follow the order of registration. The
    // second record has no click function and is passed over for the press and the release.
    EXPECT_EQ(g_calls, (std::vector<Call> { { &second, 'c', 0 }, { &second, 's', 2 }, { this, 's', 2 },
                                           { &second, 'c', 1 } }));
}

TEST_F(ScrollBar1, EachPartLightsUpAlone)
{
    bar.SetScrollInfo(100, 10);
    // At position 0 the thumb covers 16 to 36, so x 25 lies on it, while 120 is bare track and
    // lights nothing.
    const struct {
        int x;
        bool prev, next, thumb;
    } points[] = { { 4, true, false, false }, { 196, false, true, false }, { 25, false, false, true },
                   { 120, false, false, false } };
    for (const auto& p : points) {
        Move(bar, p.x, 8);
        EXPECT_EQ(bar.m_prevHot, p.prev) << p.x;
        EXPECT_EQ(bar.m_nextHot, p.next) << p.x;
        EXPECT_EQ(bar.m_thumbHot, p.thumb) << p.x;
    }
    Move(bar, 4, 8);
    EXPECT_EQ(PixelAt(bar, 7, 8), ArrowHot);
    EXPECT_EQ(PixelAt(bar, 192, 8), Arrow);
}

TEST_F(ScrollBar1, TheTwinHasItsOwnWindowClass)
{
    // The argument 1 makes this bar vertical. In a window of 16 x 100 the arrows take 16 at both
    // ends, so the track runs from 16 to 84 downwards.
    Probe<CMyCustomScrollBar_1> twin { 1 };
    ASSERT_TRUE(CMyCustomScrollBar_1::RegisterWindowClass());
    ASSERT_TRUE(twin.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 300, 10, 316, 110 }, &host, 5));
    wchar_t name[64] {};
    ::GetClassNameW(twin.m_hWnd, name, 64);
    EXPECT_EQ(std::wstring(name), L"MYMFCCustomScrollBar_1");
    ::GetClassNameW(bar.m_hWnd, name, 64);
    EXPECT_EQ(std::wstring(name), L"MFCCustomScrollBar");
    EXPECT_EQ(twin.m_parts.track, (RECT { 0, 16, 16, 84 }));
    // The window is destroyed while its local object still exists.
    twin.DestroyWindow();
}

}  // namespace
