/*
 * Runs the grid on a headless screen of 144 dpi, one and a half times the usual 96, and checks its
 * sizes and its scroll bars there. The resolution is set by a global environment, which GoogleTest
 * sets up before the first test, so each fixture's grid is built after it.
 */
#include "grid2_fixture.h"

namespace {

using grid2test::GridHost;
using grid2test::ProbeBar;

class HighDpiScreen : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(144);
    }
};
// Registered during static initialisation, ahead of the test run; GoogleTest owns the object and
// deletes it.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HighDpiScreen);

using Scaled = GridHost;

TEST_F(Scaled, DefaultSizesGrowWithTheScreen)
{
    EXPECT_EQ(grid.m_defaultRowHeight, 30.0f);
    EXPECT_EQ(grid.m_defaultColWidth, 75);
    EXPECT_EQ(grid.m_scrollBarWidth, 24);
    EXPECT_EQ(grid.m_scrollBarHeight, 24);
    EXPECT_EQ(grid.m_tabBandHeight, 36);
    grid.SetCols(2, 1);
    grid.SetRows(2, 1);
    EXPECT_EQ(grid.GetRowHeight(1), 30);
}

TEST_F(Scaled, ShowCategoryTakesItsScaledHeight)
{
    CreateGrid();
    const int before = grid.m_cellArea.bottom;
    grid.SendMessage(CGM2_SHOWCATEGORY, 1, 0);
    EXPECT_EQ(grid.m_cellArea.bottom, before - 33);
}

// A class of this program derived from the library's bar is still a bar to the library.
TEST_F(Scaled, BarsMadeOutsideTheLibraryAreRecognised)
{
    CreateGrid();
    grid.SetCols(3, 1);
    grid.SetRows(40, 1);
    CWnd stranger;
    stranger.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 10, 10, host.m_hWnd, HMENU());
    CWnd* const own = grid.GetScrollBar(0);
    grid.SetScrollBar(0, &stranger);
    // A plain window is refused and the grid keeps the bar it had.
    EXPECT_EQ(grid.GetScrollBar(0), own);

    ProbeBar bar(1);
    ASSERT_TRUE(bar.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 330, 0, 354, 200 }, &host, 78));
    grid.UseScrollBarOutside(1, 1);
    grid.SetScrollBar(1, &bar);
    ASSERT_EQ(grid.GetScrollBar(1), &bar);
    grid.GetScrollBarParam(1);
    bar.MoveTo(5);
    EXPECT_EQ(grid.GetBeginRow(), 5);
    // The grid outlives this local bar, so it must let go of it first.
    grid.SetScrollBar(1, nullptr);
    stranger.DestroyWindow();
}

}  // namespace
