// The chart drawing utilities: value and row conversions, normalized rectangles, grid lines,
// menus, the cycle name table, theme colours by name and the message agent's front doors.
#include "charts/layers/ChartDrawUtils.h"

#include "FormulaDrawStage.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/ChartTables.h"
#include "platform/headless.h"
#include "testing/HostWindow.h"
#include "testing/RecordingElement.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace chart_draw_utils_test {

using namespace formulatest;

// The row is offset + 1 + (high - price) * s, with the price first held within the range: 125
// gives 21 + 25 * 2 = 71, while 160 is treated as 150 and 90 as 100. Fractions are dropped, so
// 149.9 (21.2) stays on row 21.
TEST(ChartDrawUtils, PriceToYRowsFromTheOffset)
{
    const RECT plot { 0, 20, 100, 120 };
    struct Case {
        double price;
        int row;
    };
    // s = 100 / 50 = 2 rows per unit; rows start one below offset 20.
    for (const Case c : { Case { 150, 21 }, Case { 160, 21 }, Case { 100, 121 }, Case { 90, 121 }, Case { 125, 71 },
                          Case { 149.9, 21 } })
        EXPECT_EQ(PriceToY(plot, 20, c.price, 100, 150), c.row) << c.price;
    // A flat range neither crashes nor gives an undefined row.
    EXPECT_EQ(PriceToY(plot, 20, 100, 100, 100), 21);
}

// Here the distance is measured from the top itself: row 70 is 50 of 100 rows down, so 150 - 25 =
// 125. With the flag set the axis runs the other way and the price grows downwards: row 95 is 75
// rows down, giving 100 + 37.5 = 137.5.
TEST(ChartDrawUtils, YToPriceInvertsTheRow)
{
    EXPECT_DOUBLE_EQ(YToPrice(false, POINT { 5, 70 }, 150, 20, 120, 100), 125);
    EXPECT_DOUBLE_EQ(YToPrice(false, POINT { 5, 120 }, 150, 20, 120, 100), 100);
    EXPECT_DOUBLE_EQ(YToPrice(true, POINT { 5, 120 }, 150, 20, 120, 100), 150);
    EXPECT_DOUBLE_EQ(YToPrice(true, POINT { 5, 95 }, 150, 20, 120, 100), 137.5);
}

TEST(ChartDrawUtils, NormalizedRectanglesTakeCornersInAnyOrder)
{
    ApplyTheme();
    HBRUSH brush = CreateSolidBrush(Red);
    struct Case {
        RECT given;
        RECT covered;
    };
    const Case cases[] = {
        { { 10, 10, 20, 30 }, { 10, 10, 20, 30 } },
        { { 20, 30, 10, 10 }, { 10, 11, 20, 31 } },  // bottom-right first: one row lower
        { { 20, 10, 10, 30 }, { 10, 10, 20, 30 } },
    };
    for (const Case& c : cases) {
        // Fresh canvases for each case, so the pixel count belongs to one rectangle only.
        Canvas filled, framed;
        FillNormalizedRect(filled.dc, c.given, brush);
        FrameNormalizedRect(framed.dc, c.given, brush);
        const RECT& r = c.covered;
        // Right and bottom are exclusive: 10 by 20 gives 200 pixels. An exact count also rules out
        // paint anywhere else on the canvas.
        EXPECT_EQ(filled.Count(Red), (r.right - r.left) * (r.bottom - r.top));
        EXPECT_EQ(filled.At(r.left, r.top), Red);
        EXPECT_EQ(filled.At(r.right - 1, r.bottom - 1), Red);
        // In the case shifted by one row this is row 10, which must stay background; it separates
        // a shifted rectangle from one that merely grew.
        EXPECT_EQ(filled.At(r.left, r.top - 1), Back);
        EXPECT_EQ(filled.At(r.left, r.bottom), Back);
        EXPECT_EQ(framed.At(r.left, r.top), Red);
        // Two pixels in from the corner is already background, so the frame is an outline and not
        // a fill.
        EXPECT_EQ(framed.At(r.left + 2, r.top + 2), Back);
        EXPECT_EQ(framed.At(r.right - 1, r.bottom - 1), Red);
    }
    DeleteObject(brush);
}

