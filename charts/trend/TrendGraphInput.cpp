// The time-sharing chart's mouse: presses and releases (the crosshair toggle, separator drags),
// moves that redraw only the hover state, the cursor labels and the cursor shapes.
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <mutex>

#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineCursors.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/afx/afxres.h"
#include "platform/format.h"
#include "platform/image.h"
#include "platform/wincaret.h"
#include "platform/winuser.h"
#include "sdk/util/TextSplit.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

namespace trend_graph_input_detail {

// A press or a move this close to a view's top (strictly) is on its separator.
constexpr int SeparatorReach = 3;
// The cursor over a chart line of a draw-line order that is not pending.
constexpr UINT OrderLineCursorId = 4007;

// Left and top belong to the rectangle, right and bottom do not, so a point on the edge shared by
// two stacked panes lies in the lower one alone. An empty rectangle holds no point.
bool InputIn(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// A thin black cross with a white rim and a short line tag at its lower right.
HCURSOR OrderLineCursor()
{
    static std::once_flag once;
    // The picture is built and registered on the first call only; later calls go straight to
    // loading it by its id, which needs the registration to have happened.
    std::call_once(once, [] {
        platform::PixelBuffer p = platform::PixelBuffer::Transparent(32, 32);
        // The white pass is one pixel larger on every side and comes first, so the black pass
        // leaves it visible as a rim. The widest white stroke ends at x = 31, still inside the 32
        // pixel square.
        for (int pass = 0; pass < 2; ++pass) {
            const std::uint32_t colour = pass == 0 ? 0xFFFFFFFFu : 0xFF000000u;
            const int grow = pass == 0 ? 1 : 0;
            for (int along = 2 - grow; along <= 29 + grow; ++along)
                for (int side = -grow; side <= grow; ++side) {
                    p.set(along, 15 + side, colour);
                    p.set(15 + side, along, colour);
                }
            for (int x = 20 - grow; x <= 30 + grow; ++x)
                for (int side = -grow; side <= grow; ++side) p.set(x, 24 + side, colour);
        }
        AfxGetStaticResources().AddCursor(OrderLineCursorId, p);
    });
    return ::LoadCursorW(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, MAKEINTRESOURCEW(OrderLineCursorId));
}

// A label format of an indicator pane is used only when it writes one floating value.
bool InputIsValueFormat(const std::wstring& format)
{
    // The format is later handed one double, so any conversion that expects something else has to
    // be refused. "%.2f%%" passes, because the doubled sign is text; "%d", "%lf" and "%*f" fail,
    // and so does a text with no conversion or with two.
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') continue;
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            ++i;
            continue;
        }
        // Steps over flags, width and precision to reach the conversion letter.
        std::size_t j = i + 1;
        while (j < format.size() && std::wcschr(L"-+ #0123456789.", format[j])) ++j;
        if (j >= format.size() || !std::wcschr(L"fFgGeE", format[j])) return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

}  // namespace trend_graph_input_detail

// In the chart's own coordinates. Without a coordinate graph it is empty, so no hit test on it
// succeeds.
RECT CTrendGraph::ClickArea() const { return m_coordinate ? m_coordinate->GetPlotRect() : RECT {}; }

// The price pane below its title row, in the chart's own coordinates and with the side margins
// still included; MainPriceArea also moves it to the host and cuts the margins.
RECT CTrendGraph::MainArea() const
{
    if (!m_coordinate) return {};
    RECT area = m_coordinate->m_priceRect;
    area.top += m_coordinate->m_titleHeight;
    return area;
}

// A press is offered in a fixed order: the main graph's buttons, the children, then the
// separators, and the first taker ends it. A return of 0 means nobody took it. The crosshair is
// not touched here, since OnLButtonUp toggles it.
int CTrendGraph::OnLButtonDown(UINT flags, POINT point)
{
    m_mouseDown = true;
    m_selectedPane = -1;
    POINT local = point;
    PointToLocal(&local);
    // OnMouseMove ignores a move to this same point, so a press without motion does not run the
    // hover work.
    m_lastPoint = local;
    const HWND host = GetHostWindow();
    WndMsgAgent* agent = GetWndMsgAgent();
    // Posted, not sent, so it is handled after this press has returned. A chart in a multiple
    // layout names its container and itself to the customer window; otherwise the host gets a
    // plain message.
    if (m_containerId != 0 && m_multiKind != 0 && agent)
        PostMessageW(agent->GetCustomerWnd(), 10000, static_cast<WPARAM>(m_containerId), static_cast<LPARAM>(GetElementId()));
    else if (host)
        PostMessageW(host, 10000, 0, 0);
    if (host && GetFocus() != host) SetFocus(host);
    zrgraph::OpenActivityWindow(m_stock);
    // A press on the main graph's buttons starts neither a separator drag nor the crosshair.
    if (m_mainGraph && m_mainGraph->OnButtonLButtonDown(local)) return 1;
    for (CBaseUI* child : m_childList)
        if (const int answer = child->OnLButtonDown(flags, local)) return answer;
    // Starts at 1 because the top of the first view separates nothing. With a view's top at 200,
    // presses from 198 to 202 start the drag, whatever their x.
    for (std::size_t i = 1; i < m_paneRects.size() && i < 6; ++i)
        if (std::abs(local.y - m_paneRects[i].top) < trend_graph_input_detail::SeparatorReach) {
            m_separatorIndex = static_cast<int>(i);
            m_separatorDrag = true;
            // Mode 4 is the vertical sizing arrow in UpdateCursorShape.
            m_cursorMode = 4;
            return 1;
        }
    return 0;
}

int CTrendGraph::OnLButtonUp(UINT flags, POINT point)
{
    // Kept before the flag is cleared: a release whose press was not seen by this chart must not
    // toggle the crosshair.
    const bool pressed = m_mouseDown;
    m_mouseDown = false;
    POINT local = point;
    PointToLocal(&local);
    const bool doubleClickCross = GetUIPropertyMgr()->settings.doubleClickCross;
    // The main graph's release covers its buttons (2 for the group).
    for (CBaseUI* child : m_childList) {
        const int answer = child->OnLButtonUp(flags, local);
        if (!answer) continue;
        // A release taken by a child hides a shown crosshair, except for the button group's answer
        // 2 or when the crosshair is set to work by double click.
        if (answer == 2 || doubleClickCross || !m_crossCursor.m_shown) return answer;
        m_crossCursor.Show(false);
        Invalidate();
        SendCursorRecord(false, local.x, local.y);
        return answer;
    }
    if (m_separatorDrag) {
        m_separatorDrag = false;
        // EndSeparatorDrag reads m_separatorIndex, so the index is reset only after it, and
        // LayoutPanes follows because it needs the new proportions. In simple mode the drag ends
        // without moving anything, and the release goes on to the crosshair test.
        if (!m_simpleMode) {
            EndSeparatorDrag();
            m_separatorIndex = 0;
            LayoutPanes();
            m_redrawFlags |= 0b10;
            Invalidate();
            return 1;
        }
        m_separatorIndex = 0;
    }
    TradeLineMgrI* lines = m_mainGraph ? m_mainGraph->m_tradeLines : nullptr;
    const bool lineDragged = lines && lines->IsDragging();
    const RECT area = ClickArea();
    // The crosshair toggles only for a plain click in the plot: not when the cursor is in mode 10
    // or 2, and not while a trade line is being dragged.
    if (pressed && !doubleClickCross && m_cursorMode != 10 && m_cursorMode != 2 && !lineDragged &&
        trend_graph_input_detail::InputIn(area, local)) {
        m_crossCursor.SetMode(1);
        m_crossCursor.Show(!m_crossCursor.m_shown);
        SendCursorRecord(false, local.x, local.y);
        Invalidate();
        return 1;
    }
    return 0;
}

// Turns the place where a separator was dropped into new view proportions. It takes no point, so
// it asks the system for the cursor and converts from screen to host to chart coordinates.
void CTrendGraph::EndSeparatorDrag()
{
    if (!m_coordinate) return;
    POINT cursor {};
    GetCursorPos(&cursor);
    if (const HWND host = GetHostWindow()) ScreenToClient(host, &cursor);
    PointToLocal(&cursor);
    const int k = m_separatorIndex;
    if (k > 0 && k < 6 && static_cast<std::size_t>(k) < m_paneRects.size()) {
        // The view above and the view below get the same edge, so together they keep their height
        // and the other views are untouched.
        m_paneRects[static_cast<std::size_t>(k - 1)].bottom = cursor.y;
        m_paneRects[static_cast<std::size_t>(k)].top = cursor.y;
    }
    // The height the views share: with a chart 500 high, a title of 20 and a bottom axis of 20, it
    // is 460, and a view of 230 pixels stores 0.5.
    const int height = m_localRect.bottom - m_coordinate->m_titleHeight - m_coordinate->m_bottomAxisHeight - m_localRect.top;
    // A chart shrunk to its margins has no height to share: the proportions stay.
    if (height <= 0) return;
    // Existing shares survive the growth and new ones start at 0, so the loop below can write up
    // to six entries.
    if (m_proportions.size() < 6) m_proportions.resize(6, 0.0);
    // The smallest of the view count, six and the rectangles present, so neither vector is
    // overrun.
    const std::size_t views = std::min<std::size_t>({ static_cast<std::size_t>(std::max(m_coordinate->m_viewCount, 0)), 6,
                                                      m_paneRects.size() });
    for (std::size_t i = 0; i < views; ++i)
        m_proportions[i] = static_cast<double>(m_paneRects[i].bottom - m_paneRects[i].top) / height;
}

// The host is told before the children are asked, so it hears of the press even when a child takes
// it.
int CTrendGraph::OnRButtonDown(UINT flags, POINT point)
{
    zrgraph::OpenActivityWindow(m_stock);
    POINT local = point;
    PointToLocal(&local);
    if (const HWND host = GetHostWindow()) PostMessageW(host, 10000, 0, 0);
    for (CBaseUI* child : m_childList)
        if (const int answer = child->OnRButtonDown(flags, local)) return answer;
    return 0;
}

int CTrendGraph::OnRButtonUp(UINT flags, POINT point)
{
    POINT local = point;
    PointToLocal(&local);
    if (const HWND host = GetHostWindow()) PostMessageW(host, 10000, 0, 0);
    for (CBaseUI* child : m_childList)
        if (const int answer = child->OnRButtonUp(flags, local)) return answer;
    return 0;
}

// Works in stages, each of which may end the move: the minute under the mouse, the separators, the
// children, and last the redraw of the hover state. It returns 0 only when that last stage is
// reached. Before data, memory context and coordinate graph exist, the move is swallowed with 1.
int CTrendGraph::OnMouseMove(UINT flags, POINT point)
{
    using namespace trend_graph_input_detail;
    if (!m_itemData || !m_memDC || !m_coordinate) return 1;
    POINT local = point;
    PointToLocal(&local);
    // Windows also sends mouse moves when the pointer has not moved; these would repeat the whole
    // redraw for nothing.
    if (local.x == m_lastPoint.x && local.y == m_lastPoint.y) return 1;
    m_lastPoint = local;

    TradeLineMgrI* lines = m_mainGraph->m_tradeLines;
    const bool lineDragged = lines && lines->IsDragging();
    const RECT& main = m_coordinate->m_priceRect;
    const bool inMain = InputIn(main, local);
    // While a trade line is dragged the value axis shows no label, but the time axis still does.
    m_valueAxis.enabled = inMain && !lineDragged;
    m_timeAxis.enabled = inMain;

    // The minute under the mouse: one equal column per shown day.
    const int days = static_cast<int>(m_shownDays.size());
    if (days > 0 && main.right > main.left && local.x >= main.left && local.x < main.right) {
        const double width = static_cast<double>(main.right - main.left) / days;
        // Three days over 300 pixels give columns of 100, so x = 150 falls in column 1, whose left
        // is 100, and the day is asked for its own x of 50. The min keeps rounding at the right
        // edge from naming a day past the last.
        const int column = std::min(static_cast<int>((local.x - main.left) / width), days - 1);
        const int left = static_cast<int>(main.left + column * width);
        if (const TrendDay* day = m_coordinate->m_model.FindDay(m_shownDays[static_cast<std::size_t>(column)])) {
            TrendScreenPoint minute;
            // A negative answer is no hit: the minute found earlier stays, and with it the time
            // label.
            if (day->HitTest(TrendDay::PriceLine, local.x - left, &minute) >= 0) {
                m_hoveredMinute = minute;
                m_cursorTime = minute.time;
            }
        }
    }

    const auto order = zrgraph::GetDrawOrder();
    // Each move starts from the normal cursor, and the branches below may replace it. While the
    // eraser is active the present mode is kept.
    if (!order || !order->IsEraserActive()) m_cursorMode = 14;
    const int views = m_coordinate->m_viewCount;
    if (!m_separatorDrag && views > 1)
        for (int i = 1; i < views && static_cast<std::size_t>(i) < m_paneRects.size(); ++i)
            if (std::abs(local.y - m_paneRects[static_cast<std::size_t>(i)].top) < SeparatorReach) {
                m_cursorMode = 4;
                UpdateCursorShape();
                return 1;
            }
    // A drag in progress repaints the chart and is not offered to the children, so crossing a
    // button does not interrupt it.
    if (m_separatorDrag && m_separatorIndex != 0) {
        Invalidate();
        UpdateCursorShape();
        return 1;
    }
    // The main graph offers the move to its buttons last; its cursor mode is the chart's then.
    for (CBaseUI* child : m_childList)
        if (const int answer = child->OnMouseMove(flags, local)) {
            if (child == m_mainGraph.get()) m_cursorMode = m_mainGraph->m_cursorMode;
            UpdateCursorShape();
            return answer;
        }

    // The hover state alone: never the whole chart.
    HDC host = m_host ? m_host->dc : HDC();
    if (host) {
        const bool orderActive = order && order->IsActive();
        const bool magnifierActive = m_mainGraph->m_magnifier && m_mainGraph->m_magnifier->IsActive();
        const bool placing = lines && lines->GetCurrentLineEntry();
        m_mainGraph->RefreshCursorPart(m_memDC, m_memDC, local);
        // The labels' texts and values are set here, so this has to come before the axes are
        // drawn.
        UpdateCursorLabels(local);
        RECT plot = m_coordinate->GetPlotRect();
        RectToHost(&plot);
        // Both old labels are erased before either new one is drawn.
        m_valueAxis.Erase(host);
        m_timeAxis.Erase(host);
        if (!magnifierActive && !orderActive) m_valueAxis.Draw(host, plot);
        m_timeAxis.Draw(host, plot);
        // Limits the copy below to the plot, so it cannot overwrite what the axes drew outside it.
        // Selecting the region copies it, which is why the handle can be deleted while the context
        // lives on.
        HRGN clip = CreateRectRgn(plot.left, plot.top, plot.right, plot.bottom);
        ExtSelectClipRgn(host, clip, RGN_COPY);
        // The crosshair stays away while a trade line is being placed or an order is being drawn.
        const bool cross = m_crossCursor.m_shown && m_crossCursor.m_pen && *m_crossCursor.m_pen && !placing && !orderActive;
        if (cross) m_crossCursor.MoveTo(m_memDC, &plot, this);
        if (host != m_memDC)
            BitBlt(host, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_memDC, 0, 0,
                   SRCCOPY);
        if (cross) m_crossCursor.DrawOnElement(m_memDC, this);
        // A null region with RGN_COPY removes the clip, so later painting in the host's context is
        // not confined to the plot.
        ExtSelectClipRgn(host, nullptr, RGN_COPY);
        DeleteObject(clip);
    }
    if (m_crossCursor.m_shown) SendCursorRecord(false, local.x, local.y);
    UpdateCursorShape();
    return 0;
}

void CTrendGraph::OnMouseLeave()
{
    if (m_mainGraph) m_mainGraph->OnMouseLeave();
    // The axes' labels go with the pointer: the repaint would draw them again where the cursor
    // stands.
    m_valueAxis.enabled = m_timeAxis.enabled = false;
    if (HDC host = m_host ? m_host->dc : HDC()) {
        m_valueAxis.Erase(host);
        m_timeAxis.Erase(host);
    }
    Invalidate();
}

void CTrendGraph::SetVisible(bool visible)
{
    CBaseUI::SetVisible(visible);
    if (!visible) {
        HideQueryWindow();
        // A hidden chart must not go on holding the mouse inside its price area. The call returns
        // at once when nothing is confined, so it fits every hide.
        ReleaseAlarmConfinement();
    }
}

// Gives the price at a point of the first view as text, or an empty text where there is none: no
// data, no positive price rate, or a point in the side margins or another view.
std::wstring CTrendGraph::PriceTextAt(POINT point)
{
    if (!m_itemData || !m_coordinate || m_itemData->PriceRate <= 0) return {};
    const int axis = m_coordinate->m_sideMargin;
    const RECT view = m_paneRects.empty() ? MainArea() : m_paneRects.front();
    if (point.x < m_localRect.left + axis || point.x >= m_localRect.right - axis || point.y < view.top ||
        point.y >= view.bottom)
        return {};
    const TrendChartModel& model = m_coordinate->m_model;
    // The model counts y from below the title row and returns the price as a scaled whole number:
    // 35205 at a rate of 10 is 3520.5.
    const int stored = model.PriceAtY(point.y - m_coordinate->m_titleHeight - m_coordinate->m_priceRect.top,
                                      IsCoordinateReversed());
    const double rate = m_itemData->PriceRate;
    double price = stored / rate;
    // The price never exceeds the top of the scale. INT_MIN marks a maximum not yet set, which
    // would otherwise pull every price down to it.
    if (model.scaleMax != INT_MIN) price = std::min(price, model.scaleMax / rate);
    TradeLineMgrI* lines = m_mainGraph ? m_mainGraph->m_tradeLines : nullptr;
    const auto order = zrgraph::GetDrawOrder();
    // Snaps to the contract's tick while an order is being drawn too, whereas UpdateCursorLabels
    // does so only during a line drag.
    if ((lines && lines->IsDragging()) || (order && order->IsActive())) {
        const double tick = zrgraph::GetContractPriceTick(m_stock);
        if (tick > 1e-8) zrgraph::RoundToTick(price, tick);
    }
    // The format is itself formatted: with two decimals it becomes "%-8.2f", which pads 3520.5 to
    // "3520.50" and one space. The clamp keeps the precision between 0 and 10.
    const std::wstring format = platform::FormatW(L"%%-8.%df", std::clamp(m_priceDecimals, 0, 10));
    return platform::FormatW(format.c_str(), price);
}

// Finds the text for the band under the point (price, volume or indicator pane), then sets the
// time label and the value label. It reads m_hoveredMinute and the axes' enabled flags, so
// OnMouseMove sets these first. Where no band applies the text stays empty and the last value
// label is kept.
void CTrendGraph::UpdateCursorLabels(POINT point)
{
    using namespace trend_graph_input_detail;
    if (!m_coordinate || !m_itemData) return;
    const int axis = m_coordinate->m_sideMargin;
    const RECT chart = m_localRect;
    const RECT view = m_paneRects.empty() ? MainArea() : m_paneRects.front();
    const bool inColumns = point.x >= chart.left + axis && point.x < chart.right - axis;
    std::wstring text;
    if (inColumns && point.y >= view.top && point.y < view.bottom) {
        // Rounded to the tick only while a line is dragged.
        TradeLineMgrI* lines = m_mainGraph->m_tradeLines;
        if (m_itemData->PriceRate > 0) {
            const TrendChartModel& model = m_coordinate->m_model;
            const double rate = m_itemData->PriceRate;
            double price = model.PriceAtY(point.y - m_coordinate->m_titleHeight - m_coordinate->m_priceRect.top,
                                          IsCoordinateReversed()) / rate;
            if (model.scaleMax != INT_MIN) price = std::min(price, model.scaleMax / rate);
            if (lines && lines->IsDragging()) {
                const double tick = zrgraph::GetContractPriceTick(m_stock);
                if (tick > 1e-8) zrgraph::RoundToTick(price, tick);
            }
            const std::wstring format = platform::FormatW(L"%%-8.%df", std::clamp(m_priceDecimals, 0, 10));
            text = platform::FormatW(format.c_str(), price);
        }
    } else if (inColumns && point.y >= view.bottom && point.y < chart.bottom) {
        const RECT& volume = m_coordinate->m_volumeRect;
        if (!InputIn(volume, point)) {
            for (const auto& pane : m_subIndex->m_panes) {
                // The title row of a pane has no value of its own, so it is passed over.
                if (!InputIn(pane->m_areaRect, point) || InputIn(pane->m_titleRect, point)) continue;
                const double top = pane->m_maximum;
                const double bottom = pane->m_minimum;
                // A pane without values yet stops the update.
                if (top == std::numeric_limits<double>::lowest() || bottom == std::numeric_limits<double>::max() ||
                    !std::isfinite(top) || !std::isfinite(bottom))
                    return;
                const int height = pane->m_areaRect.bottom - pane->m_areaRect.top;
                // Linear from the maximum at the top: for a range of 10 to 50 over 100 pixels, 25
                // pixels down gives 40. A pane without height gives its maximum.
                const double value = height > 0 ? top - (top - bottom) * (point.y - pane->m_areaRect.top) / height : top;
                text = platform::FormatW(InputIsValueFormat(pane->m_labelFormat) ? pane->m_labelFormat.c_str() : L"%.2f",
                                         value);
            }
        } else {
            unsigned volumeAt = m_coordinate->m_model.VolumeAtY(point.y - volume.top);
            // The model's marker for no volume is the largest unsigned number and would be shown
            // as a huge figure.
            if (volumeAt == 0xFFFFFFFFu) volumeAt = 0;
            // A missing or zero display unit counts as 1, so the division below holds.
            const double unit = m_itemData->VolShowUnit > 0 ? m_itemData->VolShowUnit : 1;
            text = platform::FormatW(L"%-.0f", volumeAt / unit);
        }
    }

    const RECT timeSpan = ClickArea();
    if (point.x >= timeSpan.left && point.x < timeSpan.right && point.y > chart.top && point.y < chart.bottom - 20 &&
        m_timeAxis.enabled) {
        // The time comes from the minute last hit, not from the point, so 5 March 9:31 reads
        // "03-05 09:31" until another minute is hit.
        const VirDate& time = m_hoveredMinute.time;
        m_timeAxis.SetLabel(platform::FormatW(L"%02d-%02d %02d:%02d", time.Month, time.Day, time.Hour, time.Minute));
        m_timeAxis.SetDateTime(time);
    }

    // Removes the padding that the left-aligned price format adds.
    const std::wstring trimmed = TrimText(text, L" \t");
    if (point.x >= chart.left + axis && point.x < chart.right - axis &&
        point.y >= chart.top + m_coordinate->m_titleHeight && point.y < chart.bottom - m_coordinate->m_bottomAxisHeight &&
        !trimmed.empty()) {
        m_priceLabelText = trimmed;
        if (m_valueAxis.enabled) {
            m_valueAxis.decimals = m_priceDecimals;
            // Read back from the text, so the axis holds the rounded number that is displayed:
            // 3520.4967 with two decimals becomes 3520.5.
            m_valueAxis.value = std::wcstod(m_priceLabelText.c_str(), nullptr);
        }
    }
    QueryWindowFollow(point.x);
}

// Turns m_cursorMode into a cursor. Modes 6 and 14 give the host its own cursor back, the others
// load a shape, and an unknown mode changes nothing.
void CTrendGraph::UpdateCursorShape()
{
    const HWND host = GetHostWindow();
    const bool down = m_mouseDown;
    const auto order = zrgraph::GetDrawOrder();
    const bool pending = order && order->IsEraserActive();
    HCURSOR cursor {};
    switch (m_cursorMode) {
    case 0:
    case 1: cursor = LoadKLineCursor(down ? KLineClosedHandCursorId : KLineOpenHandCursorId); break;
    case 4:
    case 5: cursor = LoadCursorW(nullptr, IDC_SIZENS); break;
    case 6:
    case 14:
        // With the button down the present shape stays until the release. Before a first special
        // shape nothing has been saved, so there is nothing to restore.
        if (!down && m_savedCursor) {
            if (host) SetClassLongPtrW(host, GCLP_HCURSOR, static_cast<LONG_PTR>(m_savedCursor.value));
            SetCursor(m_savedCursor);
        }
        return;
    case 8:
    case 9: cursor = LoadCursorW(nullptr, IDC_SIZEWE); break;
    case 10:
    case 12:
        cursor = pending ? LoadKLineCursor(KLineOrderPlaceCursorId) : trend_graph_input_detail::OrderLineCursor();
        break;
    case 11:
        // Without a pending order, mode 11 leaves the cursor as it is.
        if (!pending) return;
        cursor = LoadKLineCursor(KLineOrderPriceCursorId);
        break;
    case 2:
    case 3:
    case 7:
    case 13: cursor = LoadCursorW(nullptr, IDC_HAND); break;
    default: return;
    }
    if (host) {
        // Saved once only: after the next line the class cursor is null, and reading it again
        // would lose the original.
        if (!m_savedCursor) m_savedCursor = HCURSOR(static_cast<std::uint32_t>(GetClassLongPtrW(host, GCLP_HCURSOR)));
        // With a class cursor set, Windows puts it back on mouse moves, and the shape chosen here
        // would flicker or vanish.
        SetClassLongPtrW(host, GCLP_HCURSOR, 0);
    }
    if (cursor) SetCursor(cursor);
}
