// The owner-drawn list's engine: hit tests on its boundaries, row bottoms past the height
// records, the smallest width that draws, the title hook's extra column, column dragging and
// the colour scheme's brushes.
#include "controls/EListView2.h"
#include "lists_fixture.h"

namespace {

struct Calls {
    std::vector<int> titles;
    int cells { 0 };
};

void CountTitle(HDC, HDC, int column, RECT&, void* owner)
{
    reinterpret_cast<Calls*>(owner)->titles.push_back(column);
}
void CountCell(HDC, bool, int, int, RECT&, void* owner) { ++reinterpret_cast<Calls*>(owner)->cells; }

class ListView2Engine : public liststest::Host {
protected:
    ListView2Engine() : dc(::GetDC(host.m_hWnd)), view(dc, reinterpret_cast<CVkOwnerDrawList2*>(&calls))
    {
        view.m_nRowHeight = 20;
        view.m_nTitleHeight = 24;
        for (int w : { 50, 60, 70 }) view.m_arrWidths.Add(w);
        view.m_nRowCount = 5;
        view.Resize(300, 200);
    }
    ~ListView2Engine() override { ::ReleaseDC(host.m_hWnd, dc); }

    Calls calls;
    HDC dc;
    _EListView2 view;
};

TEST_F(ListView2Engine, BoundaryPixelsBelongToTheUpperRowAndTheLeftColumn)
{
    struct Case {
        int x, y;
        POINT cell;
    };
    const Case cases[] = {
        { 0, 24, { 0, 0 } },    // first body pixel
        { 50, 44, { 0, 0 } },   // both boundaries: upper row, left column
        { 51, 45, { 1, 1 } },
        { 180, 124, { 2, 4 } }, // last column's right edge, last row's bottom
        { 181, 10, { -1, -1 } },
        { 10, 125, { 0, -1 } },
    };
    for (const Case& c : cases) {
        const POINT got = view.CellFromPoint(c.x, c.y);
        EXPECT_EQ(got.x, c.cell.x) << c.x << "," << c.y;
        EXPECT_EQ(got.y, c.cell.y) << c.x << "," << c.y;
    }
    view.m_nFirstRow = 2;
    EXPECT_EQ(view.CellFromPoint(10, 30).y, 2);
    const RECT r = view.CellRect(1, 3);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.top, 44);
    EXPECT_EQ(r.bottom, 64);
}

TEST_F(ListView2Engine, TitleHitsSpansAndRectangles)
{
    EXPECT_EQ(view.TitleColumnAt(49, 5), 0);
    EXPECT_EQ(view.TitleColumnAt(50, 5), 1);
    EXPECT_EQ(view.TitleColumnAt(180, 5), -1);
    EXPECT_EQ(view.TitleColumnAt(10, 24), -1);
    EXPECT_EQ(view.TitleRect(9).left, 110) << "past the end: the last column";
    EXPECT_EQ(view.FieldSpan(1, 2), (180u << 16) | 50u);
    view.m_nXOffset = 60;
    EXPECT_EQ(view.FieldSpan(0, 1), (50u << 16) | 0u) << "a negative left edge counts as 0";
}

TEST_F(ListView2Engine, RowBottomsPastTheRecordsAddTheDefaultHeight)
{
    const int heights[] = { 30, 10 };
    view.m_nRowCount = 2;
    view.SetItemsHeight(heights, 2);
    view.m_nRowCount = 4;
    EXPECT_EQ(view.RowBottom(1), 40);
    EXPECT_EQ(view.RowBottom(2), 60);
    EXPECT_EQ(view.RowBottom(3), 80);
    EXPECT_EQ(view.RowBottom(-1), 80) << "out of range: the content height";
    EXPECT_EQ(view.RowHeight(3), 20);
    view.m_nRowCount = 3;
    const int more[] = { 70000 };
    view.SetItemsHeight(more, 1);
    EXPECT_EQ(view.RowHeight(0), 70000 & 0xFFFF) << "the low 16 bits";
    EXPECT_EQ(view.RowHeight(2), 20) << "records up to the row count get the default height";
}

TEST_F(ListView2Engine, NineteenPixelsDrawNothingTwentyDraw)
{
    view.m_pfnTitle = CountTitle;
    view.m_pfnCell = CountCell;
    view.Resize(19, 200);
    view.Draw();
    EXPECT_TRUE(calls.titles.empty());
    view.Resize(20, 200);
    view.Draw();
    EXPECT_EQ(calls.titles, (std::vector<int> { 0, 1, 2, -1 })) << "column -1 once, for the rest of the title";
    EXPECT_EQ(calls.cells, 5) << "only cells that reach into the view";
}

TEST_F(ListView2Engine, DraggingNeverLeavesAColumnTenPixelsOrNarrower)
{
    EXPECT_EQ(view.MouseDownAt(112, 5), -1) << "within 2 px of the second column's edge";
    EXPECT_TRUE(view.m_bResizing);
    EXPECT_EQ(view.m_nResizeColumn, 1);
    EXPECT_EQ(view.MouseMoveAt(60, 5, nullptr), 1);
    EXPECT_EQ(view.m_arrWidths[1], 60) << "10 px from its left edge: unchanged";
    EXPECT_EQ(view.MouseMoveAt(61, 5, nullptr), 1);
    EXPECT_EQ(view.m_arrWidths[1], 11);
    view.m_bResizing = false;
    EXPECT_EQ(view.MouseDownAt(20, 50), 1) << "a body press selects";
    EXPECT_EQ(view.m_nSel, 1);
    EXPECT_EQ(view.MouseDownAt(20, 190), -1);
    EXPECT_EQ(view.m_nSel, -1);
}

TEST_F(ListView2Engine, WithoutBrushesNothingIsFilledAndSchemeThreeRemakesThem)
{
    EXPECT_EQ(view.m_hBkBrush, nullptr);
    view.m_pfnTitle = CountTitle;
    view.Draw();  // no brush, no pen: nothing filled, no crash
    const COLORREF bk = view.m_clrBk;
    const COLORREF sel = view.m_clrSel;
    view.SetColorScheme(3);
    EXPECT_EQ(view.m_clrBk, bk);
    EXPECT_EQ(view.m_clrSel, sel);
    ASSERT_NE(view.m_hBkBrush, nullptr);
    ASSERT_NE(view.m_hTitlePen, nullptr);
    view.m_clrBk = RGB(10, 200, 30);
    view.SetColorScheme(3);
    view.Draw();
    EXPECT_EQ(PixelAt(host.m_hWnd, 250, 190), RGB(10, 200, 30)) << "the remade brush fills the body";
}

}  // namespace
