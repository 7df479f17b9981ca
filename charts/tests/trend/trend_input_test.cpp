/*
 * Drives a painted trend chart with mouse presses, releases, moves and full paints, and checks its
 * answers, its fields and the pixels it leaves. The tests share the TrendInputTest fixture, which
 * builds and paints a chart before each of them, because moves are ignored until the first paint.
 * Move places the screen cursor and then calls the chart's handler: 0 is the answer of an ordinary
 * move, 1 that of an ignored one or one at a separator. A click needs its press, since a release
 * alone toggles nothing. Drawing tests compare pixels from before and after, through Differences
 * or PixelsOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "testing/TradeLinesOnLoan.h"
#include "charts/kline/KLineCursors.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/wincaret.h"
#include "trend_input_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_input_test {

using namespace trendinputtest;
namespace hl = platform::headless;

// A child that takes releases with a fixed answer.
class TakingChild : public CBaseUI {
public:
    explicit TakingChild(ElementHost* host) : CBaseUI(host, nullptr) {}
    int OnLButtonUp(UINT, POINT) override { return answer; }
    int answer { 0 };
};

// The second move repeats the first one's point, so it answers 1. The fields are given values
// beforehand that a handled move would overwrite: mode 7 would become 14 and enabled true, as the
// move to 301 shows at the end.
TEST_F(TrendInputTest, AMoveToTheSamePointDoesNothingNotEvenTheCursor)
{
    EXPECT_EQ(Move(300, 150), 0);
    const COLORREF before = Pixel(300, 150);
    chart->m_cursorMode = 7;
    chart->m_valueAxis.enabled = false;
    EXPECT_EQ(Move(300, 150), 1);
    EXPECT_EQ(chart->m_cursorMode, 7);
    EXPECT_FALSE(chart->m_valueAxis.enabled);
    EXPECT_EQ(Pixel(300, 150), before);
    // Another point is handled again.
    EXPECT_EQ(Move(301, 150), 0);
    EXPECT_EQ(chart->m_cursorMode, 14);
    EXPECT_TRUE(chart->m_valueAxis.enabled);
}

// The chart is built by hand because MakeChart would add the contract and the first paint at once.
// Here each is added alone: no contract answers 1, a contract without a paint still 1, and after
// Paint the answer is 0.
TEST_F(TrendInputTest, MovesBeforeTheFirstPaintOrWithoutAContractAreIgnored)
{
    DestroyChart();
    chart = std::make_unique<CountingTrendGraph>(&element);
    chart->SetOwner(&owner);
    chart->Initialize();
    chart->SetPos(0, 0, 600, 400);
    EXPECT_EQ(Move(300, 150), 1) << "no contract";
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    EXPECT_EQ(Move(300, 150), 1) << "not painted";
    // An ignored move must not store its point. If it did, the move to 300, 150 after the paint
    // would count as a repeat and answer 1.
    EXPECT_EQ(chart->m_lastPoint.x, -1);
    chart->Paint(element.dc, nullptr);
    EXPECT_EQ(Move(300, 150), 0);
    EXPECT_EQ(chart->m_lastPoint.x, 300);
}

TEST_F(TrendInputTest, APressWithinTwoPixelsOfASeparatorDragsIt)
{
    ASSERT_GE(chart->m_paneRects.size(), 2u);
    const int separator = chart->m_paneRects[1].top;
    ASSERT_GT(separator, 50);
    // The separator is the top of pane 1. Offsets from -2 to 2 grab it, -3 and 3 miss: with a
    // separator at y 250, presses at 248 to 252 would drag.
    for (const auto& [offset, drags] : { std::pair { -3, false }, std::pair { -2, true }, std::pair { 0, true },
                                         std::pair { 2, true }, std::pair { 3, false } }) {
        // No release is sent between the presses, so the drag state is reset by hand; otherwise
        // the hit at -2 could pass for one at 0.
        chart->m_separatorDrag = false;
        chart->m_separatorIndex = 0;
        chart->m_cursorMode = 14;
        chart->OnLButtonDown(0, POINT { 300, separator + offset });
        EXPECT_EQ(chart->m_separatorDrag, drags) << offset;
        EXPECT_EQ(chart->m_cursorMode, drags ? 4 : 14) << offset;
        EXPECT_EQ(chart->m_separatorIndex, drags ? 1 : 0) << offset;
        chart->m_mouseDown = false;
    }
    // A move near it shows the sizing cursor, as exactly 3 pixels away does not.
    chart->m_separatorDrag = false;
    chart->m_separatorIndex = 0;
    EXPECT_EQ(Move(300, separator - 2), 1);
    EXPECT_EQ(chart->m_cursorMode, 4);
    EXPECT_EQ(Move(300, separator - 3), 0);
    EXPECT_EQ(chart->m_cursorMode, 14);
}

TEST_F(TrendInputTest, ASeparatorDragSharesTheHeightAndKeepsItWhenThereIsNone)
{
    const int separator = chart->m_paneRects[1].top;
    chart->OnLButtonDown(0, POINT { 300, separator });
    ASSERT_TRUE(chart->m_separatorDrag);
    // Client 300, 200 is screen 400, 300, as the host's client area starts at 100, 100. Cursor and
    // release name the same point, so it does not matter which of them the chart reads.
    SetCursorPos(100 + 300, 100 + 200);
    EXPECT_EQ(chart->OnLButtonUp(0, POINT { 300, 200 }), 1);
    EXPECT_FALSE(chart->m_separatorDrag);
    const int height = 400 - chart->m_coordinate->m_titleHeight - chart->m_coordinate->m_bottomAxisHeight;
    // Pane 0 gets the share of the height between the title and the release. With a title and a
    // bottom axis of 20 each, the height would be 360 and the share (200 - 20) / 360 = 0.5.
    EXPECT_NEAR(chart->m_proportions[0], static_cast<double>(200 - chart->m_coordinate->m_titleHeight) / height, 1e-9);
    EXPECT_EQ(chart->m_paneRects[1].top, 200) << "laid out again";

    // Shrunk to its margins: nothing to share, the old proportions stay.
    const std::vector<double> kept = chart->m_proportions;
    // Now the height to share is exactly 0, and dividing by it would leave infinity or NaN in the
    // proportions. The drag is then set up through the fields, without a press at this size.
    chart->SetPos(0, 0, 600, chart->m_coordinate->m_titleHeight + chart->m_coordinate->m_bottomAxisHeight);
    chart->m_separatorDrag = true;
    chart->m_separatorIndex = 1;
    chart->m_mouseDown = true;
    chart->OnLButtonUp(0, POINT { 300, 10 });
    EXPECT_EQ(chart->m_proportions, kept);
    for (double p : chart->m_proportions) EXPECT_TRUE(std::isfinite(p));
}

TEST_F(TrendInputTest, AClickTogglesTheCrosshairUnlessTheDoubleClickDoesIt)
{
    auto click = [&](POINT point) {
        chart->OnLButtonDown(0, point);
        return chart->OnLButtonUp(0, point);
    };
    EXPECT_EQ(click(POINT { 300, 150 }), 1);
    EXPECT_TRUE(chart->m_crossCursor.m_shown);
    EXPECT_EQ(chart->m_crossCursor.m_mode, 1);
    EXPECT_EQ(click(POINT { 300, 150 }), 1);
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    // Outside the price-and-time area, or a release without a press, toggles nothing.
    EXPECT_EQ(click(POINT { 10, 150 }), 0);
    EXPECT_EQ(chart->OnLButtonUp(0, POINT { 300, 150 }), 0);
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    // A dragged trade line keeps it as it is.
    InputLines lines;
    chartstest::TradeLinesOnLoan linesOnLoan(*chart->m_mainGraph, lines);
    lines.dragging = true;
    EXPECT_EQ(click(POINT { 300, 150 }), 0);
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    // The manager still reports a drag, which alone would give 0. With it taken out, the next 0
    // has to come from the double-click setting.
    chart->m_mainGraph->m_tradeLines = nullptr;

    GetUIPropertyMgr()->settings.doubleClickCross = true;
    EXPECT_EQ(click(POINT { 300, 150 }), 0);
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    GetUIPropertyMgr()->settings.doubleClickCross = false;
}

TEST_F(TrendInputTest, AClickAChildTakesHidesAShownCrosshairUnlessItAnswered2)
{
    TakingChild child(&element);
    chart->m_childList.insert(chart->m_childList.begin(), &child);
    // The child's answer becomes the chart's. For 1 and 3 a shown crosshair is hidden, for 2 it
    // stays, and it also stays while the double click owns the crosshair. The first case checks
    // that a hidden one is not turned on.
    const struct {
        int answer;
        bool shown;
        bool doubleClickSetting;
        bool stillShown;
    } cases[] = { { 1, false, false, false }, { 1, true, false, false }, { 2, true, false, true },
                  { 1, true, true, true },    { 3, true, false, false } };
    for (const auto& c : cases) {
        child.answer = c.answer;
        chart->m_crossCursor.m_shown = c.shown;
        GetUIPropertyMgr()->settings.doubleClickCross = c.doubleClickSetting;
        chart->OnLButtonDown(0, POINT { 300, 150 });
        EXPECT_EQ(chart->OnLButtonUp(0, POINT { 300, 150 }), c.answer);
        EXPECT_EQ(chart->m_crossCursor.m_shown, c.stillShown) << c.answer << c.shown << c.doubleClickSetting;
    }
    GetUIPropertyMgr()->settings.doubleClickCross = false;
    // The list holds the child's address, and the chart is destroyed in TearDown, after this local
    // object is gone. So the child is taken out before the test ends.
    chart->m_childList.erase(chart->m_childList.begin());
}

TEST_F(TrendInputTest, APressActivatesThePaneAndTheContract)
{
    chart->SetContainerId(7);
    chart->SetMultiWindowKind(2);
    // The recorder has to stand before the press, and the queue is pumped before the records are
    // read, so that a posted message is among them.
    hl::MessageRecorder recorder;
    chart->OnLButtonDown(0, POINT { 300, 150 });
    EXPECT_EQ(chart->m_selectedPane, -1);
    hl::PumpUntilIdle();
    bool toAgent = false;
    for (const auto& record : recorder.Records())
        if (record.message == 10000 && record.hwnd == GetWndMsgAgent()->GetCustomerWnd() && record.wParam == 7 &&
            record.lParam == chart->GetElementId())
            toAgent = true;
    EXPECT_TRUE(toAgent);
    EXPECT_EQ(GetFocus(), host.hwnd);
}

TEST_F(TrendInputTest, APressOnAChartOnePixelHighIsHandled)
{
    // One pixel leaves next to nothing for the panes to share. Press, release and move must still
    // come through, and no proportion may become infinite or NaN.
    chart->SetPos(0, 0, 600, 1);
    EXPECT_EQ(chart->OnLButtonDown(0, POINT { 300, 0 }), chart->m_separatorDrag ? 1 : 0);
    chart->OnLButtonUp(0, POINT { 300, 0 });
    for (double p : chart->m_proportions) EXPECT_TRUE(std::isfinite(p));
    Move(300, 0);
}

// The host's pixels that differ between two snapshots.
std::vector<POINT> Differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int width)
{
    // An index is split by rows: with width 600, index 1203 is x 3, y 2. Both snapshots must be
    // taken row by row and have the same size, because only the length of a bounds the loop.
    std::vector<POINT> points;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) points.push_back(POINT { static_cast<int>(i % width), static_cast<int>(i / width) });
    return points;
}

TEST_F(TrendInputTest, HoverMovesPaintNothingButLabelsAndCrosshair)
{
    auto snapshot = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    // What the set-up left to repaint is painted first.
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    chart->paints = 0;
    chart->m_crossCursor.SetMode(1);
    chart->m_crossCursor.Show(true);
    const POINT first { 70, 120 };
    Move(first.x, first.y);
    const RECT firstPrice = chart->m_valueAxis.LabelRect();
    const RECT firstTime = chart->m_timeAxis.LabelRect();
    ASSERT_FALSE(IsRectEmpty(&firstPrice));
    ASSERT_FALSE(IsRectEmpty(&firstTime));
    const std::vector<COLORREF> before = snapshot();

    // The points stay within x 70 to 129 and y 120 to 269. Two in a row differ, as 37 is no
    // multiple of 60, so no move is dropped as a repeat. The last point is 110, 220: 37000 % 60 is
    // 40 and 13000 % 150 is 100.
    for (int i = 1; i <= 1000; ++i) Move(first.x + (i * 37) % 60, first.y + (i * 13) % 150);
    const POINT last { first.x + (1000 * 37) % 60, first.y + (1000 * 13) % 150 };
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(chart->paints, 0);
    const RECT lastPrice = chart->m_valueAxis.LabelRect();
    const RECT lastTime = chart->m_timeAxis.LabelRect();
    const std::vector<POINT> changed = Differences(before, snapshot(), 600);
    EXPECT_FALSE(changed.empty());
    const RECT plot = chart->m_coordinate->GetPlotRect();
    for (const POINT& p : changed) {
        // Inside the plot only the crosses through the first and the last point may differ. A line
        // left behind by one of the 999 moves between them would show as pixels off both crosses.
        const bool onCross = PtInRect(&plot, p) && (p.x == first.x || p.y == first.y || p.x == last.x || p.y == last.y);
        const bool onLabel = PtInRect(&firstPrice, p) || PtInRect(&firstTime, p) || PtInRect(&lastPrice, p) ||
                             PtInRect(&lastTime, p);
        ASSERT_TRUE(onCross || onLabel) << p.x << "," << p.y;
    }
    // The memory picture kept no crosshair.
    chart->m_crossCursor.Show(false);
    // A vertical line drawn into the memory picture would still stand at x 110 after the crosshair
    // is hidden, and that pixel would differ from its neighbour at x 111.
    EXPECT_EQ(GetPixel(chart->m_memDC, last.x, 100), GetPixel(chart->m_memDC, last.x + 1, 100));
}

TEST_F(TrendInputTest, LabelsTellThePriceTheVolumeAndTheHoveredMinute)
{
    // The minutes so far fill the first sixth of the day's width.
    const RECT main = chart->MainArea();
    Move(100, (main.top + main.bottom) / 2);
    EXPECT_TRUE(chart->m_valueAxis.enabled);
    EXPECT_TRUE(chart->m_timeAxis.enabled);
    // wcstod stops at the first character after the number, so padding does no harm. The tolerance
    // of 1 allows for the middle falling between two pixels.
    const double middle = std::wcstod(chart->m_priceLabelText.c_str(), nullptr);
    EXPECT_NEAR(middle, 3500, 1.0) << "the scale is centred on the reference";
    EXPECT_EQ(chart->m_timeAxis.Label().size(), 11u);
    EXPECT_EQ(chart->m_timeAxis.Label().substr(0, 6), L"12-30 ");

    // In the volume pane the label tells a whole volume.
    const RECT& volume = chart->m_coordinate->m_volumeRect;
    Move(100, volume.bottom - 2);
    EXPECT_FALSE(chart->m_valueAxis.enabled);
    EXPECT_EQ(chart->m_priceLabelText.find(L'.'), std::wstring::npos);

    // A price unit of 0 writes no price.
    quotes->items[rb].PriceRate = 0;
    chart->m_itemData = quotes->GetItemData(rb);
    EXPECT_EQ(chart->PriceTextAt(POINT { 300, (main.top + main.bottom) / 2 }), L"");
    chart->m_priceLabelText.clear();
    Move(301, (main.top + main.bottom) / 2);
    EXPECT_EQ(chart->m_priceLabelText, L"");
}

// The host's pixels of a rectangle, row by row.
std::vector<COLORREF> PixelsOf(HDC dc, const RECT& r)
{
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

TEST_F(TrendInputTest, APointerStandingOverANewChartGetsNoLabelUntilItMoves)
{
    // A double click opened the chart under a pointer that stays where it was.
    DestroyChart();
    // The pointer is put over the chart's place before the chart exists, so it is built and
    // painted without receiving a move.
    SetCursorPos(100 + 300, 100 + 150);
    MakeChart();
    chart->Paint(element.dc, nullptr);
    EXPECT_TRUE(IsRectEmpty(&chart->m_valueAxis.LabelRect()));
    EXPECT_TRUE(IsRectEmpty(&chart->m_timeAxis.LabelRect()));
    const RECT plot = chart->m_coordinate->GetPlotRect();
    const RECT column { plot.right, plot.top, 600, 400 };
    const std::vector<COLORREF> shown = PixelsOf(element.dc, column);
    SetCursorPos(0, 0);
    chart->Paint(element.dc, nullptr);
    EXPECT_EQ(PixelsOf(element.dc, column), shown) << "the value column as with the pointer away";
}

TEST_F(TrendInputTest, AFullPaintDrawsTheLabelWholeOnAChartAwayFromTheHostsCornerAndItsEraseLeavesNoTrace)
{
    chart->SetPos(20, 10, 600, 400);
    chart->Paint(element.dc, nullptr);
    RECT plot = chart->m_coordinate->GetPlotRect();
    // GetPlotRect counts from the chart's corner, but pixels and mouse points count from the
    // host's, so 20 and 10 are added. On a chart at 0, 0 a mix-up of the two would not show.
    const POINT at { 20 + 200, 10 + (plot.top + plot.bottom) / 2 };
    const RECT column { 20 + plot.right, 10 + plot.top, 620, 410 };
    SetCursorPos(0, 0);
    chart->Paint(element.dc, nullptr);
    const std::vector<COLORREF> clean = PixelsOf(element.dc, column);

    // The pointer came in; then another window went over the chart and left it to be painted.
    Move(at.x, at.y);
    const RECT moved = chart->m_valueAxis.LabelRect();
    ASSERT_FALSE(IsRectEmpty(&moved));
    const std::vector<COLORREF> byMove = PixelsOf(element.dc, moved);
    HBRUSH other = CreateSolidBrush(RGB(1, 2, 3));
    const RECT host { 0, 0, 640, 420 };
    // The fill covers the whole host, so the label found afterwards must come from the full paint
    // and not from the earlier move.
    FillRect(element.dc, &host, other);
    DeleteObject(other);
    chart->ForgetTarget();
    chart->Paint(element.dc, nullptr);
    ASSERT_TRUE(EqualRect(&chart->m_valueAxis.LabelRect(), &moved));
    EXPECT_EQ(PixelsOf(element.dc, moved), byMove) << "the same label as the move drew";

    // Painted again and left: the column is as it was before the pointer came.
    chart->Paint(element.dc, nullptr);
    // This point is 30 pixels below the plot, so the label goes out. The erase must bring back the
    // background even though full paints came after the move that first drew the label.
    Move(at.x, 10 + plot.bottom + 30);
    EXPECT_EQ(PixelsOf(element.dc, column), clean);
}

TEST_F(TrendInputTest, ThePriceTextIsOnTheTickWhileALineIsDraggedOrAnOrderIsDrawn)
{
    const RECT main = chart->MainArea();
    const POINT at { 300, main.top + 17 };
    quotes->items[rb].PriceRate = 100;
    quotes->items[rb].Deci = 2;
    quotes->items[rb].PriceMovement = 0.5;
    chart->m_itemData = quotes->GetItemData(rb);
    chart->m_priceDecimals = 2;
    const double free = std::wcstod(chart->PriceTextAt(at).c_str(), nullptr);
    order->active = true;
    const double ticked = std::wcstod(chart->PriceTextAt(at).c_str(), nullptr);
    // A multiple of the tick 0.5 leaves no remainder, and the nearest multiple is at most 0.25
    // away: a free price of 3523.30 would read 3523.50.
    EXPECT_DOUBLE_EQ(std::fmod(ticked, 0.5), 0.0);
    EXPECT_NEAR(ticked, free, 0.25);
    EXPECT_EQ(chart->PriceTextAt(POINT { 10, main.top + 17 }), L"") << "on the axis";
    EXPECT_EQ(chart->PriceTextAt(at).size(), 8u) << "left-aligned, 8 wide";
}

}  // namespace trend_input_test

namespace trend_input_test {

TEST_F(TrendInputTest, AnIndicatorPaneWithoutAFiniteRangeStopsTheLabels)
{
    chart->SetViewCount(3);
    chart->Paint(element.dc, nullptr);
    ASSERT_EQ(chart->m_subIndex->m_panes.size(), 1u);
    CGraphIndex& pane = *chart->m_subIndex->m_panes[0];
    ASSERT_GT(pane.m_areaRect.bottom - pane.m_areaRect.top, 10);
    const POINT inside { 300, (pane.m_areaRect.top + pane.m_areaRect.bottom) / 2 };
    ASSERT_FALSE(PtInRect(&pane.m_titleRect, inside));
    ASSERT_GT(inside.y, chart->m_coordinate->m_volumeRect.bottom);
    const double lowest = std::numeric_limits<double>::lowest();
    const double largest = std::numeric_limits<double>::max();
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // lowest and largest are finite doubles, so a check for infinity and NaN alone would let them
    // through. These ranges must be refused too.
    for (const auto& [top, bottom] : { std::pair { lowest, 0.0 }, std::pair { 10.0, largest }, std::pair { nan, 0.0 },
                                       std::pair { 10.0, -inf } }) {
        pane.m_maximum = top;
        pane.m_minimum = bottom;
        chart->m_priceLabelText = L"kept";
        chart->m_timeAxis.SetLabel(L"kept");
        chart->UpdateCursorLabels(inside);
        EXPECT_EQ(chart->m_priceLabelText, L"kept") << top << " " << bottom;
        EXPECT_EQ(chart->m_timeAxis.Label(), L"kept") << top << " " << bottom;
    }
    // A range gives the value at the point, top to bottom.
    pane.m_maximum = 10;
    pane.m_minimum = 0;
    pane.m_labelFormat = L"%.1f";
    chart->UpdateCursorLabels(POINT { 300, pane.m_areaRect.top });
    EXPECT_EQ(chart->m_priceLabelText, L"10.0");
    // A format that does not write one number is not used.
    pane.m_labelFormat = L"%s";
    chart->UpdateCursorLabels(POINT { 300, pane.m_areaRect.top });
    EXPECT_EQ(chart->m_priceLabelText, L"10.00");
}

}  // namespace trend_input_test

namespace trend_input_test {

TEST_F(TrendInputTest, TheCursorFollowsTheCursorMode)
{
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetClassLongPtrW(host.hwnd, GCLP_HCURSOR, static_cast<LONG_PTR>(arrow.value));
    const HCURSOR sizeNS = LoadCursorW(nullptr, IDC_SIZENS);
    const HCURSOR sizeWE = LoadCursorW(nullptr, IDC_SIZEWE);
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    // Modes 0 and 1 come with the button up and down and give the open and the closed hand. Modes
    // 10 and 11 come with a pending order, without which 11 changes nothing.
    const struct {
        int mode;
        bool down;
        bool pending;
        HCURSOR expected;
    } cases[] = { { 0, false, false, LoadKLineCursor(KLineOpenHandCursorId) },
                  { 1, true, false, LoadKLineCursor(KLineClosedHandCursorId) },
                  { 4, false, false, sizeNS },
                  { 5, true, false, sizeNS },
                  { 8, false, false, sizeWE },
                  { 10, false, true, LoadKLineCursor(KLineOrderPlaceCursorId) },
                  { 11, false, true, LoadKLineCursor(KLineOrderPriceCursorId) },
                  { 2, false, false, hand },
                  { 13, false, false, hand } };
    for (const auto& c : cases) {
        chart->m_cursorMode = c.mode;
        chart->m_mouseDown = c.down;
        order->pending = c.pending;
        // Back to the arrow before each case, so that the previous case's cursor cannot pass for
        // this one's.
        SetCursor(arrow);
        chart->UpdateCursorShape();
        EXPECT_EQ(GetCursor(), c.expected) << c.mode;
        // Windows sets a window's class cursor again as the mouse moves, which would undo the
        // shape just chosen. So it has to be 0 while the chart shows its own.
        EXPECT_EQ(GetClassLongPtrW(host.hwnd, GCLP_HCURSOR), 0u) << "the class cursor is cleared";
    }
    // 4007: the project's own picture for a chart line of an order that is not pending.
    order->pending = false;
    chart->m_cursorMode = 12;
    chart->UpdateCursorShape();
    EXPECT_TRUE(GetCursor());
    EXPECT_NE(GetCursor(), LoadKLineCursor(KLineOrderPlaceCursorId));
    // 11 without a pending order and modes above 14 leave the cursor.
    for (int mode : { 11, 15 }) {
        chart->m_cursorMode = mode;
        SetCursor(hand);
        chart->UpdateCursorShape();
        EXPECT_EQ(GetCursor(), hand) << mode;
    }
    // Back to normal with the button up: the saved class cursor again.
    chart->m_mouseDown = false;
    chart->m_cursorMode = 14;
    chart->UpdateCursorShape();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(GetClassLongPtrW(host.hwnd, GCLP_HCURSOR), static_cast<ULONG_PTR>(arrow.value));
}

}  // namespace trend_input_test
