// The tick chart's paint after new ticks. While the view follows the latest tick and every axis
// stays as the last paint left it, new ticks move each point left by the same whole number of
// pixels: the page's rows that hold lines or bars move left in place, and only the first columns,
// the columns from the old last point on, the volume title, the time labels and (with the quote
// line) the title row are drawn again, from the background, with what reaches them. The host gets
// only those parts. A cosmetic pen's segment is the same pixels wherever it lies, so the page ends
// as a whole paint leaves it.
#include <algorithm>
#include <vector>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ImageGraph.h"
#include "charts/tick/TickGraph.h"
#include "TickGraphDetail.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

namespace {

using tick_graph_detail::PaintedPoint;
using tick_graph_detail::PaintedView;

// Columns either side of a changed point that its segments reach.
constexpr int TickStripMargin = 3;

// Rows [top, bottom).
struct TickRowSpan {
    int top;
    int bottom;
};

// The rows one series' segments or bars cover in a paint, a row either side.
void TickAddRows(std::vector<TickRowSpan>& rows, const PaintedView& view, int PaintedPoint::*y, int bottom)
{
    int low = bottom, high = bottom;
    if (bottom < 0) low = high = view.points.front().*y;
    for (const PaintedPoint& point : view.points) {
        low = std::min(low, point.*y);
        high = std::max(high, point.*y);
    }
    rows.push_back({ low - 1, high + 2 });
}

// Sorted, merged and held to [top, bottom).
void TickMergeRows(std::vector<TickRowSpan>& rows, int top, int bottom)
{
    std::sort(rows.begin(), rows.end(), [](const TickRowSpan& a, const TickRowSpan& b) { return a.top < b.top; });
    std::vector<TickRowSpan> merged;
    for (TickRowSpan span : rows) {
        span.top = std::max(span.top, top);
        span.bottom = std::min(span.bottom, bottom);
        if (span.top >= span.bottom) continue;
        if (!merged.empty() && span.top <= merged.back().bottom)
            merged.back().bottom = std::max(merged.back().bottom, span.bottom);
        else
            merged.push_back(span);
    }
    rows = std::move(merged);
}

// Columns of the plot that move as one: each moves only the rows its lines and bars reach.
constexpr int TickBandWidth = 64;

int TickFloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Calls `box` with the box of each segment and bar of the paint, in its own columns.
template <class Box>
void TickEachItem(const PaintedView& view, bool price, bool volume, int barBottom, Box box)
{
    const tick_graph_detail::PaintedFrame& frame = view.frame;
    const auto segment = [&](int x1, int y1, int x2, int y2) {
        box(std::min(x1, x2) - 1, std::max(x1, x2) + 2, std::min(y1, y2) - 1, std::max(y1, y2) + 2);
    };
    for (std::size_t i = 0; i < view.points.size(); ++i) {
        const PaintedPoint& p = view.points[i];
        const PaintedPoint& q = view.points[i > 0 ? i - 1 : i];
        if (price) segment(q.x, q.priceY, p.x, p.priceY);
        if (price && frame.averageShown) segment(q.x, q.averageY, p.x, p.averageY);
        if (!volume) continue;
        if (frame.barsShown) segment(p.x, barBottom, p.x, p.volumeY);
        if (frame.interestShown) segment(q.x, q.interestY, p.x, p.interestY);
    }
}

// The parts of the plot to move left by dx: in each band of columns, the rows that the last
// paint's lines and bars reach from the band to dx right of it (what moves in, and what the band
// held) and those this paint's reach in the band.
std::vector<RECT> TickMovedBands(const PaintedView& before, const PaintedView& now, int dx, int left, int right,
                                 int top, int bottom, int barBottom, bool price, bool volume)
{
    const int end = right - dx;
    const int count = end > left ? (end - left + TickBandWidth - 1) / TickBandWidth : 0;
    std::vector<int> low(static_cast<std::size_t>(count), bottom), high(static_cast<std::size_t>(count), top);
    const auto reach = [&](int x0, int x1, int y0, int y1, int ahead) {
        const int first = std::max(TickFloorDiv(x0 - ahead - left, TickBandWidth), 0);
        const int last = std::min(TickFloorDiv(x1 - 1 - left, TickBandWidth), count - 1);
        for (int k = first; k <= last; ++k) {
            const int bx = left + k * TickBandWidth;
            if (!(x0 < bx + TickBandWidth + ahead && bx < x1)) continue;
            low[static_cast<std::size_t>(k)] = std::min(low[static_cast<std::size_t>(k)], y0);
            high[static_cast<std::size_t>(k)] = std::max(high[static_cast<std::size_t>(k)], y1);
        }
    };
    TickEachItem(before, price, volume, barBottom, [&](int x0, int x1, int y0, int y1) { reach(x0, x1, y0, y1, dx); });
    TickEachItem(now, price, volume, barBottom, [&](int x0, int x1, int y0, int y1) { reach(x0, x1, y0, y1, 0); });
    std::vector<RECT> bands;
    for (int k = 0; k < count; ++k) {
        const int bx = left + k * TickBandWidth;
        const RECT band { bx, std::max(low[static_cast<std::size_t>(k)], top), std::min(bx + TickBandWidth, end),
                          std::min(high[static_cast<std::size_t>(k)], bottom) };
        if (band.bottom > band.top) bands.push_back(band);
    }
    return bands;
}

// Adds the pieces of `rect` that lie outside each of `cuts` from `first` on.
void TickAddOutside(std::vector<RECT>& out, const RECT& rect, const std::vector<RECT>& cuts, std::size_t first = 0)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    for (std::size_t i = first; i < cuts.size(); ++i) {
        const RECT& cut = cuts[i];
        if (cut.left >= rect.right || rect.left >= cut.right || cut.top >= rect.bottom || rect.top >= cut.bottom) continue;
        const LONG top = std::max(rect.top, cut.top);
        const LONG bottom = std::min(rect.bottom, cut.bottom);
        TickAddOutside(out, { rect.left, rect.top, rect.right, cut.top }, cuts, i + 1);
        TickAddOutside(out, { rect.left, cut.bottom, rect.right, rect.bottom }, cuts, i + 1);
        TickAddOutside(out, { rect.left, top, cut.left, bottom }, cuts, i + 1);
        TickAddOutside(out, { cut.right, top, rect.right, bottom }, cuts, i + 1);
        return;
    }
    out.push_back(rect);
}

}  // namespace

