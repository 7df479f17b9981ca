// The Veko grid's model: typed columns, drop lists, groups, rows and cells with their type
// rules, the selection state, and what a column's removal takes along.
#include <string>

#include "veko_grid_fixture.h"

namespace {

using namespace vekogridtest;
using G = CVekoGrid;

tagTextData Item(const wchar_t* text)
{
    // The item is zeroed first because wcsncpy writes no terminator when the text has 63
    // characters or more.
    tagTextData item {};
    std::wcsncpy(item.szText, text, 63);
    return item;
}

TEST(VekoGridModel, InsertColRefusesABareSpinTypeAndSpinColumnsAlignRight)
{
    TestGrid grid;
    // A spin column needs decimals and a range, which only InsertCol_spin takes, so the plain call
    // answers -1 and adds nothing.
    EXPECT_EQ(grid.InsertCol(0, L"a", 50, G::TypeSpin, 0, 0, 0, true), -1);
    EXPECT_EQ(grid.GetColCount(), 0);
    // An index outside the columns is moved to the nearest end and the real index is returned: -5
    // becomes 0, and 99 becomes 1 behind the single column.
    EXPECT_EQ(grid.InsertCol(-5, L"a", 50, G::TypeText, 0, 0, 0, true), 0);
    EXPECT_EQ(grid.InsertCol(99, L"b", 50, G::TypeButton, 0, 0, 0, true), 1);
    // Inserting at 1 pushes the button column from 1 to 2, which is where it is looked up below.
    EXPECT_EQ(grid.InsertCol_spin(1, L"s", 60, 3, 0.5, 0, 10, 0, 0, true), 1);
    const tagVekoGridCol* spin = grid.GetCol(1);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->dwType, static_cast<DWORD>(G::TypeSpin));
    // The value 2 is DT_RIGHT, which the column gets although the call does not ask for it.
    EXPECT_EQ(spin->dwDataFormat, 2u);
    EXPECT_EQ(spin->nDecimals, 3);
    EXPECT_DOUBLE_EQ(spin->dMax, 10);
    EXPECT_FALSE(grid.GetCol(2)->bWidthAdjustable);  // the button column
    EXPECT_TRUE(grid.GetCol(0)->bWidthAdjustable);
    // A group index of -1 marks a column that belongs to no group.
    EXPECT_EQ(grid.GetCol(0)->nGroup, -1);
}

TEST(VekoGridModel, ColumnsInsertedLaterGiveEveryRowACell)
{
    TestGrid grid;
    grid.InsertCol(0, L"a", 50, G::TypeText, 0, 0, 0, true);
    grid.InsertRow(0, L"r0", 7);
    // Row index 9 is moved to the end, so this becomes row 1.
    grid.InsertRow(9, L"r1", 8);
    // The new column goes in front, so the text column and its cells move from index 0 to 1 while
    // the row data stays with its row.
    grid.InsertCol(0, L"list", 50, G::TypeDropList, 0, 0, 0, true);
    EXPECT_EQ(grid.GetCell(1, 0)->nListSel, -1);
    // Cells added to existing rows by a later column start with bUseSysClr off, while cells
    // created together with their row start with it on. The paint test shows that a cell with it
    // off does not take the selection colour.
    EXPECT_FALSE(grid.GetCell(1, 0)->bUseSysClr);
    EXPECT_TRUE(grid.GetCell(1, 1)->bUseSysClr);
    EXPECT_STREQ(grid.GetCellText(1, 1), L"r1");
    EXPECT_EQ(grid.GetRowData(1), 8u);
}

TEST(VekoGridModel, RowTextSkipsAFirstListOrCheckColumn)
{
    struct Case {
        int type;
        const wchar_t* text;
    } const cases[] = {
        { G::TypeText, L"x" },      { G::TypeDropList, L"" }, { G::TypeCheck, L"" },
        { G::TypeParentList, L"" }, { G::TypeEdit, L"x" },    { G::TypeButton, L"x" },
    };
    // The row text is meant for column 0. Where that column's type refuses it, the text is dropped
    // and not passed on to column 1, which stays empty in every case.
    for (const Case& c : cases) {
        TestGrid grid;
        grid.InsertCol(0, L"a", 50, c.type, 0, 0, 0, true);
        grid.InsertCol(1, L"b", 50, G::TypeText, 0, 0, 0, true);
        grid.InsertRow(0, L"x", 0);
        EXPECT_STREQ(grid.GetCellText(0, 0), c.text) << c.type;
        EXPECT_STREQ(grid.GetCellText(0, 1), L"");
    }
}

