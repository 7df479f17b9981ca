// The tick chart's mouse, keys, zoom and scroll, the area separator and the price-alarm line.
#include <algorithm>
#include <cmath>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ImageGraph.h"
#include "charts/tick/TickCursors.h"
#include "charts/tick/TickGraph.h"
#include "TickGraphDetail.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "platform/afx/afxres.h"
#include "platform/winuser.h"

namespace {

// The press lies on the price area's bottom edge within this many pixels.
constexpr int TickInputSeparatorReach = 3;

}  // namespace

// Leaving the mode also clears m_crossFirst and m_crossSecond. Nothing is repainted here: the
// callers invalidate the chart or draw the cursor themselves.
void CTickGraph::SetCrossMode(bool on)
{
    m_crossMode = on;
    if (!on) m_crossFirst = m_crossSecond = 0;
    m_cross.m_shown = on;
}

// The press is offered in a fixed order: the magnifier and the draw-line order, the magnifier
// again for a current line, then the trade lines. What none of them takes can start a separator
// drag or a click in the plot. The first taker ends the handling, so the two press flags are set
// for unclaimed presses alone.
int CTickGraph::OnLButtonDown(UINT flags, POINT point)
{
    PointToLocal(&point);
    m_cursorMovedByKey = false;
    if (m_host && m_host->hwnd) {
        PostMessageW(m_host->hwnd, 10000, 0, 0);
        SetFocus(m_host->hwnd);
    }
    if (const auto order = zrgraph::GetDrawOrder()) {
        if (m_magnifier && m_magnifier->OnLButtonDown(flags, point.x, point.y)) return 1;
        // A pending or active draw-line order takes the press.
        if (order->SetPendingPoint(0, &point) != 0) return 1;
    }
    if (m_magnifier && m_tradeLines && m_tradeLines->GetCurrentLineEntry() &&
        m_magnifier->OnLButtonDown(flags, point.x, point.y))
        return 1;
    zrgraph::OpenActivityWindow(m_contract);
    const TickLineSwitches& lines = GetTickLineSwitches();
    if (m_tradeLines && (lines.orderLines == 1 || lines.positionLines == 1) &&
        m_tradeLines->OnLButtonDown(flags, point.x, point.y)) {
        if (!m_tradeLines->IsDragging()) m_hoverState = 0;
        return 1;
    }
    const RECT plot = m_model.GetChartRect();
    // With the price area ending at 300, presses from y 297 to 303 count as on the separator.
    // Above a share of 0.9, as in view combination 1, the edge cannot be dragged.
    m_downOnSeparator = std::abs(point.y - m_model.priceArea.bottom) <= TickInputSeparatorReach &&
                        point.x >= plot.left && point.x < plot.right && m_priceShare <= 0.9;
    m_downInPlot = !m_downOnSeparator && PtInRect(&plot, point);
    return 1;
}

double CTickGraph::SeparatorShare(int y) const
{
    const int top = m_model.chartRect.top;
    const int bottom = m_model.chartRect.bottom - m_model.bottomMargin;
    const int height = bottom - top;
    const int m = GetUIPropertyMgr()->metrics.tickRowHeight;
    // Four rows or less leave no room to divide, so the share stays as it is: with rows of 20,
    // that is a height of up to 80.
    if (4 * m >= height) return m_priceShare;
    const int d = y - top;
    if (d < m) return 2.0 * m / height;
    // In the middle range the share is the pointer's distance from the top over the height without
    // the bottom margin: 280 of 400 gives 0.7.
    if (bottom - y >= m) return static_cast<double>(d) / height;
    return static_cast<double>(height - 2 * m) / height;
}

// This runs on release. OnMouseMove does not change the share, so the areas keep their sizes
// during the drag.
void CTickGraph::EndSeparatorDrag(int y)
{
    m_priceShare = SeparatorShare(y);
    Recalculate();
    Invalidate();
}

