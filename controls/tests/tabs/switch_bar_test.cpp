// The text switch bar: arrows only when the items do not fit, scrolling, selection clamping,
// toggles among the right-hand buttons and the hit rules.
#include <string>

#include "controls/ESwitch.h"
#include "tabs/ESwitchCaption.h"
#include "trade_tabs_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;

// The bar's background and its scroll arrows. A green pixel where an arrow would be drawn proves
// that the arrow is absent.
constexpr COLORREF BarGreen = RGB(0, 168, 0);
constexpr COLORREF ArrowDark = RGB(100, 100, 100);

// The bar under test is not a window: it draws through a device context handed to it, and the
// tests call its mouse functions directly with points. Results are read back from the window that
// the context belongs to.
class SwitchBar : public testing::Test {
protected:
    SwitchBar()
    {
        window.CreateEx(0, AfxDefaultWndClass(), L"switch", WS_POPUP | WS_VISIBLE, 100, 100, Width, Height, HWND(),
                        HMENU());
        // Lets the new window handle its pending messages first, so that they do not paint over
        // what the bar draws later.
        PumpUntilIdle();
        dc = ::GetDC(window.m_hWnd);
        const LOGFONTW normal = tabstest::SongFont();
        LOGFONTW bold = normal;
        bold.lfWeight = FW_BOLD;
        font = ::CreateFontIndirectW(&normal);
        boldFont = ::CreateFontIndirectW(&bold);
        // The bar needs the context when it is built, and its fonts and area before the first
        // paint.
        bar = std::make_unique<CESwitch>(dc);
        bar->SetFont(font, boldFont);
        RECT area { 0, 0, Width, Height };
        bar->OnSize(area);
    }
    ~SwitchBar() override
    {
        // The bar goes first because it was given the context and the fonts that are released
        // next.
        bar.reset();
        ::ReleaseDC(window.m_hWnd, dc);
        ::DeleteObject(font);
        ::DeleteObject(boldFont);
        window.DestroyWindow();
        PumpUntilIdle();
    }
    COLORREF Pixel(int x, int y)
    {
        // The captured pixel holds red above green above blue, while a COLORREF holds red in the
        // lowest byte, so the channels are repacked before comparing.
        const std::uint32_t argb = Picture().at(x, y);
        return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
    }
    platform::PixelBuffer Picture() { return tabstest::hl::CaptureWindow(window.m_hWnd); }
    // Meaningful once OnPaint has laid the buttons out, so tests paint before asking for a point.
    POINT ButtonMiddle(int index) const
    {
        const RECT r = bar->GetButtonRect(index);
        return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    // Window and bar area share this size, so a bar coordinate is also a pixel coordinate in the
    // captured picture.
    static constexpr int Width = 300;
    static constexpr int Height = 24;
    CWnd window;
    HDC dc {};
    HFONT font {};
    HFONT boldFont {};
    std::unique_ptr<CESwitch> bar;
};

TEST_F(SwitchBar, ItemsThatFitShowNoArrowsAndStartAtThree)
{
    // Three short captions fit in 300 pixels, so the items begin at the left edge and no room is
    // kept for arrows.
    for (const wchar_t* text : { L"甲", L"乙", L"丙" }) bar->AddItem(text, 0, 0);
    bar->OnPaint();
    EXPECT_EQ(bar->IsInLeftButton(POINT { 1, 10 }), 0) << "the first item's rectangle starts at 0";
    EXPECT_EQ(bar->IsInLeftButton(POINT { 0, 10 }), -1) << "edges do not count";
    EXPECT_EQ(bar->IsInLeftButton(POINT { 20, 10 }), 1);
    // Close to x 15, where the next test presses the right arrow.
    EXPECT_EQ(Pixel(16, Height / 2), BarGreen) << "no arrow";
    EXPECT_EQ(Pixel(100, Height / 2), BarGreen);
}

TEST_F(SwitchBar, ItemsThatDoNotFitScrollBehindArrows)
{
    // Twelve captions of three characters are too wide for the bar, so the arrows appear and the
    // items start to the right of them.
    for (int i = 0; i < 12; ++i) bar->AddItem(L"一二三", static_cast<DWORD>(i), 0);
    bar->OnPaint();
    EXPECT_EQ(Pixel(3, Height / 2), ArrowDark) << "the left arrow's tip";
    EXPECT_EQ(bar->IsInLeftButton(POINT { 21, 10 }), 0) << "the first item starts behind the arrows";

    EXPECT_EQ(bar->OnLButtonDown(POINT { 5, Height / 2 }), CESwitch::NoItem);
    EXPECT_EQ(bar->IsInLeftButton(POINT { 21, 10 }), 0) << "nothing to scroll back to";

    // Hit results are item indexes, not slots: after one step the same point gives 1 instead of 0.
    // No OnPaint is called in between, so the press itself must bring the rectangles up to date.
    EXPECT_EQ(bar->OnLButtonDown(POINT { 15, Height / 2 }), CESwitch::NoItem);
    EXPECT_EQ(bar->IsInLeftButton(POINT { 21, 10 }), 1) << "one item on";
    EXPECT_EQ(bar->IsInLeftButton(POINT { 5, 10 }), -1) << "the item scrolled off has no rectangle";
    EXPECT_EQ(bar->OnLButtonDown(POINT { 5, Height / 2 }), CESwitch::NoItem);
    EXPECT_EQ(bar->IsInLeftButton(POINT { 21, 10 }), 0);
    EXPECT_EQ(bar->GetCurSelEx(), -1) << "arrows select nothing";
}

TEST_F(SwitchBar, AClickSelectsTheItemUnderIt)
{
    // The data values 10 to 12 differ from the indexes 0 to 2, so mixing the two up would show.
    for (int i = 0; i < 3; ++i) bar->AddItem(L"一二", static_cast<DWORD>(10 + i), 2);
    bar->OnPaint();
    EXPECT_EQ(bar->OnLButtonDown(POINT { 40, 10 }), 1);
    EXPECT_EQ(bar->GetCurSelEx(), 1);
    EXPECT_EQ(bar->OnLButtonDown(POINT { 200, 10 }), CESwitch::NoItem);
    EXPECT_EQ(bar->OnLButtonDown(POINT { 40, 40 }), CESwitch::NoItem) << "outside the bar";
    // SetCurSel looks an item up by its data: 12 selects index 2, and 99 matches nothing and
    // clears the selection.
    bar->SetCurSel(12);
    EXPECT_EQ(bar->GetCurSelEx(), 2);
    bar->SetCurSel(99);
    EXPECT_EQ(bar->GetCurSelEx(), -1);
    EXPECT_EQ(bar->GetItemData(0), 10);
    EXPECT_EQ(bar->GetItemData(3), -1);
}

TEST_F(SwitchBar, GetCurSelClampsAndStores)
{
    for (int i = 0; i < 5; ++i) bar->AddItem(L"x", 0, 0);
    // _SetCurSel takes an index and does not limit it to the five items. GetCurSel clamps 9 to 4
    // and writes it back, which is why GetCurSelEx, read afterwards, also gives 4.
    bar->_SetCurSel(9);
    EXPECT_EQ(bar->GetCurSel(), 4);
    EXPECT_EQ(bar->GetCurSelEx(), 4);
    bar->_SetCurSel(-3);
    EXPECT_EQ(bar->GetCurSel(), 0);
    bar->RemoveAll();
    // On an empty bar the two getters differ: this one says -1 for no selection, while GetCurSel
    // falls back to 0.
    EXPECT_EQ(bar->GetCurSelEx(), -1);
    EXPECT_EQ(bar->GetCurSel(), 0);
}

TEST_F(SwitchBar, AToggleFlipsAndAnotherButtonResetsIt)
{
    bar->AddItem(L"甲", 0, 0);
    bar->AdditionalButton(L"设置", 50, 0, 7, 0);
    bar->AdditionalButton(L"展开", 50, 0, 9, CESwitch::ToggleButton);
    bar->OnPaint();
    // Baseline with the toggle in its starting state; the later pictures are compared with it
    // pixel by pixel.
    const platform::PixelBuffer start = Picture();

    // The hit test has a side effect: a hit on a toggle flips it and redraws it, so calling it
    // twice restores the baseline.
    EXPECT_EQ(bar->IsInRightButton(ButtonMiddle(1)), 9);
    EXPECT_NE(Picture().pixels, start.pixels) << "the mark turned";
    EXPECT_EQ(bar->IsInRightButton(ButtonMiddle(1)), 9);
    EXPECT_EQ(Picture().pixels, start.pixels) << "back in its starting state";

    // Flips the toggle once more, so that the press on the other button has something to reset.
    EXPECT_EQ(bar->IsInRightButton(ButtonMiddle(1)), 9);
    EXPECT_EQ(bar->IsInRightButton(ButtonMiddle(0)), 7);
    bar->OnPaint();
    EXPECT_EQ(Picture().pixels, start.pixels) << "reset by the other button";

    EXPECT_EQ(bar->IsInRightButton(POINT { 5, 5 }), -1);
    EXPECT_EQ(bar->GetAdditionalItemDataEx(1), 9u);
    EXPECT_EQ(bar->GetAdditionalItemDataEx(2), 0u);
}

TEST_F(SwitchBar, ButtonsPackFromTheRightInLeftToRightOrder)
{
    bar->AdditionalButton(L"A", 40, 0, 1, 0);
    bar->AdditionalButton(L"B", 30, 0, 2, 0);
    bar->OnPaint();
    // The button added last sits furthest right, 2 pixels from the edge. B covers 268 to 298, and
    // A ends where B begins, so its left edge is 268 - 40 = 228.
    EXPECT_EQ(bar->GetButtonRect(1).right, Width - 2);
    EXPECT_EQ(bar->GetButtonRect(1).left, Width - 32);
    EXPECT_EQ(bar->GetButtonRect(0).left, Width - 72);
    EXPECT_EQ(bar->GetButtonRect(0).top, 3);
    bar->RemoveAdditionButton();
    // Asking for a button that no longer exists gives a rectangle with its right edge at 0.
    EXPECT_EQ(bar->GetButtonRect(0).right, 0);
}

TEST_F(SwitchBar, TheHotButtonTurnsYellow)
{
    bar->AdditionalButton(L"设置设置", 70, 0, 7, 0);
    bar->OnPaint();
    const RECT r = bar->GetButtonRect(0);
    // Counts pure yellow pixels inside the button, with the alpha byte masked off. OnMouseMove
    // repaints by itself, so the count changes without a call to OnPaint.
    auto yellowPixels = [&] {
        const platform::PixelBuffer shot = Picture();
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += (shot.at(x, y) & 0xFFFFFF) == 0xFFFF00;
        return n;
    };
    EXPECT_EQ(yellowPixels(), 0);
    bar->OnMouseMove(ButtonMiddle(0));
    EXPECT_GT(yellowPixels(), 0);
    bar->OnMouseMove(POINT { 5, 5 });
    EXPECT_EQ(yellowPixels(), 0);
}

TEST(SwitchCaption, ButtonCaptionsKeepThirtyOneCharactersAndAToggleMark)
{
    // Forty characters are cut to 31. A plain button gets no mark; a toggle gets one after its
    // text, chosen by whether dwValue is 0 or 1.
    ESwitchItem button { std::wstring(40, L'x'), 0, 0, 50, 0 };
    EXPECT_EQ(zrctrls::SwitchButtonCaption(button), std::wstring(31, L'x'));
    button.strText = L"展开";
    button.byType = CESwitch::ToggleButton;
    EXPECT_EQ(zrctrls::SwitchButtonCaption(button), L"展开△");
    button.dwValue = 1;
    EXPECT_EQ(zrctrls::SwitchButtonCaption(button), L"展开▽");
}

TEST_F(SwitchBar, ABarWithoutSizePaintsNothing)
{
    bar->AddItem(L"甲", 0, 0);
    RECT none { 10, 10, 10, 10 };
    bar->OnSize(none);
    bar->OnPaint();
    // The point tested below would lie inside this rectangle if its corners were swapped, so the
    // misses show that an inverted area is treated as empty.
    RECT inverted { 50, 50, 10, 10 };
    bar->OnSize(inverted);
    bar->OnPaint();
    EXPECT_EQ(bar->OnLButtonDown(POINT { 20, 20 }), CESwitch::NoItem);
    EXPECT_EQ(bar->IsInLeftButton(POINT { 20, 20 }), -1);
}

TEST_F(SwitchBar, ArrowsItemsAndAToggle)
{
    // Two buttons of 54 and 44 pixels narrow the space for eight items. Item 1 gets a different
    // third argument, so the picture covers both values.
    for (int i = 0; i < 8; ++i) bar->AddItem(i % 2 ? L"期货" : L"股票", static_cast<DWORD>(i), i == 1 ? 1 : 2);
    bar->AdditionalButton(L"更多", 54, 1, 5, CESwitch::ToggleButton);
    bar->AdditionalButton(L"设置", 44, 0, 6, 0);
    bar->_SetCurSel(2);
    bar->OnPaint();
    tabstest::ExpectGolden(window.m_hWnd, "switch_bar");
}

}  // namespace