TEST(VekoGridModel, DropListTextsMustBeItemsOfTheList)
{
    TestGrid grid;
    grid.InsertCol(0, L"a", 50, G::TypeText, 0, 0, 0, true);
    grid.InsertCol(1, L"list", 50, G::TypeDropList, 0, 0, 0, true);
    grid.InsertRow(0, L"", 0);
    grid.SetCellText(0, 1, L"买入", false);  // no list yet
    EXPECT_STREQ(grid.GetCellText(0, 1), L"");

    const tagTextData items[] = { Item(L"买入"), Item(L"卖出") };
    // The answer is -2 for a column that is not a drop list, -1 for a column that does not exist,
    // and otherwise the number of items stored.
    EXPECT_EQ(grid.SetDropListData(0, items, 2), -2);
    EXPECT_EQ(grid.SetDropListData(5, items, 2), -1);
    EXPECT_EQ(grid.SetDropListData(1, items, 2), 2);
    // Setting the text of a list cell also moves its selection, so text and index stay in step.
    grid.SetCellText(0, 1, L"卖出", false);
    EXPECT_STREQ(grid.GetCellText(0, 1), L"卖出");
    EXPECT_EQ(grid.GetCellSel(0, 1), 1);
    // Only a whole item text matches. The first character of an item is refused, and both the text
    // and the selection stay as they were.
    grid.SetCellText(0, 1, L"卖", false);
    EXPECT_STREQ(grid.GetCellText(0, 1), L"卖出");
    EXPECT_EQ(grid.GetCellSel(0, 1), 1);

    grid.SetCellSel(0, 1, 0, false);
    EXPECT_STREQ(grid.GetCellText(0, 1), L"买入");
    // With two items the valid indices are 0 and 1. Index 2 is ignored and the earlier selection
    // stays; a cell outside a list column answers -1.
    grid.SetCellSel(0, 1, 2, false);
    EXPECT_EQ(grid.GetCellSel(0, 1), 0);
    EXPECT_EQ(grid.GetCellSel(0, 0), -1);
}

TEST(VekoGridModel, TextsAreCutAt63Characters)
{
    TestGrid grid;
    // Column titles and cell texts share the limit of 63 characters: 80 and 70 characters are both
    // cut without an error.
    grid.InsertCol(0, std::wstring(80, L'T').c_str(), 50, G::TypeText, 0, 0, 0, true);
    grid.InsertRow(0, std::wstring(70, L'r').c_str(), 0);
    EXPECT_EQ(std::wstring(grid.GetCol(0)->szTitle), std::wstring(63, L'T'));
    EXPECT_EQ(std::wstring(grid.GetCellText(0, 0)), std::wstring(63, L'r'));
    grid.SetColText(0, L"短");
    EXPECT_STREQ(grid.GetCol(0)->szTitle, L"短");
}

