/*
 * Draws the frame, grids, axis labels and pane buttons of a time-sharing chart into an off-screen
 * bitmap and copies that to the screen. SetPos divides the area into panes, gives their sizes to
 * the model and has the scales recomputed; Paint later reads the model's grid lines and time
 * labels. A full redraw happens only when the chart raises a redraw flag or the model's layout
 * mark is set, otherwise the bitmap is copied as it stands. The price and volume rectangles share
 * the element's coordinates, whereas drawing and the button boxes count from the element's top
 * left corner. Clicks on those boxes change the number of panes.
 */
#include "charts/trendindex/CoordinateGraph.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "charts/common/InstrumentTests.h"
#include "charts/common/PriceFormat.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/StockCategory.h"
#include "charts/trend/TrendChartI.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace coordinate_graph_detail {

// A double held within int and truncated toward zero; NaN gives 0.
int ClampTruncate(double value)
{
    if (!(value == value)) return 0;
    // The range is tested before the cast, because converting a double outside int is undefined
    // behaviour.
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

// LineTo leaves out the end pixel, so callers that want x2 itself drawn pass x2 + 1.
void HorizontalLine(HDC dc, int x1, int x2, int y)
{
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
}

void VerticalLine(HDC dc, int x, int y1, int y2)
{
    MoveToEx(dc, x, y1, nullptr);
    LineTo(dc, x, y2);
}

// One pixel every 4, as a dotted pen would draw it on every device.
void DottedVerticalLine(HDC dc, int x, int y1, int y2, COLORREF colour)
{
    for (int y = y1; y < y2; y += 4) SetPixel(dc, x, y, colour);
}

SIZE TextExtent(HDC dc, const std::wstring& text)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void DrawLabel(HDC dc, const std::wstring& text, RECT box, UINT format, COLORREF colour)
{
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_SINGLELINE | DT_NOPREFIX);
}

RECT ToLocal(RECT rect, const RECT& element)
{
    OffsetRect(&rect, -element.left, -element.top);
    return rect;
}

bool InRect(const RECT& rect, POINT point)
{
    // The right and bottom edges are outside. The two buttons share an edge and so never both
    // claim a point, and an empty rectangle contains none.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Must stay ascending: a click on a button moves to the neighbouring entry, and the two ends are
// the limits.
constexpr std::array<int, 6> AllowedViewCounts { 1, 2, 3, 4, 5, 6 };

void RecordViewCount(int count)
{
    const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">();
    if (behaviour) behaviour->SetProperty(ViewCountProperty, std::to_wstring(count));
}

}  // namespace coordinate_graph_detail

// A parent that is not a trend chart leaves m_chart null; layout, painting and clicks then stop
// early.
CoordinateGraph::CoordinateGraph(ElementHost* host, CBaseUI* parent)
    : CBaseUI(host, parent),
      m_model(dynamic_cast<TrendChartI*>(parent)),
      m_sideMargin(ScaleX(60)),
      m_bottomAxisHeight(ScaleY(18)),
      m_titleHeight(ScaleY(18)),
      m_chart(dynamic_cast<TrendChartI*>(parent))
{
}

CoordinateGraph::~CoordinateGraph()
{
    if (m_cacheDC) {
        // The DC's first bitmap goes back in before anything is deleted, since GDI does not delete
        // a bitmap that is still selected into a DC.
        SelectObject(m_cacheDC, m_cacheOldBitmap);
        DeleteDC(m_cacheDC);
    }
    if (m_cacheBitmap) DeleteObject(m_cacheBitmap);
}

RECT CoordinateGraph::GetPlotRect() const
{
    RECT plot = m_rect;
    plot.top += m_titleHeight;
    plot.left += m_sideMargin;
    plot.right -= m_sideMargin;
    // The bottom reaches one pixel into the time axis strip. Nothing is clamped here, so a very
    // small chart gives a negative height.
    plot.bottom -= m_bottomAxisHeight - 1;
    return plot;
}

