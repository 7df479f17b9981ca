// The option batch-trade list: only tradable cells take clicks, the pointer lights a tradable
// cell with its row's execution-price cell, and the execution-price header opens the host's
// texts in code-unit order.
#include <string>

#include "veko_grid_fixture.h"

namespace {

using namespace vekogridtest;
using G = CVekoGrid;

// Three text columns 60 wide from x = 1 and four rows 27 high from y = 28; the grid's client
// area starts at (110, 110) on the screen.
class OptListTradeBatchTest : public GridWindowTestOf<TestBatch> {
protected:
    void Texts()
    {
        Make();
        for (int c = 0; c < 3; ++c) grid.InsertCol(c, L"c", 60, G::TypeText, 0, 0, 0, true);
        for (int r = 0; r < 4; ++r) grid.InsertRow(r, L"", 0);
        grid.SetSelMode(1);
        grid.Redraw();
    }
    void Tradable(int row, int col)
    {
        tagSpecCellData data {};
        data.n2 = 7;
        grid.SetSpecCellData(row, col, data);
    }
    static std::vector<UINT> Codes(const std::vector<GridNote>& notes)
    {
        std::vector<UINT> codes;
        for (const GridNote& note : notes) codes.push_back(note.code);
        return codes;
    }
};

TEST_F(OptListTradeBatchTest, OnlyTradableCellsTakeClicksTheFirstRowsIncluded)
{
    grid.SetBottomRowVisible(true);
    Texts();
    grid.SetFixColCount(1);
    grid.SetBottomRow(0, L"OK", G::TypeButton, DT_CENTER);
    Tradable(0, 1);  // a row below the fixed column count
    grid.Redraw();

    Click(grid, X(1), Y(2));  // no special data
    EXPECT_FALSE(grid.IsSelCell(2, 1));
    EXPECT_TRUE(Notes().empty());

    hl::AdvanceClock(1000);
    Click(grid, X(1), Y(0));
    EXPECT_TRUE(grid.IsSelCell(0, 1));
    std::vector<GridNote> notes = Notes();
    // The pointer lights the cell first (4), then the click (7) selects it (4).
    EXPECT_EQ(Codes(notes), (std::vector<UINT> { 4, 7, 4 }));
    EXPECT_EQ(notes.back().lParam, 1);

    hl::AdvanceClock(1000);
    const RECT bottom = grid.BottomRect();
    Click(grid, X(0), (bottom.top + bottom.bottom) / 2);  // the bottom row's button
    EXPECT_EQ(Codes(Notes()), (std::vector<UINT> { 4 })) << "only the light going out";
}

TEST_F(OptListTradeBatchTest, HoverLightsTheCellAndItsExecutionPriceCellAndLeavingClearsBoth)
{
    Texts();
    grid.SetExecPriceCol(1);
    Tradable(0, 2);
    Move(grid, X(2), Y(0));
    EXPECT_EQ(CellPixel(0, 2), colors::HoverBk);
    EXPECT_EQ(CellPixel(0, 1), colors::HoverBk);
    EXPECT_EQ(CellPixel(0, 0), colors::DataBk);
    std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 4u);
    EXPECT_EQ(notes[0].lParam, 2);

    Move(grid, X(0), Y(1));  // not tradable
    EXPECT_EQ(CellPixel(0, 2), colors::DataBk);
    EXPECT_EQ(CellPixel(0, 1), colors::DataBk);
    notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 4u);
    EXPECT_EQ(notes[0].lParam, (1 << 16) | 0);

    Move(grid, X(1), Y(2));  // nothing lit before or after: nothing to tell
    EXPECT_TRUE(Notes().empty());
}

TEST_F(OptListTradeBatchTest, CodeNamesKeepTheirFirstValueAndFillInCodeUnitOrder)
{
    grid.PopListAddCodeName(L"first", L"b");
    grid.PopListAddCodeName(L"second", L"b");
    grid.PopListAddCodeName(L"x", L"\uE000");
    grid.PopListAddCodeName(L"y", L"\U0001F600");  // a surrogate pair in UTF-16: before U+E000
    grid.PopListAddCodeName(L"z", L"a");
    EXPECT_EQ(grid.m_mapCodeName.size(), 4u);
    EXPECT_EQ(grid.m_mapCodeName.at(L"b"), L"first");
    grid.FillPopList();
    const std::vector<std::wstring> want { L"a", L"b", L"\U0001F600", L"\uE000" };
    ASSERT_EQ(grid.m_popList.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CString text;
        grid.m_popList.GetItemText(i, text);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(text)), want[i]) << i;
    }
    EXPECT_EQ(grid.m_popList.GetCurSel(), -1);
    grid.PopListClear();
    grid.FillPopList();
    EXPECT_EQ(grid.m_popList.GetCount(), 0);
}

TEST_F(OptListTradeBatchTest, OnlyTheExecutionPriceHeaderOpensTheListAndAChoiceComesBack)
{
    Texts();
    Click(grid, X(1), 14);  // no execution-price column yet
    EXPECT_FALSE(grid.m_popList.m_hWnd);
    grid.SetExecPriceCol(1);
    hl::AdvanceClock(1000);
    Click(grid, X(0), 14);
    EXPECT_FALSE(grid.m_popList.m_hWnd);
    for (const wchar_t* key : { L"C2500", L"C2400", L"C2600" }) grid.PopListAddCodeName(L"", key);
    hl::AdvanceClock(1000);
    Click(grid, X(1), 14);
    ASSERT_TRUE(grid.m_popList.m_hWnd);
    ASSERT_TRUE(grid.m_popList.IsWindowVisible());
    RECT list {};
    ::GetWindowRect(grid.m_popList.m_hWnd, &list);
    // The header cell spans y 1 to 28 in the grid; moved up by 13 its bottom is at 15.
    EXPECT_EQ(list.left, 110 + 61);
    EXPECT_EQ(list.top, 110 + 15 + 1);
    EXPECT_EQ(list.right - list.left, 60);
    EXPECT_TRUE(Notes().empty());

    const int itemHeight = grid.m_popList.GetItemHeight();
    hl::AdvanceClock(1000);
    hl::Click(list.left + 10, list.top + 1 + itemHeight + itemHeight / 2);
    hl::PumpUntilIdle();
    EXPECT_FALSE(grid.m_popList.IsWindowVisible());
    const std::vector<GridNote> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, 2u);
    EXPECT_EQ(notes[0].lParam, (1 << 16) | 1);  // "C2500", the second in order
}

}  // namespace