TEST(VekoGridModel, CellSettersKeepToTheirTypes)
{
    TestGrid grid;
    grid.InsertCol(0, L"t", 50, G::TypeText, 0, 0, 0, true);
    grid.InsertCol(1, L"c", 50, G::TypeCheck, 0, 0, 0, true);
    grid.InsertCol_spin(2, L"s", 50, 2, 1, 0, 100, 0, 0, true);
    grid.InsertRow(0, L"", 0);

    grid.SetCellCheck(0, 0, 1, false);
    EXPECT_EQ(grid.GetCell(0, 0)->dwCheck, 0u);
    grid.SetCellCheck(0, 1, 1, false);
    EXPECT_EQ(grid.GetCellCheck(0, 1), 1);
    grid.EnableCellCheck(0, 1, 0, false);
    // dwCheck is a set of bits: 1 for checked and 2 for disabled, so a checked cell that is then
    // disabled holds 3.
    EXPECT_EQ(grid.GetCell(0, 1)->dwCheck, 3u);
    // Code can still change a disabled cell. If this call were ignored, enabling the cell
    // afterwards would leave 1 instead of 0.
    grid.SetCellCheck(0, 1, 0, false);
    grid.EnableCellCheck(0, 1, 1, false);
    EXPECT_EQ(grid.GetCell(0, 1)->dwCheck, 0u);

    // Numbers are kept only by spin cells; on a text cell the setter does nothing and the getter
    // answers 0.
    grid.SetCellValue(0, 0, 5, false);
    EXPECT_EQ(grid.GetCellValue(0, 0), 0);
    grid.SetCellValue(0, 2, 1.25, false);
    EXPECT_DOUBLE_EQ(grid.GetCellValue(0, 2), 1.25);

    grid.SetCellTextEx(0, 0, L"x", 42, RGB(1, 2, 3), RGB(4, 5, 6), false);
    const tagVekoGridCell* cell = grid.GetCell(0, 0);
    EXPECT_STREQ(cell->szText, L"x");
    EXPECT_EQ(cell->dwExtra, 42u);
    EXPECT_EQ(cell->clrText, RGB(1, 2, 3));
    EXPECT_EQ(cell->clrBk, RGB(4, 5, 6));

    // 1LL << 40 does not fit in 32 bits, so a cut anywhere on the way would show. The check cell
    // takes the data too, as this setter does not depend on the type.
    tagSpecCellData special { 1, 2, 3, 4, 1LL << 40 };
    grid.SetSpecCellData(0, 1, special);
    EXPECT_EQ(grid.GetSpecCellData(0, 1).n64, 1LL << 40);
    EXPECT_EQ(grid.GetSpecCellData(3, 1).n1, 0);
    grid.SetCellNull(0, 2);
    EXPECT_TRUE(grid.CellIsNull(0, 2));

    // Out of range: setters ignore, getters answer neutral values.
    grid.SetCellText(5, 0, L"x", false);
    grid.SetCellData(0, 9, 1);
    // The text getter is the one here that answers a null pointer for a missing cell, so callers
    // must test it before use; the numeric getters answer 0.
    EXPECT_EQ(grid.GetCellText(5, 0), nullptr);
    EXPECT_EQ(grid.GetCellData(0, 9), 0u);
    EXPECT_EQ(grid.GetColData(-1), 0u);
}

TEST(VekoGridModel, GroupsClaimFreeColumnsAndSetTheHeaderHeight)
{
    TestGrid grid;
    for (int i = 0; i < 4; ++i) grid.InsertCol(i, L"c", 40 + i, G::TypeText, 0, 0, 0, true);
    // Columns 3 and 4 are asked for, but the last column is 3. A group must fit completely or it
    // is refused.
    EXPECT_EQ(grid.AddGroup(L"g", 3, 2, 0), -1);  // past the columns
    EXPECT_EQ(grid.AddGroup(L"g", 1, 2, G::GroupFullHeight), 0);
    // A full-height group shares the single header row, so the height stays 27. The first group
    // without that flag adds a second level, giving 54.
    EXPECT_EQ(grid.GetHeaderHeight(), 27);
    EXPECT_EQ(grid.GetGroup(0)->nWidth, 41 + 42);
    EXPECT_EQ(grid.AddGroup(L"h", 2, 2, 0), -1);  // column 2 is grouped
    EXPECT_EQ(grid.AddGroup(L"h", 3, 1, 0), 1);
    EXPECT_EQ(grid.GetHeaderHeight(), 54);
    grid.ClearGroup();
    EXPECT_EQ(grid.GetHeaderHeight(), 27);
    EXPECT_EQ(grid.GetGroupCount(), 0);
    // Clearing the groups frees their columns, so column 2 can be grouped again and numbering
    // restarts at 0.
    EXPECT_EQ(grid.AddGroup(L"h", 2, 2, 0), 0);
}

