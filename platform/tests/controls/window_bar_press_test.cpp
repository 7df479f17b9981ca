// Presses held on a window's own scroll bars: the track repeats its page after a pause and
// stops at the pointer, a dragged thumb goes back while the pointer is far off, and a bar
// that changes or goes under a press ends it without harm.
#include <vector>

#include "controls_fixture.h"
#include "window_bar_geometry.h"

namespace ctltest {
namespace window_bar_press_test {

using windowbar::InLoopSteps;
using windowbar::PartsOf;

class WindowBarPressTest : public ControlTest {
protected:
    HWND MakeLongListBox()
    {
        HWND box = Make(L"ListBox", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 120, 10, 10, 150, 200);
        for (int r = 0; r < 1000; ++r) {
            const std::wstring text = L"line " + std::to_wstring(r);
            SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        hl::PumpUntilIdle();
        return box;
    }

    // The times of the page-down steps the window got, on the virtual clock.
    std::vector<DWORD> pageTimes;
    int SpyOnPages(HWND hwnd)
    {
        return hl::AddMessageSpy([this, hwnd](const hl::SpyRecord& r) {
            if (r.hwnd == hwnd && r.message == WM_VSCROLL && LOWORD(r.wParam) == SB_PAGEDOWN) pageTimes.push_back(GetTickCount());
        });
    }

    // Presses at `at` and runs `steps` inside the press; the last should let go.
    static void PressAndRun(POINT at, std::vector<InLoopSteps::Step> steps, std::uint64_t stepMs = 10)
    {
        InLoopSteps inside(std::move(steps), stepMs);
        hl::MouseDown(at.x, at.y);
        InLoopSteps::Start();
        hl::PumpUntilIdle();
    }
    static std::vector<InLoopSteps::Step> WaitThenRelease(int waits, POINT at)
    {
        auto steps = InLoopSteps::Waits(waits);
        steps.push_back([at] { hl::MouseUp(at.x, at.y); });
        return steps;
    }

    // A bar on the fixture's own window, with the range given; it logs its scroll commands.
    void OwnBar(int bar, int minPos, int maxPos, UINT page, int pos = 0)
    {
        ShowScrollBar(m_parent, bar, TRUE);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = minPos;
        si.nMax = maxPos;
        si.nPage = page;
        si.nPos = pos;
        SetScrollInfo(m_parent, bar, &si, TRUE);
        hl::PumpUntilIdle();
        Log().scrolls.clear();
    }
    std::vector<WORD> Codes() const
    {
        std::vector<WORD> codes;
        for (const auto& [msg, wp] : Log().scrolls) codes.push_back(LOWORD(wp));
        return codes;
    }
};

// Held below the thumb, the track pages at once, again after the pause and then at the steady
// rate; letting go stops it.
TEST_F(WindowBarPressTest, TrackHeldBelowTheThumbPagesAfterThePauseUntilLetGo)
{
    HWND box = MakeLongListBox();
    const windowbar::BarParts bar = PartsOf(box, SB_VERT);
    const POINT at = bar.At(bar.End() - bar.Start() - bar.arrow - 3);  // low in the track
    SCROLLINFO si;
    si.fMask = SIF_PAGE;
    GetScrollInfo(box, SB_VERT, &si);
    const int perPage = static_cast<int>(si.nPage);
    ASSERT_GT(perPage, 1);
    const int spy = SpyOnPages(box);
    PressAndRun(at, WaitThenRelease(43, at));  // let go 430 ms on
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    hl::RemoveMessageSpy(spy);

    // At the press, after 200 ms, then every 50 ms: 0, 200, 250, ..., 400 (each a step of the
    // test's clock late at most).
    ASSERT_GE(pageTimes.size(), 5u);
    EXPECT_LE(pageTimes.size(), 6u);
    EXPECT_GE(pageTimes[1] - pageTimes[0], 200u);
    EXPECT_LE(pageTimes[1] - pageTimes[0], 210u);
    for (size_t i = 2; i < pageTimes.size(); ++i) {
        EXPECT_GE(pageTimes[i] - pageTimes[i - 1], 50u);
        EXPECT_LE(pageTimes[i] - pageTimes[i - 1], 60u);
    }
    const int top = static_cast<int>(SendMessageW(box, LB_GETTOPINDEX, 0, 0));
    EXPECT_GE(top, static_cast<int>(pageTimes.size()) * (perPage - 1)) << "a page for each step";
    EXPECT_NE(GetCapture(), box);
}

// Held just below the thumb, the track pages until the thumb comes under the pointer, and no
// further however long the press lasts.
TEST_F(WindowBarPressTest, TrackPagesStopWhenTheThumbReachesThePointer)
{
    HWND box = MakeLongListBox();
    const windowbar::BarParts bar = PartsOf(box, SB_VERT);
    const POINT at = bar.At(bar.ThumbEnd() - bar.Start() + 6);
    const int spy = SpyOnPages(box);
    PressAndRun(at, WaitThenRelease(150, at));  // a second and a half
    hl::RemoveMessageSpy(spy);

    ASSERT_GE(pageTimes.size(), 2u);
    EXPECT_LT(pageTimes.size(), 10u) << "the steps stopped at the pointer";
    const windowbar::BarParts after = PartsOf(box, SB_VERT);
    EXPECT_TRUE(PtInRect(&after.thumb, at)) << "the thumb is under the pointer";
    EXPECT_LT(pageTimes.back() - pageTimes.front(), 1000u);
}

// Dragged far off the bar, the thumb goes back to where the drag began, and follows again on
// return; let go far off, it stays where it began. Both bars alike.
TEST_F(WindowBarPressTest, ThumbGoesBackWhileThePointerIsFarOff)
{
    for (const int which : { SB_VERT, SB_HORZ }) {
        SCOPED_TRACE(which == SB_VERT ? "vertical" : "horizontal");
        OwnBar(which, 0, 99, 10, 20);
        const windowbar::BarParts bar = PartsOf(m_parent, which);
        const bool vert = which == SB_VERT;
        const POINT from = bar.ThumbCentre();
        const auto along = [&](int d) { return vert ? POINT { from.x, from.y + d } : POINT { from.x + d, from.y }; };
        const auto across = [&](POINT p, int d) { return vert ? POINT { p.x + d, p.y } : POINT { p.x, p.y + d }; };
        const int thick = vert ? bar.strip.right - bar.strip.left : bar.strip.bottom - bar.strip.top;
        const int moved = windowbar::DraggedPos(bar, 0, 30);
        ASSERT_NE(moved, 20);
        const UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;

        const POINT near = across(along(30), 3 * thick), far = across(along(30), 12 * thick);
        // While dragged, the thumb is drawn under the pointer although the owner leaves the
        // position: the strip shows where it was.
        RECT wr;
        GetWindowRect(m_parent, &wr);
        const COLORREF strip = GetSysColor(COLOR_SCROLLBAR) & 0xFFFFFF;
        std::uint32_t wasThumb = 0, nowThumb = 0;
        const auto look = [&] {
            const platform::PixelBuffer shot = hl::CaptureWindow(m_parent);
            const POINT to = along(30);
            wasThumb = shot.at(from.x - wr.left, from.y - wr.top) & 0xFFFFFF;
            nowThumb = shot.at(to.x - wr.left, to.y - wr.top) & 0xFFFFFF;
        };
        std::vector<InLoopSteps::Step> steps;
        for (POINT p : { along(30), near, far, along(30), far }) steps.push_back([p] { hl::MouseMove(p.x, p.y); });
        steps.insert(steps.begin() + 1, look);
        steps.push_back([far] { hl::MouseUp(far.x, far.y); });
        PressAndRun(from, steps);
        EXPECT_EQ(wasThumb, strip);
        EXPECT_NE(nowThumb, strip);
        const std::vector<std::pair<UINT, WPARAM>> expected {
            { msg, MAKEWPARAM(SB_THUMBTRACK, moved) }, { msg, MAKEWPARAM(SB_THUMBTRACK, 20) },
            { msg, MAKEWPARAM(SB_THUMBTRACK, moved) }, { msg, MAKEWPARAM(SB_THUMBTRACK, 20) },
            { msg, MAKEWPARAM(SB_THUMBPOSITION, 20) }, { msg, SB_ENDSCROLL },
        };
        EXPECT_EQ(Log().scrolls, expected) << "near the bar it follows, far off it goes back";
        EXPECT_NE(GetCapture(), m_parent);
        ShowScrollBar(m_parent, which, FALSE);
    }
}

// A range made smaller under the drag is followed; a bar taken away or a window destroyed
// under it ends the drag; bars without room or with a page beyond their range are survived.
TEST_F(WindowBarPressTest, BarsThatChangeOrGoUnderADragEndItSafely)
{
    // The range shrinks at the first move: the rest of the drag stays inside the new one.
    OwnBar(SB_VERT, 0, 999, 10);
    windowbar::BarParts bar = PartsOf(m_parent, SB_VERT);
    POINT from = bar.ThumbCentre();
    int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == m_parent && r.message == WM_VSCROLL && LOWORD(r.wParam) == SB_THUMBTRACK)
            SetScrollRange(m_parent, SB_VERT, 0, 30, FALSE);
    });
    PressAndRun(from, { [from] { hl::MouseMove(from.x, from.y + 20); }, [from] { hl::MouseMove(from.x, from.y + 400); },
                        [from] { hl::MouseUp(from.x, from.y + 400); } });
    hl::RemoveMessageSpy(spy);
    ASSERT_GE(Log().scrolls.size(), 3u);
    for (size_t i = 1; i < Log().scrolls.size(); ++i) EXPECT_LE(static_cast<int>(HIWORD(Log().scrolls[i].second)), 30);
    EXPECT_EQ(LOWORD(Log().scrolls.back().second), SB_ENDSCROLL);

