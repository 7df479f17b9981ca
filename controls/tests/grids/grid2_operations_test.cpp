/*
 * Checks the grid operations that are passed on to its child windows, the tab strip and the scroll
 * bars, at three stages: before the window exists, while it does and after it is destroyed. The
 * children live only as long as the grid's window, so the same calls must cope with their absence
 * at both ends. Without a strip, queries answer -1 or 0.
 */
#include "grid2_fixture.h"
#include "sdk/json/value.h"

namespace {

using grid2test::GridHost;
using grid2test::ProbeBar;

using Operations = GridHost;

TEST_F(Operations, TabStripOperationsWithoutAStripAnswerNothing)
{
    // A marker value: a failed query must leave the caller's string as it was.
    std::wstring text = L"unchanged";
    EXPECT_EQ(grid.TabCtrlGetActiveTabSheet(), -1);
    EXPECT_EQ(grid.TabCtrlGetHoverTabSheet(), -1);
    EXPECT_EQ(grid.TabCtrlGetTabSheetName(0, text), 0);
    EXPECT_EQ(grid.TabCtrlGetTabSheetData(0, text), 0);
    EXPECT_EQ(grid.TabCtrlSetTabSheetName(0, L"x"), 0);
    EXPECT_EQ(grid.TabCtrlIsMoveTabSheetEnabled(), 0);
    EXPECT_EQ(text, L"unchanged");
    grid.TabCtrlAddTabSheet(L"a", L"b", Json::Value());
    grid.TabCtrlSetActiveTabSheet(0);
    grid.TabCtrlSetBKColor(RGB(1, 2, 3));
    grid.TabCtrlReDraw(TRUE);
    EXPECT_EQ(grid.TabCtrlGetActiveTabSheet(), -1);
}

TEST_F(Operations, TabStripOperationsReachTheStrip)
{
    CreateGrid();
    grid.ShowTabCtrl(1);
    // Sheets are numbered in the order they are added, so index 0 is the first name and index 1
    // carries the data "two".
    grid.TabCtrlAddTabSheet(L"自选", L"one", Json::Value());
    grid.TabCtrlAddTabSheet(L"沪深", L"two", Json::Value());
    grid.TabCtrlSetActiveTabSheet(1);
    EXPECT_EQ(grid.TabCtrlGetActiveTabSheet(), 1);
    std::wstring text;
    // Success is checked as non-zero only, not as a particular value.
    EXPECT_NE(grid.TabCtrlGetTabSheetName(0, text), 0);
    EXPECT_EQ(text, L"自选");
    EXPECT_NE(grid.TabCtrlGetTabSheetData(1, text), 0);
    EXPECT_EQ(text, L"two");
    grid.TabCtrlEnableMoveTabSheet(1);
    EXPECT_NE(grid.TabCtrlIsMoveTabSheetEnabled(), 0);
    grid.TabCtrlSetHoverTabSheet(0);
    EXPECT_EQ(grid.TabCtrlGetHoverTabSheet(), 0);
    grid.TabCtrlDelTab(0);
    EXPECT_EQ(grid.m_tab->GetTabSheetCount(), 1);
    grid.TabCtrlClearTab();
    EXPECT_EQ(grid.m_tab->GetTabSheetCount(), 0);
}

TEST_F(Operations, ScrollBarColoursReachOnlyBarsThatExist)
{
    grid.SetScrollBarBlockLowColor(RGB(0, 200, 0));  // no bars yet: stored only
    CreateGrid();
    // A colour set before creation is not handed to the bars when they are built, so a caller has
    // to set it again once the window exists.
    EXPECT_FALSE(ProbeBar::ThumbLowBrushOf(grid.m_vBar));
    grid.SetScrollBarBlockLowColor(RGB(0, 200, 0));
    EXPECT_TRUE(ProbeBar::ThumbLowBrushOf(grid.m_vBar));
    EXPECT_TRUE(ProbeBar::ThumbLowBrushOf(grid.m_hBar));
}

TEST_F(Operations, DestroyingTheWindowReleasesTheChildren)
{
    CreateGrid();
    Fill(3, 3);
    // The handle is copied first because m_vBar is null once the window has gone.
    const HWND bar = grid.m_vBar->m_hWnd;
    grid.DestroyWindow();
    grid2test::hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(bar));
    EXPECT_EQ(grid.m_vBar, nullptr);
    EXPECT_EQ(grid.m_tab, nullptr);
    EXPECT_FALSE(grid.m_memDc);
    EXPECT_EQ(grid.TabCtrlGetActiveTabSheet(), -1);
}

}  // namespace