bool CoordinateGraph::IsAutoHidden() const
{
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    const RECT plot = GetPlotRect();
    return settings.autoHideSubGraphs && plot.bottom - plot.top < settings.autoHideHeight;
}

void CoordinateGraph::SetPos(int x, int y, int width, int height)
{
    m_rect = RECT { x, y, x + width, y + height };
    if (!m_chart) return;
    const bool hidden = IsAutoHidden();

    // Proportions outside 0..1 would give panes of negative height or beyond the plot.
    std::vector<double> proportions = m_chart->GetPaneProportions();
    for (double& p : proportions) p = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
    const int paneSpan = std::max(height - m_bottomAxisHeight - m_titleHeight, 0);
    std::vector<RECT> panes;
    int top = y + m_titleHeight;
    for (double p : proportions) {
        // Each pane starts where the one above ends, and the cap keeps proportions that add up to
        // more than 1 inside the span. With y 0, height 536 and title and axis of 18 each, the
        // span is 500: proportions 0.5, 0.25 and 0.25 end at 268, 393 and 518. With 0.75 and 0.5
        // the second pane would end at 643 and is cut to 518.
        const int bottom = std::min(top + coordinate_graph_detail::ClampTruncate(paneSpan * p), y + m_titleHeight + paneSpan);
        panes.push_back(RECT { x, top, x + width, bottom });
        top = bottom;
    }

    // A chart narrower or lower than its margins has an empty plot, never an inverted one.
    RECT plot { x + m_sideMargin, y, x + width - m_sideMargin, y + height - m_bottomAxisHeight };
    plot.right = std::max(plot.right, plot.left);
    plot.bottom = std::max<LONG>(plot.bottom, y + m_titleHeight);
    const double first = proportions.empty() ? 1.0 : proportions.front();
    int priceBottom = y + m_titleHeight + coordinate_graph_detail::ClampTruncate((plot.bottom - m_titleHeight - y) * first);
    if (hidden) {
        // With the lower panes hidden, the price pane takes the whole plot height and the second
        // pane collapses to none.
        priceBottom = plot.bottom;
        if (!panes.empty()) panes[0].bottom = priceBottom;
        if (panes.size() > 1) panes[1].top = panes[1].bottom = 0;
    }
    m_chart->SetPaneRects(panes);
    m_priceRect = RECT { plot.left, y, plot.right, priceBottom };
    m_timeAxisTop = plot.bottom;

    m_volumeRect = RECT { plot.left, priceBottom, plot.right, plot.bottom };
    const int subPanes = m_chart->GetSubPaneCount();
    // The sub-panes share the space below the price equally and the volume has the first share:
    // 250 pixels and two sub-panes give it 125. The test also keeps a count of 0 out of the
    // division.
    if (subPanes > 1) m_volumeRect.bottom = priceBottom + (plot.bottom - priceBottom) / subPanes;
    if (hidden) m_volumeRect.bottom = m_volumeRect.top;

    // The model gets sizes only, counted from 0 and without the title strip, which is why the
    // drawing code adds the title height again. Moving the chart without resizing it changes
    // neither rectangle, so the cached picture can be reused at the new place.
    const RECT price { 0, 0, m_priceRect.right - m_priceRect.left, priceBottom - y - m_titleHeight };
    const RECT volume { 0, 0, m_volumeRect.right - m_volumeRect.left, m_volumeRect.bottom - m_volumeRect.top };
    if (!EqualRect(&price, &m_model.pricePane) || !EqualRect(&volume, &m_model.volumePane)) m_model.layoutChanged = 1;
    m_model.pricePane = price;
    m_model.volumePane = volume;

    m_model.Layout();
    m_model.RebuildTimeAxis(m_model.stock);
    UpdateScales(true);
}