int CTickGraph::OnMouseMove(UINT flags, POINT point)
{
    // OnKey moves the pointer with SetCursorPos, which brings a mouse move of its own; ignoring it
    // keeps the tick chosen by key. A left press or release clears the flag.
    if (m_cursorMovedByKey) return 1;
    PointToLocal(&point);
    const RECT plot = m_model.GetChartRect();
    const bool nearSeparator = m_priceShare <= 0.9 && std::abs(point.y - m_model.priceArea.bottom) <= TickInputSeparatorReach &&
                               point.x >= plot.left && point.x < plot.right;
    if (nearSeparator || m_draggingSeparator) {
        SetCursor(LoadCursorW(HINSTANCE(), IDC_SIZENS));
        // A drag needs a press that began on the separator and a button still held down. Once
        // begun, it goes on away from the edge until the release.
        if (m_downOnSeparator && (flags & MK_LBUTTON)) m_draggingSeparator = true;
    } else if (m_hoverState == 1 || m_hoverState == 2 || m_hoverState == 3) {
        // The state was left by an earlier event, as this call updates it further down, so the
        // cursor shape follows one move late.
        SetCursor(LoadTickCursor(m_hoverState == 1   ? TickLineDragCursorId
                                 : m_hoverState == 2 ? TickOrderPlaceCursorId
                                                     : TickOrderPriceCursorId));
    } else if (!(flags & MK_LBUTTON)) {
        SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    }
    if (!m_draggingSeparator) {
        m_functionBar->OnMouseMove(flags, point.x, point.y);
        m_reportButton->OnMouseMove(flags, point.x, point.y);
        if (m_magnifier && m_tradeLines && m_tradeLines->GetCurrentLineEntry())
            m_magnifier->OnMouseMove(flags, point.x, point.y);
        const TickLineSwitches& lines = GetTickLineSwitches();
        if (m_tradeLines && (lines.orderLines == 1 || lines.positionLines == 1)) {
            int hotKind = -1;
            m_tradeLines->OnMouseMove(flags, hotKind, point.x, point.y);
            // Kinds 1 and 7 lead to the drag cursor. Writing 0 also clears the order states 2 and
            // 3, which the draw-line order below sets again while it reports state 1 or 2.
            m_hoverState = hotKind == 1 || hotKind == 7 ? 1 : 0;
        }
        double price = 0;
        const RECT area = PriceAreaRect();
        if (PtInRect(&area, point) && PriceAtY(point.y, price)) {
            wchar_t text[64];
            std::swprintf(text, 64, L"%.*f", std::clamp(m_displayDecimals, 0, 10), price);
            m_priceText = text;
            if (const auto order = zrgraph::GetDrawOrder()) {
                // The label names the price the order goes at: on the tick, at the shown decimals.
                const double placed = zrgraph::DrawOrderPrice(price, zrgraph::GetContractPriceTick(m_contract),
                                                              std::clamp(m_displayDecimals, 0, 10));
                Json::Value params(Json::objectValue);
                params[L"ConditionPrice"] = placed;
                params[L"ShowPrice"] = placed;
                order->SetParam(0, params);
                order->AttachWindow(m_host ? m_host->hwnd : HWND(), GetElementId());
                const int state = order->SetPendingPoint(0, &point);
                if (state == 1 || state == 2) {
                    // The order's states 1 and 2 become hover states 2 and 3, because 1 already
                    // stands for a trade line. State 2 shows the place cursor and 3 the price
                    // cursor.
                    m_hoverState = state + 1;
                    Invalidate();
                }
            }
        }
    }
    if (point.x != m_lastMouseX || point.y != m_lastMouseY) {
        m_lastMouseX = point.x;
        m_lastMouseY = point.y;
        DrawCursor(point.x, point.y, m_model.HitTestX(point.x), false);
    }
    return 1;
}

int CTickGraph::OnLButtonUp(UINT flags, POINT point)
{
    PointToLocal(&point);
    m_cursorMovedByKey = false;
    if (m_host && m_host->hwnd) PostMessageW(m_host->hwnd, 10000, 0, 0);
    const bool doubleClickCross = GetUIPropertyMgr()->settings.doubleClickCross;
    // The press flags are copied and then cleared at once, so none of the early returns below can
    // leave a drag or a click open for the next release.
    const bool downInPlot = m_downInPlot;
    const bool dragged = m_draggingSeparator;
    m_downInPlot = m_downOnSeparator = m_draggingSeparator = false;
    if (doubleClickCross && m_crossMode) {
        SetCrossMode(false);
        Invalidate();
        return 1;
    }
    if (dragged) {
        EndSeparatorDrag(point.y);
        return 1;
    }
    bool taken = m_functionBar->OnLButtonUp(flags, point.x, point.y) != 0 ||
                 m_reportButton->OnLButtonUp(flags, point.x, point.y) != 0;
    if (const auto order = zrgraph::GetDrawOrder(); !taken && order) {
        const RECT area = PriceAreaRect();
        // Placing needs both state 2 and a release inside the price area. Otherwise an active
        // order is sent Enable and takes the release, and failing that the trade lines get it.
        if (order->SetPendingPoint(0, &point) == 2 && PtInRect(&area, point)) {
            // The pending order is placed here.
            Json::Value eraser(Json::objectValue);
            eraser[L"Eraser"] = true;
            order->SetParam(0, eraser);
            SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
            zrgraph::EndDrawLineOrder(false);
            taken = true;
        } else if (order->IsActive()) {
            Json::Value enable(Json::objectValue);
            enable[L"Enable"] = true;
            order->SetParam(0, enable);
            taken = true;
        }
    }
    if (!taken && m_tradeLines) {
        taken = m_tradeLines->OnLButtonUp(flags, point.x, point.y) != 0;
        // What the lines' handlers left may be a click on a line's label.
        if (!taken) taken = m_tradeLines->OfferClick(point);
    }
    // A plain click turns the cross on when the press began in the plot, nothing took the release
    // and the double-click setting is off.
    if (!taken && !doubleClickCross && downInPlot) {
        SetCrossMode(true);
        DrawCursor(point.x, point.y, m_model.HitTestX(point.x), false);
    }
    return 1;
}

