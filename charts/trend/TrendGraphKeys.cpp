/*
 * Turns key presses and double clicks into moves of a trend chart: stepping the crosshair,
 * changing the day or the number of days, switching indicators and undoing modes. The crosshair
 * code keeps m_cursorTime, the time axis, m_crossPoint and the real mouse pointer in step, then
 * reports the result to other charts. SendCursorRecord reads the crosshair's shown state and the
 * time axis, so both must be up to date before it runs. Handlers return nonzero for input they
 * claim, and some act yet return 0. Mouse input becomes element-local by subtracting m_rect's
 * origin.
 */
#include <algorithm>
#include <cstddef>

#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineMessages.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/ItemData.h"

// The linkage record goes out registered as the K-line chart's, and every receiver reads it so.
static_assert(sizeof(CursorLinkageRecord) == sizeof(KLineCrosshairLink));
// SendCursorRecord hands the record over by reinterpret_cast, so a moved field would be misread
// without any compile error. These checks stop the build instead; note that `set` here lies where
// the other type has `shown`.
static_assert(offsetof(CursorLinkageRecord, sender) == offsetof(KLineCrosshairLink, sender));
static_assert(offsetof(CursorLinkageRecord, set) == offsetof(KLineCrosshairLink, shown));

namespace trend_graph_keys_detail {

Veko::Utility::Handle<Veko::Interface::InstructSvcI> KeysInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

// Right and bottom edges are outside, so rectangles that share an edge do not both claim a point.
// With left 0 and right 100, x = 99 is inside and x = 100 is not; an empty rectangle holds
// nothing.
bool KeysInRect(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace trend_graph_keys_detail

// 38 and 40 are claimed on release to match OnKeyDown. 112 is claimed here alone: on the way down
// it falls to the default case and returns 0.
int CTrendGraph::OnKeyUp(UINT key, UINT, UINT) { return key == 38 || key == 40 || key == 112 ? 1 : 0; }

int CTrendGraph::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    using namespace trend_graph_keys_detail;
    // MoveCrosshair uses m_coordinate without a test of its own, so this check has to stay ahead
    // of the switch.
    if (!m_coordinate) return 0;
    // A selection can be -1 or lie past the end of the list. With two panes, 0 and 1 pass and 2
    // does not; a negative value stops before m_subIndex is touched.
    const bool paneSelected = m_selectedPane >= 0 && static_cast<std::size_t>(m_selectedPane) < m_subIndex->m_panes.size();
    switch (key) {
    case 13:
        if (const auto instructions = KeysInstructions()) instructions->Execute(L"CycleCW", { { L"CallLater", L"true" } }, {});
        return 1;
    // With nothing left to cancel the key is reported as not handled, so the caller can still use
    // it.
    case 27: return OnEscape() ? 1 : 0;
    case 35:
        // Switched, yet reported as not handled.
        if (paneSelected) {
            CGraphIndex& pane = *m_subIndex->m_panes[static_cast<std::size_t>(m_selectedPane)];
            pane.GetContext()->SwitchIndicator(pane.m_indicatorName, true);
        }
        return 0;
    case 36:
        if (!paneSelected) return 0;
        {
            CGraphIndex& pane = *m_subIndex->m_panes[static_cast<std::size_t>(m_selectedPane)];
            pane.GetContext()->SwitchIndicator(pane.m_indicatorName, false);
        }
        return 1;
    case 37: MoveCrosshair(false); return 1;
    case 39: MoveCrosshair(true); return 1;
    case 38:
        // In history mode the key steps m_chosenDate by one workday; otherwise it changes how many
        // days are shown. Without the time service nothing moves, but the key still counts as
        // handled.
        if (m_historyMode) {
            const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
            if (time) {
                VirDate previous = time->PrevWorkday(m_stock, m_chosenDate);
                previous.ClearTime();
                // The calendar's first day answers itself: there is nothing before it.
                if (previous.IsValid(true) && previous.Year > 0 && !(previous == m_chosenDate)) ChangeStock(m_stock, previous);
            }
        } else {
            ShowFewerDays();
        }
        return 1;
    case 40:
        if (m_historyMode) {
            const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
            // The forward walk stops at m_latestDate. Unlike the step back, it sets the owner to
            // one day before the stock is loaded for the new date.
            if (time && !(m_chosenDate == m_latestDate)) {
                if (m_owner) m_owner->SetDayCount(1);
                VirDate next = time->NextWorkday(m_stock, m_chosenDate);
                next.ClearTime();
                if (next.IsValid(true) && next.Year > 0) ChangeStock(m_stock, next);
            }
        } else {
            ShowMoreDays();
        }
        return 1;
    case 46:
        // The children's results are dropped: all of them get the key, and it is still reported as
        // not handled.
        for (CBaseUI* child : m_childList) child->OnKeyDown(key, repeat, flags);
        return 0;
    default: return 0;
    }
}

// Cancels one thing per press, in a fixed order: the crosshair, the eraser, then an active drawing
// order or a selected trade line. False means there was nothing to cancel.
bool CTrendGraph::OnEscape()
{
    using namespace trend_graph_keys_detail;
    if (m_crossCursor.m_shown) {
        m_crossCursor.Show(false);
        m_crossCursor.Refresh();
        // Sent after hiding, because SendCursorRecord looks at m_shown. A hidden crosshair gives a
        // record with `set` at 0, in which the two zero coordinates are not used.
        SendCursorRecord(false, 0, 0);
        return true;
    }
    const auto order = zrgraph::GetDrawOrder();
    if (order && order->IsEraserActive()) {
        Json::Value params;
        params[L"Eraser"] = false;
        order->SetParam(GetElementId(), params);
        zrgraph::EndDrawLineOrder(true);
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        Invalidate();
        return true;
    }
    TradeLineMgrI* lines = m_mainGraph ? m_mainGraph->m_tradeLines : nullptr;
    const bool handled = order && order->IsActive();
    if (handled) {
        // A current line entry takes the press and the drawing order stays enabled. The order
        // itself is ended when there is no such entry, so leaving both can take more than one
        // press.
        if (lines && lines->GetCurrentLineEntry()) {
            lines->SelectLine();
        } else {
            Json::Value params;
            params[L"Enable"] = false;
            order->SetParam(GetElementId(), params);
            zrgraph::EndDrawLineOrder(true);
        }
        ReleaseAlarmConfinement();
        ClipCursor(nullptr);
        Invalidate();
        return true;
    }
    // The mouse confinement is lifted even when no line is selected and the method goes on to
    // return false.
    ReleaseAlarmConfinement();
    ClipCursor(nullptr);
    if (lines && lines->GetCurrentLineEntry()) {
        lines->SelectLine();
        Invalidate();
        return true;
    }
    return false;
}

bool CTrendGraph::MoveCrosshair(bool forward)
{
    TrendChartModel& model = m_coordinate->m_model;
    std::optional<TrendScreenPoint> point = forward ? model.NextPoint(m_cursorTime) : model.PrevPoint(m_cursorTime);
    // With no neighbour in the wanted direction, the crosshair goes to the last point of today; if
    // that is missing too, nothing changes.
    if (!point) point = model.LastPointOfToday();
    if (!point) return false;
    VirDate pointDay = point->time;
    pointDay.ClearTime();
    const auto found = std::find_if(m_shownDays.begin(), m_shownDays.end(), [&](const VirDate& day) {
        return day.Year == pointDay.Year && day.Month == pointDay.Month && day.Day == pointDay.Day;
    });
    // A point of a day that is not shown has no place on screen.
    if (found == m_shownDays.end()) return false;
    const int i = static_cast<int>(found - m_shownDays.begin());
    // State is changed from here on, after the last early return, so a failed step leaves the old
    // cursor time in place. The time axis is set now because SendCursorRecord takes its time from
    // there.
    m_cursorTime = point->time;
    m_timeAxis.SetDateTime(point->time);
    const RECT plot = m_coordinate->GetPlotRect();
    // The shown days share the plot width equally, and the point's x counts from the left edge of
    // its own day. With a plot from 60 to 660 and three days, a point at x 50 of the second day
    // lands at 200 * 1 + 60 + 50 = 310.
    const double dayWidth = static_cast<double>(plot.right - plot.left) / static_cast<double>(m_shownDays.size());
    m_crossPoint.x = static_cast<int>(dayWidth * i + plot.left + point->x);
    m_crossPoint.y = m_coordinate->m_titleHeight + plot.top + point->y;
    // m_crossPoint is local to the element. Adding m_rect's corner gives client coordinates, and
    // SetCursorPos needs screen coordinates.
    POINT screen { m_crossPoint.x + m_rect.left, m_crossPoint.y + m_rect.top };
    if (m_host && m_host->hwnd) ClientToScreen(m_host->hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    m_crossCursor.Show(true);
    Invalidate();
    SendCursorRecord(false, m_crossPoint.x, m_crossPoint.y);
    return true;
}

int CTrendGraph::OnLButtonDblClk(UINT flags, POINT point)
{
    using namespace trend_graph_keys_detail;
    if (!m_coordinate) return 0;
    // While the magnifier is active or a trade line is selected, the double click is left
    // unhandled and none of the actions below can start.
    if ((m_mainGraph->m_magnifier && m_mainGraph->m_magnifier->IsActive()) || (m_mainGraph->m_tradeLines && m_mainGraph->m_tradeLines->GetCurrentLineEntry()))
        return 0;
    const POINT local { point.x - m_rect.left, point.y - m_rect.top };
    const int width = m_localRect.right;
    const int height = m_localRect.bottom;
    const int margin = m_coordinate->m_sideMargin;
    const int axis = m_coordinate->m_bottomAxisHeight;
    // The bottom left corner, as wide as the side margin and as high as the time axis, ignores
    // double clicks. At height 500 with an axis of 20, that is y 480 to 499.
    if (local.x >= 0 && local.x < margin && local.y >= height - axis && local.y < height) return 0;
    const RECT leftColumn { 0, 0, margin, height - axis };
    const RECT rightColumn { width - margin, 0, width, height - axis };
    // The add and remove buttons are taken out of the side columns, so a double click on them does
    // not switch the chart type and goes on to the later tests.
    const bool onButtons = KeysInRect(m_coordinate->m_addButton, local) || KeysInRect(m_coordinate->m_removeButton, local);
    if ((KeysInRect(leftColumn, local) || KeysInRect(rightColumn, local)) && !onButtons) {
        if (const auto instructions = KeysInstructions()) instructions->Execute(L"CycleKLineTrend", {}, {});
        return 1;
    }
    if (m_mainGraph->OnLButtonDblClk(flags, local)) return 1;
    if (!m_simpleMode)
        for (std::size_t i = 0; i < m_subIndex->m_panes.size(); ++i)
            if (m_subIndex->m_panes[i]->HitTestButtons(static_cast<int>(flags), local) == 2) {
                // -1 means that no pane is maximised. While one is, a hit on any pane's button
                // restores the layout instead of maximising that other pane.
                m_maximisedPane = m_maximisedPane == -1 ? static_cast<int>(i) : -1;
                Invalidate();
                return 0;
            }
    const RECT plot = m_coordinate->GetPlotRect();
    // Read again because the main graph's handler has run since the check at the top and may have
    // changed the selection.
    const bool lineSelected = m_mainGraph->m_tradeLines && m_mainGraph->m_tradeLines->GetCurrentLineEntry();
    if (GetUIPropertyMgr()->settings.doubleClickCross && !lineSelected && KeysInRect(plot, local)) {
        m_crossCursor.SetMode(1);
        m_crossCursor.Show(!m_crossCursor.m_shown);
        // Comes after the toggle, so switching the crosshair off sends out an unset record.
        SendCursorRecord(false, local.x, local.y);
        Invalidate();
        return 1;
    }
    DoubleClickAction(local);
    return 1;
}

void CTrendGraph::DoubleClickAction(POINT point)
{
    using namespace trend_graph_keys_detail;
    if (!KeysInRect(m_coordinate->GetPlotRect(), point)) return;
    const HWND host = GetHostWindow();
    switch (m_doubleClickAction) {
    case 0: {
        // Stays 0 if the host does not answer 30112, and the request then is to maximise. Local
        // buffers are enough, since SendMessageW returns after the receiver has finished with
        // them.
        std::uint8_t maximised = 0;
        wchar_t max[] = L"MAX";
        wchar_t normal[] = L"Normal";
        SendMessageW(host, 30112, reinterpret_cast<WPARAM>(max), reinterpret_cast<LPARAM>(&maximised));
        SendMessageW(host, 30111, reinterpret_cast<WPARAM>(maximised ? normal : max), 0);
        return;
    }
    case 1:
        if (const auto instructions = KeysInstructions()) instructions->Execute(L"UndoCW", {}, {});
        return;
    case 2: RequestNewWindow(); return;
    default: return;
    }
}

// Tells other charts where the crosshair is. With linkage off and `forced` set, the record still
// goes out, but unset; with both off nothing is sent.
void CTrendGraph::SendCursorRecord(bool forced, int x, int y)
{
    const bool linkage = GetUIPropertyMgr()->settings.crossLinkage;
    if (!linkage && !forced) return;
    CursorLinkageRecord record {};
    if (m_crossCursor.m_shown && linkage && m_coordinate) {
        const RECT plot = m_coordinate->GetPlotRect();
        record.price = trend_graph_keys_detail::KeysInRect(plot, POINT { x, y }) ? m_valueAxis.value : CursorPriceOutside;
        record.cursorTime = m_timeAxis.DateTime();
        // Starts as a copy because ToTradingDate rewrites its argument. If that gives up early,
        // the trading date stays equal to the cursor time.
        record.tradingDate = record.cursorTime;
        ToTradingDate(m_stock, record.tradingDate);
        record.set = 1;
    }
    record.sender = GetElementId();
    // The page hands on only records in flight: the receivers use it before the sends return.
    const KLineCrosshairLinkFlight flight(reinterpret_cast<const KLineCrosshairLink*>(&record));
    // A chart in a multi-chart container reports to the agent's customer window with its container
    // id, and the record is dropped if there is no agent. Any other chart reports to its host,
    // with the linkage message number as WPARAM.
    if (m_multiKind != 0) {
        if (WndMsgAgent* agent = GetWndMsgAgent())
            SendMessageW(agent->GetCustomerWnd(), CursorLinkageMsg, static_cast<WPARAM>(m_containerId),
                         reinterpret_cast<LPARAM>(&record));
    } else {
        SendMessageW(GetHostWindow(), CursorLinkageHostMsg, CursorLinkageMsg, reinterpret_cast<LPARAM>(&record));
    }
}

// Converts `date` in place to the trading day it belongs to. A return of 0 means that data was
// missing and `date` is unchanged.
int CTrendGraph::ToTradingDate(const Veko::STKPTR& stock, VirDate& date)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !m_itemData) return 0;
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const bool crosses = time && time->CrossesMidnight(stock);
    const Veko::MarketGroup group = quotes->GetGroup(stock.MarketID, m_itemData->GroupID);
    if (group.TradeEnds.empty() && group.TradeBegins.empty()) return 0;
    if (crosses && time) {
        const int last = group.TradeEnds.empty() ? group.TradeBegins.back() : group.TradeEnds.back();
        // Session times are minutes on a clock that runs past 24 hours. A last value of 1560 gives
        // 26 - 24 = 2, so hours 0 and 1 keep their own date, while hour 21 counts towards the next
        // workday.
        const int limit = last / 60 - 24;
        if (date.Hour < 0 || date.Hour >= limit)
            date = time->NextWorkday(stock, date);
        else
            date.ClearTime();
    }
    // The time zone step follows the choice of day, so the hour above is compared as it was passed
    // in.
    const auto market = quotes->GetMarketData(stock.MarketID);
    if (market && time && m_timeZoneFlag)
        date = time->ConvertMarketTime(stock, date, market->TimeZone, 8, false);
    return 1;
}

void CTrendGraph::UpdateCursorTimeFromMouse()
{
    if (!m_coordinate || m_shownDays.empty()) return;
    POINT mouse {};
    GetCursorPos(&mouse);
    if (m_host && m_host->hwnd) ScreenToClient(m_host->hwnd, &mouse);
    mouse.x -= m_rect.left;
    mouse.y -= m_rect.top;
    const RECT plot = m_coordinate->GetPlotRect();
    const int n = static_cast<int>(m_shownDays.size());
    const double width = static_cast<double>(plot.right - plot.left) / n;
    for (int i = 0; i < n; ++i) {
        // Both edges come from the same truncated formula, so one day's right edge is the next
        // day's left. A plot of width 401 from 0 with four days has edges 0, 100, 200, 300 and
        // 401. A mouse outside the plot leaves m_cursorTime as it was.
        const int left = static_cast<int>(plot.left + i * width);
        const int right = static_cast<int>(plot.left + (i + 1) * width);
        if (mouse.x < left || mouse.x >= right || mouse.y < plot.top || mouse.y >= plot.bottom) continue;
        m_cursorTime = m_coordinate->m_model.FindPointTime(m_shownDays[static_cast<std::size_t>(i)], mouse.x - left, m_cursorTime);
        return;
    }
}
