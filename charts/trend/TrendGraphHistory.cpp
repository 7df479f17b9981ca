/*
 * Paints the older days of a chart that shows several days into two cached device contexts, one
 * for prices and one for volumes. The last entry of m_shownDays is not painted here; the others
 * each get one column, equally wide within a pane. The model supplies points already in pixels and
 * relative to their own day, so the painters only add the left edge of the column. Both leave at
 * once when fewer than two days are shown, and both give their context its first pen back at the
 * end.
 */
#include <algorithm>

#include "charts/common/InstrumentTests.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/trend/AxisValueLabel.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/util/ItemData.h"

namespace trend_graph_history_detail {

// Used where a day has a single leading point and so no stick of any length.
constexpr COLORREF OnePointStickColour = RGB(255, 20, 120);

// LineTo leaves out its end pixel: a line from 0 to height covers 0 to height - 1, and one whose
// two ends coincide paints nothing.
void HistoryLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Draws in whatever pen the caller selected. The count is capped by the points present, and a
// single point only moves the pen position, so nothing shows.
void HistoryPolyline(HDC dc, const std::vector<TrendScreenPoint>& points, int count, int shift)
{
    const int n = std::min<int>(count, static_cast<int>(points.size()));
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            MoveToEx(dc, points[i].x + shift, points[i].y, nullptr);
        else
            LineTo(dc, points[i].x + shift, points[i].y);
    }
}

// The separators of an older day: at its left (the first day's in the boundary pen) and at its
// right, one pixel in for the last older day.
void HistorySeparators(HDC dc, int i, int days, int x, int dayWidth, int height)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    SelectObject(dc, i == 0 ? ui->pens.boundary : ui->pens.axisLine);
    HistoryLine(dc, x, 0, x, height);
    SelectObject(dc, ui->pens.axisLine);
    // days counts the last shown day too, so the last older one is days - 2. With a part 300 wide
    // and three days, day 1 starts at 150 and its right line falls at 299, the last column inside
    // the part, instead of 300.
    const int right = x + dayWidth - (i == days - 2 ? 1 : 0);
    HistoryLine(dc, right, 0, right, height);
}

}  // namespace trend_graph_history_detail

void CTrendGraph::PaintHistoryPrices()
{
    using namespace trend_graph_history_detail;
    const int n = static_cast<int>(m_shownDays.size());
    // A single day has no history, and the column width below divides by n - 1.
    if (n <= 1 || !m_priceCacheDC || !m_coordinate) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    HDC dc = m_priceCacheDC;
    const RECT part = m_priceHistoryPart;
    FillRect(dc, &part, ui->brushes.historyBack);
    TrendChartModel& model = m_coordinate->m_model;
    const HGDIOBJ oldPen = SelectObject(dc, ui->pens.axisLine);
    const TrendGridLine* lines = nullptr;
    const int count = model.GetPriceGrid(lines, m_coordinate->m_reversed != 0);
    for (int i = 0; lines && i < count; ++i) {
        HistoryLine(dc, 0, lines[i].y1, part.right, lines[i].y1);
        // A grid line of colour code 2 becomes two pixels thick by a second line just above it.
        if (lines[i].colorCode == 2) HistoryLine(dc, 0, lines[i].y1 - 1, part.right, lines[i].y1 - 1);
    }
    // The settlement line belongs to the latest date alone but crosses all the older columns.
    if (const TrendDay* latest = model.FindDay(m_latestDate); latest && latest->deliveryLine && ui->themePens.settlement.pen) {
        SelectObject(dc, ui->themePens.settlement.pen);
        HistoryLine(dc, 0, latest->deliveryLine->y1, part.right, latest->deliveryLine->y1);
    }
    // Whole pixels only: a width of 301 over two older days gives 150 each, and the last pixel
    // column belongs to no day, though background and grid still cover it.
    const int dayWidth = part.right / (n - 1);
    const std::vector<Veko::STKPTR> stocks = model.GetAllStocks();
    const bool averages = HasAveragePriceLine(m_stock);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < n - 1; ++i) {
        const int x = i * dayWidth;
        HistorySeparators(dc, i, n, x, dayWidth, part.bottom);
        const VirDate& date = m_shownDays[static_cast<std::size_t>(i)];
        const std::wstring label = platform::FormatW(L"%d月%d日", date.Month, date.Day);
        RECT box { x + 4, 4, x + dayWidth, 4 + m_coordinate->m_titleHeight };
        SelectObject(dc, ui->fonts.graphTitle.font);
        SetTextColor(dc, ui->colors.text);
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        const TrendDay* day = model.FindDay(date);
        // A day the model does not hold keeps its separators and date label and has no curves.
        if (!day) continue;

        const auto& sticks = day->leadingPoints;
        if (sticks.size() == 1) {
            SetPixel(dc, sticks[0].x + x, sticks[0].y, OnePointStickColour);
        } else if (!sticks.empty()) {
            // The sticks grow from the height of the day's first point. Screen y runs downwards,
            // so with the level at 80 a point at 60 is above it and takes the rising pen; a point
            // at 80 gives a stick of no length.
            const int level = sticks.front().y;
            for (const TrendScreenPoint& p : sticks) {
                SelectObject(dc, p.y < level ? ui->pens.priceUp : ui->pens.priceDown);
                HistoryLine(dc, p.x + x, level, p.x + x, p.y);
            }
        }
        // Drawn ahead of the price lines, which therefore lie on top.
        if (averages && ui->themePens.averageLine.pen) {
            SelectObject(dc, ui->themePens.averageLine.pen);
            HistoryPolyline(dc, day->averagePoints, day->count, x);
        }
        // The first stock takes the theme's trend pen, bold if chosen; each later one gets a pen
        // of its own, made here in the colour of its index.
        for (std::size_t j = 0; j < stocks.size(); ++j) {
            int points = 0;
            const TrendScreenPoint* first = day->GetSeriesPoints(stocks[j], points);
            if (!first || points < 1) continue;
            const std::vector<TrendScreenPoint> series(first, first + points);
            HPEN own {};
            if (j == 0) {
                SelectObject(dc, m_boldTrendLine ? ui->themePens.trendLineBold.pen : ui->themePens.trendLine.pen);
            } else {
                own = CreatePen(PS_SOLID, 1, LineColorOfIndex(static_cast<int>(j)));
                SelectObject(dc, own);
            }
            HistoryPolyline(dc, series, points, x);
            if (own) {
                // The pen must leave the context before it is deleted, since GDI does not free a
                // pen that is still selected.
                SelectObject(dc, ui->pens.axisLine);
                DeleteObject(own);
            }
        }
    }
    SelectObject(dc, oldPen);
}

