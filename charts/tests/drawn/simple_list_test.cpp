/*
 * Checks how a list with a header divides its height into rows, which cells it asks a subclass to
 * draw, and where the result lands in the target context. The subclass notes each request and
 * paints plain colours, so a test can compare both the recorded rectangles and single pixels.
 * Sizes, row count and first row are set before Paint, because the requests are made while
 * painting.
 */
#include <gtest/gtest.h>

#include "charts/element/SimpleListGraph.h"
#include "drawn_world.h"
#include "testing/HostWindow.h"
#include "testing/RecordingElement.h"

namespace simple_list_test {

using drawn_world::Picture;

struct CellCall {
    int row, column;
    RECT cell;
};

// Records the cells it is asked to draw and fills each with its own colour.
class RecordingList : public CSimpleListGraph {
public:
    using CSimpleListGraph::CSimpleListGraph;

    // Row -1 marks a header cell. The rectangle is stored by value, so later changes through the
    // pointer do not alter the record.
    void PrepareHeaderCell(int column, RECT* cell) override { headerCells.push_back({ -1, column, *cell }); }
    void DrawCell(HDC dc, int row, int column, RECT* cell) override
    {
        cells.push_back({ row, column, *cell });
        HBRUSH brush = CreateSolidBrush(CellColor);
        FillRect(dc, cell, brush);
        DeleteObject(brush);
    }

    static constexpr COLORREF CellColor = RGB(0, 128, 0);
    std::vector<CellCall> headerCells;
    std::vector<CellCall> cells;
};

class SimpleListTest : public testing::Test {
protected:
    void SetUp() override
    {
        drawn_world::World();
        parent.SetPos(20, 30, 300, 200);
        // These act as widths: the third column runs from 40 + 0 to 40 + 0 + 60, and the zero
        // hides the second.
        list.m_header.positions = { 40, 0, 60 };
        list.m_header.titles = { L"时间", L"隐藏", L"价格" };
        list.m_header.formats = { DT_LEFT, DT_LEFT, DT_RIGHT };
        list.m_headerBack = HeaderBack;
        list.ResetBackground();
    }

    static constexpr COLORREF HeaderBack = RGB(90, 0, 90);
    chartstest::HostWindow host;
    chartstest::RecordingElement parent { &host.record, nullptr };
    RecordingList list { &host.record, &parent };
};

TEST_F(SimpleListTest, VisibleRowsAreTheRowsThatFitBelowTheHeader)
{
    struct Case {
        int height, rowHeight, visible;
    };
    // The header takes one row height: (100 - 20) / 20 gives 4, and (99 - 20) / 20 rounds down to
    // 3. A row height of zero or less gives 0 rows instead of a division.
    for (const Case& c : { Case { 100, 20, 4 }, Case { 99, 20, 3 }, Case { 15, 20, 0 }, Case { 100, 0, 0 },
                           Case { 100, -5, 0 } }) {
        list.m_rowHeight = c.rowHeight;
        list.SetPos(30, 40, 100, c.height);
        EXPECT_EQ(list.GetVisibleRows(), c.visible) << c.height << " " << c.rowHeight;
    }
    // A height of zero keeps what was there.
    list.m_rowHeight = 20;
    list.SetPos(30, 40, 100, 100);
    list.SetPos(30, 40, 100, 0);
    EXPECT_EQ(list.GetVisibleRows(), 4);
}

TEST_F(SimpleListTest, ListLowerThanItsHeaderDrawsOnlyTheHeader)
{
    list.m_rowCount = 10;
    list.SetPos(30, 40, 100, 15);
    EXPECT_TRUE(list.Paint(host.record.dc, nullptr));
    EXPECT_EQ(list.headerCells.size(), 3u);
    EXPECT_TRUE(list.cells.empty());
    // The header's background is drawn at the list's place in the host.
    EXPECT_EQ(GetPixel(host.record.dc, 31, 41), HeaderBack);
}

TEST_F(SimpleListTest, DrawsTheRemainingRowsAndSkipsHiddenColumns)
{
    list.SetPos(30, 40, 100, 100);  // 4 rows fit
    list.m_rowCount = 5;
    list.m_firstRow = 3;
    ASSERT_TRUE(list.Paint(host.record.dc, nullptr));
    ASSERT_EQ(list.headerCells.size(), 3u);
    EXPECT_EQ(list.headerCells[2].cell.left, 40);  // header cells run over every width
    ASSERT_EQ(list.cells.size(), 4u);              // 2 rows of 2 drawn columns
    const CellCall& last = list.cells.back();
    // Rows are counted from the first visible one, so with m_firstRow 3 this is data row 4.
    EXPECT_EQ(last.row, 1);
    EXPECT_EQ(last.column, 2);
    // Cell rectangles are relative to the list: the header takes 0 to 20, row 0 takes 20 to 40,
    // and row 1 takes 40 to 60.
    EXPECT_EQ(last.cell.left, 40);
    EXPECT_EQ(last.cell.top, 40);
    EXPECT_EQ(last.cell.right, 100);
    EXPECT_EQ(last.cell.bottom, 60);
    EXPECT_EQ(GetPixel(host.record.dc, 30 + 50, 40 + 50), RecordingList::CellColor);
    // Below the last row the background shows.
    EXPECT_EQ(GetPixel(host.record.dc, 30 + 50, 40 + 70), drawn_world::Background);
}

TEST_F(SimpleListTest, IntoAnotherContextTheListLandsInItsParentsCoordinates)
{
    list.SetPos(30, 40, 100, 50);
    list.m_rowCount = 1;
    Picture parentBuffer(300, 200);
    ASSERT_TRUE(list.Paint(parentBuffer.dc, nullptr));
    EXPECT_EQ(GetPixel(parentBuffer.dc, 10 + 1, 10 + 1), HeaderBack);
    EXPECT_EQ(GetPixel(parentBuffer.dc, 10 + 1, 10 + 25), RecordingList::CellColor);
    // The list is at (10, 10) in its parent, so this point is (21, 31) in the list, inside row 0.
    // Drawing at host coordinates would put the header here.
    EXPECT_NE(GetPixel(parentBuffer.dc, 30 + 1, 40 + 1), HeaderBack);
}

TEST_F(SimpleListTest, HiddenOrEmptyListsPaintNothing)
{
    list.SetPos(30, 40, 0, 0);
    EXPECT_FALSE(list.Paint(host.record.dc, nullptr));
    list.SetPos(30, 40, 100, 50);
    parent.SetVisible(false);
    EXPECT_FALSE(list.Paint(host.record.dc, nullptr));
    // Shown again, so that the last check depends on the list's own visibility alone.
    parent.SetVisible(true);
    list.SetVisible(false);
    EXPECT_FALSE(list.Paint(host.record.dc, nullptr));
    EXPECT_TRUE(list.headerCells.empty());
}

TEST_F(SimpleListTest, ANewSizeRebuildsTheBufferAndDrawingClearsTheTitleFlag)
{
    list.m_rowCount = 20;
    list.SetPos(30, 40, 100, 50);
    list.Paint(host.record.dc, nullptr);
    SetColumnTitle(list.m_header, 0, L"日期");
    EXPECT_EQ(list.m_header.changed, 1);
    list.SetPos(0, 0, 200, 140);
    ASSERT_TRUE(list.Paint(host.record.dc, nullptr));
    EXPECT_EQ(list.m_header.changed, 0);
    // The larger buffer holds all 6 rows of the new size.
    EXPECT_EQ(GetPixel(host.record.dc, 50, 20 + 6 * 20 - 1), RecordingList::CellColor);
}

}  // namespace simple_list_test