    // The owner takes the bar away at the first move: the drag ends there, with no position.
    OwnBar(SB_VERT, 0, 999, 10);
    bar = PartsOf(m_parent, SB_VERT);
    from = bar.ThumbCentre();
    spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == m_parent && r.message == WM_VSCROLL && LOWORD(r.wParam) == SB_THUMBTRACK) {
            SCROLLINFO si;
            si.fMask = SIF_RANGE | SIF_PAGE;
            si.nMin = 0;
            si.nMax = 5;
            si.nPage = 10;
            SetScrollInfo(m_parent, SB_VERT, &si, TRUE);
        }
    });
    PressAndRun(from, { [from] { hl::MouseMove(from.x, from.y + 20); }, [from] { hl::MouseMove(from.x, from.y + 40); },
                        [from] { hl::MouseUp(from.x, from.y + 40); } });
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(Codes(), (std::vector<WORD> { SB_THUMBTRACK, SB_ENDSCROLL }));
    EXPECT_FALSE(GetWindowLongPtrW(m_parent, GWL_STYLE) & WS_VSCROLL);
    EXPECT_NE(GetCapture(), m_parent);

    // Kept shown without room, or with a page beyond the range, the thumb fills the track and
    // a drag reports nothing but the start.
    struct NoRoom {
        int minPos, maxPos;
        UINT page;
    };
    for (const NoRoom c : { NoRoom { 10, 5, 0 }, NoRoom { 0, 0, 0 }, NoRoom { 0, 20, 500 } }) {
        SCOPED_TRACE(testing::Message() << c.minPos << ".." << c.maxPos << " page " << c.page);
        OwnBar(SB_VERT, c.minPos, c.maxPos, c.page);
        ShowScrollBar(m_parent, SB_VERT, TRUE);
        hl::PumpUntilIdle();
        bar = PartsOf(m_parent, SB_VERT);
        from = bar.ThumbCentre();
        PressAndRun(from, { [from] { hl::MouseMove(from.x, from.y + 50); }, [from] { hl::MouseUp(from.x, from.y + 50); } });
        const std::vector<std::pair<UINT, WPARAM>> expected { { WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.minPos) },
                                                              { WM_VSCROLL, SB_ENDSCROLL } };
        EXPECT_EQ(Log().scrolls, expected);
        EXPECT_NE(GetCapture(), m_parent);
    }

    // A timer of the window destroys it in the middle of a drag.
    OwnBar(SB_VERT, 0, 999, 10);
    bar = PartsOf(m_parent, SB_VERT);
    from = bar.ThumbCentre();
    const HWND doomed = m_parent;
    PressAndRun(from, { [from] { hl::MouseMove(from.x, from.y + 20); }, [doomed] { DestroyWindow(doomed); } });
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_EQ(GetCapture(), HWND());
    hl::MouseUp(from.x, from.y + 20);
    hl::PumpUntilIdle();
}