// Without recompute, the scales already in the model are only published again: written to the
// chart's transient data and announced by a message.
void CoordinateGraph::UpdateScales(bool recompute)
{
    if (recompute) {
        m_model.ComputePriceScale();
        m_model.ComputeVolumeScale();
    }
    if (!m_chart || m_chart->GetShownDays().empty()) return;
    Veko::Utility::JsonDataUnit* unit = m_chart->GetTransientData();
    // An open scale (no data and no reference price) has no range to publish.
    if (!unit || m_model.scaleMin == INT_MAX || m_model.scaleMax == INT_MIN) return;
    // Both limits are written under one lock, so a reader that also locks gets a matching pair.
    // The message is sent after the unlock, so its receiver does not meet a lock still held here.
    Json::Value* data = unit->Lock();
    (*data)[L"价量统计显示区间最小值"] = coordinate_graph_detail::ClampTruncate(m_model.scaleMin * m_unitFactor);
    (*data)[L"价量统计显示区间最大值"] = coordinate_graph_detail::ClampTruncate(m_model.scaleMax * m_unitFactor);
    unit->Unlock();
    Json::Value body;
    body[L"ChangeParam"] = L"MinMax";
    PostJsonMsg(MsgChartParamChanged, body);
}

void CoordinateGraph::EnsureCache()
{
    const SIZE size { std::max<LONG>(m_rect.right - m_rect.left, 1), std::max<LONG>(m_rect.bottom - m_rect.top, 1) };
    // The bitmap is kept for as long as the size stays the same; a new one is made only when it
    // changes.
    if (m_cacheDC && size.cx == m_cacheSize.cx && size.cy == m_cacheSize.cy) return;
    const bool first = !m_cacheDC;
    if (first) m_cacheDC = CreateCompatibleDC(m_host ? m_host->dc : HDC());
    // A new memory DC holds a monochrome bitmap, and one made compatible with it would be
    // monochrome too, so the host's DC is preferred.
    HBITMAP bitmap = CreateCompatibleBitmap(m_host && m_host->dc ? m_host->dc : m_cacheDC, size.cx, size.cy);
    const HGDIOBJ old = SelectObject(m_cacheDC, bitmap);
    // Only the first swap returns the DC's original bitmap, which the destructor needs. Later
    // swaps return the previous cache bitmap, which is deleted next, now that it is no longer
    // selected.
    if (first) m_cacheOldBitmap = old;
    if (m_cacheBitmap) DeleteObject(m_cacheBitmap);
    m_cacheBitmap = bitmap;
    m_cacheSize = size;
    // A new surface holds nothing yet.
    m_model.layoutChanged = 1;
}

void CoordinateGraph::CopyCache(HDC target)
{
    BitBlt(target, m_rect.left, m_rect.top, m_cacheSize.cx, m_cacheSize.cy, m_cacheDC, 0, 0, SRCCOPY);
}

bool CoordinateGraph::Paint(HDC dc, const RECT*)
{
    if (!dc || !m_chart || m_rect.right - m_rect.left < 1 || m_rect.bottom - m_rect.top < 1) return false;
    EnsureCache();
    // Bits 0, 1 and 3 force a redraw. A flag value of 4 alone does not: with an unchanged layout
    // the old picture is copied and the flag stays set.
    if ((m_chart->GetRedrawFlags() & 0b1011) == 0) {
        const int changed = m_model.layoutChanged;
        m_model.layoutChanged = 0;
        if (!changed) {
            CopyCache(dc);
            return true;
        }
    }
    m_chart->SetRedrawFlags(0);
    m_model.layoutChanged = 0;

    CUIPropertyMgr* ui = GetUIPropertyMgr();
    HDC cache = m_cacheDC;
    const RECT all { 0, 0, m_cacheSize.cx, m_cacheSize.cy };
    FillRect(cache, &all, m_chart->IsHistoryMode() ? ui->brushes.historyBack : ui->brushes.background);
    const HGDIOBJ oldPen = SelectObject(cache, ui->pens.separator);
    const HGDIOBJ oldFont = SelectObject(cache, ui->fonts.axisNumber.font);
    const int oldMode = SetBkMode(cache, TRANSPARENT);
    // The boxes belong to the picture in the cache, so they are rebuilt with it and stay valid
    // while it is merely copied.
    m_rightLabelBoxes.clear();
    DrawFrame(cache);
    DrawTimeGrid(cache);
    // Without price lines, the volume grid, the time axis and the buttons are left out as well,
    // and only the frame and time grid appear.
    if (DrawPriceGrid(cache)) {
        DrawVolumeGrid(cache);
        DrawTimeAxis(cache);
        DrawButtons(cache);
    }
    // The cache DC outlives this call, so the shared pen and font are taken out again; a pen still
    // selected into a DC cannot be deleted.
    SetBkMode(cache, oldMode);
    SelectObject(cache, oldFont);
    SelectObject(cache, oldPen);
    CopyCache(dc);
    return true;
}