void CTickGraph::ToggleHostMaximised()
{
    if (!m_host || !m_host->hwnd) return;
    static const wchar_t maxText[] = L"MAX";
    static const wchar_t normalText[] = L"Normal";
    // The page writes its cell's maximised flag through the address.
    bool maximised = false;
    // SendMessageW returns after the message was handled, so passing the address of a local works
    // here; a posted message could write to it too late. If the host leaves the flag alone it
    // stays false, and "MAX" is sent.
    SendMessageW(m_host->hwnd, 30112, reinterpret_cast<WPARAM>(maxText), reinterpret_cast<LPARAM>(&maximised));
    SendMessageW(m_host->hwnd, FunctionBarMaximiseMsg,
                 reinterpret_cast<WPARAM>(maximised ? normalText : maxText), 0);
}

int CTickGraph::OnLButtonDblClk(UINT, POINT)
{
    if (GetUIPropertyMgr()->settings.doubleClickCross) {
        SetCrossMode(!m_crossMode);
        Invalidate();
    } else {
        ToggleHostMaximised();
    }
    return 1;
}

int CTickGraph::OnRButtonDown(UINT, POINT)
{
    zrgraph::OpenActivityWindow(m_contract);
    if (m_host && m_host->hwnd) SendMessageW(m_host->hwnd, 10000, 0, 0);
    return 1;
}

int CTickGraph::OnRButtonUp(UINT flags, POINT point)
{
    PointToLocal(&point);
    CTradeLineI* line = m_tradeLines ? m_tradeLines->GetCurrentLineEntry() : nullptr;
    // An armed draw-line order is placed through the lens as a dragged line is.
    const auto order = zrgraph::GetDrawOrder();
    if (!line && !(order && order->IsActive())) return 0;
    const int taken = m_magnifier ? m_magnifier->OnRButton(flags, point.x, point.y) : 0;
    if (line) line->SetFlag(taken != 0);
    RECT area = PriceAreaRect();
    RectToHost(&area);
    if (m_host && m_host->hwnd) MapWindowPoints(m_host->hwnd, HWND(), reinterpret_cast<POINT*>(&area), 2);
    // ClipCursor takes screen coordinates, hence the two conversions above. The pointer stays
    // confined after this method returns; OnKey's Escape branch and the destructor lift the limit.
    ClipCursor(&area);
    SetCrossMode(false);
    Invalidate();
    return 1;
}

void CTickGraph::OnMouseLeave()
{
    m_functionBar->OnMouseLeave();
    m_reportButton->OnMouseLeave();
}

void CTickGraph::ZoomIn()
{
    float& s = m_model.tickSpacing;
    if (s >= 5) return;
    // Below 1 the spacing doubles but stops at 1, and from there it grows by 1 up to 5: 0.25, 0.5,
    // 1, 2 and so on.
    s = s < 1 ? std::min(s * 2, 1.0f) : s + 1;
    if (m_model.tickCount <= 0) return;
    m_model.RememberFirstVisible(false);
    Recalculate();
    Invalidate();
}

void CTickGraph::ZoomOut()
{
    float& s = m_model.tickSpacing;
    const int count = m_model.tickCount;
    const bool allShown = m_model.firstIndex <= 0 && m_model.lastIndex >= count - 1;
    // These are the same steps in reverse. Halving ends once all ticks are in view, which keeps
    // the spacing from shrinking without limit.
    if (s > 1)
        s -= 1;
    else if (!allShown)
        s /= 2;
    else
        return;
    const int oldCapacity = m_model.capacity;
    const RECT price = m_model.GetPriceRect();
    const int width = price.right - price.left;
    // This is how many ticks fit at the new spacing: 600 pixels at 0.5 give 1200.
    const int capacity = s == 0 ? 50 : static_cast<int>(width / s);
    if (count > 0) {
        const int shown = m_model.lastIndex - m_model.firstIndex + 1;
        // The view goes back to following the latest tick if it was under nine tenths full, or if
        // the ticks from the first visible one on would not fill nine tenths of the new capacity:
        // for 1200 places, fewer than 1080.
        if (shown < 0.9 * oldCapacity || count - m_model.firstIndex < 0.9 * capacity) m_followLatest = true;
        m_model.RememberFirstVisible(false);
        LoadSeries();
        Recalculate();
        Invalidate();
    }
}

