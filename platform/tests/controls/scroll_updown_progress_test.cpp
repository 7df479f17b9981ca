// Scroll bars (controls and window bars), up-down and progress controls.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

// Checks the glyph of an arrow button at `r` of a capture: dark when `enabled`, else embossed
// grey; centred in the button, its tip a single pixel at the start (the top or the left) when
// `tipFirst`, else at the end, and each line two pixels wider than the one before it, away from
// the tip. Returns the glyph's bounding box.
RECT ExpectArrowGlyph(const platform::PixelBuffer& shot, const RECT& r, bool vertical, bool tipFirst, bool enabled)
{
    // Inside the button's edge, whose grey lines hold the shadow colour too.
    const RECT face { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 };
    const Glyph ink = GlyphIn(shot, r, GetSysColor(COLOR_BTNTEXT), vertical);
    const Glyph glyph = enabled ? ink : GlyphIn(shot, face, GetSysColor(COLOR_BTNSHADOW), vertical);
    if (!enabled) {
        EXPECT_EQ(ink.count, 0) << "no dark glyph on a disabled arrow";
        EXPECT_GT(GlyphIn(shot, face, GetSysColor(COLOR_BTNHIGHLIGHT), vertical).count, 0) << "the embossed light copy";
    }
    EXPECT_GE(glyph.count, 4);
    if (glyph.count < 4) return glyph.box;
    const int left = glyph.box.left - r.left, right = r.right - glyph.box.right;
    const int top = glyph.box.top - r.top, bottom = r.bottom - glyph.box.bottom;
    EXPECT_LE(std::abs(left - right), 2) << "centred across";
    EXPECT_LE(std::abs(top - bottom), 2) << "centred along";
    std::vector<int> lines = Filled(glyph);
    if (!tipFirst) std::reverse(lines.begin(), lines.end());
    EXPECT_GE(lines.size(), 2u);
    if (lines.empty()) return glyph.box;
    EXPECT_EQ(lines.front(), 1) << "the tip";
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[i - 1] + 2) << "line " << i;
    return glyph.box;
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
            SCOPED_TRACE(h);
            ExpectArrowGlyph(shot, halves[h], vertical, vertical == (h == 0), c.enabled);
        }
        DestroyWindow(spin);
    }
}

// The two arrow buttons of a bar laid over `area` (a control's client area or a window bar's
// strip): the first (up or left) and the second.
std::pair<RECT, RECT> ArrowsOf(const RECT& area, bool vertical)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    const int size = vertical ? std::min(width, height / 2) : std::min(height, width / 2);
    if (vertical)
        return { RECT { area.left, area.top, area.right, area.top + size }, RECT { area.left, area.bottom - size, area.right, area.bottom } };
    return { RECT { area.left, area.top, area.left + size, area.bottom }, RECT { area.right - size, area.top, area.right, area.bottom } };
}

