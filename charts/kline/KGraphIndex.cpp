/*
 * Manages one layer of a K-line chart pane: works out its value range, paints it, and finds the
 * title item or output line under a point. The owner window supplies the entries, and the data
 * library turns them into the bounds in m_minimum and m_maximum. These bounds, together with the
 * bars set by SetView, serve painting, hit testing and the coordinate transform of the drawing
 * tools. An off-screen bitmap keeps finished bars between incremental paints, and a full paint
 * discards it. PaintTop relies on a flag left by the preceding Paint.
 */
#include "charts/kline/KGraphIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "charts/component/UIPropertyMgr.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/FormulaHitTest.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trendindex/IndicatorLabels.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"

// Writes the finite reference lines of an index to the front of values and returns their number.
// The array needs room for IndexMaxRefLines doubles, where the count is capped. Ids of zero or
// below, ids from FirstStrategyIndicatorId up and ids without a description give 0 and leave
// values untouched.
int KLineReferenceLines(int indexId, double* values)
{
    if (indexId <= 0 || indexId >= FirstStrategyIndicatorId) return 0;
    const tag_INDEXINFO* info = CalcInterface::GetIndexInfo(indexId);
    if (!info) return 0;
    // Descriptions may claim more than they hold.
    const int count = std::min<int>(info->refLineCount, IndexMaxRefLines);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        double value;
        // Copying the bytes makes no demand on the alignment of refLines, which reading it
        // directly as double would.
        std::memcpy(&value, reinterpret_cast<const char*>(info->refLines) + i * sizeof(double), sizeof value);
        // Infinities and NaN are dropped and the gap is closed: 20, NaN, 80 comes back as 20, 80
        // with a count of 2.
        if (std::isfinite(value)) values[kept++] = value;
    }
    return kept;
}