void CTrendGraph::PaintHistoryVolumes()
{
    using namespace trend_graph_history_detail;
    const int n = static_cast<int>(m_shownDays.size());
    if (n <= 1 || !m_volumeCacheDC || !m_coordinate) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    HDC dc = m_volumeCacheDC;
    const RECT part = m_volumeHistoryPart;
    FillRect(dc, &part, ui->brushes.historyBack);
    TrendChartModel& model = m_coordinate->m_model;
    const HGDIOBJ oldPen = SelectObject(dc, ui->pens.separator);
    HistoryLine(dc, 0, 0, 0, part.bottom);
    HistoryLine(dc, part.right - 1, 0, part.right - 1, part.bottom);
    for (std::size_t j = 0; j < model.volumeGrid.size(); ++j) {
        SelectObject(dc, j == 0 ? ui->pens.trendSeparator : ui->pens.axisLine);
        const int y = model.volumeGrid[j].y1;
        HistoryLine(dc, 0, y, part.right, y);
        if (j == 0) HistoryLine(dc, 0, y + 1, part.right, y + 1);
    }
    const int dayWidth = part.right / (n - 1);
    // Brings refPrice to the scale of the minute closes: with a rate of 10, 35200 is compared as
    // 3520. A missing or zero rate counts as 1, so the division holds.
    const double rate = m_itemData && m_itemData->PriceRate != 0 ? m_itemData->PriceRate : 1.0;
    const bool openInterest = HasOpenInterest(m_stock);
    const int raise = m_raisedOpenInterest ? part.bottom / 2 : 0;
    for (int i = 0; i < n - 1; ++i) {
        const int x = i * dayWidth;
        HistorySeparators(dc, i, n, x, dayWidth, part.bottom);
        const TrendDay* day = model.FindDay(m_shownDays[static_cast<std::size_t>(i)]);
        if (!day) continue;
        const auto& volumes = day->volumePoints;
        const auto& prices = day->pricePoints;
        for (std::size_t k = 0; k < volumes.size() && static_cast<int>(k) < day->count; ++k) {
            HPEN pen = ui->themePens.volume.pen ? ui->themePens.volume.pen : ui->pens.axisLine;
            if (m_volumeGraph && m_volumeGraph->m_redGreenBars && k < prices.size()) {
                // A bar is coloured by its close against the minute before, and the first bar by
                // the day's reference price. An unchanged close takes the falling pen.
                const double before = k == 0 ? day->refPrice / rate : prices[k - 1].close;
                pen = prices[k].close > before ? ui->pens.priceUp : ui->pens.priceDown;
            }
            SelectObject(dc, pen);
            HistoryLine(dc, volumes[k].x + x, part.bottom, volumes[k].x + x, volumes[k].y);
        }
        // A theme colour of 0 means no open interest line.
        if (openInterest && ui->themePens.openInterest.color) {
            HPEN pen = CreatePen(PS_SOLID, 1, ui->themePens.openInterest.color);
            SelectObject(dc, pen);
            const auto& interest = day->openInterestPoints;
            for (std::size_t k = 0; k < interest.size() && static_cast<int>(k) < day->count; ++k) {
                const int height = std::max<int>(part.bottom, 1);
                // Stretches the curve away from the bottom by half when raised. At a height of 200
                // raise is 100: a point at 100 moves to 50, while one at 200 stays. Without
                // raising, y is unchanged.
                const int y = interest[k].y - (raise - interest[k].y * raise / height);
                if (k == 0)
                    MoveToEx(dc, interest[k].x + x, y, nullptr);
                else
                    LineTo(dc, interest[k].x + x, y);
            }
            SelectObject(dc, ui->pens.axisLine);
            DeleteObject(pen);
        }
    }
    SelectObject(dc, oldPen);
}