// Each arrow of a scroll bar control points out of its end, and shows grey while the control
// is disabled or kept by SIF_DISABLENOSCROLL with nothing to scroll; then nothing scrolls.
TEST_F(RangeTest, ScrollBarArrowsPointOutwardAndGreyWhileOff)
{
    enum class Off { None, Window, NoScroll };
    struct Case {
        const char* name;
        bool vertical;
        Off off;
    };
    const Case cases[] = {
        { "vertical", true, Off::None },
        { "horizontal", false, Off::None },
        { "disabled control, vertical", true, Off::Window },
        { "disabled control, horizontal", false, Off::Window },
        { "nothing to scroll, kept, vertical", true, Off::NoScroll },
        { "nothing to scroll, kept, horizontal", false, Off::NoScroll },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int cx = c.vertical ? 16 : 120, cy = c.vertical ? 120 : 16;
        const HWND bar = Make(L"ScrollBar", (c.vertical ? SBS_VERT : SBS_HORZ) | (c.off == Off::Window ? WS_DISABLED : 0),
                              97, 10, 10, cx, cy);
        ASSERT_TRUE(bar);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMax = c.off == Off::NoScroll ? 9 : 99;
        si.nPage = 10;
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(bar);
        const auto [first, second] = ArrowsOf(RECT { 0, 0, cx, cy }, c.vertical);
        const bool on = c.off == Off::None;
        ExpectArrowGlyph(shot, first, c.vertical, true, on);
        ExpectArrowGlyph(shot, second, c.vertical, false, on);

        Log().scrolls.clear();
        ClickAt(bar, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
        ClickAt(bar, cx / 2 + (c.vertical ? 0 : 20), cy / 2 + (c.vertical ? 20 : 0));
        std::vector<WORD> codes;
        for (const auto& [msg, wp] : Log().scrolls) codes.push_back(LOWORD(wp));
        const std::vector<WORD> expected = on ? std::vector<WORD> { SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL }
                                              : std::vector<WORD> {};
        EXPECT_EQ(codes, expected);
        DestroyWindow(bar);
    }

    // The arrows come back with a range that scrolls again, with or without SIF_DISABLENOSCROLL,
    // and with the control enabled again; a page alone that leaves nothing to scroll keeps them.
    struct Back {
        const char* name;
        UINT mask;
        bool disable;
    };
    for (const Back b : { Back { "kept again", SIF_RANGE | SIF_DISABLENOSCROLL, false },
                          Back { "a range alone", SIF_RANGE, false },
                          Back { "a disabled control enabled", SIF_RANGE, true } }) {
        SCOPED_TRACE(b.name);
        const HWND bar = Make(L"ScrollBar", SBS_VERT | (b.disable ? WS_DISABLED : 0), 98, 10, 10, 16, 120);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
        si.nMax = 9;
        si.nPage = 10;
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        si.fMask = SIF_PAGE;
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        const auto [first, second] = ArrowsOf(RECT { 0, 0, 16, 120 }, true);
        hl::PumpUntilIdle();
        ExpectArrowGlyph(hl::CaptureWindow(bar), first, true, true, false);
        si.fMask = b.mask;
        si.nMax = 99;
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        if (b.disable) {
            hl::PumpUntilIdle();
            ExpectArrowGlyph(hl::CaptureWindow(bar), second, true, false, false);
            EnableWindow(bar, TRUE);
        }
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(bar);
        ExpectArrowGlyph(shot, first, true, true, true);
        ExpectArrowGlyph(shot, second, true, false, true);
        DestroyWindow(bar);
    }
}

// Held down, an arrow sinks: its edge goes flat and its glyph moves a pixel down and to the
// right. It scrolls again after a pause, then steadily, while the pointer stays on it; it pops
// up and stops while the pointer is off it, and the scroll ends when the button comes up.
TEST_F(RangeTest, ScrollBarArrowSinksAndRepeatsWhileHeld)
{
    const HWND bar = Make(L"ScrollBar", SBS_VERT, 99, 10, 10, 16, 120);
    SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
    hl::PumpUntilIdle();
    const RECT second = ArrowsOf(RECT { 0, 0, 16, 120 }, true).second;
    const RECT up = ExpectArrowGlyph(hl::CaptureWindow(bar), second, true, false, true);
    POINT on { 8, 112 }, off { 8, 60 };
    ClientToScreen(bar, &on);
    ClientToScreen(bar, &off);
    const COLORREF light = RGB(227, 227, 227), shadow = RGB(160, 160, 160);
    const auto corner = [&](const platform::PixelBuffer& shot) { return shot.at(second.left, second.top) & 0xFFFFFF; };
    const auto rgb = [](COLORREF c) { return static_cast<std::uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
    const auto downsAfter = [&](std::uint64_t ms) {
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
        return std::count(Log().scrolls.begin(), Log().scrolls.end(), std::pair<UINT, WPARAM> { WM_VSCROLL, SB_LINEDOWN });
    };

    Log().scrolls.clear();
    hl::MouseDown(on.x, on.y);
    hl::PumpUntilIdle();
    platform::PixelBuffer shot = hl::CaptureWindow(bar);
    RECT held = ExpectArrowGlyph(shot, second, true, false, true);
    EXPECT_EQ(held.left, up.left + 1);
    EXPECT_EQ(held.top, up.top + 1);
    EXPECT_EQ(corner(shot), rgb(shadow)) << "a flat edge";
    const std::vector<std::pair<UINT, WPARAM>> pressed { { WM_VSCROLL, SB_LINEDOWN } };
    EXPECT_EQ(Log().scrolls, pressed) << "the scroll lasts while the arrow is held";
    EXPECT_EQ(downsAfter(150), 1) << "a pause before the repeat";
    EXPECT_EQ(downsAfter(60), 2);
    EXPECT_EQ(downsAfter(60), 3);

    hl::MouseMove(off.x, off.y);
    hl::PumpUntilIdle();
    shot = hl::CaptureWindow(bar);
    EXPECT_EQ(ExpectArrowGlyph(shot, second, true, false, true).top, up.top) << "up while the pointer is off it";
    EXPECT_EQ(corner(shot), rgb(light));
    EXPECT_EQ(downsAfter(60), 3) << "no repeat while the pointer is off it";
    EXPECT_EQ(downsAfter(60), 3);
    hl::MouseMove(on.x, on.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(ExpectArrowGlyph(hl::CaptureWindow(bar), second, true, false, true).top, up.top + 1) << "down again";
    EXPECT_EQ(downsAfter(60), 4);

    hl::MouseUp(on.x, on.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(ExpectArrowGlyph(hl::CaptureWindow(bar), second, true, false, true).top, up.top);
    EXPECT_EQ(Log().scrolls.back(), (std::pair<UINT, WPARAM> { WM_VSCROLL, SB_ENDSCROLL }));
    EXPECT_EQ(downsAfter(500), 4) << "no repeat after the release";
    EXPECT_EQ(Log().scrolls.size(), 5u);
    EXPECT_NE(GetCapture(), bar);
}

// A window's own bars draw the same arrows: sunk and repeating while held (seen from the
// window's scroll commands, inside the hold), grey while switched off.
TEST_F(RangeTest, WindowBarArrowsSinkAndRepeatWhileHeldAndGreyWhileOff)
{
    ShowScrollBar(m_parent, SB_BOTH, TRUE);
    SetScrollRange(m_parent, SB_VERT, 0, 100, TRUE);
    SetScrollRange(m_parent, SB_HORZ, 0, 100, TRUE);
    hl::PumpUntilIdle();
    RECT client, wr;
    GetClientRect(m_parent, &client);
    GetWindowRect(m_parent, &wr);
    POINT origin { 0, 0 };
    ClientToScreen(m_parent, &origin);
    OffsetRect(&client, origin.x - wr.left, origin.y - wr.top);  // in window coordinates
    const RECT vStrip { client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom };
    const RECT hStrip { client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL) };
    const std::pair<RECT, RECT> vertical = ArrowsOf(vStrip, true), horizontal = ArrowsOf(hStrip, false);
    const RECT upArrow = vertical.first, downArrow = vertical.second;
    const RECT leftArrow = horizontal.first, rightArrow = horizontal.second;
    auto expectAll = [&](bool up, bool down, bool left, bool right) {
        const platform::PixelBuffer shot = hl::CaptureWindow(m_parent);
        ExpectArrowGlyph(shot, upArrow, true, true, up);
        ExpectArrowGlyph(shot, downArrow, true, false, down);
        ExpectArrowGlyph(shot, leftArrow, false, true, left);
        return ExpectArrowGlyph(shot, rightArrow, false, false, right);
    };
    const RECT rightUp = expectAll(true, true, true, true);

    // Inside the hold: the first command comes at once and the next after the pause, then the
    // button comes up after the third.
    std::optional<RECT> rightHeld;
    POINT at { (rightArrow.left + rightArrow.right) / 2 + wr.left, (rightArrow.top + rightArrow.bottom) / 2 + wr.top };
    int rights = 0;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd != m_parent || r.message != WM_HSCROLL || LOWORD(r.wParam) != SB_LINERIGHT) return;
        ++rights;
        if (rights == 1) rightHeld = ExpectArrowGlyph(hl::CaptureWindow(m_parent), rightArrow, false, false, true);
        if (rights < 3) hl::AdvanceClock(rights == 1 ? 210 : 60);
        else hl::MouseUp(at.x, at.y);
    });
    Log().scrolls.clear();
    hl::MouseDown(at.x, at.y);
    hl::PumpUntilIdle();
    hl::RemoveMessageSpy(spy);
    const std::vector<std::pair<UINT, WPARAM>> scrolled { { WM_HSCROLL, SB_LINERIGHT }, { WM_HSCROLL, SB_LINERIGHT },
                                                          { WM_HSCROLL, SB_LINERIGHT }, { WM_HSCROLL, SB_ENDSCROLL } };
    EXPECT_EQ(Log().scrolls, scrolled);
    hl::AdvanceClock(500);
    hl::PumpUntilIdle();
    EXPECT_EQ(Log().scrolls, scrolled) << "no repeat after the release";
    ASSERT_TRUE(rightHeld);
    EXPECT_EQ(rightHeld->left, rightUp.left + 1);
    EXPECT_EQ(rightHeld->top, rightUp.top + 1);
    EXPECT_EQ(expectAll(true, true, true, true).left, rightUp.left) << "up again after the release";
    EXPECT_NE(GetCapture(), m_parent);

    // Kept with nothing to scroll, a bar's arrows are off and do not scroll; the other bar's
    // stay on, and a range that scrolls brings them back.
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nMax = 9;
    si.nPage = 10;
    SetScrollInfo(m_parent, SB_HORZ, &si, TRUE);
    hl::PumpUntilIdle();
    expectAll(true, true, false, false);
    Log().scrolls.clear();
    const POINT leftAt { (leftArrow.left + leftArrow.right) / 2 + wr.left, (leftArrow.top + leftArrow.bottom) / 2 + wr.top };
    hl::AdvanceClock(1000);
    hl::Click(leftAt.x, leftAt.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Log().scrolls.empty()) << "an arrow that is off does not scroll";
    si.nMax = 99;
    SetScrollInfo(m_parent, SB_HORZ, &si, TRUE);
    hl::PumpUntilIdle();
    expectAll(true, true, true, true);
}