namespace {

// Right and bottom edges lie outside, so two touching rectangles never both claim a point: with
// left 10 and right 20, x = 10 hits and x = 20 misses.
bool KGraphIndexContains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

CKGraphIndex::CKGraphIndex(CKLineWindowBaseGraph* owner, int layer) : CKGraph(owner, layer)
{
    m_titleReserve = owner ? ScaleX(owner->m_mainRightPad) : 0;
    // The extremes start inverted, so that the first real low or high wins any comparison with
    // them; minimum and maximum follow the same scheme.
    m_context.lowestLow = DBL_MAX;
    m_context.highestHigh = -DBL_MAX;
    m_context.xOfLowest = m_context.xOfHighest = -1;
    m_context.yOfLowest = m_context.yOfHighest = -1;
    m_context.minimum = DBL_MAX;
    m_context.maximum = -DBL_MAX;
    m_context.originIndex = -1;
    m_context.decimals = -1;
}

CKGraphIndex::~CKGraphIndex()
{
    // The view goes back through the line kit service; if the service can't be had, just the
    // handle is dropped.
    if (m_drawingView) {
        if (const auto lineKit = Veko::Kernel::GetNamedService<Veko::Interface::LineKitSvcI, L"LineKitSvr">())
            lineKit->ReleaseChartView(m_drawingView);
        m_drawingView = {};
    }
    FreeTitleSurface();
    FreeCacheSurface();
}

// Compares the owner's data key and main index name with the stored ones and attaches a new
// drawing view when either differs. True reports a changed binding, even if no view could be made
// for it.
bool CKGraphIndex::RefreshBinding()
{
    if (!m_owner) return false;
    const Veko::DataKey previous = m_dataKey;
    m_dataKey = m_owner->GetDataKey();
    const std::wstring name = m_owner->GetPaneMainIndexName(m_layer);
    if (m_dataKey == previous && name == m_mainName) return false;
    m_mainName = name;
    AttachDrawingView();
    return true;
}

// Answers true even when nothing was filled, as with a rectangle without height or flags lacking
// 0x10.
bool CKGraphIndex::DrawBackground(HDC dc, int flags)
{
    RefreshBinding();
    if (m_rect.bottom - m_rect.top > 0 && (flags & 0x10)) CKGraph::DrawBackground(dc, flags);
    return true;
}

// Sets the range in two stages: the library measures the entries that decide the axis, then
// reference lines widen the result. False means no owner or a negative market id. A pane with
// nothing to show still answers true, with the inverted marker left in both bounds.
bool CKGraphIndex::CalcRange()
{
    m_minimum = DBL_MAX;
    m_maximum = -DBL_MAX;
    m_scaleTop = -DBL_MAX;
    m_scaleBottom = DBL_MAX;
    if (!m_owner) return false;
    const Veko::DataKey key = m_owner->GetDataKey();
    if (key.Stock.MarketID < 0) return false;
    CDataLib* lib = m_owner->GetDataLib();
    std::vector<SubStockItem> list;
    m_owner->GetPaneIndexRequests(m_layer, list);
    const int first = m_firstBar;
    const int last = m_firstBar + m_shownBars;
    if (!list.empty() && lib) {
        const auto firstPrice = [&]() -> const SubStockItem* {
            for (const SubStockItem& entry : list)
                if (entry.kind == 0 && entry.key == key) return &entry;
            return nullptr;
        };
        // Sub panes measure the whole list. The main layer chooses: relative overlays use the
        // range of the layer's own kind 0 entry, other overlays use every kind 0 entry, and shown
        // overlay indexes or the mainIndexAxis setting fall back to the own entry, so that an
        // index of another magnitude can't flatten the candles.
        if (m_layer >= 1) {
            lib->GetValueRange(list, first, last, m_minimum, m_maximum, false, false);
        } else {
            const bool overlays = m_owner->GetOverlayStockCount() > 0;
            const bool relative = m_owner->IsRelativeCoord() == 1;
            const bool overlayIndex = m_owner->IsShowOverlayIndexes();
            if (overlays && relative) {
                if (const SubStockItem* price = firstPrice())
                    if (!lib->GetItemRange(*price, first, last, m_minimum, m_maximum, true)) {
                        // Whatever a failed query left in the bounds is discarded, so the
                        // reference lines below start from the empty marker.
                        m_minimum = DBL_MAX;
                        m_maximum = -DBL_MAX;
                    }
            } else if (overlays) {
                SubStockItemSet prices;
                for (const SubStockItem& entry : list)
                    if (entry.kind == 0) prices.push_back(entry);
                lib->GetValueRange(prices, first, last, m_minimum, m_maximum, overlayIndex, true);
            } else if (overlayIndex || GetUIPropertyMgr()->settings.mainIndexAxis) {
                if (const SubStockItem* price = firstPrice())
                    if (!lib->GetItemRange(*price, first, last, m_minimum, m_maximum, false)) {
                        m_minimum = DBL_MAX;
                        m_maximum = -DBL_MAX;
                    }
            } else {
                lib->GetValueRange(list, first, last, m_minimum, m_maximum, false, false);
            }
        }
    }
    for (const SubStockItem& entry : list) {
        // DrawLinePass gives kind 3 entries a range of their own, so their reference lines must
        // not widen the shared axis.
        if (entry.kind == 3) continue;
        double lines[IndexMaxRefLines];
        const int count = KLineReferenceLines(entry.indexId, lines);
        for (int i = 0; i < count; ++i) {
            // From the inverted marker the first line sets both bounds, so a pane with reference
            // lines but no values still gets a range: 20 and 80 give 20 to 80.
            m_maximum = std::max(m_maximum, lines[i]);
            m_minimum = std::min(m_minimum, lines[i]);
        }
    }
    if (!HasRange() || !std::isfinite(m_minimum) || !std::isfinite(m_maximum)) {
        // Nothing to show: widening the marker as a flat range would reach infinity.
        m_minimum = DBL_MAX;
        m_maximum = -DBL_MAX;
        m_scaleTop = m_scaleBottom = 0;
        return true;
    }
    // A flat range has no height to scale by, so it is opened upward by a power of ten. At 250 the
    // exponent is 2 and the range becomes 250 to 350; at 7 the exponent is 0, the step stays 1 and
    // the range is 7 to 8. The test against zero keeps log10 off 0.
    if (m_minimum + 1e-8 > m_maximum || m_maximum == m_minimum) {
        double step = 1;
        if (std::fabs(m_minimum) > 0) {
            const double n = std::floor(std::log10(std::fabs(m_minimum)));
            if (n > 0) step = std::pow(10.0, n);
        }
        m_maximum = m_minimum + step;
    }
    StretchRange();
    if (m_coordTrans) m_coordTrans->SetRange(m_firstBar, m_capacity, m_scaleBottom, m_scaleTop);
    return true;
}

bool CKGraphIndex::SetView(int first, int capacity, int shown, double barWidth, double barGap)
{
    const bool result = CKGraph::SetView(first, capacity, shown, barWidth, barGap);
    // The transform holds its own copy of the bars, the data key and the entries. All of it is
    // renewed with the view, or the drawing tools would map the mouse to the old bars.
    if (m_coordTrans && m_owner) {
        m_coordTrans->SetRange(m_firstBar, m_capacity, m_scaleBottom, m_scaleTop);
        m_coordTrans->m_spacing = m_barGap;
        m_coordTrans->m_barWidth = m_barWidth;
        m_coordTrans->SetRange(m_firstBar, m_capacity, m_scaleBottom, m_scaleTop);
        m_coordTrans->m_dataKey = m_owner->GetDataKey();
        m_coordTrans->m_items.clear();
        m_owner->GetPaneIndexRequests(m_layer, m_coordTrans->m_items);
    }
    return result;
}

void CKGraphIndex::SetRect(int left, int top, int right, int bottom)
{
    CKGraph::SetRect(left, top, right, bottom);
    const int areaWidth = m_drawArea.right - m_drawArea.left;
    const int areaHeight = m_drawArea.bottom - m_drawArea.top;
    if (m_coordTrans) {
        m_coordTrans->m_width = static_cast<unsigned>(std::max(areaWidth, 0));
        m_coordTrans->m_height = static_cast<unsigned>(std::max(areaHeight, 0));
        m_coordTrans->RecalcScale();
    }
    FreeTitleSurface();
    const int width = m_titleArea.right - m_titleArea.left;
    const int height = m_titleArea.bottom - m_titleArea.top;
    if (width > 0 && height > 0) {
        HDC windowDC = m_owner ? m_owner->GetHostDC() : HDC();
        const bool own = !windowDC;
        // Without a host DC the screen's is borrowed. It must be released here, while the host's
        // own DC is left alone.
        if (own) windowDC = GetDC(HWND());
        m_titleDC = CreateCompatibleDC(windowDC);
        // Made from the window DC because a fresh memory DC holds a monochrome bitmap, and a
        // bitmap compatible with it would be monochrome too.
        m_titleBitmap = CreateCompatibleBitmap(windowDC, width, height);
        if (own) ReleaseDC(HWND(), windowDC);
        if (m_titleDC && m_titleBitmap) SelectObject(m_titleDC, m_titleBitmap);
    }
    m_fullTitle = m_titleArea;
    // The bitmap and m_fullTitle keep the full width; the main layer's title alone gives up the
    // reserve. 800 pixels with a reserve of 60 leave 740.
    if (m_layer == 0) m_titleArea.right -= m_titleReserve;
    if (m_drawingView) m_drawingView->SetRect(m_drawArea.left, m_drawArea.top, areaWidth, areaHeight);
    if (m_mouseCapture) {
        const POINT corner = DrawAreaOnScreen();
        m_mouseCapture->m_rect = RECT { corner.x, corner.y, corner.x + areaWidth, corner.y + areaHeight };
    }
}

void CKGraphIndex::Paint(HDC dc, POINT position, bool incremental)
{
    if (!dc || !m_owner || m_rect.right - m_rect.left <= 0 || m_rect.bottom - m_rect.top <= 0) return;
    if (m_owner->GetPaneMainIndexName(m_layer).empty()) return;
    m_entries.clear();
    m_owner->GetPaneIndexRequests(m_layer, m_entries);
    if (m_entries.empty()) return;
    m_dataKey = m_owner->GetDataKey();
    // Has to follow the filling of m_entries, which HasBackgroundKinds walks through.
    m_noIncrement = HasBackgroundKinds();
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    const auto clearContext = [this] {
        m_context = FormulaDrawContext {};
        m_context.decimals = 0;
    };
    // Older bars are drawn once and kept as a bitmap; later incremental paints copy it and redraw
    // just the tail.
    if (!m_noIncrement && incremental && m_firstBar > 0 && m_shownBars > 0) {
        const int n = std::clamp(GetUIPropertyMgr()->settings.incrementalBars, 0, m_shownBars);
        if (!m_cacheValid) {
            // Cleared here and on a full paint, but not when the bitmap is replayed: the tail then
            // goes on with the extremes gathered so far.
            clearContext();
            RefreshBinding();
            CKGraph::Paint(dc, position, incremental);
            DrawScale(dc);
            DrawIndicators(dc, m_firstBar, m_shownBars - n, true, true);
            if (!m_cacheDC) {
                HDC windowDC = m_owner->GetHostDC();
                const bool own = !windowDC;
                if (own) windowDC = GetDC(HWND());
                m_cacheDC = CreateCompatibleDC(windowDC);
                m_cacheBitmap = CreateCompatibleBitmap(windowDC, width, height);
                if (own) ReleaseDC(HWND(), windowDC);
                if (m_cacheDC && m_cacheBitmap) SelectObject(m_cacheDC, m_cacheBitmap);
                if (m_cacheDC) SetBkMode(m_cacheDC, TRANSPARENT);
            }
            if (m_cacheDC && m_cacheBitmap) {
                BitBlt(m_cacheDC, 0, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
                // Set once a surface holds the copy. If none could be made, the next incremental
                // paint draws the older bars again.
                m_cacheValid = 1;
            }
        } else {
            BitBlt(dc, m_rect.left, m_rect.top, width, height, m_cacheDC, 0, 0, SRCCOPY);
        }
        SetBkMode(dc, TRANSPARENT);
        // The tail starts one bar early so that lines join the copied part. With first bar 100, 50
        // shown and n = 5, the bitmap covers 100 to 144 and the tail 144 to 149. When n equals the
        // shown count the start is m_firstBar - 1, which the test for m_firstBar > 0 keeps from
        // going negative.
        DrawIndicators(dc, m_firstBar + m_shownBars - (n + 1), n + 1, true, false);
    } else {
        clearContext();
        m_cacheValid = 0;
        FreeCacheSurface();
        RefreshBinding();
        CKGraph::Paint(dc, position, incremental);
        DrawScale(dc);
        DrawIndicators(dc, m_firstBar, m_shownBars, false, false);
    }
    // A full paint follows a change of the data: the title row is drawn anew.
    m_titleKept = false;
    DrawTitle(dc, RECT {});
}

// m_kind31 is set by the line pass of Paint, so it describes the outputs of the last paint.
void CKGraphIndex::PaintTop(HDC dc, int, int, const RECT& rect)
{
    DrawTitle(dc, rect);
    if (m_layer == 0 && m_kind31) DrawTopIndicators(dc, m_firstBar, m_shownBars);
}

// Item rectangles are stored relative to the title area and are moved to layer coordinates before
// the test. The text and outputLine of the selection stay as the caller passed them.
bool CKGraphIndex::HitTitle(POINT point, ChartSelection& selection)
{
    for (const TitleItem& item : m_titleItems) {
        RECT moved = item.rect;
        OffsetRect(&moved, m_titleArea.left, m_titleArea.top);
        if (!KGraphIndexContains(moved, point)) continue;
        selection.key = item.selection.key;
        selection.indicator = item.selection.indicator;
        selection.graphIndex = item.selection.graphIndex;
        selection.name = item.selection.name;
        return true;
    }
    return false;
}

// The title wins over the lines beneath it. After that the first line hit in list order is taken,
// tested with the same scale and direction that FillContext hands to the renderer.
bool CKGraphIndex::HitTest(POINT point, ChartSelection& selection)
{
    if (HitTitle(point, selection)) return true;
    if (!m_owner) return false;
    CDataLib* lib = m_owner->GetDataLib();
    if (!lib) return false;
    const bool main = m_layer == 0;
    const bool reversed = main ? m_owner->IsReverseCoord() : m_owner->IsReverseSub();
    const int scaleType = main ? m_owner->GetCoordSystem() : 1;
    const bool overlays = main && m_owner->GetOverlayStockCount() > 0;
    const bool relative = main && m_owner->IsRelativeCoord() == 1;
    std::vector<SubStockItem> list;
    m_owner->GetPaneIndexRequests(m_layer, list);
    if (!HasRange()) return false;
    lib->GetTimeAxis(m_axis);
    for (const SubStockItem& entry : list) {
        if (overlays && entry.resultName != m_mainName) continue;
        double minimum = m_minimum;
        double maximum = m_maximum;
        // Relative overlays are each drawn on their own range, so the hit test has to ask for that
        // range too; an entry without one can't be hit.
        if (overlays && relative &&
            !lib->GetItemRange(entry, m_firstBar, m_firstBar + m_shownBars, minimum, maximum, true))
            continue;
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib->GetSeries(entry.key.Stock, bars);
        const int lines = QueryIndexInfo(entry.resultName)->info.lineCount;
        for (int i = 0; i < lines; ++i) {
            _outputdata* line = nullptr;
            std::wstring name;
            lib->GetOutput(entry, &line, i, &name);
            if (!line) continue;
            if (!HitTestOutputLine(point, m_dataArea, m_firstBar, m_capacity, scaleType, m_axis, bars, barCount, line,
                                   static_cast<int>(line->count), reversed, m_barWidth, m_barGap, minimum, maximum))
                continue;
            selection.Reset();
            selection.key = entry.key.Stock;
            selection.indicator = entry.indexId;
            selection.graphIndex = m_layer;
            // The library answers a line with its calculation's name; the line's own is the text.
            selection.name = name.empty() ? entry.resultName : name;
            selection.text = OutputLineName(*line);
            selection.outputLine = i;
            return true;
        }
    }
    return false;
}

void CKGraphIndex::FreeTitleSurface()
{
    // The DC goes first: GDI does not delete a bitmap that is still selected into a DC.
    if (m_titleDC) DeleteDC(m_titleDC);
    if (m_titleBitmap) DeleteObject(m_titleBitmap);
    m_titleDC = {};
    m_titleBitmap = {};
}

void CKGraphIndex::FreeCacheSurface()
{
    if (m_cacheDC) DeleteDC(m_cacheDC);
    if (m_cacheBitmap) DeleteObject(m_cacheBitmap);
    m_cacheDC = {};
    m_cacheBitmap = {};
}

// The layer comes from new and no pointer is kept here, so the caller owns it.
KLineGraphLayerI* MakeKLineGraphLayer(CKLineWindowBaseGraph* window, int graph) { return new CKGraphIndex(window, graph); }
