// The Veko grid under its scroll bars: a one-row step shifts the picture and draws only the
// rows it uncovered, a horizontal step draws only the uncovered cells, and either way the
// picture is the one a full composition gives.
#include <string>

#include "platform/bitmap_pixels.h"
#include "veko_grid_fixture.h"

namespace {

using namespace vekogridtest;
using G = CVekoGrid;

class CountingGrid : public TestGrid {
public:
    int drawn { 0 };
    void DrawCellData(const tagCellDispInfo& info) override
    {
        ++drawn;
        TestGrid::DrawCellData(info);
    }
};

// Six columns 60 wide, the first fixed, over 20 rows of their own colours; the client area is
// 300 x 210, bars 10 thick: the data area holds six whole rows and a cut one.
class VekoGridScroll : public GridWindowTestOf<CountingGrid> {
protected:
    void Fill(bool bottomRow = false)
    {
        grid.SetBottomRowVisible(bottomRow);
        Make(RECT { 10, 10, 310, 220 });
        for (int c = 0; c < 6; ++c) grid.InsertCol(c, (L"C" + std::to_wstring(c)).c_str(), 60, G::TypeText, 0, 0, 0, true);
        grid.SetFixColCount(1);
        for (int r = 0; r < 20; ++r) {
            grid.InsertRow(r, L"", 0);
            for (int c = 0; c < 6; ++c)
                grid.SetCellText(r, c, (std::to_wstring(r) + L"." + std::to_wstring(c)).c_str(), RGB(0, 0, 0),
                                 RGB(255 - 6 * r, 200 + 8 * c, 120 + 6 * r), false);
        }
        for (int c = 0; c < 6; ++c) grid.SetBottomRowText(c, (L"S" + std::to_wstring(c)).c_str());
        grid.Redraw();
        hl::PumpUntilIdle();
        grid.drawn = 0;
    }
    // Header, data area and bottom row of the composed picture.
    std::vector<std::uint32_t> Picture() const
    {
        const platform::PixelBuffer all = platform::BitmapPixels(grid.Picture());
        std::vector<std::uint32_t> parts;
        for (const RECT& r : { grid.HeaderRect(), grid.DataRect(), grid.BottomRect() })
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) parts.push_back(all.at(x, y));
        return parts;
    }
    // What a full composition at the same place shows.
    std::vector<std::uint32_t> Composed()
    {
        grid.Redraw();
        return Picture();
    }
    void ClickBar(int x, int y)
    {
        hl::AdvanceClock(1000);
        Click(grid, x, y);
    }
};

TEST_F(VekoGridScroll, LineStepsShiftThePictureAndDrawOnlyTheUncoveredRows)
{
    Fill();
    ClickBar(295, 195);  // the vertical bar's lower arrow
    ASSERT_EQ(grid.GetTop(), 1);
    // The last whole row and the cut one, five shown columns each.
    EXPECT_GT(grid.drawn, 0);
    EXPECT_LE(grid.drawn, 2 * 6);
    std::vector<std::uint32_t> shifted = Picture();
    EXPECT_TRUE(shifted == Composed());

    grid.drawn = 0;
    ClickBar(295, 5);  // the upper arrow
    ASSERT_EQ(grid.GetTop(), 0);
    EXPECT_LE(grid.drawn, 6);
    shifted = Picture();
    EXPECT_TRUE(shifted == Composed());
}

TEST_F(VekoGridScroll, JumpsRedrawTheDataAreaAndAStepThatMovedNothingDrawsNothing)
{
    Fill();
    const std::vector<std::uint32_t> before = Picture();
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);  // the bar did not move
    EXPECT_EQ(grid.drawn, 0);
    EXPECT_TRUE(Picture() == before);

    ClickBar(295, 150);  // the track below the thumb: a page
    EXPECT_EQ(grid.GetTop(), 6);
    const std::vector<std::uint32_t> paged = Picture();
    EXPECT_TRUE(paged == Composed());
}

TEST_F(VekoGridScroll, ColumnStepsDrawTheUncoveredCellsAndKeepTheBottomRowInLine)
{
    Fill(true);
    const int full = [&] {
        grid.drawn = 0;
        grid.Redraw();
        const int n = grid.drawn;
        grid.drawn = 0;
        return n;
    }();
    const RECT data = grid.DataRect();
    const int barY = data.bottom + grid.GetItemHeight() + 5;  // under the bottom row
    ClickBar(285, barY);  // the horizontal bar's right arrow: one column
    ASSERT_EQ(grid.GetHOffset(), 60);
    EXPECT_GT(grid.drawn, 0);
    EXPECT_LT(grid.drawn, full);
    std::vector<std::uint32_t> shifted = Picture();
    // Straight to the window, too: what shows is the picture.
    const RECT cell { data.left + 70, data.top + 5, data.left + 71, data.top + 6 };
    const std::uint32_t inPicture = platform::BitmapPixels(grid.Picture()).at(cell.left, cell.top);
    EXPECT_EQ(PixelAt(grid, cell.left, cell.top),
              RGB((inPicture >> 16) & 0xFF, (inPicture >> 8) & 0xFF, inPicture & 0xFF));
    EXPECT_TRUE(shifted == Composed());

    grid.drawn = 0;
    ClickBar(5, barY);  // the left arrow
    ASSERT_EQ(grid.GetHOffset(), 0);
    EXPECT_LT(grid.drawn, full);
    shifted = Picture();
    EXPECT_TRUE(shifted == Composed());
}

}  // namespace