void CoordinateGraph::DrawFrame(HDC dc)
{
    using namespace coordinate_graph_detail;
    const RECT price = ToLocal(m_priceRect, m_rect);
    const RECT volume = ToLocal(m_volumeRect, m_rect);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    SelectObject(dc, GetUIPropertyMgr()->pens.separator);
    HorizontalLine(dc, m_sideMargin, width - m_sideMargin, price.bottom);
    VerticalLine(dc, price.left, price.top, price.bottom);
    VerticalLine(dc, price.right, price.top, price.bottom);
    if (volume.bottom > volume.top) {
        // The side lines run past the volume pane down to the time axis, so they also frame any
        // further sub-panes.
        VerticalLine(dc, volume.left, volume.top, height - m_bottomAxisHeight + 1);
        VerticalLine(dc, volume.right, volume.top, height - m_bottomAxisHeight + 1);
    }
}

void CoordinateGraph::DrawTimeGrid(HDC dc)
{
    using namespace coordinate_graph_detail;
    if (m_chart->GetShownDays().size() != 1) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const RECT price = ToLocal(m_priceRect, m_rect);
    const RECT volume = ToLocal(m_volumeRect, m_rect);
    const int height = m_rect.bottom - m_rect.top;
    const bool quarterHours = GetStockCategory(m_model.stock) == 9;
    int lowerEnd = volume.bottom - 1;
    // With several sub-panes the lines cross all of them down to the time axis, unless those panes
    // are hidden.
    if (m_chart->GetSubPaneCount() >= 2) lowerEnd = IsAutoHidden() ? volume.bottom : height - m_bottomAxisHeight;
    SelectObject(dc, ui->pens.axisLine);
    const auto& labels = m_model.timeLabels;
    // The first and last labels are skipped because they stand at the ends of the axis. Writing
    // the test as v + 1 keeps an empty list from wrapping the unsigned size.
    for (std::size_t v = 1; v + 1 < labels.size(); ++v) {
        // With nine labels, 2, 4 and 6 get solid lines and 1, 3, 5 and 7 dotted ones. For category
        // 9 only 4 is solid, 2 and 6 are dotted, and the odd ones get none.
        bool solid = v % 2 == 0;
        bool dotted = !solid;
        if (quarterHours) {
            solid = v % 4 == 0;
            dotted = v % 2 == 0 && !solid;
        }
        if (!solid && !dotted) continue;
        const int priceX = price.left + labels[v].x;
        const int lowerX = m_sideMargin + labels[v].x;
        if (solid) {
            VerticalLine(dc, priceX, price.top + m_titleHeight, price.bottom - 1);
            if (volume.bottom > volume.top) VerticalLine(dc, lowerX, volume.top, lowerEnd);
        } else {
            DottedVerticalLine(dc, priceX, price.top + m_titleHeight, price.bottom - 1, ui->colors.axisLine);
            if (volume.bottom > volume.top) DottedVerticalLine(dc, lowerX, volume.top, lowerEnd, ui->colors.axisLine);
        }
    }
}

