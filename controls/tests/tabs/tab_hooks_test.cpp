// The caller's painters, the extension area, subclassed strips and the window classes.
#include "controls/CustomScrollBar.h"
#include "controls/CustomScrollBar2.h"
#include "tab_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;
using tabstest::TabStrip;

// What the painters below saw. They are plain functions, so the record is a global; a test assigns
// an empty Painted just before a redraw when it wants to count that redraw alone.
struct Painted {
    std::vector<int> sheets;
    int backgrounds { 0 };
    std::vector<int> arrowStates;
    RECT arrowSize {};
    std::vector<RECT> extensions;
    CWnd* extensionOwner { nullptr };
} g_painted;

// Counts the call, then hands the work back to the strip's own DrawBK, so the hook observes
// without changing the picture.
void PaintBackground(CWnd*, CCustomTab2* tab, HDC dc, int l, int t, int r, int b)
{
    ++g_painted.backgrounds;
    tab->DrawBK(dc, l, t, r, b);
}
void PaintSheet(CWnd*, CCustomTab2* tab, HDC dc, int index, int l, int t, int r, int b)
{
    g_painted.sheets.push_back(index);
    tab->DrawTabSheet(dc, index, l, t, r, b);
}
// Draws nothing. It keeps the last size and the whole sequence of states, since the tests look at
// the latest state after a scroll.
void PaintArrows(HDC, RECT& size, bool, int* state)
{
    g_painted.arrowSize = size;
    g_painted.arrowStates.push_back(*state);
}
void PaintExtension(CWnd* owner, HDC, RECT area)
{
    g_painted.extensionOwner = owner;
    g_painted.extensions.push_back(area);
}

class TabHooks : public TabStrip {
protected:
    // The record outlives a test, while the fixture is built anew for each one, so it is emptied
    // here.
    TabHooks() { g_painted = Painted {}; }
};

TEST_F(TabHooks, OverlappedSheetsPaintBackToFrontWithTheActiveOnTop)
{
    tab.SetDrawBKCallbackFun(&sink, &PaintBackground);
    tab.SetDrawTabSheetCallbackFun(&sink, &PaintSheet);
    tab.SetDrawBKCallbackFun(nullptr, nullptr);  // ignored: both are needed
    tab.SetTabSheetWidth(50);
    tab.EnableOverLapped(TRUE);
    tab.SetOverLappedShift(5);
    AddSheets({ L"A", L"B", L"C" });
    tab.SetActiveTabSheet(1);
    // Drops what the setters and AddSheets may have painted.
    g_painted = Painted {};
    tab.ReDraw();
    PumpUntilIdle();
    // Sheets go from the last to the first, then active sheet 1 is painted a second time so that
    // neither neighbour covers it.
    EXPECT_EQ(g_painted.sheets, (std::vector<int> { 2, 1, 0, 1 }));
    EXPECT_EQ(g_painted.backgrounds, 2);  // one for each buffer
    EXPECT_EQ(tab.m_sheets[0].rect.left, 5);

    // Direction 1 turns the pass round to 0, 1, 2; the active sheet still comes last.
    tab.SetOverLappedDir(1);
    g_painted = Painted {};
    tab.ReDraw();
    PumpUntilIdle();
    EXPECT_EQ(g_painted.sheets, (std::vector<int> { 0, 1, 2, 1 }));
}

