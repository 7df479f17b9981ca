// Pictures of both trade tab rows in the top and the bottom style.
#include "controls/VKTCtrlConfig.h"
#include "controls/VkTabCtrl.h"
#include "controls/VkTabCtrl2.h"
#include "platform/afx/afxgdi.h"
#include "trade_tabs_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;

// A skin picture of three states side by side, each `third` wide: normal, hot, active, with a
// darker top row so the stretching shows.
HBITMAP StatePicture(int third, int height, COLORREF normal, COLORREF hot, COLORREF active)
{
    const HDC screen = ::GetDC(HWND());
    const HDC mem = ::CreateCompatibleDC(screen);
    // Made compatible with the screen, not with mem: a new memory context holds a monochrome
    // bitmap, and a bitmap made to match it would lose the colours.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, third * 3, height);
    const HGDIOBJ old = ::SelectObject(mem, bitmap);
    const COLORREF colours[3] { normal, hot, active };
    for (int state = 0; state < 3; ++state) {
        // With a third of 4, state 1 covers 4 to 8 of the 12 pixels.
        const RECT part { state * third, 0, (state + 1) * third, height };
        const HBRUSH brush = ::CreateSolidBrush(colours[state]);
        ::FillRect(mem, &part, brush);
        ::DeleteObject(brush);
        // The dark edge is the upper two rows of each third.
        const RECT edge { state * third, 0, (state + 1) * third, 2 };
        const HBRUSH dark = ::CreateSolidBrush(RGB(90, 90, 90));
        ::FillRect(mem, &edge, dark);
        ::DeleteObject(dark);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(HWND(), screen);
    // The bitmap belongs to the caller; the fixture below deletes those it asks for.
    return bitmap;
}

// The skins are static members of the configuration class and so shared by the whole process. The
// constructor installs them before any tab exists and the destructor takes them out again.
class TradeTabPictures : public testing::Test {
protected:
    TradeTabPictures()
    {
        using C = CVKTCtrlConfig;
        // The same colour three times, as the background has no states to tell apart.
        C::m_shTopTabBack = StatePicture(4, 24, RGB(200, 210, 225), RGB(200, 210, 225), RGB(200, 210, 225));
        C::m_shTopTabLeft = StatePicture(3, 20, RGB(120, 140, 170), RGB(240, 180, 60), RGB(255, 255, 255));
        C::m_shTopTabRight = StatePicture(3, 20, RGB(120, 140, 170), RGB(240, 180, 60), RGB(255, 255, 255));
        C::m_shTopTabMid = StatePicture(2, 20, RGB(170, 190, 215), RGB(250, 220, 150), RGB(255, 255, 255));
        // The hot and active thirds are black, so any use of them would stand out in the bottom
        // picture.
        C::m_shBottomTabLeft = StatePicture(3, 24, RGB(120, 160, 120), RGB(0, 0, 0), RGB(0, 0, 0));
        C::m_shBottomTabRight = StatePicture(3, 24, RGB(120, 160, 120), RGB(0, 0, 0), RGB(0, 0, 0));
        C::m_shBottomTabMid = StatePicture(2, 24, RGB(190, 220, 190), RGB(0, 0, 0), RGB(0, 0, 0));
        C::m_sclrTopTabText = RGB(20, 30, 60);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(dialog.Make());
    }
    ~TradeTabPictures() override
    {
        // The windows go first, so that nothing can still paint with the bitmaps deleted below.
        dialog.DestroyWindow();
        PumpUntilIdle();
        using C = CVKTCtrlConfig;
        // The loop runs over addresses, so the static handles themselves are cleared. Left alone,
        // they would name deleted bitmaps in the next test.
        for (HBITMAP* skin : { &C::m_shTopTabBack, &C::m_shTopTabLeft, &C::m_shTopTabRight, &C::m_shTopTabMid,
                               &C::m_shBottomTabLeft, &C::m_shBottomTabRight, &C::m_shBottomTabMid }) {
            ::DeleteObject(*skin);
            *skin = HBITMAP();
        }
    }
    template <class Tab>
    void Place(Tab& tab)
    {
        // Pumping lets the pending paint finish before the picture is compared.
        tab.MoveWindow(0, 0, 320, 80);
        PumpUntilIdle();
    }

    tabstest::NotifyDialog dialog;
};

TEST_F(TradeTabPictures, SkinnedRowInBothStyles)
{
    CVkTabCtrl tab(0, 0, 2, 24);
    ASSERT_TRUE(tab.Create(1, &dialog));
    CFont font;
    const LOGFONTW lf = tabstest::SongFont();
    font.CreateFontIndirect(&lf);
    tab.SetTabFont(&font);
    for (const wchar_t* caption : { L"买入", L"卖出", L"撤单", L"查询" }) tab.Add(caption);
    // Tab 1 is current and tab 2 hot, so with the plain tabs 0 and 3 one picture holds all three
    // states.
    tab.TabIndex(1, 1);
    tab.HotIndex(2);
    Place(tab);
    tabstest::ExpectGolden(tab.GetSafeHwnd(), "vk_tab_top");
    tab.SetTabPositionTop(0);
    // One pixel higher than before, so the move is also a resize; the repaint is asked for
    // explicitly as well.
    tab.MoveWindow(0, 0, 320, 81);
    tab.Invalidate();
    PumpUntilIdle();
    tabstest::ExpectGolden(tab.GetSafeHwnd(), "vk_tab_bottom");
    // The font is declared after the tab and so goes first at the end of the scope. Destroying the
    // window here means no paint can follow it.
    tab.DestroyWindow();
}

TEST_F(TradeTabPictures, FlatRowInBothStyles)
{
    // An item width of 0 means measured widths; the row is left aligned with a margin of 2 and a
    // height of 26.
    CVkTabCtrl2 tab(0, 0, 2, 26);
    ASSERT_TRUE(tab.Create(2, &dialog));
    tab.SetTabFont(tabstest::SongFont());
    tab.SetTabColor(RGB(230, 233, 238), RGB(210, 225, 245), RGB(255, 255, 255), RGB(180, 185, 195));
    tab.SetTextColor(RGB(60, 60, 60), RGB(30, 90, 200), RGB(220, 80, 30));
    tab.SetBkColor(RGB(255, 255, 255));
    tab.Add(L"持仓", true);
    tab.Add(L"委托", true);
    tab.Add(L"成交", true);
    // The last tab is not selectable and acts as a button, so the picture covers that kind too.
    tab.Add(L"刷新", false);
    // The info text is drawn with tab 1 and widens it.
    tab.SetInfo(1, L"12");
    tab.TabIndex(1, 1);
    tab.HotIndex(2);
    Place(tab);
    tabstest::ExpectGolden(tab.GetSafeHwnd(), "vk_tab2_top");
    tab.SetTabPositionTop(0);
    tab.MoveWindow(0, 0, 320, 81);
    tab.Invalidate();
    PumpUntilIdle();
    tabstest::ExpectGolden(tab.GetSafeHwnd(), "vk_tab2_bottom");
    tab.DestroyWindow();
}

}  // namespace