// False means there are no price lines, and Paint then leaves out the parts that come after.
bool CoordinateGraph::DrawPriceGrid(HDC dc)
{
    using namespace coordinate_graph_detail;
    const TrendGridLine* lines = nullptr;
    const int count = m_model.GetPriceGrid(lines, m_reversed != 0);
    if (!lines || count <= 0) return false;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const RECT price = ToLocal(m_priceRect, m_rect);
    const int width = m_rect.right - m_rect.left;
    const auto item = m_chart->GetChartItemData();
    // A missing item or a rate of 0 counts as 1, since prices are divided by it.
    const double rate = item && item->PriceRate != 0 ? item->PriceRate : 1.0;
    // The format string is itself built by formatting: two decimals turn it into %6.2f.
    const std::wstring format = platform::FormatW(L"%%6.%df", ClampPriceDecimals(m_chart->GetPriceDecimals()));
    SelectObject(dc, ui->fonts.axisNumber.font);
    SelectObject(dc, ui->pens.axisLine);
    const int textHeight = TextExtent(dc, L"0").cy;
    for (int i = 0; i < count; ++i) {
        const TrendGridLine& line = lines[i];
        // The model counts its rows from below the title strip.
        const int y = line.y1 + price.top + m_titleHeight;
        HorizontalLine(dc, m_sideMargin + line.x1, m_sideMargin + line.x2 + 1, y);
        COLORREF colour = ui->colors.priceDown;
        if (line.colorCode == 1) colour = ui->colors.priceUp;
        if (line.colorCode == 2) {
            colour = ui->colors.priceFlat;
            // Colour code 2 gets a second row just above, which makes that line two pixels thick.
            // Code 1 takes the rising colour and any other code the falling one.
            HorizontalLine(dc, m_sideMargin + line.x1, m_sideMargin + line.x2 + 1, y - 1);
        }
        // An invisible line has already been drawn; it loses only its price and percentage labels.
        if (!line.visible) continue;
        const std::wstring value = platform::FormatW(format.c_str(), line.value * m_unitFactor / rate);
        DrawLabel(dc, value, RECT { 0, y - textHeight / 2, m_sideMargin - 2, y + textHeight / 2 }, DT_RIGHT | DT_VCENTER,
                  colour);
        const std::wstring percent = platform::FormatW(L"%+.2f%%", static_cast<double>(line.percent));
        DrawLabel(dc, percent, RECT { m_sideMargin + line.x2 + 2, y - textHeight / 2, width, y + textHeight / 2 },
                  DT_LEFT | DT_VCENTER, colour);
        KeepRightLabel(dc, percent, m_sideMargin + line.x2 + 2, y - textHeight / 2, textHeight);
    }
    return true;
}

void CoordinateGraph::KeepRightLabel(HDC dc, const std::wstring& text, int left, int top, int height)
{
    if (text.empty()) return;
    const int textWidth = coordinate_graph_detail::TextExtent(dc, text).cx;
    // Drawing works from the element's corner, so its position is added to store the box in the
    // same coordinates as m_rect.
    m_rightLabelBoxes.push_back({ m_rect.left + left, m_rect.top + top, m_rect.left + left + textWidth, m_rect.top + top + height });
}