TEST_F(TabHooks, CallerDrawnArrowsTakeTheirSizeAndAreToldWhereTheStripIs)
{
    tab.SetDrawArrowCallbackFun(&PaintArrows);
    tab.SetArrowSize(RECT { 0, 0, 40, 24 });
    tab.SetTabSheetWidth(80);
    AddSheets({ L"A", L"B", L"C", L"D", L"E" });
    ASSERT_TRUE(tab.m_arrowsShown);
    // Five sheets of 80 need 400 of the strip's 300 pixels. The arrows take the caller's 40,
    // leaving 260.
    EXPECT_EQ(tab.m_sheetArea.right, 260);
    // The 40 pixels are halved, 20 for each arrow, starting one pixel after the sheet area: 261 to
    // 281, then 281 to 301.
    EXPECT_EQ(tab.m_prevArrow, (RECT { 261, 0, 281, 24 }));
    EXPECT_EQ(tab.m_nextArrow, (RECT { 281, 0, 301, 24 }));
    ASSERT_FALSE(g_painted.arrowStates.empty());
    EXPECT_EQ(g_painted.arrowStates.back(), 0);
    EXPECT_EQ(g_painted.arrowSize, (RECT { 0, 0, 40, 24 }));

    Click(tab, 290, 12);
    PumpUntilIdle();
    EXPECT_EQ(tab.GetBeginTab(), 1);
    EXPECT_EQ(g_painted.arrowStates.back(), 1);  // more sheets follow
}

TEST_F(TabHooks, TheExtensionAreaFollowsTheSheets)
{
    tab.SetExtendFuncDrawCallBack(&PaintExtension);
    tab.EnableExtendFunc(true);
    tab.SetExtendFuncAreaSize(SIZE { 30, 10 });
    tab.SetTabSheetWidth(50);
    AddSheets({ L"A", L"B" });
    ASSERT_FALSE(g_painted.extensions.empty());
    // The sheets end at 2 x 50 = 100 and the area starts 2 pixels later, at 102. Its height of 10
    // is centred in the strip's 24: (24 - 10) / 2 = 7.
    EXPECT_EQ(g_painted.extensions.back(), (RECT { 102, 7, 132, 17 }));
    EXPECT_EQ(g_painted.extensionOwner, &tab);  // the sheet painter's owner
}

TEST_F(TabHooks, ASubclassedWindowIsPreparedAsACreatedOne)
{
    // The window is made by class name alone, so the control's Create never runs and
    // SubclassWindow has to do the preparation.
    const HWND raw = ::CreateWindowExW(0, L"MFCCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, 10, 50, 200, 24, sink.m_hWnd,
                                       HMENU(7), HINSTANCE(), nullptr);
    ASSERT_TRUE(raw);
    tabstest::ProbeTab adopted { false };
    ASSERT_TRUE(adopted.SubclassWindow(raw));
    adopted.SetTabSheetWidth(40);
    adopted.AddTabSheet(L"A", L"", Json::Value());
    adopted.SetActiveColor(RGB(0, 0, 255));
    adopted.ReDraw();
    // The first sheet added becomes active by itself, so this point inside its 40 pixels shows the
    // active colour.
    EXPECT_EQ(PixelAt(adopted, 3, 12), RGB(0, 0, 255));  // the default painters were installed
    adopted.DestroyWindow();
}

TEST(ControlClasses, AreGlobalWithDoubleClicksAndRegisteredOnce)
{
    for (auto registration : { &CCustomTab2::RegisterWindowClass, &CCustomScrollBar2::RegisterWindowClass,
                               &CCustomScrollBar::RegisterWindowClass, &CMyCustomScrollBar_1::RegisterWindowClass }) {
        // The second call finds the class already registered and must still report success.
        EXPECT_TRUE(registration());
        EXPECT_TRUE(registration());
    }
    for (const wchar_t* name : { L"MFCCustomTabCtrl", L"MFCCustomScrollBar", L"MYMFCCustomScrollBar_1" }) {
        WNDCLASSEXW wc;
        ASSERT_TRUE(::GetClassInfoExW(AfxGetInstanceHandle(), name, &wc));
        // Compared as a whole: an extra style bit fails as surely as a missing one.
        EXPECT_EQ(wc.style, CS_GLOBALCLASS | CS_DBLCLKS);
        EXPECT_EQ(wc.hbrBackground, HBRUSH(COLOR_WINDOW + 1));
    }
}

}  // namespace
