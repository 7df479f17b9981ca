// The first-generation custom combo box: its row height, the face in the three looks with the
// normal strip under the button, the button picture centred by one frame, the edit placed on
// a size change, list items filled one pixel beyond their rectangle, and its pictures.
#include <memory>

#include "combos_fixture.h"
#include "controls/CustomComboBox.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

namespace combotest {
namespace {

constexpr UINT Id = 21;
constexpr DWORD ListStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
// The three faces and the frame differ from each other, so a single pixel tells which look was
// drawn.
constexpr COLORREF Normal = RGB(250, 250, 250);
constexpr COLORREF Over = RGB(220, 235, 250);
constexpr COLORREF Pressed = RGB(180, 205, 235);
constexpr COLORREF Frame = RGB(120, 130, 140);

// Captured pixels hold red in the high colour byte, a COLORREF holds it in the low one. 0xFFDCEBFA
// gives 220, 235, 250, which is Over; alpha is dropped.
COLORREF ColourAt(const platform::PixelBuffer& shot, int x, int y)
{
    const std::uint32_t argb = shot.at(x, y);
    return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

void Dress(CCustomComboBox& combo)
{
    combo.SetBkClr(Normal, Over, Pressed);
    combo.SetTextClr(RGB(30, 30, 30), RGB(0, 60, 160), RGB(160, 0, 0));
    combo.SetFrameClr(Frame);
    LOGFONTW font {};
    font.lfHeight = -12;
    wcscpy(font.lfFaceName, L"宋体");
    combo.SetTextFont(font);
}

// The host is declared first, so it exists when the combo is created and is destroyed after it.
struct Custom1 {
    Host host;
    CCustomComboBox combo;

    explicit Custom1(DWORD style = ListStyle, int width = 140)
    {
        // The height of 120 covers the field and the dropped list. EXPECT_TRUE is used because the
        // ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(combo.Create(style, CRect(10, 10, 10 + width, 130), &host, Id));
        Dress(combo);
    }
    platform::PixelBuffer Shot()
    {
        // Paints at once instead of waiting for the queue, then lets posted messages run, so the
        // capture shows the state that the test has just set.
        combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        platform::headless::PumpUntilIdle();
        return platform::headless::CaptureWindow(combo.m_hWnd);
    }
};

TEST(CustomCombo1Test, RowsAreTwentyTwoPixelsScaledAndTruncated)
{
    CCustomComboBox combo;
    MEASUREITEMSTRUCT item {};
    combo.MeasureItem(&item);
    // The cast drops the fraction: a scale of 1.25 gives 27.5 and so 27 rows, not 28.
    EXPECT_EQ(item.itemHeight, static_cast<UINT>(22 * GetDpiScaleY()));
}

TEST(CustomCombo1Test, TheFaceTakesTheStateLookLeftOfTheButtonOnly)
{
    Custom1 c;
    const RECT button = InfoOf(c.combo.m_hWnd).rcButton;
    struct Case {
        const char* name;
        UINT message;
        WPARAM flags;
        COLORREF face;
    };
    // The rows run in order on one combo box. "left" follows the pressed hover, so it also shows
    // that leaving ends the pressed look. The last row has flags 1 | 4 = 5: the left button counts
    // as pressed only when no other flag is set with it.
    const Case cases[] = {
        { "resting", 0, 0, Normal },
        { "hover", WM_MOUSEHOVER, 0, Over },
        { "hover with the left button", WM_MOUSEHOVER, MK_LBUTTON, Pressed },
        { "left", WM_MOUSELEAVE, 0, Normal },
        { "hover with left and shift", WM_MOUSEHOVER, MK_LBUTTON | MK_SHIFT, Over },
    };
    for (const Case& k : cases) {
        // Each hover starts from the resting state, so a row cannot pass on what the previous
        // hover left behind.
        if (k.message == WM_MOUSEHOVER) c.combo.SendMessage(WM_MOUSELEAVE);
        if (k.message) c.combo.SendMessage(k.message, k.flags, 0);
        const platform::PixelBuffer shot = c.Shot();
        // The list is empty, so no item text can cover the pixel near the left edge.
        EXPECT_EQ(ColourAt(shot, 4, shot.height / 2), k.face) << k.name;
        EXPECT_EQ(ColourAt(shot, button.left + 2, shot.height / 2), Normal) << k.name << ": the button's strip";
        EXPECT_EQ(ColourAt(shot, 0, 0), Frame) << k.name;
        EXPECT_EQ(ColourAt(shot, shot.width - 1, shot.height - 1), Frame) << k.name;
    }
}

TEST(CustomCombo1Test, TheButtonPictureIsCentredByOneFrame)
{
    Custom1 c;
    // Two 8 x 8 frames: red, then blue; only the first is drawn.
    Gdiplus::Bitmap strip(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            strip.SetPixel(x, y, x < 8 ? Gdiplus::Color(255, 255, 0, 0) : Gdiplus::Color(255, 0, 0, 255));
    for (int frames : { 2, 0 }) {
        c.combo.SetBtnImage(&strip, frames);
        const platform::PixelBuffer shot = c.Shot();
        const RECT button = InfoOf(c.combo.m_hWnd).rcButton;
        // Starts inside out, so the first red pixel sets all four sides. Right and bottom are one
        // past the last red pixel, which makes right - left the plain width, 8 for one frame.
        RECT red { shot.width, shot.height, -1, -1 };
        int blue = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const COLORREF p = ColourAt(shot, x, y);
                blue += p == RGB(0, 0, 255);
                if (p != RGB(255, 0, 0)) continue;
                red = RECT { std::min<LONG>(red.left, x), std::min<LONG>(red.top, y), std::max<LONG>(red.right, x + 1),
                             std::max<LONG>(red.bottom, y + 1) };
            }
        if (frames == 2) {
            EXPECT_EQ(blue, 0) << "the second frame stays out";
            EXPECT_EQ(red.right - red.left, 8);
            // Sums of opposite edges are twice the centres, so a difference of 1 is half a pixel,
            // the rounding of an odd gap. A button at 120 to 137 gives 257, a frame at 124 to 132
            // gives 256.
            EXPECT_LE(std::abs((red.left + red.right) - (button.left + button.right)), 1) << "centred across the button";
        } else {
            // Red is then just the left half of the 16 pixel picture, so its centre says nothing
            // about the button's and only the vertical check below still applies.
            EXPECT_GT(blue, 0) << "a frame count of 0 draws the strip as one frame";
        }
        EXPECT_LE(std::abs((red.top + red.bottom) - (button.top + button.bottom)), 1) << frames;
    }
}

TEST(CustomCombo1Test, ASizeChangeLeavesTheEditShortOfTheButton)
{
    // CBS_DROPDOWN instead of the list style: only this kind has an edit child to place.
    Custom1 c(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    c.combo.SetWindowPos(nullptr, 0, 0, 180, 24, SWP_NOMOVE | SWP_NOZORDER);
    const COMBOBOXINFO info = InfoOf(c.combo.m_hWnd);
    ASSERT_TRUE(info.hwndItem);
    RECT edit;
    ::GetWindowRect(info.hwndItem, &edit);
    // The edit's rectangle is in screen coordinates while rcItem is in the combo's client
    // coordinates, so the corner is converted before the two are compared.
    POINT at { edit.left, edit.top };
    ::ScreenToClient(c.combo.m_hWnd, &at);
    EXPECT_EQ(at.x, info.rcItem.left);
    EXPECT_EQ(at.y, info.rcItem.top);
    // The edit starts at the item's left and ends 25 scaled pixels before the right edge. At scale
    // 1 with an item left of 3, that is 180 - 25 - 3 = 152.
    EXPECT_EQ(edit.right - edit.left, 180 - static_cast<int>(25 * GetDpiScaleX()) - info.rcItem.left);
    EXPECT_EQ(edit.bottom - edit.top, info.rcItem.bottom - info.rcItem.top);
}

TEST(CustomCombo1Test, ItemsFillOnePixelBeyondTheirRectangleInTheirLook)
{
    Custom1 c;
    c.combo.AddString(L"600000");
    HDC screen = ::GetDC(HWND());
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 60, 40);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    struct Case {
        int id;
        UINT state;
        COLORREF fill;
    };
    // Focus with selection takes the hover look, selection alone the pressed one. The item id -1,
    // which stands for no item, must draw nothing, so its expected colour is the black background.
    const Case cases[] = { { 0, ODS_FOCUS | ODS_SELECTED, Over }, { 0, ODS_SELECTED, Pressed }, { 0, 0, Normal }, { -1, ODS_SELECTED, 0 } };
    for (const Case& k : cases) {
        // Blackened again for each case, or the fill of the previous one would pass for this
        // one's.
        const RECT all { 0, 0, 60, 40 };
        ::FillRect(dc, &all, HBRUSH(::GetStockObject(BLACK_BRUSH)));
        DRAWITEMSTRUCT item {};
        item.CtlType = ODT_COMBOBOX;
        item.itemID = static_cast<UINT>(k.id);
        item.itemState = k.state;
        item.hDC = dc;
        item.rcItem = RECT { 10, 10, 50, 30 };
        c.combo.DrawItem(&item);
        // The rectangle covers 10 to 49 across and 10 to 29 down, as right and bottom are
        // exclusive. Pixels (9, 9) and (50, 30) are therefore one step outside it, and (8, 8) is
        // two steps out and stays black.
        EXPECT_EQ(::GetPixel(dc, 9, 9), k.fill) << k.state << " " << k.id;
        EXPECT_EQ(::GetPixel(dc, 50, 30), k.fill) << k.state << " " << k.id;
        EXPECT_EQ(::GetPixel(dc, 8, 8), RGB(0, 0, 0)) << k.state << " " << k.id;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
}

TEST(CustomCombo1Test, LooksClosedHoveredAndOpen)
{
    Host host(200, 140);
    CCustomComboBox combo;
    ASSERT_TRUE(combo.Create(ListStyle, CRect(10, 10, 130, 120), &host, Id));
    Dress(combo);
    for (const wchar_t* s : { L"1分钟", L"5分钟", L"一个很长很长的周期名称" }) combo.AddString(s);
    // The longest name is selected for the closed pictures, so they also record how text too wide
    // for the field is drawn.
    combo.SetCurSel(2);
    ExpectWindowLikeGolden(combo.m_hWnd, "custom1_closed.png");
    combo.SendMessage(WM_MOUSEHOVER, 0, 0);
    ExpectWindowLikeGolden(combo.m_hWnd, "custom1_hover.png");
    // Ends the hover first, so that the open picture does not depend on the step before it.
    combo.SendMessage(WM_MOUSELEAVE);
    combo.SetCurSel(1);
    combo.ShowDropDown(TRUE);
    ExpectScreenAreaLikeGolden(host.m_hWnd, "custom1_open.png");
    combo.ShowDropDown(FALSE);
}

}  // namespace
}  // namespace combotest