// A second press soon after the first on the same place of a bar comes as a double click; it
// scrolls as a press does.
TEST_F(WindowBarPressTest, QuickSecondPressOnABarScrollsAgain)
{
    OwnBar(SB_VERT, 0, 99, 10);
    const windowbar::BarParts bar = PartsOf(m_parent, SB_VERT);
    const POINT arrow = bar.At(bar.End() - bar.Start() - bar.arrow / 2);
    hl::DoubleClick(arrow.x, arrow.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<WORD> { SB_LINEDOWN, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL }));
}

// The scroll-bar control holds its track and lets its thumb go back alike, in its own
// procedure: the pointer's moves and the clock reach it as they come.
TEST_F(WindowBarPressTest, ScrollBarControlRepeatsItsTrackAndItsThumbGoesBack)
{
    const HWND control = Make(L"ScrollBar", SBS_VERT, 121, 10, 10, 16, 200);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(control, SB_CTL, &si, TRUE);
    const auto pages = [] {
        return std::count(Log().scrolls.begin(), Log().scrolls.end(), std::pair<UINT, WPARAM> { WM_VSCROLL, SB_PAGEDOWN });
    };
    POINT low { 8, 170 };
    ClientToScreen(control, &low);
    Log().scrolls.clear();
    hl::MouseDown(low.x, low.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(pages(), 1);
    hl::AdvanceClock(150);
    hl::PumpUntilIdle();
    EXPECT_EQ(pages(), 1) << "a pause first";
    for (const std::uint64_t ms : { 60u, 50u, 50u }) {
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }
    EXPECT_EQ(pages(), 4) << "then at the steady rate; the owner leaves the thumb where it is";
    hl::MouseUp(low.x, low.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(Log().scrolls.back(), (std::pair<UINT, WPARAM> { WM_VSCROLL, SB_ENDSCROLL }));
    hl::AdvanceClock(500);
    hl::PumpUntilIdle();
    EXPECT_EQ(pages(), 4) << "and stops when let go";

    POINT thumb { 8, 20 }, dragged { 8, 80 }, far { 8 + 16 * 10, 80 };
    for (POINT* p : { &thumb, &dragged, &far }) ClientToScreen(control, p);
    Log().scrolls.clear();
    hl::MouseDown(thumb.x, thumb.y);
    hl::PumpUntilIdle();
    for (POINT p : { dragged, far }) {
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
    }
    hl::MouseUp(far.x, far.y);
    hl::PumpUntilIdle();
    ASSERT_EQ(Log().scrolls.size(), 4u);
    EXPECT_EQ(LOWORD(Log().scrolls[0].second), SB_THUMBTRACK);
    EXPECT_GT(HIWORD(Log().scrolls[0].second), 0);
    EXPECT_EQ(Log().scrolls[1].second, MAKEWPARAM(SB_THUMBTRACK, 0)) << "back where the drag began";
    EXPECT_EQ(Log().scrolls[2].second, MAKEWPARAM(SB_THUMBPOSITION, 0));
}

}  // namespace window_bar_press_test
}  // namespace ctltest
