// Scroll bars (controls and window bars), up-down and progress controls.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../gdi/golden_sample.h"
#include "controls_fixture.h"

namespace ctltest {
namespace {

class RangeTest : public ControlTest {};

TEST_F(RangeTest, ScrollInfoIsClampedToRangeAndPage)
{
    HWND target = Make(L"Static", WS_VSCROLL, 90, 10, 10, 100, 100);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 500;
    EXPECT_EQ(SetScrollInfo(target, SB_VERT, &si, TRUE), 90) << "the last page ends at the maximum";
    SCROLLINFO back;
    back.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(target, SB_VERT, &back));
    EXPECT_EQ(back.nMax, 99);
    EXPECT_EQ(back.nPage, 10u);
    EXPECT_EQ(back.nPos, 90);
    EXPECT_EQ(SetScrollPos(target, SB_VERT, -5, FALSE), 90);
    EXPECT_EQ(GetScrollPos(target, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(target, SB_HORZ), 0) << "each bar has its own position";
    int lo = -1, hi = -1;
    SetScrollRange(target, SB_HORZ, 5, 50, FALSE);
    ASSERT_TRUE(GetScrollRange(target, SB_HORZ, &lo, &hi));
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 50);

    ShowScrollBar(target, SB_VERT, FALSE);
    EXPECT_FALSE(GetWindowLongW(target, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(target, SB_BOTH, TRUE);
    EXPECT_TRUE(GetWindowLongW(target, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowLongW(target, GWL_STYLE) & WS_HSCROLL);

    DestroyWindow(target);
    EXPECT_FALSE(GetScrollInfo(target, SB_VERT, &back));
}

// A window's own bar leaves while its range has nothing to scroll and comes back when it has;
// the frame follows, and the values stay readable while the bar is away.
TEST_F(RangeTest, WindowBarLeavesWhileNothingScrolls)
{
    HWND target = Make(L"Static", WS_VSCROLL, 91, 10, 10, 100, 100);
    auto width = [&] {
        RECT c;
        GetClientRect(target, &c);
        return static_cast<int>(c.right);
    };
    const int full = width() + GetSystemMetrics(SM_CXVSCROLL);
    const struct {
        const char* what;
        int min, max;
        UINT page;
        bool shown;
    } cases[] = {
        { "the page covers the range", 0, 9, 10, false },
        { "the page leaves one position", 0, 9, 9, true },
        { "a larger page is cut to the range", 0, 9, 50, false },
        { "a single position without a page", 5, 5, 0, false },
        { "two positions without a page", 5, 6, 0, true },
        { "a single position with a page", 0, 0, 1, false },
        { "a long range", -20, 99, 10, true },
    };
    for (const auto& c : cases) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = c.min;
        si.nMax = c.max;
        si.nPage = c.page;
        si.nPos = c.min;
        SetScrollInfo(target, SB_VERT, &si, TRUE);
        EXPECT_EQ((GetWindowLongW(target, GWL_STYLE) & WS_VSCROLL) != 0, c.shown) << c.what;
        EXPECT_EQ(width(), full - (c.shown ? GetSystemMetrics(SM_CXVSCROLL) : 0)) << c.what;
        SCROLLINFO back;
        back.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(target, SB_VERT, &back)) << c.what;
        EXPECT_EQ(back.nMin, c.min) << c.what;
        EXPECT_EQ(back.nMax, c.max) << c.what;
        EXPECT_EQ(back.nPage, std::min<UINT>(c.page, static_cast<UINT>(c.max - c.min + 1))) << c.what;
    }

    // A position alone decides nothing; a range of one position removes the bar, a wider one
    // brings it back, also to a window that was made without it.
    SetScrollRange(target, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLongW(target, GWL_STYLE) & WS_VSCROLL);
    SetScrollPos(target, SB_VERT, 3, TRUE);
    EXPECT_FALSE(GetWindowLongW(target, GWL_STYLE) & WS_VSCROLL);
    SetScrollRange(target, SB_VERT, 0, 50, TRUE);
    EXPECT_TRUE(GetWindowLongW(target, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongW(target, GWL_STYLE) & WS_HSCROLL);
    SetScrollRange(target, SB_HORZ, 0, 50, TRUE);
    EXPECT_TRUE(GetWindowLongW(target, GWL_STYLE) & WS_HSCROLL);
}

// With SIF_DISABLENOSCROLL a bar with nothing to scroll stays, without a thumb and deaf to
// clicks, until its range needs it again.
TEST_F(RangeTest, DisabledWindowBarStaysWithoutThumb)
{
    ShowScrollBar(m_parent, SB_VERT, TRUE);
    hl::PumpUntilIdle();
    RECT client;
    GetClientRect(m_parent, &client);
    RECT wr;
    GetWindowRect(m_parent, &wr);
    POINT lowerArrow { client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 3 };
    ClientToScreen(m_parent, &lowerArrow);
    // The thumb of a bar at its top lies just below the upper arrow.
    const int barX = lowerArrow.x - wr.left, thumbY = GetSystemMetrics(SM_CXVSCROLL) + 4;
    auto set = [&](int max) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMax = max;
        si.nPage = 10;
        SetScrollInfo(m_parent, SB_VERT, &si, TRUE);
        hl::PumpUntilIdle();
        Log().scrolls.clear();
        hl::AdvanceClock(1000);  // a single click each time, no double click
        hl::Click(lowerArrow.x, lowerArrow.y);
        hl::PumpUntilIdle();
    };
    const COLORREF strip = GetSysColor(COLOR_SCROLLBAR) & 0xFFFFFF;

    set(9);
    EXPECT_TRUE(GetWindowLongW(m_parent, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(Log().scrolls.empty());
    EXPECT_EQ(hl::CaptureWindow(m_parent).at(barX, thumbY) & 0xFFFFFF, strip) << "no thumb";

    set(99);
    const std::vector<std::pair<UINT, WPARAM>> scrolled { { WM_VSCROLL, SB_LINEDOWN }, { WM_VSCROLL, SB_ENDSCROLL } };
    EXPECT_EQ(Log().scrolls, scrolled);
    EXPECT_NE(hl::CaptureWindow(m_parent).at(barX, thumbY) & 0xFFFFFF, strip) << "the thumb is back";
}

TEST_F(RangeTest, WindowScrollBarClicksScrollTheWindowItself)
{
    ShowScrollBar(m_parent, SB_VERT, TRUE);
    SetScrollRange(m_parent, SB_VERT, 0, 100, TRUE);
    hl::PumpUntilIdle();
    RECT client;
    GetClientRect(m_parent, &client);
    POINT lowerArrow { client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 3 };
    POINT track { lowerArrow.x, client.bottom / 2 + 20 };
    ClientToScreen(m_parent, &lowerArrow);
    ClientToScreen(m_parent, &track);
    Log().scrolls.clear();
    hl::Click(lowerArrow.x, lowerArrow.y);
    hl::Click(track.x, track.y);
    hl::PumpUntilIdle();
    const std::vector<std::pair<UINT, WPARAM>> expected { { WM_VSCROLL, SB_LINEDOWN }, { WM_VSCROLL, SB_ENDSCROLL },
                                                          { WM_VSCROLL, SB_PAGEDOWN }, { WM_VSCROLL, SB_ENDSCROLL } };
    EXPECT_EQ(Log().scrolls, expected);

    // The bar shows its arrows and thumb: a raised edge where the plain strip was.
    const platform::PixelBuffer shot = hl::CaptureWindow(m_parent);
    RECT wr;
    GetWindowRect(m_parent, &wr);
    const int x = lowerArrow.x - wr.left, y = lowerArrow.y - wr.top;
    EXPECT_NE(shot.at(x, y) & 0xFFFFFF, shot.at(x - GetSystemMetrics(SM_CXVSCROLL) / 2 + 1, y - 1) & 0xFFFFFF);
}

TEST_F(RangeTest, ScrollBarControlReportsArrowsPagesAndThumb)
{
    HWND bar = Make(L"ScrollBar", SBS_VERT, 91, 10, 10, 16, 200);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 100;
    si.nPage = 20;
    si.nPos = 0;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);

    Log().scrolls.clear();
    ClickAt(bar, 8, 196);  // the lower arrow
    ClickAt(bar, 8, 150);  // the track below the thumb
    ASSERT_EQ(Log().scrolls.size(), 4u);
    EXPECT_EQ(Log().scrolls[0], (std::pair<UINT, WPARAM> { WM_VSCROLL, SB_LINEDOWN }));
    EXPECT_EQ(Log().scrolls[1].second, SB_ENDSCROLL);
    EXPECT_EQ(Log().scrolls[2].second, SB_PAGEDOWN);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0) << "the owner moves the position, not the bar";

    Log().scrolls.clear();
    POINT thumb { 8, 20 }, lower { 8, 120 };
    ClientToScreen(bar, &thumb);
    ClientToScreen(bar, &lower);
    hl::MouseDown(thumb.x, thumb.y);
    hl::MouseMove(lower.x, lower.y);
    hl::MouseUp(lower.x, lower.y);
    hl::PumpUntilIdle();
    ASSERT_GE(Log().scrolls.size(), 3u);
    EXPECT_EQ(LOWORD(Log().scrolls[0].second), SB_THUMBTRACK);
    EXPECT_GT(HIWORD(Log().scrolls[0].second), 0);
    EXPECT_EQ(LOWORD(Log().scrolls[Log().scrolls.size() - 2].second), SB_THUMBPOSITION);
}

TEST_F(RangeTest, UpDownStepsItsBuddyAndAsksFirst)
{
    HWND buddy = Make(L"Edit", ES_NUMBER | ES_AUTOHSCROLL, 92, 10, 10, 80, 24, L"5");
    HWND spin = Make(UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 93, 0, 0, 16, 24);
    EXPECT_EQ(HWND(static_cast<std::uint32_t>(SendMessageW(spin, UDM_GETBUDDY, 0, 0))), buddy);
    RECT buddyRect, spinRect;
    GetWindowRect(buddy, &buddyRect);
    GetWindowRect(spin, &spinRect);
    EXPECT_EQ(spinRect.left, buddyRect.right) << "the arrows sit at the buddy's right edge";

    EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100)) << "Windows' default range runs 100 to 0";
    SendMessageW(spin, UDM_SETRANGE32, 0, 10);
    RECT client;
    GetClientRect(spin, &client);
    ClickAt(spin, client.right / 2, 2);
    EXPECT_EQ(Text(buddy), L"6");
    ASSERT_EQ(Log().deltas.size(), 1u);
    EXPECT_EQ(Log().deltas[0].iPos, 5);
    EXPECT_EQ(Log().deltas[0].iDelta, 1);

