// The price pane's buttons and its input routing: which of the indicator layer, the drawings,
// the draw-line order, the trade lines, the magnifier and the buttons gets each event.
#include <cmath>

#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineInput.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/trendindex/GraphIndex2.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/ItemData.h"

namespace {

bool MainInputLineSelected(TradeLineMgrI* lines) { return lines && lines->GetCurrentLineEntry(); }

bool MainInputMagnifierActive(CMagnifierI* magnifier) { return magnifier && magnifier->IsActive(); }

// The draw-line order's prices at a price of the chart: as given, and as shown under the unit
// conversion.
Json::Value MainInputOrderPrices(double price, double factor)
{
    // With a price of 10 and a factor of 2, ConditionPrice is 10 and ShowPrice is 20. A factor
    // within 1e-8 of 1 counts as no conversion, and both are then equal.
    Json::Value params(Json::objectValue);
    params[L"ConditionPrice"] = price;
    params[L"ShowPrice"] = std::abs(factor - 1.0) > 1e-8 ? price * factor : price;
    return params;
}

}  // namespace

// Builds the buttons from the chart's current settings and can run again, since the old ones are
// replaced. It needs a CTrendGraph as parent and otherwise does nothing.
void CTrendMainGraph::Init()
{
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (!chart) return;
    // The buttons talk to the chart: their element messages are the chart's.
    m_buttons = std::make_unique<CPImageGraphGroup>(chart);
    m_buttons->m_noInfoBar = !chart->m_itemInfoButton;
    m_buttons->m_visible = !m_buttonsOff;
    BuildFunctionBar(*m_buttons, chart->m_windowStyle);
    for (const auto& child : m_buttons->GetChildren())
        if (auto* function = dynamic_cast<CFunctionGraph*>(child.get())) function->m_showAnalysis = true;
    // Dropped before the test, so a repeated Init leaves no old button behind when the chart no
    // longer wants one or is in history mode.
    m_quoteListButton.reset();
    if (chart->m_quoteListButton && !chart->m_historyMode) {
        const wchar_t* const group = L"框架图片资源";
        m_quoteListButton = std::make_unique<CPShowQutationList>(chart);
        m_quoteListButton->SetName(L"复式报表");
        // The normal picture serves for both the first and the third state; only the hover picture
        // differs.
        Gdiplus::Bitmap* const normal = GetSkinImage(group, L"复式报表");
        m_quoteListButton->SetImages(normal, GetSkinImage(group, L"复式报表-悬浮"), normal);
        Gdiplus::Bitmap* const second = GetSkinImage(group, L"复式报表2");
        m_quoteListButton->SetSecondImages(second, GetSkinImage(group, L"复式报表-悬浮2"), second);
        m_quoteListButton->m_offTip = L"显示复式报表\r\n";
        m_quoteListButton->m_onTip = L"隐藏复式报表\r\n";
        // SetPos sizes this button by its image, so the size has to be updated after the images
        // are set and before the SetPos call below.
        m_quoteListButton->UpdateImageSize();
        // The tooltip is shared with the button group, which is why the group is built first.
        m_quoteListButton->SetToolTip(m_buttons->GetToolTip());
    }
    // Freshly built buttons have no rectangles yet. If the pane was already placed, SetPos runs
    // again with the same bounds to lay them out.
    if (m_rect.right > m_rect.left) SetPos(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
}

// Stores the pane's bounds and gives each button two rectangles, one in element and one in screen
// coordinates. It can be called before Init, as missing buttons are skipped.
void CTrendMainGraph::SetPos(int x, int y, int width, int height)
{
    m_rect = RECT { x, y, x + width, y + height };
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    // Converts only the top left corner and shifts the rectangle by the difference, so its size is
    // kept. Without a chart the rectangle comes back unchanged.
    const auto toScreen = [chart](RECT rect) {
        if (!chart) return rect;
        const POINT corner = chart->ElementToScreen(POINT { rect.left, rect.top });
        OffsetRect(&rect, corner.x - rect.left, corner.y - rect.top);
        return rect;
    };
    if (m_buttons) {
        // The group is 75 wide and ends 5 short of the right edge: a pane whose right edge is at
        // 600 places it from 520 to 595.
        const RECT group { m_rect.right - 80, 2, m_rect.right - 5, 20 };
        m_buttons->SetRect(group);
        m_buttons->SetScreenRect(toScreen(group));
    }
    if (m_quoteListButton) {
        const RECT button { m_rect.left + 4, 2, m_rect.left + 4 + m_quoteListButton->GetImageWidth(),
                            2 + m_quoteListButton->GetImageHeight() };
        m_quoteListButton->SetRect(button);
        m_quoteListButton->SetScreenRect(toScreen(button));
    }
}

void CTrendMainGraph::Repaint()
{
    if (m_parent) m_parent->Repaint();
}

bool CTrendMainGraph::OnButtonMouseMove(POINT point)
{
    bool taken = false;
    if (m_buttons && !m_buttonsOff) taken = m_buttons->OnMouseMove(0, point.x, point.y) != 0;
    // The call stands left of the || on purpose: the quote-list button must hear of the move even
    // when the group took it, so that it can update its hover state.
    if (m_quoteListButton) taken = m_quoteListButton->OnMouseMove(0, point.x, point.y) != 0 || taken;
    return taken;
}

bool CTrendMainGraph::OnButtonLButtonDown(POINT point)
{
    // The buttons act on the release: a press on one is theirs and starts nothing else.
    if (m_quoteListButton && m_quoteListButton->HitTest(0, point.x, point.y)) return true;
    // The group's handler runs first; a press it does not take still counts when it falls on the
    // group.
    return m_buttons && !m_buttonsOff && (m_buttons->OnLButtonDown(0, point.x, point.y) || m_buttons->HitTest(0, point.x, point.y));
}

bool CTrendMainGraph::OnButtonLButtonUp(POINT point)
{
    if (m_quoteListButton && m_quoteListButton->OnLButtonUp(0, point.x, point.y)) return true;
    return m_buttons && !m_buttonsOff && m_buttons->OnLButtonUp(0, point.x, point.y) != 0;
}

bool CTrendMainGraph::OnButtonMouseLeave()
{
    bool hovered = false;
    if (m_buttons && !m_buttonsOff) {
        // Read before OnMouseLeave, because the answer is about the state the pointer is leaving.
        hovered = m_buttons->GetHovered() >= 0;
        m_buttons->OnMouseLeave();
    }
    if (m_quoteListButton) {
        // The quote-list button's own answer wins when it exists.
        hovered = (m_quoteListButton->GetState() & CPImageGraph::Hovered) != 0;
        m_quoteListButton->OnMouseLeave();
    }
    return hovered;
}

// Offers the press to the indicator layer, the drawings, the draw-line order and finally the trade
// lines; the first taker ends the routing.
int CTrendMainGraph::OnLButtonDown(UINT flags, POINT point)
{
    if (m_indicator && m_indicator->OnLButtonDown(flags, point)) {
        Repaint();
        return 1;
    }
    if (m_drawLine && m_drawLine->OnLButtonDown(flags, point)) {
        Repaint();
        return 1;
    }
    // Each path in this branch returns, so the trade lines get a press only when there is no draw
    // order at all.
    if (const auto order = zrgraph::GetDrawOrder()) {
        if (m_magnifier && m_magnifier->OnLButtonDown(flags, point.x, point.y)) return 1;
        // An order waiting for its line ends the routing.
        if (order->IsEraserActive()) return 1;
        const RECT area = m_coordinate ? m_coordinate->m_priceRect : RECT {};
        // The order is given the point only inside the price area. Without a coordinate graph the
        // area is empty and contains no point, so the press goes unanswered.
        if (PtInRect(&area, point) && order->SetPoint(static_cast<int>(flags), &point)) {
            auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
            // The label is painted straight onto the host's device context, with the chart's
            // position passed negated.
            if (m_host && m_host->dc && chart)
                DrawOrderLabelAt(m_host->dc, POINT { -chart->GetRect()->left, -chart->GetRect()->top });
            return 1;
        }
        return 0;
    }
    // The magnifier hears the press only while a trade line is selected, and then before the lines
    // do.
    if (MainInputLineSelected(m_tradeLines) && m_magnifier && m_magnifier->OnLButtonDown(flags, point.x, point.y)) return 1;
    if (m_tradeLines && m_tradeLines->OnLButtonDown(flags, point.x, point.y)) {
        Repaint();
        return 1;
    }
    return 0;
}

// Answers 2 when the function buttons took the release, 1 for the other takers and 0 when it is
// left over. The buttons come first, because OnButtonLButtonDown claims a press without acting on
// it.
int CTrendMainGraph::OnLButtonUp(UINT flags, POINT point)
{
    if (m_quoteListButton && m_quoteListButton->OnLButtonUp(flags, point.x, point.y)) return 1;
    if (m_buttons && !m_buttonsOff && m_buttons->OnLButtonUp(flags, point.x, point.y)) return 2;
    const auto order = zrgraph::GetDrawOrder();
    // An active eraser ends with this release, unless a trade line is being dragged: that line
    // still has to receive its release further down.
    if (order && order->IsEraserActive() && !(m_tradeLines && m_tradeLines->IsDragging())) {
        Json::Value eraser(Json::objectValue);
        eraser[L"Eraser"] = 0;
        order->SetParam(0, eraser);
        SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
        zrgraph::EndDrawLineOrder(false);
        Repaint();
        return 1;
    }
    auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
    if (m_tradeLines && m_tradeLines->OnLButtonUp(flags, point.x, point.y)) {
        // A temporary alarm line is dropped with this release: the mouse goes free.
        if (chart) chart->ReleaseAlarmConfinement();
        return 1;
    }
    // What the lines' handlers left may be a click on a line's label.
    if (m_tradeLines && m_tradeLines->OfferClick(point)) return 1;
    if (m_drawLine && m_drawLine->OnLButtonUp(flags, point)) return 1;
    if (!order) return 0;
    double price = 0;
    // The price comes from the last mouse move, not from the release point, so it matches the
    // price OnMouseMove last gave the order. FinishDrawOrder still gets the release point itself.
    if (chart && PriceAtPoint(m_lastPoint, price)) {
        Json::Value params = MainInputOrderPrices(price, m_coordinate ? m_coordinate->m_unitFactor : 1.0);
        params[L"STK"] = chart->m_stock.ToJson();
        order->SetParam(0, params);
        // A refused finish returns 0 and does not switch the order off here.
        if (order->FinishDrawOrder(static_cast<int>(flags), &point)) {
            Repaint();
            return 1;
        }
        return 0;
    }
    // Reached only when the last point has no price or there is no chart. An active order is then
    // switched off, as it cannot be finished without a price.
    if (order->IsActive()) {
        Json::Value off(Json::objectValue);
        off[L"Enable"] = 0;
        order->SetParam(0, off);
        Repaint();
    }
    return 0;
}

// Updates the order's price, then lets the drawings and the trade lines claim the move. Only an
// unclaimed move reaches the magnifier, the order's pending point and the buttons.
int CTrendMainGraph::OnMouseMove(UINT flags, POINT point)
{
    const auto order = zrgraph::GetDrawOrder();
    const bool ordering = order && order->IsActive();
    // Must be stored before any of the returns below, as OnLButtonUp prices the order from it.
    m_lastPoint = point;
    // While the magnifier is active the order's price no longer follows the pointer.
    if (ordering && !MainInputMagnifierActive(m_magnifier)) {
        double price = 0;
        if (PriceAtPoint(point, price)) order->SetParam(0, MainInputOrderPrices(price, m_coordinate ? m_coordinate->m_unitFactor : 1.0));
    }
    if (m_drawLine) {
        const int answer = m_drawLine->OnMouseMove(flags, point);
        // Only a first choice of cursor: a trade line under the pointer may overwrite it below.
        m_cursorMode = KLineLayerHovers(answer) ? 0 : 14;
        if (KLineLayerRepaints(answer)) Repaint();
        if (KLineLayerKeeps(answer)) return 1;
    }
    if (m_tradeLines) {
        int hot = 0;
        const int answer = m_tradeLines->OnMouseMove(flags, hot, point.x, point.y);
        // An answer of 1 means the lines own the move, which ends the routing. An answer of 2 only
        // redraws this pane and lets the move go on.
        if (answer == 1) {
            if (hot != 8) m_cursorMode = 2;
            // An order decides the cursor alone, replacing the 2 set just above. Without one, a
            // current line of kind 1 or 7 changes it: hot 3 on a line of kind 7 sets 2 and then
            // 10.
            if (ordering) {
                m_cursorMode = hot == 4 ? 11 : 10;
            } else if (CTradeLineI* line = m_tradeLines->GetCurrentLineEntry()) {
                if (line->GetKind() == 1 || line->GetKind() == 7) m_cursorMode = 10;
            }
            Repaint();
            return 1;
        }
        if (answer == 2) Invalidate();
    }
    const RECT area = m_coordinate ? m_coordinate->m_priceRect : RECT {};
    if (PtInRect(&area, point)) {
        // The lens follows the pointer only while there is something to place, either a selected
        // line or an active order.
        if (m_magnifier && (MainInputLineSelected(m_tradeLines) || ordering))
            m_magnifier->OnMouseMove(flags, point.x, point.y);
        // An order need not be active here: it gets its window and then the pending point on each
        // move that reaches the price area.
        if (order) {
            order->AttachWindow(m_host ? m_host->hwnd : HWND(), GetElementId());
            order->SetPendingPoint(static_cast<int>(flags), &point);
        }
    }
    return OnButtonMouseMove(point) ? 1 : 0;
}

// An active lens swallows the press, so neither the drawings nor the indicator layer sees it.
int CTrendMainGraph::OnRButtonDown(UINT flags, POINT point)
{
    if (MainInputMagnifierActive(m_magnifier)) return 1;
    if (m_drawLine) {
        const int answer = m_drawLine->OnRButtonDown(flags, point);
        if (KLineLayerRepaints(answer)) Repaint();
        // A negative answer from the drawings means they took the press; the repaint above is
        // decided separately, so both can apply.
        if (answer < 0) return 1;
    }
    if (m_indicator && m_indicator->OnRButtonDown(flags, point)) {
        Repaint();
        return 1;
    }
    return 0;
}

// With a selected line or an active order the release goes to the magnifier and the pointer is
// confined to the price area; otherwise the drawings get it.
int CTrendMainGraph::OnRButtonUp(UINT flags, POINT point)
{
    const auto order = zrgraph::GetDrawOrder();
    const bool selected = MainInputLineSelected(m_tradeLines);
    // A selected line answers 3 when it refuses the release.
    if ((selected && m_tradeLines->OnRButtonUp() != 3) || (order && order->IsActive())) {
        const bool taken = m_magnifier && m_magnifier->OnRButton(flags, point.x, point.y);
        // The current line is fetched again and tested, since the line's release handler and the
        // magnifier have run after selected was read.
        if (selected)
            if (CTradeLineI* line = m_tradeLines->GetCurrentLineEntry()) line->SetFlag(taken ? 1 : 0);
        auto* chart = dynamic_cast<CTrendGraph*>(m_parent);
        // ClipCursor works in screen coordinates, so both corners are converted before the call.
        if (chart && m_coordinate) {
            RECT area = m_coordinate->m_priceRect;
            const POINT topLeft = chart->ElementToScreen(POINT { area.left, area.top });
            const POINT bottomRight = chart->ElementToScreen(POINT { area.right, area.bottom });
            area = RECT { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y };
            ClipCursor(&area);
        }
        Repaint();
        return 1;
    }
    return m_drawLine ? m_drawLine->OnRButtonUp(flags, point) : 0;
}

int CTrendMainGraph::OnLButtonDblClk(UINT flags, POINT point)
{
    return m_drawLine ? m_drawLine->OnLButtonDblClk(flags, point) : 0;
}

int CTrendMainGraph::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Delete reaches the drawings; no key counts as handled.
    if (key == 46 && m_drawLine) m_drawLine->OnKeyDown(key, repeat, flags);
    return 0;
}

void CTrendMainGraph::OnMouseLeave() { OnButtonMouseLeave(); }
