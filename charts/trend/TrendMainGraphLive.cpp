// The live minute's repaint of the time-sharing chart: while the scales hold, a new or moved
// minute changes only the strip from the first changed point to the new last one, the header
// and the indicator panes, so only those are painted again and shown.
#include <algorithm>

#include "charts/common/InstrumentTests.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/StockCategory.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "platform/wingdi.h"

namespace {

// Pixels either side of a changed segment that a pen reaches beyond its width.
constexpr int LiveStripMargin = 3;

bool LiveRectFilled(const RECT& rect) { return rect.right > rect.left && rect.bottom > rect.top; }

}  // namespace

CTrendMainGraph::LiveFrame CTrendMainGraph::CurrentFrame(CTrendGraph& chart) const
{
    LiveFrame frame;
    if (!m_coordinate || !chart.m_memDC || !chart.m_itemData) return frame;
    const TrendChartModel& model = m_coordinate->m_model;
    // Anything drawn over the lines or following the mouse may move with a new minute.
    if (chart.m_historyMode || !model.overlays.empty() || chart.m_crossCursor.m_shown || chart.m_guideLine ||
        (m_tradeLines && m_tradeLines->HasLines()) || (m_magnifier && m_magnifier->IsActive()) || (m_indicator && !m_indicator->m_indicatorName.empty()) ||
        (m_drawLine && m_drawLine->m_view))
        return frame;
    if (chart.m_chosenDate.IsValid(true) && chart.m_chosenDate.Year > 0 && !(chart.m_chosenDate == chart.m_latestDate))
        return frame;
    if (model.displayedDates.empty() || !(model.displayedDates.back() == chart.m_latestDate)) return frame;
    const TrendDay* day = model.FindDay(chart.m_latestDate);
    if (!day || day->deliveryLine || day->count < 1 || static_cast<int>(day->pricePoints.size()) < day->count) return frame;
    frame.valid = true;
    frame.surface = chart.m_memDC;
    frame.size = chart.m_memSize;
    frame.price = m_coordinate->m_priceRect;
    frame.volume = m_coordinate->m_volumeRect;
    frame.scaleMin = model.scaleMin;
    frame.scaleMax = model.scaleMax;
    frame.scaleCentre = model.scaleCentre;
    frame.volumeMax = model.volumeMax;
    frame.openInterestMax = model.openInterestMax;
    frame.openInterestMin = model.openInterestMin;
    frame.reversed = m_coordinate->m_reversed;
    frame.count = day->count;
    frame.refPrice = chart.m_refPrice;

    // Today is the last column, as the panes place it.
    const int columns = std::max<int>(static_cast<int>(model.displayedDates.size()), 1);
    const int priceX = frame.price.left + (columns - 1) * ((model.pricePane.right - model.pricePane.left) / columns);
    const int volumeX = frame.volume.left + (columns - 1) * ((model.volumePane.right - model.volumePane.left) / columns);
    const int priceY = frame.price.top + m_coordinate->m_titleHeight;
    const auto take = [&](std::vector<LivePoint>& out, const std::vector<TrendScreenPoint>& points, int x0, int y0) {
        const int n = std::min<int>(static_cast<int>(points.size()), day->count);
        out.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const TrendScreenPoint& point = points[static_cast<std::size_t>(i)];
            out[static_cast<std::size_t>(i)] = LivePoint { x0 + point.x, y0 + point.y, point.close };
        }
    };
    take(frame.series[0], day->pricePoints, priceX, priceY);
    take(frame.series[1], day->averagePoints, priceX, priceY);
    take(frame.series[2], day->volumePoints, volumeX, frame.volume.top);
    take(frame.series[3], day->openInterestPoints, volumeX, frame.volume.top);
    take(frame.series[4], day->leadingPoints, priceX, priceY);
    const int category = GetStockCategory(chart.m_stock);
    frame.hasValue = category == 9 || category == 10 || category == 11 || category == 16;
    for (int i = 0; i < day->count && !frame.hasValue; ++i)
        frame.hasValue = day->pricePoints[static_cast<std::size_t>(i)].value > 0;
    return frame;
}