// Compares a capture with the golden picture of that name (VEKO_UPDATE_GOLDEN writes it anew);
// the capture is left in the temporary folder to look at.
void ExpectLikeKeptGolden(const platform::PixelBuffer& shot, const std::string& name)
{
    const std::string golden = std::string(VEKO_SOURCE_DIR) + "/platform/tests/controls/golden/" + name;
    platform::SaveImageFile(shot, platform::ImageFormat::Png, (std::filesystem::temp_directory_path() / name).string());
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

// Captures `host` while the button is held at a client point of `control`, then lets it go.
platform::PixelBuffer CaptureWhilePressed(HWND host, HWND control, POINT at)
{
    ClientToScreen(control, &at);
    hl::MouseDown(at.x, at.y);
    hl::PumpUntilIdle();
    platform::PixelBuffer shot = hl::CaptureWindow(host);
    hl::MouseUp(at.x, at.y);
    hl::PumpUntilIdle();
    return shot;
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
    ExpectLikeKeptGolden(CaptureWhilePressed(host, pressed, POINT { 8, 4 }), "updown_arrows.png");
}

TEST_F(RangeTest, ScrollBarArrowsLookAsKept)
{
    // Vertical controls enabled, held and disabled; horizontal ones enabled, disabled and kept
    // with nothing to scroll; a window with both bars of its own.
    const HWND host = Make(L"Static", 0, 96, 0, 0, 224, 76);
    ASSERT_TRUE(host);
    const auto bar = [&](DWORD style, int x, int y, int cx, int cy, int max = 99) {
        const HWND h = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, host, HMENU(),
                                       HINSTANCE(), nullptr);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMax = max;
        si.nPage = 10;
        si.nPos = 30;
        SetScrollInfo(h, SB_CTL, &si, TRUE);
        return h;
    };
    bar(SBS_VERT, 4, 4, 16, 68);
    const HWND held = bar(SBS_VERT, 24, 4, 16, 68);
    bar(SBS_VERT | WS_DISABLED, 44, 4, 16, 68);
    bar(SBS_HORZ, 64, 4, 80, 16);
    bar(SBS_HORZ | WS_DISABLED, 64, 28, 80, 16);
    bar(SBS_HORZ, 64, 52, 80, 16, 9);
    const HWND window = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 152, 4,
                                        68, 68, host, HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(held && window);
    SetScrollRange(window, SB_VERT, 0, 50, TRUE);
    SetScrollRange(window, SB_HORZ, 0, 50, TRUE);
    hl::PumpUntilIdle();
    ExpectLikeKeptGolden(CaptureWhilePressed(host, held, POINT { 8, 62 }), "scrollbar_arrows.png");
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
