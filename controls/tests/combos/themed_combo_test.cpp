// The themed combo boxes: the widened drop list, the drawn chevron, the wheel switch, the
// list-open flag and their look closed, hovered and open.
#include "combos_fixture.h"
#include "controls/VkComboBox.h"

namespace combotest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace themed_combo_test {
namespace {

constexpr UINT Id = 9;

// The queue is run after the switch, so the tests see the list fully opened or closed.
void Drop(CComboBox& combo, bool open)
{
    combo.ShowDropDown(open ? TRUE : FALSE);
    platform::headless::PumpUntilIdle();
}

// The control is 8 pixels wide and has no items, so the 15 comes from the lower limit, not from
// the control or a text. The host must get neither the drop-down nor the close-up notice.
TEST(ThemedComboTest, EmptyControlDropsAtLeastFifteenPixelsWide)
{
    Host host;
    CVkComboBox2 combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 18, 200), &host, Id));
    Drop(combo, true);
    EXPECT_EQ(combo.SendMessage(CB_GETDROPPEDWIDTH), 15);
    EXPECT_TRUE(combo.IsListOpen());
    Drop(combo, false);
    EXPECT_FALSE(combo.IsListOpen());
    EXPECT_EQ(host.Count(WM_COMMAND, CBN_DROPDOWN), 0);
    EXPECT_EQ(host.Count(WM_COMMAND, CBN_CLOSEUP), 0);
}

TEST(ThemedComboTest, ListWidensToLongestItem)
{
    Host host;
    CVkComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 40, 200), &host, Id));
    combo.AddString(L"a");
    combo.AddString(L"a much longer item text");
    Drop(combo, true);
    HDC dc = ::GetDC(combo.m_hWnd);
    // The text has to be measured in the control's own font, or the widths would not agree. With a
    // null font the DC keeps its default one.
    const HFONT font(static_cast<std::uint32_t>(combo.SendMessage(WM_GETFONT)));
    HGDIOBJ old;
    if (font) old = ::SelectObject(dc, font);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"a much longer item text", 23, &size);
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(combo.m_hWnd, dc);
    // The list is as wide as the longest text plus 5 pixels; the 30-pixel control is narrower than
    // that.
    EXPECT_EQ(combo.SendMessage(CB_GETDROPPEDWIDTH), size.cx + 5);
}

// Counts the rows in which the colour occurs at least once, however many pixels it has there. The
// scan runs 4 pixels past the right edge, so strokes drawn beyond the box count too.
int RowsWith(HDC dc, const RECT& box, COLORREF color)
{
    int rows = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        bool found = false;
        for (int x = box.left; x < box.right + 4; ++x) found = found || ::GetPixel(dc, x, y) == color;
        rows += found ? 1 : 0;
    }
    return rows;
}

TEST(ThemedComboTest, EightPixelButtonDrawsFourRowChevronBothWays)
{
    HDC screen = ::GetDC(HWND());
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 40);
    // Kept to be selected back at the end: a bitmap should not be deleted while a DC still holds
    // it.
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    // 8 wide and 20 high, so the middle is at x = 14, y = 20.
    const RECT box { 10, 10, 18, 30 };
    for (bool open : { false, true }) {
        CVkComboBox2::DrawDropButton(dc, box, RGB(126, 126, 126), RGB(240, 240, 240), open);
        EXPECT_EQ(RowsWith(dc, box, RGB(126, 126, 126)), 4) << open;
        EXPECT_EQ(::GetPixel(dc, box.left, box.top), RGB(240, 240, 240));
    }
    // Closed, the arms meet at the bottom row: the rows narrow downwards.
    CVkComboBox2::DrawDropButton(dc, box, RGB(126, 126, 126), RGB(240, 240, 240), false);
    const int cy = 20;
    // Works out to (11, 19), and the next check to (17, 19): the two arms at equal distance from x
    // = 14.
    EXPECT_EQ(::GetPixel(dc, 14 - 4 + 2 - 1, cy - 2 + 1), RGB(126, 126, 126));
    EXPECT_EQ(::GetPixel(dc, 14 + 4 - 1, cy - 2 + 1), RGB(126, 126, 126));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
}

TEST(ThemedComboTest, WheelSwitchKeepsSelection)
{
    Host host;
    CVkComboBox2 combo(VkComboIgnoreWheel);
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 120, 200), &host, Id));
    combo.AddString(L"a");
    combo.AddString(L"b");
    combo.SetCurSel(0);
    // One notch down would normally move a combo from "a" to "b". TRUE reports the message as
    // handled, and the selection stays.
    EXPECT_EQ(combo.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), TRUE);
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST(ThemedComboTest, LooksClosedHoveredAndOpen)
{
    Host host(200, 120);
    CVkComboBox2 combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 100), &host, Id));
    combo.AddString(L"600000");
    combo.AddString(L"000001");
    combo.SetCurSel(0);
    ExpectWindowLikeGolden(combo.m_hWnd, "themed_closed.png");
    platform::headless::MouseMove(30, 15);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(combo.IsHover());
    ExpectWindowLikeGolden(combo.m_hWnd, "themed_hover.png");
    Drop(combo, true);
    // Taken from the screen, since the open list is a window of its own outside the combo.
    ExpectScreenAreaLikeGolden(host.m_hWnd, "themed_open.png");
    Drop(combo, false);
}

}  // namespace
}  // namespace themed_combo_test
}  // namespace combotest