void CoordinateGraph::DrawVolumeGrid(HDC dc)
{
    using namespace coordinate_graph_detail;
    const RECT volume = ToLocal(m_volumeRect, m_rect);
    // A single view or a volume pane without height has no room for this grid.
    if (m_model.volumeGrid.empty() || m_viewCount <= 1 || volume.bottom <= volume.top) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const int width = m_rect.right - m_rect.left;
    const auto item = m_chart->GetChartItemData();
    const double unit = item && item->VolShowUnit != 0 ? item->VolShowUnit : 1.0;
    const bool openInterest = HasOpenInterest(m_model.stock);
    SelectObject(dc, ui->fonts.axisNumber.font);
    const int textHeight = TextExtent(dc, L"0").cy;
    for (std::size_t j = 0; j < m_model.volumeGrid.size(); ++j) {
        const TrendGridLine& line = m_model.volumeGrid[j];
        const int y = line.y1 + volume.top;
        const int x1 = m_sideMargin + line.x1;
        const int x2 = m_sideMargin + line.x2;
        SelectObject(dc, j == 0 ? ui->pens.trendSeparator : ui->pens.axisLine);
        HorizontalLine(dc, x1, x2 + 1, y);
        // The top entry of the grid doubles as the border to the price pane, so it has its own pen
        // and two rows.
        if (j == 0) HorizontalLine(dc, x1, x2 + 1, y + 1);
        if (line.visible)
            DrawLabel(dc, platform::FormatW(L"%-.0f", line.value / unit), RECT { 0, y - 8, x1 - 4, y + textHeight - 8 },
                      DT_RIGHT | DT_TOP, ui->colors.volume);
        std::wstring right;
        // The right side shows percentages, or open interest where the instrument has it. An open
        // interest of -1 means none: the text stays empty and no label box is kept.
        if (!openInterest)
            right = platform::FormatW(L"%.0f%%", static_cast<double>(line.percent));
        else if (line.openInterest != -1)
            right = platform::FormatW(L"%u", static_cast<unsigned>(line.openInterest));
        DrawLabel(dc, right, RECT { x2 + 4, y - 8, width, y + textHeight - 8 }, DT_LEFT | DT_TOP, ui->colors.openInterestLine);
        KeepRightLabel(dc, right, x2 + 4, y - 8, textHeight);
    }
}

void CoordinateGraph::DrawTimeAxis(HDC dc)
{
    using namespace coordinate_graph_detail;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    const RECT strip { 0, height - m_bottomAxisHeight, width, height };
    FillRect(dc, &strip, m_chart->IsHistoryMode() ? ui->brushes.historyBack : ui->brushes.background);
    SelectObject(dc, ui->pens.separator);
    HorizontalLine(dc, 0, width, strip.top);

    SelectObject(dc, ui->fonts.timeAxis.font);
    SetTextColor(dc, ui->colors.timeAxisText);
    SetBkMode(dc, TRANSPARENT);
    const int category = GetStockCategory(m_model.stock);
    const bool simple = m_chart->IsSimpleMode();
    const int axisTop = m_timeAxisTop - m_rect.top;
    const auto& labels = m_model.timeLabels;
    bool drewOne = false;
    RECT previous {};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const TrendTimeLabel& label = labels[i];
        const bool last = i + 1 == labels.size();
        bool kept = true;
        // Labels are thinned by category: in simple mode category 9 keeps 0, 4, 8 and so on, and
        // category 0 every second one. Outside simple mode only category 9 is thinned, to every
        // second label.
        if (simple) {
            if (category == 9) kept = i % 4 == 0;
            if (category == 0) kept = i % 2 == 0;
        } else if (category == 9) {
            kept = i % 2 == 0;
        }
        // The last label passes even when the thinning would drop it.
        if (!kept && !last) continue;
        const int w = TextExtent(dc, label.text).cx;
        const int x = m_sideMargin + label.x;
        // The right edge is derived from the left one, so an odd width loses no pixel: a width of
        // 31 runs from x - 15 to x + 16.
        RECT box { x - w / 2, axisTop, x - w / 2 + w, axisTop + m_bottomAxisHeight };
        // The first label starts at its tick and the last ends at its tick, so neither reaches
        // into the side margins.
        if (i == 0) {
            box.left = x + 1;
            box.right = x + w;
        } else if (last) {
            box.left = x - w;
            box.right = x;
        }
        // Compared with the last label actually drawn, not with the last one in the list. Sharing
        // an edge counts as touching, so a box starting at 100 is dropped after one that ended
        // there.
        const bool touches = drewOne && box.left <= previous.right;
        if (touches && !last) continue;
        if (touches) {
            // The last label always shows: the one it would overlap gives way.
            const RECT erase { previous.left, previous.top + 1, previous.right, previous.bottom - 1 };
            // The erased box stops one row short at top and bottom, which spares the separator
            // line along the top of the strip.
            FillRect(dc, &erase, ui->brushes.background);
        }
        DrawTextW(dc, label.text.c_str(), static_cast<int>(label.text.size()), &box,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        previous = box;
        drewOne = true;
    }
}

