// The live minute's repaint of the time-sharing chart: while the scales hold, a new minute
// changes only the strip from the old last point to the new one and the header, so only those
// are painted again and shown.
#include <algorithm>

#include "charts/trend/TrendDay.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/wingdi.h"

namespace {

// Pixels either side of the new segment that a pen of the theme may reach.
constexpr int LiveStripMargin = 3;

}  // namespace

CTrendMainGraph::LiveFrame CTrendMainGraph::CurrentFrame(CTrendGraph& chart) const
{
    LiveFrame frame;
    if (!m_coordinate || !chart.m_memDC || !chart.m_itemData) return frame;
    const TrendChartModel& model = m_coordinate->m_model;
    // Anything drawn over the lines or right of today's end may move with a new minute.
    if (chart.m_shownDays.size() > 1 || chart.m_historyMode || !model.overlays.empty() || chart.m_crossCursor.m_shown ||
        chart.m_guideLine || m_tradeLines || m_magnifier || m_coordinate->m_viewCount > 2 ||
        (m_indicator && !m_indicator->m_indicatorName.empty()) || (m_drawLine && m_drawLine->m_view))
        return frame;
    if (chart.m_chosenDate.IsValid(true) && chart.m_chosenDate.Year > 0 && !(chart.m_chosenDate == chart.m_latestDate))
        return frame;
    if (!model.displayedDates.empty() && !(model.displayedDates.back() == chart.m_latestDate)) return frame;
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
    frame.lastX = m_coordinate->m_priceRect.left + day->pricePoints[static_cast<std::size_t>(day->count - 1)].x;
    return frame;
}

bool CTrendMainGraph::PaintLiveStrip(HDC dc)
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!dc || !chart || !m_coordinate || !m_liveFrame.valid) return false;
    const LiveFrame before = m_liveFrame;
    const LiveFrame now = CurrentFrame(*chart);
    // The frame and grids must be the kept ones: a new scale or layout redraws them.
    const bool kept = m_coordinate->m_cacheDC && (chart->GetRedrawFlags() & 0b1011) == 0 &&
                      m_coordinate->m_model.layoutChanged == 0;
    if (!now.valid || !kept || now.surface != before.surface || now.size.cx != before.size.cx ||
        now.size.cy != before.size.cy || !EqualRect(&now.price, &before.price) || !EqualRect(&now.volume, &before.volume) ||
        now.scaleMin != before.scaleMin || now.scaleMax != before.scaleMax || now.scaleCentre != before.scaleCentre ||
        now.volumeMax != before.volumeMax || now.openInterestMax != before.openInterestMax ||
        now.openInterestMin != before.openInterestMin || now.reversed != before.reversed || now.count < before.count ||
        now.lastX < before.lastX)
        return false;

    HDC surface = chart->m_memDC;
    const RECT& price = m_coordinate->m_priceRect;
    const RECT& volume = m_coordinate->m_volumeRect;
    const RECT strip { std::max<LONG>(before.lastX - LiveStripMargin, price.left), price.top + m_coordinate->m_titleHeight,
                       std::min<LONG>(now.lastX + LiveStripMargin + 1, price.right), std::max(volume.bottom, price.bottom) };
    const RECT header { price.left, price.top, price.right, price.top + m_coordinate->m_titleHeight };
    // The kept frame under both parts, then the panes' paint confined to them.
    for (const RECT& part : { strip, header })
        if (part.right > part.left && part.bottom > part.top)
            BitBlt(surface, part.left, part.top, part.right - part.left, part.bottom - part.top, m_coordinate->m_cacheDC,
                   part.left, part.top, SRCCOPY);
    HRGN region = CreateRectRgn(strip.left, strip.top, strip.right, strip.bottom);
    HRGN top = CreateRectRgn(header.left, header.top, header.right, header.bottom);
    CombineRgn(region, region, top, RGN_OR);
    DeleteObject(top);
    const int saved = SaveDC(surface);
    SelectClipRgn(surface, region);
    SetBkMode(surface, TRANSPARENT);
    const PaneSpan span { static_cast<int>(strip.left) - LiveStripMargin, static_cast<int>(strip.right) + LiveStripMargin };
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
    if (dc != surface) {
        const RECT& origin = *chart->GetRect();
        for (const RECT& part : { strip, header })
            if (part.right > part.left && part.bottom > part.top)
                BitBlt(dc, origin.left + part.left, origin.top + part.top, part.right - part.left, part.bottom - part.top,
                       surface, part.left, part.top, SRCCOPY);
    }
    return true;
}