    Log().deltaAnswer = TRUE;
    ClickAt(spin, client.right / 2, client.bottom - 2);
    EXPECT_EQ(Text(buddy), L"6") << "a non-zero answer to UDN_DELTAPOS cancels the step";
    Log().deltaAnswer = FALSE;

    SendMessageW(spin, UDM_SETPOS32, 0, 10);
    ClickAt(spin, client.right / 2, 2);
    EXPECT_EQ(Text(buddy), L"10") << "no wrap without UDS_WRAP";
    SetWindowTextW(buddy, L"x");
    BOOL error = FALSE;
    SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
    EXPECT_TRUE(error);
}

// The pixels of one colour inside `r` of a capture: their bounding box and the count in each
// line across the arrow's axis (rows for up and down, columns for left and right).
struct Glyph {
    RECT box { 0, 0, 0, 0 };
    std::vector<int> lines;
    int count { 0 };
};

Glyph GlyphIn(const platform::PixelBuffer& shot, const RECT& r, COLORREF colour, bool vertical)
{
    const std::uint32_t want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    Glyph g;
    g.box = RECT { r.right, r.bottom, r.left, r.top };
    g.lines.assign(static_cast<size_t>(vertical ? r.bottom - r.top : r.right - r.left), 0);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if ((shot.at(x, y) & 0xFFFFFF) != want) continue;
            ++g.count;
            ++g.lines[static_cast<size_t>(vertical ? y - r.top : x - r.left)];
            g.box = RECT { std::min(g.box.left, x), std::min(g.box.top, y), std::max(g.box.right, x + 1),
                           std::max(g.box.bottom, y + 1) };
        }
    return g;
}