void CoordinateGraph::DrawButtons(HDC dc)
{
    using namespace coordinate_graph_detail;
    if (m_chart->IsSimpleMode()) {
        // Emptied boxes contain no point, so a click where the buttons stood in normal mode does
        // nothing.
        m_addButton = m_removeButton = RECT {};
        return;
    }
    const int height = m_rect.bottom - m_rect.top;
    const int a = m_sideMargin;
    const bool right = m_valueAxisRight && *m_valueAxisRight;
    // The buttons share the margin on the side of the value axis, at the bottom right or bottom
    // left corner.
    const int x0 = right ? m_priceRect.right - m_rect.left : 0;
    const int top = height - m_bottomAxisHeight;
    // Each button takes half the margin. At a margin of 60 on the left, the first covers 0 to 30
    // with its plus at 15, the second 30 to 60 with its minus at 45.
    m_addButton = RECT { x0, top, x0 + a / 2, height };
    m_removeButton = RECT { x0 + a / 2, top, x0 + a, height };
    SelectObject(dc, GetUIPropertyMgr()->pens.separator);
    // On the left the separators stand between the buttons and at the plot edge, on the right at
    // the plot edge and between the buttons; the outer edge of the chart gets none.
    const int firstSeparator = right ? x0 : x0 + a / 2;
    VerticalLine(dc, firstSeparator, top, height);
    VerticalLine(dc, firstSeparator + a / 2, top, height);
    const int centreY = height - m_bottomAxisHeight / 2;
    const int plusX = x0 + a / 4;
    // The end pixel is left out, so the upright runs from centreY + 4 to centreY - 4 and is
    // centred on the bar.
    VerticalLine(dc, plusX, centreY + 4, centreY - 5);
    HorizontalLine(dc, plusX - 5, plusX + 5, centreY);
    const int minusX = x0 + 3 * a / 4;
    HorizontalLine(dc, minusX - 5, minusX + 5, centreY);
}

// Gives 1 when a button dealt with the click, which includes showing a limit message, and 0
// otherwise.
int CoordinateGraph::OnLButtonUp(UINT, POINT point)
{
    using namespace coordinate_graph_detail;
    if (!m_chart) return 0;
    const POINT local { point.x - m_rect.left, point.y - m_rect.top };
    const auto allowed = std::find(AllowedViewCounts.begin(), AllowedViewCounts.end(), m_viewCount);
    if (InRect(m_addButton, local)) {
        // Tested before the step to the next entry, which at the last one would read past the end
        // of the table.
        if (m_viewCount == AllowedViewCounts.back()) {
            zrgraph::ShowFlushMsgBox(ViewCountUpperLimitText);
            return 1;
        }
        // A count that is not in the table has no neighbour to move to, so the click is left
        // unhandled.
        if (allowed == AllowedViewCounts.end()) return 0;
        const int next = *(allowed + 1);
        // Adding a pane is asked of the parent by message, whereas removing one calls the chart
        // directly.
        if (m_parent) m_parent->SendMsg(NewViewCountMsg, static_cast<WPARAM>(next), 0);
        RecordViewCount(next);
        return 1;
    }
    if (InRect(m_removeButton, local) && m_chart->CanRemovePanes()) {
        if (m_viewCount == AllowedViewCounts.front()) {
            zrgraph::ShowFlushMsgBox(ViewCountLowerLimitText);
            return 1;
        }
        if (allowed == AllowedViewCounts.end()) return 0;
        const int previous = *(allowed - 1);
        // Done before the count drops, so the chart does not enter the smaller layout with the
        // removed pane still set as its maximised one.
        m_chart->SetMaximisedPane(-1);
        if (previous != m_viewCount) m_chart->SetViewCount(previous);
        RecordViewCount(previous);
        return 1;
    }
    return 0;
}