bool CTrendMainGraph::PaintLiveStrip(HDC dc)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !chart || !m_coordinate || !m_liveFrame.valid) return false;
    // The target must hold the last paint as the surface does, at the same place.
    const RECT& origin = *chart->GetRect();
    if (dc != chart->m_memDC && (dc != chart->m_liveTarget || origin.left != chart->m_liveOrigin.x ||
                                 origin.top != chart->m_liveOrigin.y))
        return false;
    const LiveFrame& before = m_liveFrame;
    LiveFrame now = CurrentFrame(*chart);
    // The frame, the grids and the older days must be the kept ones: a new scale or layout
    // redraws them.
    const bool kept = m_coordinate->m_cacheDC && (chart->GetRedrawFlags() & 0b1011) == 0 &&
                      m_coordinate->m_model.layoutChanged == 0 &&
                      (chart->m_shownDays.size() <= 1 || chart->m_historyCachesValid);
    if (!now.valid || !kept || now.surface != before.surface || now.size.cx != before.size.cx ||
        now.size.cy != before.size.cy || !EqualRect(&now.price, &before.price) || !EqualRect(&now.volume, &before.volume) ||
        now.scaleMin != before.scaleMin || now.scaleMax != before.scaleMax || now.scaleCentre != before.scaleCentre ||
        now.volumeMax != before.volumeMax || now.openInterestMax != before.openInterestMax ||
        now.openInterestMin != before.openInterestMin || now.reversed != before.reversed || now.count < before.count ||
        now.refPrice != before.refPrice || now.hasValue != before.hasValue)
        return false;

    // The columns that differ: from the point before the first changed one (its segment moves)
    // to the later of the old and the new last point; the leading sticks all hang from the first.
    int left = INT_MAX, right = INT_MIN;
    for (std::size_t s = 0; s < std::size(now.series); ++s) {
        const std::vector<LivePoint>& old = before.series[s];
        const std::vector<LivePoint>& fresh = now.series[s];
        if (fresh.size() < old.size()) return false;
        std::size_t i = 0;
        while (i < old.size() && old[i] == fresh[i]) ++i;
        if (i == fresh.size()) continue;
        left = std::min(left, fresh[i > 0 ? i - 1 : 0].x);
        right = std::max(right, fresh.back().x);
        if (!old.empty()) right = std::max(right, old.back().x);
    }
    // A wider pen reaches over the panes' edges, into parts that are not painted again.
    const CUIPropertyMgr* ui = GetUIPropertyMgr();
    const ThemePen& line = chart->m_boldTrendLine && ui->themePens.trendLineBold.pen ? ui->themePens.trendLineBold
                                                                                     : ui->themePens.trendLine;
    if (std::max({ line.width, ui->themePens.trendLine.width, ui->themePens.averageLine.width,
                   ui->themePens.volume.width }) > 1)
        return false;
    const int margin = LiveStripMargin + 1;
    const RECT& price = m_coordinate->m_priceRect;
    const RECT& volume = m_coordinate->m_volumeRect;
    RECT strip {};
    if (left <= right)
        strip = RECT { std::max<LONG>(left - margin, std::min(price.left, volume.left)),
                       price.top + m_coordinate->m_titleHeight,
                       std::min<LONG>(right + margin + 1, std::max(price.right, volume.right)),
                       std::max(volume.bottom, price.bottom) };
    // The older days' pictures go over today's column after the panes: the strip must keep off
    // them.
    if (chart->m_shownDays.size() > 1 && LiveRectFilled(strip) &&
        (strip.left < price.left + chart->m_priceHistoryPart.right ||
         strip.left < volume.left + chart->m_volumeHistoryPart.right))
        return false;
    int limit = 0;
    const RECT band = HeaderBand(limit);
    const RECT header { price.left, price.top, std::max(price.right, band.right), price.top + m_coordinate->m_titleHeight };
    const RECT panes = chart->m_subIndex ? chart->m_subIndex->PanesArea() : RECT {};
    // Cursor labels a paint into the surface put there leave it first; they go on last.
    const RECT labels[2] = { chart->m_surfaceLabels[0], chart->m_surfaceLabels[1] };

    HDC surface = chart->m_memDC;
    const RECT& frameAt = *m_coordinate->GetRect();
    const auto fromFrame = [&](const RECT& part) {
        if (LiveRectFilled(part))
            BitBlt(surface, part.left, part.top, part.right - part.left, part.bottom - part.top, m_coordinate->m_cacheDC,
                   part.left - frameAt.left, part.top - frameAt.top, SRCCOPY);
    };
    // The kept frame under the parts, then the panes' paint confined to them.
    for (const RECT& part : { strip, header, panes, labels[0], labels[1] }) fromFrame(part);
    HRGN region = CreateRectRgn(header.left, header.top, header.right, header.bottom);
    if (LiveRectFilled(strip)) {
        HRGN columns = CreateRectRgn(strip.left, strip.top, strip.right, strip.bottom);
        CombineRgn(region, region, columns, RGN_OR);
        DeleteObject(columns);
    }
    const int saved = SaveDC(surface);
    SelectClipRgn(surface, region);
    SetBkMode(surface, TRANSPARENT);
    const PaneSpan span = LiveRectFilled(strip) ? PaneSpan { static_cast<int>(strip.left) - margin,
                                                             static_cast<int>(strip.right) + margin }
                                                : PaneSpan { INT_MIN, INT_MIN };
    m_span = span;
    Paint(surface, nullptr);
    m_span = PaneSpan {};
    if (chart->m_volumeGraph) {
        chart->m_volumeGraph->m_span = span;
        chart->m_volumeGraph->Paint(surface, nullptr);
        chart->m_volumeGraph->m_span = PaneSpan {};
    }
    RestoreDC(surface, saved);
    DeleteObject(region);
    // The indicator panes over their frame: their kept pictures give back what did not change.
    if (LiveRectFilled(panes)) chart->m_subIndex->Paint(surface, nullptr);
    if (dc == surface) {
        chart->DrawCursorLabels(surface);
        return true;
    }
    for (const RECT& part : { strip, header, panes, labels[0], labels[1] })
        if (LiveRectFilled(part))
            BitBlt(dc, origin.left + part.left, origin.top + part.top, part.right - part.left, part.bottom - part.top,
                   surface, part.left, part.top, SRCCOPY);
    // Over the copy, as a full paint puts them.
    chart->DrawCursorLabels(dc);
    return true;
}