void CTickGraph::ForgetPainted() { m_painted->valid = false; }

void CTickGraph::CapturePainted(PaintedView& view)
{
    view.valid = false;
    view.points.clear();
    view.lineBoxes.clear();
    const CUIPropertyMgr& ui = *GetUIPropertyMgr();
    const TickChartModel& model = m_model;
    const int begin = std::max(model.firstIndex, 0);
    const int end = model.ticks ? std::min(model.lastIndex + 1, model.tickCount) : 0;
    if (!m_followLatest || m_priceFactor < 1 || begin >= end || !model.pricePoints || !m_background || (m_magnifier && m_magnifier->IsActive()) ||
        !m_item)
        return;
    const TickLineSwitches& lines = GetTickLineSwitches();
    // The lines are drawn again with the parts around them; a line that cannot tell where it
    // goes takes the whole paint.
    if (m_tradeLines && (lines.orderLines == 1 || lines.positionLines == 1)) {
        const double rate = GetPriceRate();
        if (!m_tradeLines->LineBoxes(m_page->GetDC(), POINT { m_lastMouseX, m_lastMouseY }, m_displayDecimals,
                                     PriceAreaRect(), model.priceMin / rate, model.priceMax / rate, view.lineBoxes))
            return;
    }
    if (const auto order = zrgraph::GetDrawOrder(); order && order->IsActive()) return;
    // A wider pen reaches past the columns drawn again.
    for (const ThemePen* pen : { &ui.themePens.tick, &ui.themePens.averageLine, &ui.themePens.volume })
        if (pen->width > 1) return;

    tick_graph_detail::PaintedFrame& frame = view.frame;
    const TickChartSwitches& switches = GetTickChartSwitches();
    frame.page = m_page->GetDC();
    frame.host = m_host ? m_host->dc : HDC();
    frame.rect = m_rect;
    frame.local = m_local;
    frame.chartRect = model.chartRect;
    frame.priceArea = model.priceArea;
    frame.volumeArea = model.volumeArea;
    frame.functionBar = m_functionBar->GetRect();
    frame.titlePos = model.titlePos;
    frame.volumeTitlePos = model.volumeTitlePos;
    frame.margins[0] = model.leftMargin;
    frame.margins[1] = model.topMargin;
    frame.margins[2] = model.rightMargin;
    frame.margins[3] = model.bottomMargin;
    frame.tickSpacing = model.tickSpacing;
    frame.capacity = model.capacity;
    frame.priceMax = model.priceMax;
    frame.priceMin = model.priceMin;
    frame.priceStep = model.priceStep;
    frame.priceMagnification = model.priceMagnification;
    frame.priceLineCount = model.priceLineCount;
    frame.volumeLineCount = model.volumeLineCount;
    frame.openInterestMax = model.openInterestMax;
    frame.openInterestMin = model.openInterestMin;
    frame.maxVolume = model.maxVolume;
    frame.topLine = model.topLine;
    frame.secondLine = model.secondLine;
    frame.referenceLine = model.referenceLine;
    frame.decimals = m_displayDecimals;
    frame.priceFactor = m_priceFactor;
    frame.infoKind = m_infoKind;
    frame.viewCombination = m_viewCombination;
    frame.volumeUnit = m_item->VolShowUnit;
    frame.mainMark = m_item->MainContractMark;
    frame.changeMethod = ui.settings.changeMethod;
    frame.referencePrice = 0;
    if (switches.redGreenVolume && m_viewCombination == 2)
        if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
            frame.referencePrice = advance->GetRefPriceByKind(m_contract, ui.settings.changeMethod);
    frame.priceShare = m_priceShare;
    frame.infoVisible = m_infoVisible;
    frame.crossMode = m_crossMode;
    frame.averageShown = switches.averageLine && model.averagePoints;
    frame.barsShown = !(m_priceShare > 0.9) && model.volumePoints;
    frame.interestShown = frame.barsShown && tick_graph_detail::IsOpenInterestKind(m_infoKind) && model.openInterestPoints;
    frame.switches = switches;
    const int priceLines = std::clamp(model.priceLineCount, 0, TickGridLineCount);
    const int volumeLines = std::clamp(model.volumeLineCount, 0, TickGridLineCount);
    std::fill(std::copy_n(model.priceGrid, priceLines, frame.priceGrid), std::end(frame.priceGrid), TickGridLine {});
    std::fill(std::copy_n(model.volumeGrid, volumeLines, frame.volumeGrid), std::end(frame.volumeGrid), TickGridLine {});

    // Every point inside the plot, each tick's points on one column: the lines and bars stay
    // within the columns that move.
    const RECT plot = model.GetChartRect();
    const int barBottom = m_local.bottom - model.bottomMargin - 2;
    view.first = begin;
    view.points.resize(static_cast<std::size_t>(end - begin));
    for (int i = begin; i < end; ++i) {
        PaintedPoint& point = view.points[static_cast<std::size_t>(i - begin)];
        const ChartPoint& price = model.pricePoints[i];
        point = { price.x, price.y, 0, 0, 0, model.ticks[i].Now };
        bool inside = price.x > plot.left && price.x < plot.right && price.y > plot.top && price.y <= plot.bottom;
        if (frame.averageShown) {
            const ChartPoint& average = model.averagePoints[i];
            point.averageY = average.y;
            inside = inside && average.x == price.x && average.y > plot.top && average.y <= plot.bottom;
        }
        if (frame.barsShown) {
            const ChartPoint& volume = model.volumePoints[i];
            point.volumeY = volume.y;
            inside = inside && volume.x == price.x && volume.y > plot.top && volume.y <= plot.bottom &&
                     barBottom > plot.top && barBottom <= plot.bottom;
        }
        if (frame.interestShown) {
            const ChartPoint& interest = model.openInterestPoints[i];
            point.interestY = interest.y;
            inside = inside && interest.x == price.x && interest.y > plot.top && interest.y <= plot.bottom;
        }
        if (!inside) return;
        // Ticks sharing a column make one bar: the columns must be the ticks' own.
        if (i > begin && price.x <= model.pricePoints[i - 1].x) return;
    }
    view.valid = true;
}

