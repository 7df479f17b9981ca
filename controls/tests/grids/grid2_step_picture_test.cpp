// A one-row step shifts the rows that stay in view inside the memory bitmap and paints only the
// rows that came in: whatever the heights and whatever was done to the rows before, the window
// must then show what a full repaint of the same grid shows.
#include <sstream>

#include "grid2_fixture.h"

namespace {

using grid2test::GridHost;
using grid2test::ProbeGrid;
using grid2test::hl::PumpUntilIdle;

using StepPicture = GridHost;

// The rows (first and last y) where two pictures differ, for the failure message.
std::string DifferingLines(const platform::PixelBuffer& a, const platform::PixelBuffer& b)
{
    std::ostringstream out;
    // Start of the run of differing rows now open, or -1 while none is open.
    int first = -1;
    // Runs one step past the last row: at y == a.height the inner loop does nothing, differs stays
    // false, and a run that reaches the bottom edge is closed there. Rows 5, 6 and 7 differing
    // give " y 5..7". The size of a bounds the reads of both pictures, so b must not be smaller.
    for (int y = 0; y <= a.height; ++y) {
        bool differs = false;
        for (int x = 0; y < a.height && x < a.width && !differs; ++x) differs = a.at(x, y) != b.at(x, y);
        if (differs && first < 0) first = y;
        if (!differs && first >= 0) {
            out << " y " << first << ".." << y - 1;
            first = -1;
        }
    }
    return out.str();
}

// Heights from 14 to 26. As 7 and 13 share no factor, 13 rows in succession get 13 different
// heights: rows 0, 1 and 2 are 14, 21 and 15 high.
int Varied(int row) { return 14 + (row * 7) % 13; }

// One starting state of the grid. The two hooks are plain function pointers, so the lambdas given
// for them can't capture anything.
struct Grid {
    const char* name;
    int begin;                     // the begin row before the step
    void (*shape)(ProbeGrid&);     // heights, applied once the rows exist
    void (*before)(ProbeGrid&);    // what was done to the rows since (after steps had run)
    bool atEnd = false;            // one row left below the view: stepping down shows the last
};

struct Step {
    const char* name;
    bool up;
    bool ctrl;
};

// Puts the active cell on the edge row of the view first, so that the step has to scroll: with
// begin row 10 and 8 rows shown, that is row 17 going down and row 10 going up.
void StepOnce(ProbeGrid& g, bool up)
{
    g.SetActiveCell(up ? g.GetBeginRow() : g.GetBeginRow() + g.GetShowRows() - 1, 0, -1);
    g.ChangeActiveRowOneRow(up ? 1 : 0);
    PumpUntilIdle();
}

TEST_F(StepPicture, AStepShowsWhatAFullRepaintShows)
{
    const auto equal = [](ProbeGrid&) {};
    const auto varied = [](ProbeGrid& g) {
        for (int r = 0; r < g.GetRows(); ++r) g.SetRowHeight(r, Varied(r));
    };
    const auto none = [](ProbeGrid&) {};
    const Grid grids[] = {
        { "equal heights", 10, equal, none },
        { "unequal heights", 10, varied, none },
        { "a tall row next to the view",
          10,
          [](ProbeGrid& g) {
              // The row below the view (stepping down) and the one above it (stepping up).
              g.CalcShowRows();
              // The begin row plus the number shown is the first row below the view, so the count
              // has to be worked out before this line.
              g.SetRowHeight(g.GetBeginRow() + g.GetShowRows(), 57);
              g.SetRowHeight(g.GetBeginRow() - 1, 57);
              g.SetRowHeight(g.GetBeginRow() - 2, 44);
          },
          none },
        { "a tall row at either end of the view",
          10,
          [](ProbeGrid& g) {
              g.CalcShowRows();
              g.SetRowHeight(g.GetBeginRow(), 57);
              // The begin row has just grown to 57, so fewer rows may fit. The count is worked out
              // again before it is used to find the last row shown.
              g.CalcShowRows();
              g.SetRowHeight(g.GetBeginRow() + g.GetShowRows() - 1, 49);
          },
          none },
        { "unequal heights, a tall fixed row", 10,
          [](ProbeGrid& g) {
              for (int r = 0; r < g.GetRows(); ++r) g.SetRowHeight(r, Varied(r));
              g.SetRowHeight(0, 33);
          },
          none },
        { "rows added in and above the view", 12, varied,
          [](ProbeGrid& g) {
              g.AddRows(2, g.GetBeginRow() + 1);
              g.AddRows(3, 2);
          } },
        { "rows deleted in and above the view", 12, varied,
          [](ProbeGrid& g) {
              g.DeleteRows(3, g.GetBeginRow() + 2);
              g.DeleteRows(2, 3);
          } },
        { "rows moved across the view", 12, varied,
          [](ProbeGrid& g) {
              // One move starts inside the view and goes down, one brings a row in from above, and
              // one takes a row out to the rows above.
              g.MoveRow(g.GetBeginRow() + 1, g.GetBeginRow() + 12);
              g.MoveRow(3, g.GetBeginRow() + 2);
              g.MoveRow(g.GetBeginRow() + 3, 2);
          } },
        { "heights changed above and in the view", 12, varied,
          [](ProbeGrid& g) {
              g.SetRowHeight(2, 40);
              // 9 is lower than anything Varied gives, so this row shrinks while the other two
              // grow.
              g.SetRowHeight(g.GetBeginRow() - 1, 9);
              g.SetRowHeight(g.GetBeginRow() + 1, 35);
          } },
        { "the last rows coming into view", 12, varied,
          [](ProbeGrid& g) {
              g.SetRowHeight(g.GetRows() - 1, 9);
              // The last begin row that leaves a row below the view.
              for (int b = g.GetRows() - 2; b > 1; --b) {
                  g.SetBeginRow(b);
                  // The sum is the index of the first row below the view. With 60 rows, begin row
                  // 50 and 10 rows shown give 60, so nothing is left below; begin row 49 gives 59
                  // and ends the search.
                  if (g.GetBeginRow() + g.GetShowRows() < g.GetRows()) break;
              }
          },
          true },
        { "a taller active row", 10,
          [](ProbeGrid& g) {
              g.EnableActiveRowHeight(true);
              g.SetActiveRowHeight(31);
          },
          none },
        { "an active row background over the whole row", 10,
          [](ProbeGrid& g) {
              for (int r = 0; r < g.GetRows(); ++r) g.SetRowHeight(r, Varied(r));
              g.SetActiveRowSelfBK(RGB(0, 0, 160));
              g.SetDrawActiveRowBKEx(1);
          },
          none },
        { "only whole cells shown", 10,
          [](ProbeGrid& g) {
              for (int r = 0; r < g.GetRows(); ++r) g.SetRowHeight(r, Varied(r));
              g.OnlyShowWholeCell(1);
          },
          none },
        { "rows drawn by the owner", 10,
          [](ProbeGrid& g) {
              for (int r = 0; r < g.GetRows(); ++r) g.SetRowHeight(r, Varied(r));
              g.SetDrawRowCallbackFun(nullptr, [](void*, CCustomGrid2* grid, HDC dc, int row) {
                  const RECT cell = grid->GetCellRect(row, 1);
                  // The colour depends on the row, so a row shifted to the wrong place shows up.
                  // For rows 0 to 59 red runs from 40 to 217 and blue from 200 down to 23, which
                  // stays within a byte.
                  const HBRUSH brush = ::CreateSolidBrush(RGB(40 + row * 3, 120, 200 - row * 3));
                  ::FillRect(dc, &cell, brush);
                  ::DeleteObject(brush);
              });
          },
          none },
    };
    const Step steps[] = {
        { "Down", false, false },
        { "Up", true, false },
        { "Ctrl+Down", false, true },
        { "Ctrl+Up", true, true },
    };
    CreateGrid();
    for (const Grid& shape : grids) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(shape.name) + ", " + step.name);
            // The same grid serves every combination, so the switches and the callback that an
            // earlier case may have set are turned off before the rows are filled in again.
            grid.EnableActiveRowHeight(false);
            grid.SetDrawActiveRowBKEx(0);
            grid.OnlyShowWholeCell(0);
            grid.SetDrawRowCallbackFun(nullptr, nullptr);
            Fill(60, 4, 1);
            grid.SetBeginRow(shape.begin);
            shape.shape(grid);
            // Earlier steps both ways leave the tops worked out so far behind.
            StepOnce(grid, false);
            // Once down and twice up: at one row a step, a begin row of 10 ends at 9, which is why
            // the checks below read the begin row afresh.
            StepOnce(grid, true);
            StepOnce(grid, true);
            shape.before(grid);
            grid.CalcShowRows();
            // Leaves room above for the longest step: from begin row 5, the lowest allowed,
            // Ctrl+Up still has three rows to go and ends at 2.
            ASSERT_GT(grid.GetBeginRow(), 4);
            if (!shape.atEnd) {
                // At least four rows remain below the view, so the end of the grid can't cut
                // Ctrl+Down short. The case at the end is built to have fewer and is exempt.
                ASSERT_LT(grid.GetBeginRow() + grid.GetShowRows(), grid.GetRows() - 3);
            }
            grid.SetActiveCell(step.up ? grid.GetBeginRow() : grid.GetBeginRow() + grid.GetShowRows() - 1, 0, -1);
            Paint();
            // Draws the whole view, so the step starts from a complete picture of the rows as they
            // are now.
            grid.DrawView(HDC());
            const int oldBegin = grid.GetBeginRow();

            if (step.ctrl) grid2test::hl::KeyDown(VK_CONTROL);
            PumpUntilIdle();
            grid.ChangeActiveRowOneRow(step.up ? 1 : 0);
            if (step.ctrl) grid2test::hl::KeyUp(VK_CONTROL);
            PumpUntilIdle();
            // Ctrl moves three rows and a plain step one. In the case at the end only one row is
            // left below, so Ctrl+Down moves one there too, while Ctrl+Up still moves three.
            const int moved = step.ctrl && !(shape.atEnd && !step.up) ? 3 : 1;
            EXPECT_EQ(grid.GetBeginRow(), oldBegin + (step.up ? -moved : moved));

            // This picture has to be taken before DrawView, which paints over what the step left
            // in the window.
            const platform::PixelBuffer stepped = Shot();
            grid.DrawView(HDC());
            const platform::PixelBuffer full = Shot();
            // Fatal on purpose: DifferingLines reads both pictures within the bounds of the first.
            ASSERT_EQ(stepped.width, full.width);
            ASSERT_EQ(stepped.height, full.height);
            EXPECT_TRUE(stepped.pixels == full.pixels) << "differs at" << DifferingLines(stepped, full);
        }
    }
}

}  // namespace