// The non-empty lines of a glyph, from its start (top or left) on.
std::vector<int> Filled(const Glyph& g)
{
    std::vector<int> out;
    for (int n : g.lines)
        if (n) out.push_back(n);
    return out;
}

TEST_F(RangeTest, UpDownArrowsPointOutOfEachHalfAndGreyWhenDisabled)
{
    struct Case {
        const char* name;
        DWORD style;
        int cx, cy;
        bool enabled;
    };
    const Case cases[] = {
        { "vertical", 0, 16, 24, true },
        { "horizontal", UDS_HORZ, 32, 16, true },
        { "vertical disabled", WS_DISABLED, 16, 24, false },
        { "horizontal disabled", UDS_HORZ | WS_DISABLED, 32, 16, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND spin = Make(UPDOWN_CLASSW, c.style, 95, 10, 10, c.cx, c.cy);
        ASSERT_TRUE(spin);
        const platform::PixelBuffer shot = hl::CaptureWindow(spin);
        const bool vertical = !(c.style & UDS_HORZ);
        // Up (or right) first, then down (or left).
        const RECT halves[2] = { vertical ? RECT { 0, 0, c.cx, c.cy / 2 } : RECT { c.cx / 2, 0, c.cx, c.cy },
                                 vertical ? RECT { 0, c.cy / 2, c.cx, c.cy } : RECT { 0, 0, c.cx / 2, c.cy } };
        for (int h = 0; h < 2; ++h) {
            const RECT& r = halves[h];
            // Inside the button's edge, whose grey lines hold the shadow colour too.
            const RECT face { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 };
            const Glyph ink = GlyphIn(shot, r, GetSysColor(COLOR_BTNTEXT), vertical);
            const Glyph glyph = c.enabled ? ink : GlyphIn(shot, face, GetSysColor(COLOR_BTNSHADOW), vertical);
            if (!c.enabled) {
                EXPECT_EQ(ink.count, 0) << "no dark glyph on a disabled control";
                EXPECT_GT(GlyphIn(shot, face, GetSysColor(COLOR_BTNHIGHLIGHT), vertical).count, 0) << "the embossed light copy";
            }
            ASSERT_GE(glyph.count, 4) << "half " << h;
            const int left = glyph.box.left - r.left, right = r.right - glyph.box.right;
            const int top = glyph.box.top - r.top, bottom = r.bottom - glyph.box.bottom;
            EXPECT_LE(std::abs(left - right), 2) << "centred across, half " << h;
            EXPECT_LE(std::abs(top - bottom), 2) << "centred along, half " << h;
            // Each line is two pixels wider than the one before it, away from the tip (which is
            // last for the down and the right arrows).
            std::vector<int> lines = Filled(glyph);
            if (vertical == (h == 1)) std::reverse(lines.begin(), lines.end());
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines.front(), 1) << "the tip, half " << h;
            for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[i - 1] + 2) << "half " << h;
        }
        DestroyWindow(spin);
    }
}

