// A window's own scroll bars under a real pointer: the press runs the bar's own loop while the
// X server delivers the moves and the release, and the repeats run on the real clock.
#include <thread>

#include "controls/window_bar_geometry.h"
#include "desktop_fixture.h"

namespace desktop_scroll_bar_test {

using namespace desktoptest;

// The log ScrollingProc writes and the tests read: the message with its whole wParam, so a thumb
// command keeps its position in the high word. The pointer threads never touch it, so it needs no
// lock.
std::vector<std::pair<UINT, WPARAM>>& Scrolls()
{
    static std::vector<std::pair<UINT, WPARAM>> scrolls;
    return scrolls;
}

// Records its scroll commands and moves its bars as a list would: a page of 10, a line of 1.
LRESULT ScrollingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_VSCROLL && msg != WM_HSCROLL) return DefWindowProcW(hwnd, msg, wp, lp);
    Scrolls().push_back({ msg, wp });
    const int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
    int pos = GetScrollPos(hwnd, bar);
    switch (LOWORD(wp)) {
    // The position travels in 16 bits, which is enough for this range of 0 to 999.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = HIWORD(wp); break;
    case SB_PAGEDOWN: pos += 10; break;
    case SB_PAGEUP: pos -= 10; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_LINEUP: --pos; break;
    // SB_ENDSCROLL lands here: it is logged, which WaitForEnd relies on, but moves nothing.
    default: return 0;
    }
    SetScrollPos(hwnd, bar, pos, TRUE);
    return 0;
}

class DesktopScrollBarTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        WNDCLASSEXW wc;
        wc.lpfnWndProc = ScrollingProc;
        wc.lpszClassName = L"DesktopTestScrolling";
        wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
        RegisterClassExW(&wc);
        m_w = MakeTop(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 200, 150, 320, 300, L"DesktopTestScrolling");
        for (int bar : { SB_VERT, SB_HORZ }) {
            SCROLLINFO si;
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            si.nMin = 0;
            si.nMax = 999;
            si.nPage = 10;
            si.nPos = 0;
            SetScrollInfo(m_w, bar, &si, TRUE);
        }
        ASSERT_TRUE(WaitShownAtItsRectangle(m_w));
        // Drops whatever was logged while the window was set up and shown, so the tests count only
        // what the pointer causes.
        Scrolls().clear();
    }

    // True once the newest command is SB_ENDSCROLL, the last one a bar sends. Callers keep the
    // result and join their thread before asserting, because an ASSERT that returned past a
    // joinable std::thread would end the program.
    bool WaitForEnd()
    {
        return PumpUntil([] { return !Scrolls().empty() && LOWORD(Scrolls().back().second) == SB_ENDSCROLL; });
    }

    HWND m_w;
};

TEST_F(DesktopScrollBarTest, ThumbDraggedByThePointerTracksAndStaysWhereLetGo)
{
    const windowbar::BarParts bar = windowbar::PartsOf(m_w, SB_VERT);
    // The expected position comes from the bar's own geometry, for 80 pixels of drag from position
    // 0, rather than from a fixed number.
    const int wanted = windowbar::DraggedPos(bar, 0, 80);
    ASSERT_GT(wanted, 0);
    // The pointer needs a thread and X connection of its own, since this thread is held in the
    // bar's loop during the drag.
    std::thread hand([&] {
        XServer x;
        x.Drag(bar.ThumbCentre(), 0, 80);
    });
    const bool ended = WaitForEnd();
    hand.join();
    ASSERT_TRUE(ended);
    const auto& s = Scrolls();
    ASSERT_GE(s.size(), 3u);
    // The last two entries are SB_THUMBPOSITION and SB_ENDSCROLL; everything before them must be
    // tracking. With five entries, indexes 0 to 2 are checked.
    for (size_t i = 0; i + 2 < s.size(); ++i) EXPECT_EQ(LOWORD(s[i].second), SB_THUMBTRACK) << i;
    EXPECT_EQ(s[s.size() - 2], (std::pair<UINT, WPARAM> { WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, wanted) }));
    EXPECT_EQ(GetScrollPos(m_w, SB_VERT), wanted);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(DesktopScrollBarTest, TrackHeldRightOfTheThumbRepeatsItsPageUntilLetGo)
{
    const windowbar::BarParts bar = windowbar::PartsOf(m_w, SB_HORZ);
    // A point on the track 4 pixels short of the far arrow. The thumb starts at the other end and
    // moves 10 of 1000 per page, so it does not reach the pointer during the hold.
    const POINT at = bar.At(bar.End() - bar.Start() - bar.arrow - 4);
    std::thread hand([&] {
        XServer x;
        x.Move(at.x, at.y);
        x.Button(1, true);
        // Long enough for the pause before repeating and at least two repeats after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        x.Button(1, false);
    });
    const bool ended = WaitForEnd();
    hand.join();
    ASSERT_TRUE(ended);
    const auto pages = std::count(Scrolls().begin(), Scrolls().end(), std::pair<UINT, WPARAM> { WM_HSCROLL, SB_PAGERIGHT });
    EXPECT_GE(pages, 3) << "the press, then repeats after the pause";
    // Each page adds 10 from position 0, so 4 pages give 40; a lost or doubled step would show
    // here.
    EXPECT_EQ(GetScrollPos(m_w, SB_HORZ), 10 * pages);
    EXPECT_EQ(GetCapture(), HWND());
    const auto after = Scrolls().size();
    // A condition that never holds just pumps for 200 ms, giving a leftover repeat timer the
    // chance to fire.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(Scrolls().size(), after) << "no repeat once let go";
}

// Let go outside the window, far off the bar: the grab brings the release back, and the thumb
// is where the drag began.
TEST_F(DesktopScrollBarTest, ThumbLetGoFarOutsideTheWindowGoesBack)
{
    const windowbar::BarParts bar = windowbar::PartsOf(m_w, SB_VERT);
    const POINT from = bar.ThumbCentre();
    std::thread hand([&] {
        XServer x;
        x.Move(from.x, from.y);
        x.Button(1, true);
        // Two moves along the bar, then one 250 pixels to the right, beyond the window's right
        // edge at 200 + 320 = 520. The pauses let the moves arrive one by one.
        for (const POINT p : { POINT { from.x, from.y + 30 }, POINT { from.x, from.y + 60 }, POINT { from.x + 250, from.y + 60 } }) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            x.Move(p.x, p.y);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        x.Button(1, false);
    });
    const bool ended = WaitForEnd();
    hand.join();
    ASSERT_TRUE(ended);
    const auto& s = Scrolls();
    ASSERT_GE(s.size(), 4u);
    EXPECT_GT(HIWORD(s.front().second), 0) << "it followed first";
    // The log ends with a track back to 0, the final position 0 and SB_ENDSCROLL. The thumb
    // therefore returned while the button was still down; with one earlier track that makes the
    // four entries required above.
    EXPECT_EQ(s[s.size() - 3], (std::pair<UINT, WPARAM> { WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0) }));
    EXPECT_EQ(s[s.size() - 2], (std::pair<UINT, WPARAM> { WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0) }));
    EXPECT_EQ(GetCapture(), HWND());
}

}  // namespace desktop_scroll_bar_test