bool CTickGraph::PaintNewTicks(HDC page, const PaintedView& now)
{
    const PaintedView& before = *m_painted;
    if (!page || !before.valid || !now.valid) return false;
    // The volume and open-interest axes follow every tick's volume and open interest, the price
    // axis a new high or low: an area whose axis moved is drawn again whole (the price area with
    // its grid, from a new background), while the other's lines still move.
    bool volumeAgain = false;
    bool priceAgain = false;
    if (!(before.frame == now.frame)) {
        tick_graph_detail::PaintedFrame kept = before.frame;
        kept.maxVolume = now.frame.maxVolume;
        kept.openInterestMax = now.frame.openInterestMax;
        kept.openInterestMin = now.frame.openInterestMin;
        kept.volumeLineCount = now.frame.volumeLineCount;
        std::copy(std::begin(now.frame.volumeGrid), std::end(now.frame.volumeGrid), kept.volumeGrid);
        volumeAgain = !(kept == before.frame);
        const tick_graph_detail::PaintedFrame volumeKept = kept;
        kept.priceMax = now.frame.priceMax;
        kept.priceMin = now.frame.priceMin;
        kept.priceLineCount = now.frame.priceLineCount;
        kept.referenceLine = now.frame.referenceLine;
        std::copy(std::begin(now.frame.priceGrid), std::end(now.frame.priceGrid), kept.priceGrid);
        priceAgain = !(kept == volumeKept);
        if (!(kept == now.frame)) return false;
    }
    // The background must be the kept one that the last paint copied, or drawn anew for a new
    // price axis.
    TickBackCache* cache = m_background->GetBack()->GetCache();
    const int width = m_local.right - m_local.left;
    const int height = m_local.bottom - m_local.top;
    if (!cache || !cache->GetDC() || cache->forceRedraw != 0 || cache->Width() != width || cache->Height() != height)
        return false;
    const TickBackInfo info = BackInfo();
    if (priceAgain) cache->Update(m_model.priceGrid, info);
    const std::vector<TickGridLine>& grid = cache->GetLines();
    if (!(cache->GetInfo() == info) ||
        grid.size() != static_cast<std::size_t>(TickBackCache::ClampLineCount(m_model.priceLineCount)) ||
        !std::equal(grid.begin(), grid.end(), m_model.priceGrid))
        return false;

    // The ticks both paints show must have moved left by one distance, up to the first changed one.
    const int oldFirst = before.first;
    const int oldEnd = oldFirst + static_cast<int>(before.points.size());
    const int newFirst = now.first;
    const int newEnd = newFirst + static_cast<int>(now.points.size());
    if (newFirst < oldFirst || newEnd < oldEnd || newFirst >= oldEnd) return false;
    const int dx = before.points[static_cast<std::size_t>(newFirst - oldFirst)].x - now.points.front().x;
    if (dx < 0) return false;
    int changed = oldEnd;
    for (int i = newFirst; i < oldEnd; ++i) {
        PaintedPoint moved = before.points[static_cast<std::size_t>(i - oldFirst)];
        const PaintedPoint& point = now.points[static_cast<std::size_t>(i - newFirst)];
        moved.x -= dx;
        if (volumeAgain) {
            moved.volumeY = point.volumeY;
            moved.interestY = point.interestY;
            moved.now = point.now;
        }
        if (priceAgain) {
            moved.priceY = point.priceY;
            moved.averageY = point.averageY;
        }
        if (!(moved == point)) {
            changed = i;
            break;
        }
    }
    if (changed == newFirst) return false;

    const RECT plot = m_model.GetChartRect();
    const int left = plot.left + 1;
    const int right = plot.right;
    // From the segment into the first changed point (or out of the old last one) on.
    int from = before.points.back().x - dx;
    if (changed < oldEnd) from = std::min(from, now.points[static_cast<std::size_t>(changed - 1 - newFirst)].x);
    from = std::max(from - TickStripMargin, left);
    // Past both last points the plot holds no line in either paint: what a move left there (or
    // did not reach) is the same.
    const int to = std::min(right, std::max(before.points.back().x, now.points.back().x) + TickStripMargin + 1);
    // Moving or drawing again more than half the plot costs about a whole paint.
    if (dx * 2 > right - left || (to - from) * 2 > right - left) return false;

    std::vector<TickRowSpan> rows;
    const int barBottom = m_local.bottom - m_model.bottomMargin - 2;
    for (const PaintedView* view : { &before, &now }) {
        if (!priceAgain) {
            TickAddRows(rows, *view, &PaintedPoint::priceY, -1);
            if (now.frame.averageShown) TickAddRows(rows, *view, &PaintedPoint::averageY, -1);
        }
        if (volumeAgain) continue;
        if (now.frame.barsShown) TickAddRows(rows, *view, &PaintedPoint::volumeY, barBottom);
        if (now.frame.interestShown) TickAddRows(rows, *view, &PaintedPoint::interestY, -1);
    }
    TickMergeRows(rows, plot.top, plot.bottom + 1);
    // Nothing moves when both areas are drawn again.
    const int top = rows.empty() ? plot.top : rows.front().top;
    const int bottom = rows.empty() ? plot.top : rows.back().bottom;

    // The volume title stays where it is. When no line or bar reaches it in either paint, what
    // it covers is the same in both: it is kept through the move and left out of every part.
    RECT kept = m_volumeTitleBox;
    const bool titleShown = kept.right > kept.left;
    const auto meetsKept = [&kept](const RECT& box) {
        return box.left < kept.right && kept.left < box.right && box.top < kept.bottom && kept.top < box.bottom;
    };
    const bool keepTitle = titleShown && !ReachesBox(before, kept) && !ReachesBox(now, kept) &&
                           std::none_of(before.lineBoxes.begin(), before.lineBoxes.end(), meetsKept) &&
                           std::none_of(now.lineBoxes.begin(), now.lineBoxes.end(), meetsKept);
    if (!keepTitle) kept = {};

    // Whole bands first; the columns at the edges only where no band lies, so that no part lies
    // over another and no label is drawn twice.
    std::vector<RECT> wholes;
    if (volumeAgain) {
        // The bars and the line; the labels of an axis on either side that changed, which reach
        // above the area's top line.
        const tick_graph_detail::PaintedFrame& a = before.frame;
        const tick_graph_detail::PaintedFrame& b = now.frame;
        int volumeTop = m_model.volumeArea.top - 1;
        for (const tick_graph_detail::PaintedFrame* frame : { &a, &b })
            if (frame->volumeLineCount > 0) volumeTop = std::min(volumeTop, frame->volumeGrid[0].y1 - 14);
        volumeTop = std::max(volumeTop, 0);
        bool valuesMoved = a.volumeLineCount != b.volumeLineCount;
        bool othersMoved = valuesMoved;
        for (int i = 0; i < b.volumeLineCount && i < TickGridLineCount && !(valuesMoved && othersMoved); ++i) {
            const TickGridLine& p = a.volumeGrid[i];
            const TickGridLine& q = b.volumeGrid[i];
            const bool placed = p.x1 == q.x1 && p.x2 == q.x2 && p.y1 == q.y1 && p.showLabels == q.showLabels;
            valuesMoved = valuesMoved || !placed || p.value != q.value;
            othersMoved = othersMoved || !placed || p.secondValue != q.secondValue || p.percent != q.percent;
        }
        // The labels keep off the columns between: their boxes end a pixel before the frame lines.
        const int edgeLeft = plot.left;
        const int edgeRight = plot.right + 1;
        // Between the axes the bars and the line begin at the area's top; the rows above move.
        wholes.push_back({ edgeLeft, std::max(m_model.volumeArea.top - 1, 0), edgeRight, plot.bottom + 1 });
        if (valuesMoved) wholes.push_back({ 0, volumeTop, edgeLeft, plot.bottom + 1 });
        if (othersMoved) wholes.push_back({ edgeRight, volumeTop, width, plot.bottom + 1 });
    }
    // The price grid, its labels on both sides, the reference line and the lines over them, and
    // the title row, which the top line's labels reach.
    if (priceAgain) wholes.push_back({ 0, 0, width, m_model.priceArea.bottom + 1 });
    // The time labels follow their ticks and may be others; the separator above them lies in the band.
    wholes.push_back({ 0, plot.bottom, width, height });
    // The quote line changes with every trade.
    if (!m_infoVisible) wholes.push_back({ 0, 0, width, plot.top });
    std::vector<RECT> cuts;
    if (keepTitle) cuts.push_back(kept);
    std::vector<RECT> parts;
    for (const RECT& whole : wholes) TickAddOutside(parts, whole, cuts);
    cuts.insert(cuts.end(), wholes.begin(), wholes.end());
    // The trade lines of both paints, the last paint's as the move may have carried them left;
    // a line a few rows from where it was is drawn again in one part with its old place.
    std::vector<RECT> lineParts;
    for (const PaintedView* view : { &before, &now })
        for (const RECT& box : view->lineBoxes)
            lineParts.push_back({ std::max<LONG>(box.left - (view == &before ? dx : 0), 0), std::max<LONG>(box.top, 0),
                                  std::min<LONG>(box.right, width), std::min<LONG>(box.bottom, height) });
    for (std::size_t i = 0; i < lineParts.size(); ++i)
        for (std::size_t j = i + 1; j < lineParts.size(); ++j) {
            RECT& a = lineParts[i];
            const RECT& b = lineParts[j];
            if (a.left != b.left || a.right != b.right || b.top > a.bottom + 4 || a.top > b.bottom + 4) continue;
            a.top = std::min(a.top, b.top);
            a.bottom = std::max(a.bottom, b.bottom);
            lineParts.erase(lineParts.begin() + static_cast<std::ptrdiff_t>(j));
            j = i;
        }
    for (const RECT& part : lineParts) {
        TickAddOutside(parts, part, cuts);
        if (part.right > part.left && part.bottom > part.top) cuts.push_back(part);
    }
    // Otherwise the title is drawn again where its rows move; it takes the first columns there.
    const RECT strip { left, top, left + 1 + TickStripMargin, bottom };
    RECT title = m_volumeTitleBox;
    if (!keepTitle && titleShown && (dx > 0 || volumeAgain) &&
        std::any_of(rows.begin(), rows.end(), [&](const TickRowSpan& r) { return r.top < title.bottom && title.top < r.bottom; })) {
        if (title.left < strip.right) title.left = std::min<LONG>(title.left, left);
        TickAddOutside(parts, title, cuts);
        cuts.push_back(title);
    }
    // The kept title's old columns that the move carried left of it.
    if (dx > 0 && keepTitle) TickAddOutside(parts, { std::max<LONG>(kept.left - dx, left), kept.top, kept.left, kept.bottom }, cuts);
    if (dx > 0) TickAddOutside(parts, strip, cuts);
    TickAddOutside(parts, { from, top, to, bottom }, cuts);

    // The host holds the last paint with the cursor layer over it: with the layer put back, the
    // rows move there, in place, and the parts are drawn there again. The page keeps what it
    // showed until something reads it (HealPage). Without such a host the page is drawn instead.
    HDC host = m_host ? m_host->dc : HDC();
    const bool onHost = m_layerOnHost && host;
    if (!onHost && !m_pageStale.empty()) return false;
    HDC target = onHost ? host : page;
    const POINT origin = onHost ? POINT { m_rect.left, m_rect.top } : POINT {};
    if (onHost) {
        for (const RECT& r : m_layerRects)
            BitBlt(host, origin.x + r.left, origin.y + r.top, r.right - r.left, r.bottom - r.top, page, r.left, r.top,
                   SRCCOPY);
        m_layerRects.clear();
    }
    const int keptWidth = kept.right - kept.left;
    const int keptHeight = kept.bottom - kept.top;
    if (dx > 0 && keepTitle) {
        if (m_spare->Width() < keptWidth || m_spare->Height() < keptHeight) m_spare->Resize(target, keptWidth, keptHeight);
        BitBlt(m_spare->GetDC(), 0, 0, keptWidth, keptHeight, target, origin.x + kept.left, origin.y + kept.top, SRCCOPY);
    }
    if (dx > 0) {
        // Left to right: a band reads the next one's columns before that one is written.
        for (const RECT& band : TickMovedBands(before, now, dx, left, right, plot.top, plot.bottom + 1, barBottom,
                                               !priceAgain, !volumeAgain)) {
            BitBlt(target, origin.x + band.left, origin.y + band.top, band.right - band.left, band.bottom - band.top,
                   target, origin.x + band.left + dx, origin.y + band.top, SRCCOPY);
            if (onHost) MarkPageStale(band);
        }
    }
    if (dx > 0 && keepTitle)
        BitBlt(target, origin.x + kept.left, origin.y + kept.top, keptWidth, keptHeight, m_spare->GetDC(), 0, 0, SRCCOPY);
    // Part by part, each from the background up: a part over another draws the common pixels
    // again from nothing, and a clip of one rectangle keeps the fills on their quick path.
    for (const RECT& part : parts) {
        BitBlt(target, origin.x + part.left, origin.y + part.top, part.right - part.left, part.bottom - part.top,
               cache->GetDC(), part.left, part.top, SRCCOPY);
        if (onHost) MarkPageStale(part);
        HRGN clip = CreateRectRgn(origin.x + part.left, origin.y + part.top, origin.x + part.right, origin.y + part.bottom);
        const int saved = SaveDC(target);
        SelectClipRgn(target, clip);
        OffsetViewportOrgEx(target, origin.x, origin.y, nullptr);
        m_drawOnly = &part;
        DrawForeground(target);
        m_drawOnly = nullptr;
        RestoreDC(target, saved);
        DeleteObject(clip);
    }
    return true;
}

