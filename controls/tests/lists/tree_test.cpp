// The themed tree: what a click selects or expands in each look, the custom bar kept in step
// with expansions, the native bar kept out in the normal look, and themes lacking pens.
#include <algorithm>

#include "controls/CustomScrollBar2.h"
#include "tree_fixture.h"

namespace {

namespace hl = liststest::hl;

// Holds a themed stage and an unsubclassed tree. Each test picks the look first and then attaches
// a native window through SubclassTree.
class Tree : public liststest::Host {
protected:
    Tree()
    {
        stage.AddRegistry();
        stage.AddTheme();
        // Dereferences stage.theme, so it has to come after AddTheme.
        liststest::AddTreeTheme(*stage.theme);
        CCustomScrollBar2::RegisterWindowClass();
    }
    // The vertical centre of the item's row.
    int RowMiddle(HTREEITEM item)
    {
        // FALSE asks for the whole row, not just the text. An item under a collapsed parent has no
        // rectangle, so its parent must be expanded before this is called.
        CRect row;
        tree.GetItemRect(item, &row, FALSE);
        return (row.top + row.bottom) / 2;
    }

    // Declared before the tree, so it is destroyed after it and the theme outlives the control
    // that draws with it.
    uitest::ContainerStage stage;
    CCustomTreeCtrl2 tree;
};

TEST_F(Tree, ListStyleSelectsEntriesButNotGroups)
{
    ASSERT_TRUE(liststest::SubclassTree(tree, host, RECT { 0, 0, 200, 300 }, 40));
    EXPECT_EQ(tree.GetItemHeight(), 34) << "35 asked; the native tree keeps heights even";
    const auto items = liststest::FillTree(tree);
    // Gives childA1 a row that can be clicked.
    tree.Expand(items.groupA, TVE_EXPAND);
    hl::PumpUntilIdle();
    Click(tree, 150, RowMiddle(items.groupA));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    Click(tree, 150, RowMiddle(items.childA1));
    EXPECT_EQ(tree.GetSelectedItem(), items.childA1);
    // Two groups and three entries make 5 rows of 34, which end at 170; 290 is inside the window
    // but below them.
    Click(tree, 150, 290);
    EXPECT_EQ(tree.GetSelectedItem(), items.childA1) << "a press on nothing changes nothing";
}

TEST_F(Tree, NormalStylePlusExpandsWithoutSelectingAndTheTextSelects)
{
    tree.SetNormalStyle(1);
    ASSERT_TRUE(liststest::SubclassTree(tree, host, RECT { 0, 0, 200, 300 }, 40));
    const auto items = liststest::FillTree(tree);
    hl::PumpUntilIdle();
    // x = 19 falls on the plus picture, x = 120 on the text; the two places must act differently
    // in this look.
    Click(tree, 19, RowMiddle(items.groupB));
    EXPECT_TRUE(tree.GetItemState(items.groupB, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    Click(tree, 120, RowMiddle(items.groupA));
    EXPECT_EQ(tree.GetSelectedItem(), items.groupA);
    EXPECT_FALSE(tree.GetItemState(items.groupA, TVIS_EXPANDED) & TVIS_EXPANDED) << "a single click only selects";
    hl::DoubleClick(tree.m_hWnd ? Screen(tree, 120, RowMiddle(items.groupA)).x : 0, Screen(tree, 120, RowMiddle(items.groupA)).y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(tree.GetItemState(items.groupA, TVIS_EXPANDED) & TVIS_EXPANDED) << "a double click on the text toggles";
}

TEST_F(Tree, TheCustomBarGrowsByTheItemsAnExpansionShows)
{
    tree.SetNormalStyle(1);
    ASSERT_TRUE(liststest::SubclassTree(tree, host, RECT { 0, 0, 200, 72 }, 40));
    const auto items = liststest::FillTree(tree);
    tree.UseCustomScrollBar();
    // The repeated call belongs to the test: the checks below must hold after two calls as well as
    // after one.
    tree.UseCustomScrollBar();
    CCustomScrollBar2* bar = tree.GetCustomScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(CCustomTreeCtrl2::ScrollBarId));
    // The total counts rows that expansion makes reachable, not inserted items: 2 collapsed
    // groups, then 2 + 3 = 5 with the first open, then 5 + 3 = 8 with both. The two entries of the
    // collapsed sub-group stay out of the count.
    EXPECT_EQ(bar->GetTotal(), 2);
    EXPECT_EQ(bar->GetOnePageCount(), static_cast<int>(tree.GetVisibleCount()));
    hl::PumpUntilIdle();
    Click(tree, 19, RowMiddle(items.groupA));
    EXPECT_EQ(bar->GetTotal(), 5);
    tree.Expand(items.groupB, TVE_EXPAND);
    NMTREEVIEWW expanded;
    expanded.hdr.hwndFrom = tree.m_hWnd;
    expanded.hdr.code = TVN_ITEMEXPANDEDW;
    expanded.action = TVE_EXPAND;
    // Goes to the parent, as a real tree notification does, and comes back to the tree by
    // reflection.
    host.SendMessage(WM_NOTIFY, 40, reinterpret_cast<LPARAM>(&expanded));
    EXPECT_EQ(bar->GetTotal(), 8) << "the reflected notification keeps the bar in step";
    const POINT inside = Screen(tree, 100, 30);
    // A wheel message carries screen coordinates, hence Screen above. The cast to WORD keeps the
    // bits of -120, one notch downwards, in the high word.
    tree.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(inside.x, inside.y));
    hl::PumpUntilIdle();
    const auto& shown = tree.GetVisibleItems();
    const int first = static_cast<int>(std::find(shown.begin(), shown.end(), tree.GetFirstVisibleItem()) - shown.begin());
    EXPECT_GT(first, 0);
    // The bar cannot pass its last page: with a total of 8 and a page of 3, say, it would stop at
    // 5 even if the tree's first row had a higher index.
    EXPECT_EQ(bar->GetPos(), std::min(first, bar->GetTotal() - bar->GetOnePageCount())) << "the wheel moves the bar along";
}

TEST_F(Tree, NormalStyleLeavesNoRoomForTheNativeBar)
{
    tree.SetNormalStyle(1);
    ASSERT_TRUE(liststest::SubclassTree(tree, host, RECT { 0, 0, 200, 100 }, 40));
    const auto items = liststest::FillTree(tree);
    tree.Expand(items.groupA, TVE_EXPAND);
    tree.Expand(items.groupB, TVE_EXPAND);
    hl::PumpUntilIdle();
    CRect client, window;
    tree.GetClientRect(&client);
    tree.GetWindowRect(&window);
    // A native vertical bar would be taken out of the client area and make it narrower than the
    // window.
    EXPECT_EQ(client.Width(), window.Width());
}

TEST_F(Tree, AThemeWithoutPensOrImagesStillPaints)
{
    stage.theme->items.erase(L"Pen");
    // Without the skin entries the names no longer lead to the pictures, although the bitmaps
    // themselves stay in the theme.
    stage.theme->skins.clear();
    stage.theme->items[L"Color"].clear();
    tree.SetNormalStyle(1);
    ASSERT_TRUE(liststest::SubclassTree(tree, host, RECT { 0, 0, 200, 200 }, 40));
    const auto items = liststest::FillTree(tree);
    tree.Expand(items.groupA, TVE_EXPAND);
    tree.Invalidate();
    hl::PumpUntilIdle();
    EXPECT_EQ(PixelAt(tree.m_hWnd, 19, RowMiddle(items.childA1)), RGB(0, 0, 0)) << "black background, no line";
    int onText = 0;
    EXPECT_EQ(tree.HitTest_NormalStyle(CPoint(19, RowMiddle(items.groupA)), onText), nullptr) << "no button without the plus";
}

}  // namespace