TEST(ChartDrawUtils, GridLinesArePixelRunsOrDotted)
{
    ApplyTheme();
    const COLORREF separator = RGB(50, 60, 70);
    // The colour is set before drawing, and it differs from the dotted colour so that the two ways
    // of drawing can be told apart.
    GetUIPropertyMgr()->colors.separator = separator;
    Canvas canvas;
    // Equal ends make an empty run, not a single pixel.
    DrawGridLine(canvas.dc, 30, 40, 30, 40);
    EXPECT_EQ(canvas.Inked(), 0);
    // Ends may come in either order, and the larger one is left out: 50 to 40 inks rows 40 to 49.
    DrawGridLine(canvas.dc, 30, 50, 30, 40);
    EXPECT_EQ(canvas.Column(30, 0, 130), std::string(40, '.') + std::string(10, '#') + std::string(80, '.'));
    EXPECT_EQ(canvas.At(30, 45), separator);
    DrawGridLine(canvas.dc, 10, 60, 40, 60);
    EXPECT_EQ(canvas.Row(60, 0, 50), std::string(10, '.') + std::string(30, '#') + std::string(10, '.'));
    Canvas dotted;
    // A slanted line cannot be a pixel run, so it takes the dotted path and its own colour.
    DrawGridLine(dotted.dc, 0, 0, 60, 60);
    EXPECT_GT(dotted.Count(RGB(9, 9, 9)), 0);
    EXPECT_EQ(dotted.Count(separator), 0);
}

TEST(ChartDrawUtils, ClearMenuDeletesEveryItem)
{
    HMENU menu = CreatePopupMenu();
    for (UINT id = 1; id <= 4; ++id) AppendMenuW(menu, MF_STRING, id, L"item");
    ClearMenu(menu);
    // Zero also shows that the menu itself survived, since a destroyed handle would answer -1.
    // Clearing an empty menu again must do no harm.
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    ClearMenu(menu);
    DestroyMenu(menu);
}

TEST(ChartDrawUtils, CycleNamesComeFromTheShortNameTable)
{
    // The old entry must be gone afterwards: the list is replaced, not extended.
    std::vector<std::wstring> names { L"stale" };
    GetCycleDisplayNames(names);
    ASSERT_EQ(names.size(), CycleShortNamesSize);
    EXPECT_EQ(names.front(), L"5秒");
    EXPECT_EQ(names[3], L"秒");
    EXPECT_EQ(names.back(), L"季线");
    EXPECT_EQ(CycleTypeToDisplayName(L"KLine_Hour"), L"60分");
    // A cycle outside the table and a name in other letter case both give an empty string;
    // matching is exact.
    EXPECT_EQ(CycleTypeToDisplayName(L"KLine_10Min"), L"");
    EXPECT_EQ(CycleTypeToDisplayName(L"kline_day"), L"");
    EXPECT_EQ(CycleDisplayNameToType(L"日线"), L"KLine_Day");
    EXPECT_EQ(CycleDisplayNameToType(L"120分"), L"KLine_2Hour");
    EXPECT_EQ(CycleDisplayNameToType(L"年线"), L"");
    EXPECT_EQ(GetThemeColorByName(L"没有这个颜色"), -1);
    EXPECT_EQ(GetThemeColorByName(L""), -1);
}

TEST(ChartDrawUtils, MouseMoveKLineIsTurnedOff)
{
    // Turned on first, so the check cannot pass merely because the setting was already off.
    GetUIPropertyMgr()->settings.mouseMoveKLine = true;
    ResetKLineMouseMove();
    EXPECT_FALSE(GetUIPropertyMgr()->settings.mouseMoveKLine);
}

TEST(ChartDrawUtils, TimersAndRepaintsGoThroughTheMessageAgent)
{
    // Time stands still unless the test advances it, so the number of ticks does not depend on how
    // fast the machine is.
    const platform::headless::HeldClock clock;
    chartstest::HostWindow host;
    chartstest::RecordingElement element(&host.record, nullptr);
    WndMsgAgent* agent = GetWndMsgAgent();
    EXPECT_NE(SetElementTimer(2223, &element, 25), 0u);
    platform::headless::AdvanceClock(25);
    // Advancing the clock makes the timer due; the tick reaches the element only when the messages
    // are pumped.
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(element.ticks, (std::vector<UINT> { 2223 }));
    KillElementTimer(2223, &element);
    EXPECT_TRUE(agent->LiveTimerIds().empty());
    // Two full intervals pass after the kill, enough to expose a timer still running.
    platform::headless::AdvanceClock(50);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(element.ticks.size(), 1u);
    AddToRepaintSet(&element);
    EXPECT_TRUE(agent->IsInRepaintSet(&element));
    // The element lives on this stack frame, so the agent must drop its pointer before the test
    // ends.
    agent->RemoveElement(&element);
}

}  // namespace chart_draw_utils_test