TEST(VekoGridModel, DeleteColTakesItsListsKeysAndGroupAlong)
{
    TestGrid grid;
    grid.SetSelMode(2);
    grid.InsertCol(0, L"a", 30, G::TypeText, 0, 0, 0, true);
    grid.InsertCol(1, L"l", 40, G::TypeDropList, 0, 0, 0, true);
    grid.InsertCol(2, L"m", 50, G::TypeDropList, 0, 0, 0, true);
    grid.InsertCol(3, L"d", 60, G::TypeText, 0, 0, 0, true);
    const tagTextData items[] = { Item(L"x") };
    grid.SetDropListData(1, items, 1);
    grid.SetDropListData(2, items, 1);
    grid.InsertRow(0, L"", 0);
    grid.SetFixColCount(1);
    // The groups cover columns 0 and 1, column 2, and column 3, so removing column 2 empties the
    // middle one.
    grid.AddGroup(L"g", 0, 2, 0);
    grid.AddGroup(L"h", 2, 1, 0);
    grid.AddGroup(L"k", 3, 1, 0);
    // The sets are filled directly, so row 70000 need not exist. It is above 65535 and would be
    // damaged if row and column were packed into 16-bit halves.
    grid.m_selCells = { { 0, 1 }, { 0, 2 }, { 70000, 3 } };
    grid.m_hoverCells = { { 0, 1 }, { 0, 0 } };

    grid.DeleteCol(2);
    // The fixed count falls to 0 although column 2 was not a fixed one, so it has to be set again
    // after a removal.
    EXPECT_EQ(grid.GetFixColCount(), 0);
    EXPECT_EQ(grid.GetColCount(), 3);
    EXPECT_EQ(grid.m_dropLists.count(1), 1u);
    EXPECT_EQ(grid.m_dropLists.count(2), 0u);
    // The pair in the removed column is gone, and the pair in column 3 has moved to column 2 with
    // its row unchanged.
    EXPECT_EQ(grid.m_selCells, (std::set<std::pair<int, int>> { { 0, 1 }, { 70000, 2 } }));
    EXPECT_EQ(grid.GetGroupCount(), 2);  // the emptied group went
    // Group k moved from index 2 to 1 when the empty group went, and its column has to carry the
    // new index.
    EXPECT_EQ(grid.GetCol(2)->nGroup, 1);
    EXPECT_STREQ(grid.GetGroup(1)->szTitle, L"k");

    grid.DeleteCol(1);
    EXPECT_EQ(grid.m_dropLists.size(), 0u);
    EXPECT_EQ(grid.m_hoverCells, (std::set<std::pair<int, int>> { { 0, 0 } }));
    // The group loses the removed column's share of its width: 30 + 40 becomes 30.
    EXPECT_EQ(grid.GetGroup(0)->nWidth, 30);
    EXPECT_EQ(grid.GetCol(1)->nWidth, 60);
    grid.DeleteCol(7);
    EXPECT_EQ(grid.GetColCount(), 2);
}

TEST(VekoGridModel, RowSelectionFollowsInsertsAndDeletes)
{
    TestGrid grid;
    grid.InsertCol(0, L"a", 30, G::TypeText, 0, 0, 0, true);
    for (int i = 0; i < 4; ++i) grid.InsertRow(i, L"", 0);
    grid.SetCurSelRow(2, false);
    // A row inserted at the selected index pushes the selected row down, so the index follows it
    // from 2 to 3. The insert at 4 lies below and changes nothing.
    grid.InsertRow(2, L"", 0);
    EXPECT_EQ(grid.GetCurSelRow(), 3);
    grid.InsertRow(4, L"", 0);
    EXPECT_EQ(grid.GetCurSelRow(), 3);
    grid.DeleteRow(0, false);
    EXPECT_EQ(grid.GetCurSelRow(), 2);
    // Row 2 of five goes; the row after it moves up into the selection.
    grid.DeleteRow(2, false);  // the selected row: the index stays
    EXPECT_EQ(grid.GetCurSelRow(), 2);
    // Row 3 is the last of four here. Without it the selected row 2 is the last one, which sets up
    // the next step.
    grid.DeleteRow(3, false);
    grid.DeleteRow(2, false);  // the selected and last row: up by one
    EXPECT_EQ(grid.GetCurSelRow(), 1);
    EXPECT_TRUE(grid.IsSelRow(1));
    EXPECT_TRUE(grid.IsSelCell(1, 0));
    grid.DeleteAll();
    EXPECT_EQ(grid.GetCurSelRow(), -1);
    EXPECT_EQ(grid.GetRowCount(), 0);
}