bool CTickGraph::ReachesBox(const PaintedView& view, const RECT& box) const
{
    const tick_graph_detail::PaintedFrame& frame = view.frame;
    const int barBottom = m_local.bottom - m_model.bottomMargin - 2;
    const auto reaches = [&](int x1, int y1, int x2, int y2) {
        return std::min(x1, x2) - 1 < box.right && box.left < std::max(x1, x2) + 2 && std::min(y1, y2) - 1 < box.bottom &&
               box.top < std::max(y1, y2) + 2;
    };
    for (std::size_t i = 0; i < view.points.size(); ++i) {
        const PaintedPoint& p = view.points[i];
        const PaintedPoint& q = view.points[i > 0 ? i - 1 : i];
        if (p.x + 1 < box.left && i + 1 < view.points.size() && view.points[i + 1].x + 1 < box.left) continue;
        if (q.x - 1 > box.right) break;
        if (reaches(q.x, q.priceY, p.x, p.priceY)) return true;
        if (frame.averageShown && reaches(q.x, q.averageY, p.x, p.averageY)) return true;
        if (frame.barsShown && reaches(p.x, barBottom, p.x, p.volumeY)) return true;
        if (frame.interestShown && reaches(q.x, q.interestY, p.x, p.interestY)) return true;
    }
    return false;
}