TEST_F(RangeTest, UpDownArrowsLookAsKept)
{
    // Vertical controls enabled, pressed and disabled; horizontal ones enabled, disabled and tall.
    const HWND host = Make(L"Static", 0, 96, 0, 0, 150, 40);
    ASSERT_TRUE(host);
    const auto spin = [&](DWORD style, int x, int cx, int cy) {
        return CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | style, x, 4, cx, cy, host, HMENU(),
                               HINSTANCE(), nullptr);
    };
    spin(0, 4, 16, 30);
    const HWND pressed = spin(0, 24, 16, 30);
    spin(WS_DISABLED, 44, 16, 30);
    spin(UDS_HORZ, 64, 24, 16);
    spin(UDS_HORZ | WS_DISABLED, 92, 24, 16);
    const HWND large = spin(UDS_HORZ, 120, 26, 30);
    ASSERT_TRUE(pressed && large);
    hl::PumpUntilIdle();
    POINT at { 8, 4 };
    ClientToScreen(pressed, &at);
    hl::MouseDown(at.x, at.y);
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(host);
    hl::MouseUp(at.x, at.y);
    hl::PumpUntilIdle();

    const std::string golden = std::string(VEKO_SOURCE_DIR) + "/platform/tests/controls/golden/updown_arrows.png";
    hl::CaptureWindowToPng(host, (std::filesystem::temp_directory_path() / "updown_arrows.png").string());
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

TEST_F(RangeTest, ProgressClampsAndStepsAround)
{
    HWND bar = Make(PROGRESS_CLASSW, 0, 94, 10, 10, 200, 20);
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELONG(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 80, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 20, 0), 10);
    EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), 50);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 20) << "past the end the bar starts over";
    EXPECT_EQ(SendMessageW(bar, PBM_DELTAPOS, 5, 0), 20);
    PBRANGE range;
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 50);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 25);
}

}  // namespace
}  // namespace ctltest