TEST(VekoGridModel, SelectionRulesByMode)
{
    TestGrid grid;
    grid.InsertCol(0, L"a", 30, G::TypeText, 0, 0, 0, true);
    grid.InsertCol(1, L"b", 30, G::TypeText, 0, 0, 0, false);
    grid.InsertCol(2, L"c", 30, G::TypeText, 0, 0, 0, true);
    for (int i = 0; i < 3; ++i) grid.InsertRow(i, L"", 0);
    grid.SetFixColCount(2);

    grid.SetCurSelRow(1, false);
    // Outside mode 0x200 the selected row does not reach column 2, which lies behind the two fixed
    // columns.
    EXPECT_FALSE(grid.IsSelCell(1, 2));
    EXPECT_TRUE(grid.IsHoverRowCell(1, 0));
    grid.SetSelMode(0x200);
    EXPECT_TRUE(grid.IsSelCell(1, 2));
    EXPECT_FALSE(grid.IsSelCell(1, 1));  // not selectable
    // The row hover test ignores whether the column is selectable, unlike the selection test
    // above.
    EXPECT_TRUE(grid.IsHoverRowCell(1, 1));

    grid.SetSelMode(2);
    // The cells come back ordered by row and then column, as std::set keeps its pairs, and not in
    // the order they were given.
    grid.m_selCells = { { 2, 0 }, { 0, 2 } };
    std::vector<tagCellPos> cells;
    ASSERT_EQ(grid.GetCurSelCells(cells), 2);
    EXPECT_EQ(cells[0].nRow, 0);
    EXPECT_EQ(cells[1].nRow, 2);
    EXPECT_TRUE(grid.IsSelCell(2, 0));
    // Changing the mode does not drop the selected cells. Mode 1 neither lists nor clears them,
    // yet IsSelCell still finds them; only ClearSel in mode 2 empties the set.
    grid.SetSelMode(1);
    EXPECT_EQ(grid.GetCurSelCells(cells), 0);
    grid.ClearSel();
    EXPECT_TRUE(grid.IsSelCell(2, 0));
    grid.SetSelMode(2);
    grid.ClearSel();
    EXPECT_FALSE(grid.IsSelCell(2, 0));

    // Rows below the fixed column count are selectable like any other.
    EXPECT_TRUE(grid.CellCanSel(0, 0));
    EXPECT_TRUE(grid.CellCanSel(1, 2));
    EXPECT_FALSE(grid.CellCanSel(1, 1));
    EXPECT_FALSE(grid.CellCanSel(3, 0));
    EXPECT_FALSE(grid.CellCanSel(0, 3));
}

TEST(VekoGridModel, SortIsForSortableColumnsOneAtATime)
{
    TestGrid grid;
    grid.InsertCol(0, L"a", 30, G::TypeText | G::FlagSortable, 0, 0, 0, true);
    grid.InsertCol(1, L"b", 30, G::TypeText | G::FlagSortable, 0, 0, 0, true);
    grid.InsertCol(2, L"c", 30, G::TypeText, 0, 0, 0, true);
    grid.SetColSort(0, SORT_ASC);
    EXPECT_EQ(grid.GetColSort(0), SORT_ASC);
    // Sorting one column takes the mark off the other. A request for a column without the flag
    // changes nothing, so the existing sort survives it.
    grid.SetColSort(1, SORT_DESC);
    EXPECT_EQ(grid.GetColSort(0), SORT_NONE);
    EXPECT_EQ(grid.GetColSort(1), SORT_DESC);
    grid.SetColSort(2, SORT_ASC);
    EXPECT_EQ(grid.GetColSort(2), 0);
    EXPECT_EQ(grid.GetColSort(1), SORT_DESC);
}

TEST(VekoGridModel, BottomRowSettersNeedTheBottomRow)
{
    TestGrid grid;
    grid.InsertCol(0, L"a", 30, G::TypeText, 0, 0, 0, true);
    // While the bottom row is hidden the text is dropped, not kept for later, so it has to be
    // shown first.
    grid.SetBottomRowText(0, L"合计");
    EXPECT_STREQ(grid.GetCol(0)->szBottomText, L"");
    grid.SetBottomRowVisible(true);
    grid.SetBottomRow(0, L"下单", G::TypeButton, 1);
    EXPECT_STREQ(grid.GetCol(0)->szBottomText, L"下单");
    EXPECT_EQ(grid.GetCol(0)->nBottomType, static_cast<int>(G::TypeButton));
    EXPECT_EQ(grid.GetCol(0)->dwBottomFormat, 1u);
}

}  // namespace