void CTickGraph::MarkPageStale(const RECT& area)
{
    if (area.right <= area.left || area.bottom <= area.top) return;
    // The layer's buttons come back with every layer, from the page: the page takes their part
    // now (the host holds no layer during a strip paint), so that they never make it heal.
    const std::vector<RECT> buttons { m_functionBar->GetRect(), m_reportButton->GetRect() };
    HDC page = m_page->GetDC();
    HDC host = m_host ? m_host->dc : HDC();
    const auto stale = [&](const RECT& box) {
        for (const RECT& button : buttons) {
            RECT common {};
            if (page && host && IntersectRect(&common, &box, &button))
                BitBlt(page, common.left, common.top, common.right - common.left, common.bottom - common.top, host,
                       m_rect.left + common.left, m_rect.top + common.top, SRCCOPY);
        }
        std::vector<RECT> pieces;
        TickAddOutside(pieces, box, buttons);
        return pieces;
    };
    for (const RECT& piece : stale(area)) {
        if (std::any_of(m_pageStale.begin(), m_pageStale.end(), [&](const RECT& s) {
                return s.left <= piece.left && s.top <= piece.top && piece.right <= s.right && piece.bottom <= s.bottom;
            }))
            continue;
        m_pageStale.push_back(piece);
    }
    // Each paint brings a few dozen; more than that make one box.
    if (m_pageStale.size() <= 64) return;
    RECT box = m_pageStale.front();
    for (const RECT& s : m_pageStale) UnionRect(&box, &box, &s);
    m_pageStale = stale(box);
}