bool CTickGraph::OnKey(UINT key, bool shift, bool control)
{
    switch (key) {
    case 13: {
        Json::Value params(Json::objectValue);
        params[L"CallLater"] = L"true";
        tick_graph_detail::RunInstruction(L"CycleCW", params);
        return true;
    }
    case 27: {
        const auto order = zrgraph::GetDrawOrder();
        POINT none { -1, -1 };
        const bool pending = order && !order->IsActive() && order->SetPendingPoint(0, &none) == 2;
        // Escape undoes one layer at a time: the cross or a pending order first, then whatever the
        // magnifier takes, then the active order or the selected line.
        if (m_crossMode || pending) {
            if (pending) {
                Json::Value eraser(Json::objectValue);
                eraser[L"Eraser"] = true;
                order->SetParam(0, eraser);
                zrgraph::EndDrawLineOrder(true);
                SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
            }
            SetCrossMode(false);
        } else if (!(m_magnifier && m_magnifier->OnKey(key))) {
            if (order && order->IsActive()) {
                if (m_tradeLines && m_tradeLines->GetCurrentLineEntry()) {
                    m_tradeLines->SelectLine();
                } else {
                    Json::Value enable(Json::objectValue);
                    enable[L"Enable"] = true;
                    order->SetParam(0, enable);
                    zrgraph::EndDrawLineOrder(true);
                }
            } else if (m_tradeLines) {
                m_tradeLines->SelectLine();
            }
            // This is not reached when the cross, a pending order or the magnifier used the key.
            ClipCursor(nullptr);
        }
        Invalidate();
        return true;
    }
    case 38: ZoomIn(); return true;
    case 40: ZoomOut(); return true;
    case 37:
    case 39: break;
    default: return false;
    }
    const int capacity = std::max(m_model.capacity, 1);
    // With a capacity of 120, Shift moves by 60, Control by 120 and a plain arrow by 1; Shift wins
    // when both are held.
    const int step = shift ? std::max(capacity / 2, 1) : control ? capacity : 1;
    const int count = m_model.tickCount;
    if (key == 37) {
        if (m_model.firstIndex <= 0) {
            // The oldest tick is in view: only the data can bring more.
            m_model.firstIndex = 0;
            if (count < capacity) m_followLatest = true;
            LoadSeries();
        } else {
            m_model.firstIndex = std::max(m_model.firstIndex - step, 0);
            m_followLatest = false;
            m_model.RememberFirstVisible(false);
            if (m_model.firstIndex == 0) LoadSeries();
        }
    } else if (m_model.lastIndex + step < count) {
        // The step is taken if the new last index still exists: from 90 by 10, a series of 101
        // ticks scrolls, while one of 100 switches to following the latest.
        m_model.firstIndex += step;
        m_followLatest = false;
        m_model.RememberFirstVisible(false);
    } else {
        m_followLatest = true;
    }
    Recalculate(key);
    Invalidate();
    SetCrossMode(true);
    // Paging leaves the pointer where it is and redraws the cursor there; a plain arrow goes on to
    // move the selection and the pointer to a tick.
    if (shift || control) {
        const POINT pointer = PointerInElement();
        DrawCursor(pointer.x, pointer.y, nullptr, true);
        return true;
    }
    int x = 0, y = 0;
    const POINT pointer = PointerInElement();
    const TickPoint* over = pointer.x >= 0 ? m_model.HitTestX(pointer.x) : nullptr;
    // With the pointer over no tick, either arrow starts from the last one.
    const TickPoint* tick = !over ? m_model.SelectLast(x, y)
                            : key == 37 ? m_model.SelectPrevious(x, y)
                                        : m_model.SelectNext(x, y);
    if (tick && m_host && m_host->hwnd) {
        POINT screen { x + m_rect.left, y + m_rect.top };
        ClientToScreen(m_host->hwnd, &screen);
        SetCursorPos(screen.x, screen.y);
    }
    m_cursorMovedByKey = true;
    DrawCursor(x, y, tick, true);
    return true;
}

void CTickGraph::StartAlarmLine()
{
    if (!m_tradeLines) return;
    const HWND host = m_host ? m_host->hwnd : HWND();
    // Each check is the service's: a missing one does not stop the line.
    if (Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">() &&
        !zrgraph::EnsureCloudAccountLogin(host, true))
        return;
    if (Veko::Kernel::GetNamedService<Veko::Interface::AlarmMgrI, L"AlarmMgr">() && !zrgraph::EnsureAlarmEnabled())
        return;
    // The checks above can end the method before the line is added or the pointer confined, so a
    // refused login or alarm leaves nothing to undo here.
    m_tradeLines->AddTempAlarmLine();
    RECT area = PriceAreaRect();
    RectToHost(&area);
    if (host) MapWindowPoints(host, HWND(), reinterpret_cast<POINT*>(&area), 2);
    ClipCursor(&area);
}