void CTickGraph::HealPage(const RECT& area) const
{
    // What reaches the area, and what reaches that: the layer may lie over the host where two
    // stale parts meet, once one of them was taken alone.
    std::vector<RECT> taken;
    std::vector<RECT> left;
    taken.reserve(m_pageStale.size());
    const auto meets = [](const RECT& a, const RECT& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    bool grew = true;
    std::vector<bool> healed(m_pageStale.size(), false);
    while (grew) {
        grew = false;
        for (std::size_t i = 0; i < m_pageStale.size(); ++i) {
            if (healed[i]) continue;
            const RECT& stale = m_pageStale[i];
            if (!meets(stale, area) && std::none_of(taken.begin(), taken.end(), [&](const RECT& t) { return meets(stale, t); }))
                continue;
            healed[i] = true;
            taken.push_back(stale);
            grew = true;
        }
    }
    if (taken.empty()) return;
    HDC page = m_page->GetDC();
    HDC host = m_host ? m_host->dc : HDC();
    for (std::size_t i = 0; i < m_pageStale.size(); ++i) {
        const RECT& stale = m_pageStale[i];
        if (!healed[i]) {
            left.push_back(stale);
            continue;
        }
        if (page && host)
            BitBlt(page, stale.left, stale.top, stale.right - stale.left, stale.bottom - stale.top, host,
                   m_rect.left + stale.left, m_rect.top + stale.top, SRCCOPY);
    }
    m_pageStale = std::move(left);
}
