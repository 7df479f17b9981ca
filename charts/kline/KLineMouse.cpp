// The K-line window's mouse handling. Every event goes, in this order, to the magnifier and the
// draw-line order service, the trade lines, the graph layers (which offer it to their drawing
// tools), the sub-graph count buttons and the pane dividers, and last to the chart itself:
// dragging by whole bars, the crosshair click, line selection and interval marking.
#include <cmath>
#include <cstdlib>
#include <string>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineCursorData.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineInput.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "controls/ToolTip.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/util/ItemData.h"

// One flag for all K-line windows: a double click on a sub-graph of any of them restores.
bool& KLineSubGraphMaximised()
{
    // Returned by reference, so OnLButtonDblClk reads and sets the same flag through the call.
    static bool maximised = false;
    return maximised;
}

namespace {

// A width or height of zero or less counts as empty. The handlers use it to ignore the mouse while
// the chart has no area.
bool KLineMouseRectEmpty(const RECT& r) { return r.right - r.left <= 0 || r.bottom - r.top <= 0; }

// Without a line manager nothing is selected; otherwise a non-empty id of the current line means
// that one is.
bool KLineMouseTradeLineSelected(TradeLineMgrI* lines) { return lines && !lines->GetCurrentLineId().empty(); }

// The names of the outputs that are the bars' own prices: dragging one holds the chart still.
bool KLineMousePriceOutput(const std::wstring& name)
{
    // Whole names are compared, case included: K matches, KDJ does not.
    for (const wchar_t* held : { L"K", L"BAR", L"CLOSE", L"HIGH", L"LOW", L"TWR" })
        if (name == held) return true;
    return false;
}

}  // namespace

// Gives the layer that m_hotGraph names, or null if the index is out of range or its slot is
// empty, so callers have to test the result. The index is as fresh as the last UpdateHotGraph
// call.
KLineGraphLayerI* CKLineWindowSingleGraph::HotLayer()
{
    if (m_hotGraph < 0 || m_hotGraph >= static_cast<int>(m_graphs.size())) return nullptr;
    return m_graphs[m_hotGraph];
}

// Splits the corner beside the time axis into the add button on the left and the remove button on
// the right; the right-hand corner wins when both axes are shown. Without axes both rectangles
// stay empty and PtInRect finds no point in them. Call it before testing either rectangle, as it
// follows the current layout.
void CKLineWindowSingleGraph::ComputeViewButtons()
{
    RECT box {};
    if (m_showRightAxis)
        box = { m_timeAxisRect.right, m_timeAxisRect.top, m_rcClient.right, m_timeAxisRect.bottom };
    else if (m_showLeftAxis)
        box = { m_rcClient.left, m_timeAxisRect.top, m_timeAxisRect.left, m_timeAxisRect.bottom };
    // A corner from 900 to 960 splits at 930. PtInRect leaves out the right edge, so x = 930
    // belongs to the remove button alone.
    const int mid = (box.left + box.right) / 2;
    m_addViewRect = { box.left, box.top, mid, box.bottom };
    m_removeViewRect = { mid, box.top, box.right, box.bottom };
}

// Holds the mouse inside a rectangle given in local coordinates. ClipCursor wants screen
// coordinates, so a copy is converted. The hold outlasts this call, and each gesture that starts
// one relies on a later ClipCursor(nullptr).
void CKLineWindowSingleGraph::ConfineCursorToLocal(const RECT& local)
{
    RECT screen = local;
    RectToScreen(&screen);
    ClipCursor(&screen);
}

void CKLineWindowSingleGraph::NotifyActivation()
{
    // A member of a multi window tells its wrapper which chart became active.
    WndMsgAgent* agent = GetWndMsgAgent();
    // Posted, not sent, so the receiver handles the activation after the current mouse handler has
    // returned to the message loop.
    if (m_wndType != 0 && m_wrapper && agent)
        PostMessageW(agent->GetCustomerWnd(), 10000, reinterpret_cast<WPARAM>(m_wrapper), GetElementId());
    else if (m_host && m_host->hwnd)
        PostMessageW(m_host->hwnd, 10000, 0, 0);
    // The test avoids a needless focus change when the host already has the focus.
    if (m_host && m_host->hwnd && GetFocus() != m_host->hwnd) SetFocus(m_host->hwnd);
}

void CKLineWindowSingleGraph::HideToolTip()
{
    if (m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->Hide();
}

// Shows the hand cursor and the tooltip while the pointer is on one of the two count buttons and
// hides the tooltip elsewhere. The tooltip object and its window are made at the first need and
// reused after that.
void CKLineWindowSingleGraph::UpdateViewButtonsHover(POINT point)
{
    ComputeViewButtons();
    const bool onAdd = PtInRect(&m_addViewRect, point) != 0;
    const bool onRemove = !onAdd && PtInRect(&m_removeViewRect, point);
    if ((!onAdd && !onRemove) || !m_showSubGraphButtons) {
        HideToolTip();
        return;
    }
    if (const HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND)) SetCursor(hand);
    if (!m_toolTip) m_toolTip = new CToolTip;
    if (!m_toolTip->GetSafeHwnd()) m_toolTip->Create(RECT {}, GetHostWnd(), 0x800);
    RECT button = onAdd ? m_addViewRect : m_removeViewRect;
    RectToScreen(&button);
    const wchar_t* text = onAdd ? L"增加副子图\r\n" : L"删除副子图\r\n";
    const SIZE size = m_toolTip->CalcSize(text);
    // The tip stands below the button's top edge by the text's height plus 11 pixels: a top of 700
    // and a text 18 high give 729.
    POINT at { button.left, button.top + size.cy + 11 };
    m_toolTip->Show(text, &at, button.right + 30);
}

// Reads where the pointer is now, which can differ from the point in the message being handled.
// The position goes from screen to host to chart coordinates; without a host window the first of
// these steps is left out.
POINT CKLineWindowSingleGraph::GetCursorLocalPoint()
{
    POINT p {};
    GetCursorPos(&p);
    if (m_host && m_host->hwnd) ScreenToClient(m_host->hwnd, &p);
    PointToLocal(&p);
    return p;
}

// Tells whether the selected line still lets a click toggle the crosshair: with nothing selected,
// with no draw kind known for the line (-1), or with draw kind 3. OnLButtonDown tests the same
// kind 3 when it decides whether the crosshair follows the mouse.
bool CKLineWindowSingleGraph::SelectionLeavesCrosshair()
{
    if (m_selection.IsEmpty()) return true;
    KLineGraphLayerI* layer = m_selectionGraph >= 0 && m_selectionGraph < static_cast<int>(m_graphs.size())
                                  ? m_graphs[m_selectionGraph]
                                  : nullptr;
    const int kind = layer ? layer->GetSelectionDrawKind(m_selection) : -1;
    return kind == -1 || kind == 3;
}

// The draw-line order's prices at the cursor: the cursor's price put on the contract's tick and
// cut to the decimals the chart prints, so that the label shows the price the order goes at.
Json::Value CKLineWindowSingleGraph::DrawOrderPriceParams()
{
    // -1 stands for decimals not set on the chart; the instrument's own number is used if its data
    // is there.
    int decimals = m_priceDecimals;
    if (decimals == -1 && m_itemData) decimals = m_itemData->Deci;
    const double price =
        zrgraph::DrawOrderPrice(m_cursorPrice, m_priceTickOf ? m_priceTickOf(m_dataKey.Stock) : 0, decimals);
    Json::Value params(Json::objectValue);
    params[L"STK"] = m_dataKey.Stock.ToJson();
    // The chart can show prices multiplied by a factor. The condition price is divided back while
    // ShowPrice stays as displayed: with factor 2, a shown 50 gives a condition of 25. A factor of
    // 0 counts as no conversion, which also avoids dividing by it.
    const bool converted = std::fabs(m_priceFactor - 1.0) > 1e-8 && m_priceFactor != 0;
    params[L"ConditionPrice"] = converted ? price / m_priceFactor : price;
    params[L"ShowPrice"] = price;
    return params;
}

// Offers a press to each consumer in turn and returns at the first that takes it. What is left
// becomes the chart's own gesture, recorded in m_pressPoint and m_leftDown for OnMouseMove and
// OnLButtonUp. The result is 0 on every path, so the caller cannot tell from it who took the
// press.
int CKLineWindowSingleGraph::OnLButtonDown(UINT flags, POINT point)
{
    // A press, like a release, makes OnMouseMove work again if it was told to ignore moves.
    m_ignoreMouseMove = 0;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    if (!PtInRect(&m_rcClient, point)) return 0;

    zrgraph::OpenActivityWindow(m_dataKey.Stock);
    m_markingInterval = false;
    // OnLButtonUp toggles the crosshair only if the press was made in this chart, and this flag
    // tells it so.
    m_pressedHere = true;
    NotifyActivation();
    HideToolTip();
    // The guide is offered once: the flag is cleared even if the instruction service is not there
    // to show it.
    if (m_showGuideOnPress) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">()) {
            Veko::Interface::InstructParams params;
            params[L"Name"] = L"KLineHelp";
            params[L"Type"] = L"NoAnchor";
            instructions->Execute(L"ShowUserGuid", params, Veko::Interface::InstructParams());
        }
        m_showGuideOnPress = false;
    }
    Json::Value pressed(Json::objectValue);
    pressed[L"Stock"] = m_dataKey.Stock.ToText();
    PostJsonMsg(10000870, pressed);

    // With a trade line selected the press has to reach that line, so dropping the indicator
    // selection is skipped.
    if (!KLineMouseTradeLineSelected(m_tradeLines) && m_crossCursor.m_shown) {
        // A press with the crosshair shown first drops a selected line.
        if (m_selection.IsSet()) {
            m_selection = ChartSelection();
            Repaint();
            return 0;
        }
    }

    // The sub-graph count buttons; the press goes on after either.
    ComputeViewButtons();
    // The lambda reads m_viewCount when it is called, so calling it after SetViewCount records the
    // count as it stands then.
    const auto behaviour = [this] {
        if (const auto svc = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
            svc->SetProperty(229, std::to_wstring(m_viewCount));
    };
    if (PtInRect(&m_addViewRect, point)) {
        // Six is the highest count: from 5 the press goes to 6, from 6 it shows the message.
        if (m_viewCount + 1 > 6) {
            zrgraph::ShowFlushMsgBox(L"组图个数已达到上限，不能再增加！");
        } else if (m_viewCount >= 1 && m_viewCount < 12) {
            SetViewCount(m_viewCount + 1, 0);
            behaviour();
        }
    } else if (PtInRect(&m_removeViewRect, point)) {
        // One graph has to stay: from 2 the press goes to 1, from 1 it shows the message.
        if (m_viewCount - 1 <= 0) {
            zrgraph::ShowFlushMsgBox(L"组图个数已达到下限，不能再减少！");
        } else if (m_viewCount > 1 && m_viewCount <= 12) {
            SetViewCount(m_viewCount - 1, 0);
            behaviour();
        }
    }

    if (const auto order = zrgraph::GetDrawOrder()) {
        if (m_magnifier && m_magnifier->OnLButtonDown(flags, point.x, point.y)) return 0;
        // A pending order swallows the press.
        if (order->IsEraserActive()) return 0;
        KLineGraphLayerI* main = m_graphs.empty() ? nullptr : m_graphs[0];
        const RECT draw = main ? main->GetDrawRect() : RECT {};
        // SetPoint decides whether an order wants this press. If it declines, the press goes on to
        // the trade lines and the chart.
        if (main && PtInRect(&draw, point) && order->SetPoint(static_cast<int>(flags), &point)) {
            RECT screen = draw;
            RectToScreen(&screen);
            const HWND host = m_host ? m_host->hwnd : HWND();
            order->DrawLabel(host, GetElementId(), m_overlayDC->GetDC(), &draw, &screen);
            return 0;
        }
    }
    // A press may come without a move to its point before it (a window manager that takes the
    // press first keeps the moves on the way): a picked-up line drops at the price under it.
    if (KLineMouseTradeLineSelected(m_tradeLines)) RefreshCursorPrice(point);
    // The magnifier gets this press only for a selected trade line, and before the line manager,
    // which would otherwise handle it first.
    if (m_magnifier && KLineMouseTradeLineSelected(m_tradeLines) && m_magnifier->OnLButtonDown(flags, point.x, point.y)) {
        Repaint();
        return 0;
    }
    if (m_tradeLines && m_tradeLines->OnLButtonDown(flags, point.x, point.y)) {
        Repaint();
        return 0;
    }

    // UpdateHotGraph takes no point, so the member has to be set before the call.
    m_mousePoint = point;
    UpdateHotGraph();

    const int panes = static_cast<int>(m_panes.size());
    // The divider of pane i is its top edge, so the loop starts at 1 and leaves out the main
    // pane's top. A press within 2 pixels takes it: for an edge at 300, that is y from 298 to 302.
    for (int i = 1; i < panes && i < m_viewCount; ++i) {
        const int top = m_panes[i].rect.top;
        if (top - 3 < point.y && point.y < top + 3) {
            m_dragDivider = i;
            m_cursorKind = 5;
            if (m_showLeftAxis || m_showRightAxis) {
                RECT u {};
                // The drag stays inside the two panes that share the divider, two title heights
                // away from their outer edges, so neither can be squeezed flat. Panes at 0..300
                // and 300..400 with titles of 20 leave y from 40 to 360.
                UnionRect(&u, &m_panes[i - 1].rect, &m_panes[i].rect);
                const int leftWidth = m_showLeftAxis ? m_view.m_leftAxisWidth : 0;
                const int rightWidth = m_showRightAxis ? m_view.m_rightAxisWidth : 0;
                ConfineCursorToLocal({ u.left + leftWidth, u.top + 2 * m_titleHeight, u.right - rightWidth,
                                       u.bottom - 2 * m_titleHeight });
            }
            Repaint();
            return 0;
        }
    }

    // The hot graph's drawing tools and title buttons.
    if (!IsDraggingDivider()) {
        if (KLineGraphLayerI* layer = HotLayer()) {
            const int r = layer->OnLButtonDown(flags, point);
            // The layer keeps the press for a gesture of its own, so the mouse is held in that
            // layer's value area and the chart starts no drag.
            if (KLineLayerKeeps(r)) {
                ConfineCursorToLocal(layer->GetValueRect());
                return 0;
            }
            if (KLineLayerRepaints(r)) {
                // The layer has finished with the press. Clearing the flag keeps the next moves
                // from being taken for a drag.
                m_leftDown = false;
                Invalidate();
                return 0;
            }
        }
    }

    m_pressPoint = point;
    m_leftDown = true;

    if (KLineWindowMouseDragMode()) {
        // In drag mode the drag starts from the main pane only; a press in a sub-graph starts
        // none.
        if (m_hotGraph == 0) {
            m_dragging = 1;
            m_cursorKind = 8;
            m_markingInterval = false;
            if (const HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND)) SetCursor(hand);
        }
    } else {
        const bool leftOnly = m_showLeftAxis && !m_showRightAxis;
        const bool rightOnly = m_showRightAxis && !m_showLeftAxis;
        // The strip is the time axis without the value-axis columns. With only the right axis
        // shown the left inset is 0, with only the left axis the right one is 0, and otherwise
        // both widths are cut off.
        const RECT strip { m_rcClient.left + (rightOnly ? 0 : m_view.m_leftAxisWidth), m_rcClient.bottom - m_timeAxisHeight,
                           m_rcClient.right - (leftOnly ? 0 : m_view.m_rightAxisWidth), m_rcClient.bottom };
        if (PtInRect(&strip, point)) {
            m_dragging = 1;
            ConfineCursorToLocal(strip);
            return 0;
        }
    }

    // Line selection: a press on another indicator line selects it and keeps the crosshair
    // from following the mouse.
    if (m_view.m_firstBar == -1) {
        m_crossCursor.m_enabled = true;
        return 0;
    }
    // A fresh selection stands for no line. A press clear of all lines therefore differs from an
    // existing selection and clears it.
    ChartSelection hit;
    KLineGraphLayerI* layer = HotLayer();
    if (layer) layer->HitTest(point, hit);
    if (layer && hit.Differs(m_selection)) {
        m_selection = hit;
        m_selectionGraph = m_hotGraph;
        // Lines of draw kind 3 leave the crosshair following the mouse.
        m_crossCursor.m_enabled = hit.IsSet() && layer->GetSelectionDrawKind(hit) == 3;
        Invalidate();
        return 0;
    }
    m_crossCursor.m_enabled = true;
    return 0;
}

// Ends whatever the press began. Returns 0 for a release the chart ignores, 2 if the image buttons
// took it and 1 otherwise. The order matters: a carried line, the layers and the buttons come
// before the crosshair, the trade lines, the pending order and the chart's own gesture.
int CKLineWindowSingleGraph::OnLButtonUp(UINT flags, POINT point)
{
    m_ignoreMouseMove = 0;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    // A line carried with the button held drops where it is let go; outside the chart, at the
    // last price the pointer showed in it.
    if (m_tradeLines && m_tradeLines->IsCarried()) {
        // This branch stands before the test for the chart's area because a carried line has to
        // drop even when the button is released outside. The price is refreshed only for a point
        // inside.
        if (PtInRect(&m_rcClient, point)) RefreshCursorPrice(point);
        m_pressedHere = false;
        m_leftDown = false;
        m_tradeLines->OnLButtonUp(flags, point.x, point.y);
        Repaint();
        return 1;
    }
    if (!PtInRect(&m_rcClient, point)) return 0;
    if (!KLineMouseTradeLineSelected(m_tradeLines)) {
        // The hot layer here is still the one from before this release, because UpdateHotGraph is
        // called further down. A tool therefore gets its release even if the pointer has moved to
        // another pane. If the layer keeps the release, the cursor stays confined.
        if (KLineGraphLayerI* layer = HotLayer())
            if (KLineLayerKeeps(layer->OnLButtonUp(flags, point))) return 1;
        ClipCursor(nullptr);
    }

    m_mousePoint = point;
    UpdateHotGraph();
    // Copied before it is cleared, since the crosshair test at the end still needs to know where
    // the press was made.
    const bool wasPressed = m_pressedHere;
    m_pressedHere = false;
    m_leftDown = false;

    if (m_imageButtons && m_imageButtons->OnLButtonUp(flags, point.x, point.y)) return 2;
    if (m_quoteListButton && m_quoteListButton->OnLButtonUp(flags, point.x, point.y)) return 1;

    const auto order = zrgraph::GetDrawOrder();
    if (order && order->IsEraserActive()) {
        // A release ends eraser mode unless a trade line is being dragged. In both cases the
        // release goes no further.
        if (!m_tradeLines || !m_tradeLines->IsDragging()) {
            Json::Value eraser(Json::objectValue);
            eraser[L"Eraser"] = false;
            order->SetParam(0, eraser);
            if (const HCURSOR arrow = LoadCursorW(HINSTANCE(), IDC_ARROW)) SetCursor(arrow);
            zrgraph::EndDrawLineOrder(false);
            Invalidate();
        }
        return 1;
    }

    const bool dblClickCross = GetUIPropertyMgr()->settings.doubleClickCross;
    // If the crosshair is not set to the double click, a click while it is shown hides it. The
    // report follows the hiding, so the linked charts receive a record that hides theirs as well.
    if (!dblClickCross && m_crossCursor.m_shown) {
        m_crossCursor.Show(false);
        Invalidate();
        ReportCrosshair(false, point);
        return 1;
    }
    if (m_tradeLines && m_tradeLines->OnLButtonUp(flags, point.x, point.y)) return 1;
    // What the lines' handlers left may be a click on a line's label.
    if (m_tradeLines && m_tradeLines->OfferClick(point)) return 1;
    if (KLineMouseTradeLineSelected(m_tradeLines)) return 1;

    if (order) {
        KLineGraphLayerI* main = m_graphs.empty() ? nullptr : m_graphs[0];
        const RECT draw = main ? main->GetDrawRect() : RECT {};
        if (main && PtInRect(&draw, point)) {
            // The prices are set before FinishDrawOrder so that the order closes with those at the
            // release point.
            order->SetParam(0, DrawOrderPriceParams());
            if (order->FinishDrawOrder(static_cast<int>(flags), &point)) {
                Invalidate();
                return 1;
            }
        } else if (order->IsActive()) {
            // A release outside the main graph's draw area switches the armed order off instead of
            // placing it.
            Json::Value off(Json::objectValue);
            off[L"Enable"] = false;
            order->SetParam(0, off);
            Invalidate();
        }
    }

    m_leftDown = false;
    // Just one of these gestures ends per release. A bar drag comes first, so letting go after it
    // neither opens the interval menu nor toggles the crosshair.
    if (m_dragging) {
        m_dragging = 0;
    } else if (m_markingInterval) {
        ShowIntervalMenu();
    } else if (IsDraggingDivider()) {
        ClipCursor(nullptr);
        EndDividerDrag();
        Invalidate();
    } else if (m_cursorKind != 0 && m_cursorKind != 1 && m_cursorKind != 2 && m_cursorKind != 11 && wasPressed
               && !dblClickCross && SelectionLeavesCrosshair() && PtInRect(&m_plotRect, point) && m_hotGraph == 0) {
        // A plain click in the main plot toggles the crosshair. The cursor kinds excluded above
        // are those set over layer tools, trade lines and orders, where a click has another
        // meaning. Mode 1 marks the crosshair as this chart's own.
        m_crossCursor.SetMode(1);
        m_crossCursor.Show(!m_crossCursor.m_shown);
        // Set before the report, because ReportCrosshair takes the bar's time from the cursor bar.
        SetCursorBarAtX(point.x);
        m_crossCursor.Refresh();
        ReportCrosshair(false, point);
    }
    return 1;
}

// Records the start of a possible right-button drag, offers the press to the hot layer, then
// selects the line under the pointer. Returns 1 only if the layer keeps the press. While the
// magnifier is active the press is ignored here and its release is what counts.
int CKLineWindowSingleGraph::OnRButtonDown(UINT flags, POINT point)
{
    if (m_magnifier && m_magnifier->IsActive()) return 0;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    if (!PtInRect(&m_rcClient, point)) return 0;
    zrgraph::OpenActivityWindow(m_dataKey.Stock);
    NotifyActivation();
    m_pressPoint = point;
    m_mousePoint = point;
    m_rightDown = true;
    m_markingInterval = false;
    UpdateHotGraph();
    KLineGraphLayerI* layer = HotLayer();
    if (!IsDraggingDivider() && layer) {
        const int r = layer->OnRButtonDown(flags, point);
        // Tested before the keep flag, because one result can ask for both and the picture has to
        // be painted before returning.
        if (KLineLayerRepaints(r)) PaintNow(GetHostDC(), point);
        if (KLineLayerKeeps(r)) return 1;
    }
    // Unlike a left press, this changes the selection without touching whether the crosshair
    // follows the mouse.
    if (m_view.m_firstBar != -1 && layer) {
        ChartSelection hit;
        layer->HitTest(point, hit);
        if (hit.Differs(m_selection)) {
            m_selection = hit;
            m_selectionGraph = m_hotGraph;
            Invalidate();
        }
    }
    return 0;
}

// Finishes a right press in one of three ways: it ends a bar drag, hands the release to the hot
// layer, or toggles the magnifier for a trade line or an armed order.
int CKLineWindowSingleGraph::OnRButtonUp(UINT flags, POINT point)
{
    // Cleared before the tests, so a release outside the chart does not leave the button marked as
    // held.
    m_rightDown = false;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    if (!PtInRect(&m_rcClient, point)) return 0;
    m_dragging = 0;
    // OnMouseMove sets this once a right-button drag has moved the bars. That release belongs to
    // the drag, so it is used up here and not offered to the layers.
    if (m_suppressRightUp) {
        m_suppressRightUp = 0;
        return 1;
    }
    const auto order = zrgraph::GetDrawOrder();
    // OnRButtonUp is a call with its own effects and is made only while a line is selected. Its
    // answer 3 leaves the release to the layers, unless an order is active.
    const bool magnifierMode =
        (KLineMouseTradeLineSelected(m_tradeLines) && m_tradeLines->OnRButtonUp() != 3) || (order && order->IsActive());
    if (!magnifierMode) {
        ClipCursor(nullptr);
        m_mousePoint = point;
        UpdateHotGraph();
        if (!IsDraggingDivider())
            if (KLineGraphLayerI* layer = HotLayer()) {
                const int r = layer->OnRButtonUp(flags, point);
                if (KLineLayerRepaints(r)) PaintNow(GetHostDC(), point);
                if (KLineLayerKeeps(r)) return 1;
            }
        return 0;
    }
    if (m_magnifier) {
        const int r = m_magnifier->OnRButton(flags, point.x, point.y);
        // The magnifier's answer is kept in the chart and also set on the current line, so the two
        // agree.
        m_magnifierPending = r != 0;
        if (m_tradeLines)
            if (CTradeLineI* line = m_tradeLines->GetCurrentLineEntry()) line->SetFlag(r != 0);
    }
    // The line or the order is still being placed, so the pointer is held in the main graph's draw
    // area.
    if (!m_graphs.empty() && m_graphs[0]) ConfineCursorToLocal(m_graphs[0]->GetDrawRect());
    Invalidate();
    return 1;
}

// Tries the targets from the most specific to the most general: the value-axis column, a daily
// bar, then the pane under the pointer. While the magnifier is active or a trade line is selected
// nothing happens. Returns 0 on every path.
int CKLineWindowSingleGraph::OnLButtonDblClk(UINT flags, POINT point)
{
    PointToLocal(&point);
    if ((m_magnifier && m_magnifier->IsActive()) || KLineMouseTradeLineSelected(m_tradeLines)) return 0;
    const int count = static_cast<int>(m_panes.size());
    KLineGraphLayerI* main = m_graphs.empty() ? nullptr : m_graphs[0];
    // The value-axis column switches the page between this chart and the time-sharing chart.
    m_valueAxisColumn.bottom = main ? main->GetRect().bottom : m_rcClient.bottom;
    ComputeViewButtons();
    // The two count buttons are left out, so clicking them quickly does not switch the page.
    if (PtInRect(&m_valueAxisColumn, point) && !PtInRect(&m_addViewRect, point) && !PtInRect(&m_removeViewRect, point)) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"CycleKLineTrend", Veko::Interface::InstructParams(), Veko::Interface::InstructParams());
        return 0;
    }
    // A double click on a daily bar opens its history time-sharing chart.
    if (m_cycle == L"KLine_Day" && main && m_hotGraph == 0) {
        const RECT full = main->GetRect();
        ChartSelection title;
        // A double click on a title is not one on a bar, so it skips the history chart and goes on
        // to the panes.
        if (PtInRect(&full, point) && !main->HitTitle(point, title)) {
            const int r = main->OnLButtonDblClk(flags, point);
            // Above 1 the layer has dealt with the click itself, exactly 1 asks for the history
            // chart, and anything lower goes on to the panes.
            if (r > 1) return 0;
            if (r == 1) {
                OpenHistoryTrendAtCursor();
                return 0;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        if (!PtInRect(&m_panes[i].rect, point)) continue;
        if (i == 0) {
            KLineGraphLayerI* layer = HotLayer();
            const int r = layer ? layer->OnLButtonDblClk(flags, point) : 0;
            if (KLineLayerRepaints(r)) break;
            // The setting decides what a double click on the main pane means: the configured
            // window action, or showing and hiding the crosshair.
            if (!GetUIPropertyMgr()->settings.doubleClickCross) RunDoubleClickAction(point);
            else m_crossCursor.Show(!m_crossCursor.m_shown);
        } else if (KLineSubGraphMaximised()) {
            // Laying the panes out afresh replaces the rectangles that maximising had written into
            // them.
            LayoutPanes();
            KLineSubGraphMaximised() = false;
        } else {
            KLineGraphLayerI* layer = HotLayer();
            if (!layer || !KLineLayerRepaints(layer->OnLButtonDown(flags, point))) {
                const int bottom = m_rcClient.bottom - m_timeAxisHeight;
                for (int j = 1; j < count; ++j) {
                    RECT& r = m_panes[j].rect;
                    // The chosen pane fills the room between the main pane and the time axis, and
                    // the other sub-graphs shrink to zero height at the bottom. With the main pane
                    // ending at 300 and the axis at 480, choosing pane 2 gives it 300..480 and
                    // panes 1 and 3 480..480. The loop starts at 1, so the main pane's bottom
                    // stays fixed meanwhile.
                    r.top = j == i ? m_panes[0].rect.bottom : bottom;
                    r.bottom = bottom;
                    if (j < static_cast<int>(m_graphs.size()) && m_graphs[j]) m_graphs[j]->SetPos(r);
                }
            }
            KLineSubGraphMaximised() = true;
        }
        break;
    }
    Invalidate();
    return 0;
}

// Carries out the configured action for a double click inside the plot: 0 toggles the host between
// maximised and normal, 1 runs UndoCW, 2 opens the full chart. Another value does nothing, as does
// a missing host or service where one is needed.
void CKLineWindowSingleGraph::RunDoubleClickAction(POINT point)
{
    if (!PtInRect(&m_plotRect, point)) return;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (m_dblClickOp == 0 && m_host && m_host->hwnd) {
        const std::wstring maxText = L"MAX";
        bool maximised = false;
        // The host writes its answer into the local flag before the send returns, and the next
        // message then asks for the opposite state.
        SendMessageW(m_host->hwnd, 30112, reinterpret_cast<WPARAM>(maxText.c_str()), reinterpret_cast<LPARAM>(&maximised));
        const std::wstring next = maximised ? L"Normal" : L"MAX";
        SendMessageW(m_host->hwnd, 30111, reinterpret_cast<WPARAM>(next.c_str()), 0);
    } else if (m_dblClickOp == 1 && instructions) {
        instructions->Execute(L"UndoCW", Veko::Interface::InstructParams(), Veko::Interface::InstructParams());
    } else if (m_dblClickOp == 2) {
        OpenAsFullKLine();
    }
}

// Opens the time-sharing chart of the day under the crosshair's bar in a modal dialog. The pointer
// is read afresh and has to be over the main graph. With no data, no bar under the cursor or no
// dialog maker it returns without showing anything.
void CKLineWindowSingleGraph::OpenHistoryTrendAtCursor()
{
    if (m_cycle != L"KLine_Day" || m_graphs.empty() || !m_graphs[0] || m_hotGraph != 0) return;
    const RECT full = m_graphs[0]->GetRect();
    if (!PtInRect(&full, GetCursorLocalPoint()) || !m_dataLib) return;
    std::vector<Veko::Utility::VirDate> dates;
    m_dataLib->GetTimeAxis(dates);
    if (dates.empty()) return;
    const KLineBarAnchor* bar = GetCursorBar();
    const int index = bar ? bar->seriesPos : -1;
    // The position comes from the view and the dates from the data library, so the index is
    // checked against the list it is used on.
    if (index < 0 || index >= static_cast<int>(dates.size())) return;
    // Stays empty if the instrument's data is not found; the title then consists of the date
    // alone.
    std::wstring caption;
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        if (const auto item = quotes->GetItemData(m_dataKey.Stock)) caption = item->Name + L"(" + item->VKCode + L")";
    const Veko::Utility::VirDate& date = dates[static_cast<std::size_t>(index)];
    wchar_t day[64];
    std::swprintf(day, 64, L" %u年%02u月%02u日 星期", static_cast<unsigned>(date.Year), static_cast<unsigned>(date.Month),
                  static_cast<unsigned>(date.Day));
    const std::wstring title = caption + day + KLineWeekdayName(date.Year, date.Month, date.Day);
    const auto maker = zrgraph::GetChartPartMakers().hisTrendDialog;
    if (!maker) return;
    // The pointer owns the dialog, which is deleted when this method ends, after DoModal has
    // returned. The maker may give null, hence the test.
    std::unique_ptr<zrgraph::HisTrendDialog> dialog(maker(m_host ? m_host->hwnd : HWND()));
    if (!dialog) return;
    dialog->SetTitle(title);
    dialog->SetStockDate(m_dataKey.Stock, date);
    dialog->DoModal();
}

// Works down from gestures in progress to plain hovering, and the first that applies ends the
// move. Returns 0 if the move was ignored and 1 otherwise. Before the lower steps draw on the
// host, the cursor price and the cursor bar have been brought up to date.
int CKLineWindowSingleGraph::OnMouseMove(UINT flags, POINT point)
{
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible() || m_ignoreMouseMove) return 0;
    PointToLocal(&point);
    // Windows can send a move without the pointer having moved; leaving here saves the drawing
    // below.
    if (point.x == m_mousePoint.x && point.y == m_mousePoint.y) return 0;
    m_mousePoint = point;

    // This setting picks the button that drags the bars, and further down the other button marks
    // intervals.
    const bool leftDrags = GetUIPropertyMgr()->settings.leftDrag;
    // With one of the bars' own price outputs selected, holding the left button drags the chart
    // whatever the setting says.
    const bool priceHeld = m_leftDown && KLineMousePriceOutput(m_selection.text);
    // The drag mode keeps its value; only the drag itself follows the buttons.
    m_dragging = ((leftDrags ? m_leftDown : m_rightDown) || priceHeld) ? 1 : 0;
    if (KLineWindowMouseDragMode() && m_leftDown && m_hotGraph == 0) m_dragging = 1;

    // The axes' cursor labels inside the plot: the price unless a trade line is selected or a
    // draw-line order is armed (its own label names the price), the time unless the chart is
    // dragged.
    const auto order = zrgraph::GetDrawOrder();
    // The plot rectangle used next is in host coordinates, so a converted copy is tested and the
    // point itself stays local.
    POINT onHost = point;
    PointToHost(&onHost);
    const bool inPlot = PtInRect(&m_plotRectHost, onHost) != 0;
    m_valueAxis.enabled = inPlot && !KLineMouseTradeLineSelected(m_tradeLines) && !(order && order->IsActive());
    m_timeAxis.enabled = inPlot && !m_dragging;
    if (order && order->IsActive())
        if (HDC host = GetHostDC()) m_valueAxis.Erase(host);

    const bool busy = KLineMouseTradeLineSelected(m_tradeLines) || (order && order->IsActive());
    // All exits from here on go through this lambda, so the cursor's shape matches the
    // m_cursorKind set on the way.
    const auto finish = [this] {
        UpdateCursorShape();
        return 1;
    };
    // The magnifier sees moves only while a trade line is selected or an order is armed; otherwise
    // they go straight on.
    if (busy && m_magnifier && m_magnifier->OnMouseMove(flags, point.x, point.y)) return finish();

    // During the drag the chart is only repainted; EndDividerDrag is called on release.
    if (IsDraggingDivider()) {
        Invalidate();
        return finish();
    }
    const int panes = static_cast<int>(m_panes.size());
    for (int i = 1; i < panes && i < m_viewCount; ++i) {
        // The same band of 2 pixels on either side that OnLButtonDown accepts, so the divider
        // cursor shows exactly where a press would take it.
        if (std::abs(point.y - m_panes[i].rect.top) < 3) {
            m_cursorKind = 5;
            return finish();
        }
    }
    if (PtInRect(&m_timeAxisRect, point)) m_cursorKind = 9;

    if (m_view.m_totalBars != 0 && m_dragging) {
        m_crossCursor.Show(false);
        const int dx = m_mousePoint.x - m_pressPoint.x;
        const double pitch = GetBarPitch();
        // Bars move in whole steps once the pointer has covered at least one. With a pitch of 8
        // and 20 pixels to the right, n is 2 and the view goes back two bars. The press point
        // follows by 16, and the other 4 pixels count towards the next step. The test for a
        // positive pitch also guards the division.
        if (pitch > 0 && pitch <= std::abs(dx)) {
            const int n = static_cast<int>(dx / pitch);
            MoveBars(-n);
            const int shift = static_cast<int>(pitch * n);
            // With bars narrower than a pixel the shift can round down to 0: a pitch of 0.4 and
            // one pixel give n = 2 and 0.8. The press point is then moved to the mouse, or the
            // same pixel would move the bars again.
            if (shift == 0) m_pressPoint.x = m_mousePoint.x;
            else m_pressPoint.x += shift;
            // Tells OnRButtonUp that the coming release ends a drag.
            if (m_rightDown) m_suppressRightUp = 1;
            if (const HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND)) SetCursor(hand);
        }
        Invalidate();
        return finish();
    }

    // The layers' drawing tools and title buttons under the pointer.
    for (std::size_t i = 0; i < m_graphs.size(); ++i) {
        KLineGraphLayerI* layer = m_graphs[i];
        if (!layer) continue;
        // A layer without a matching pane is tested against its own rectangle.
        const RECT pane = i < m_panes.size() ? m_panes[i].rect : layer->GetRect();
        if (!PtInRect(&pane, point)) {
            // The pointer can leave a pane without leaving the window, so tips of the layers not
            // under it are hidden here.
            layer->HideToolTip();
            continue;
        }
        const int r = layer->OnMouseMove(flags, point);
        if (KLineLayerRepaints(r)) PaintNow(GetHostDC(), point);
        // Kind 0 over a tool or title button also keeps OnLButtonUp from toggling the crosshair
        // there; kind 15 allows it.
        m_cursorKind = KLineLayerHovers(r) ? 0 : 15;
        if (KLineLayerKeeps(r)) return finish();
    }
    // Has to come before the trade lines and the order, as DrawOrderPriceParams below reads the
    // cursor price it refreshes.
    RefreshCursorPrice(point);

    if (m_tradeLines) {
        int hot = -1;
        // 1 means that a line took the move and ends the handling; 2 asks for a repaint and lets
        // the move go on. The manager writes what the pointer is over into hot.
        const int h = m_tradeLines->OnMouseMove(flags, hot, point.x, point.y);
        if (h == 1) {
            if (hot != 8) m_cursorKind = 2;
            if (order && order->IsEraserActive()) m_cursorKind = hot == 4 ? 12 : 11;
            else if (CTradeLineI* line = m_tradeLines->GetCurrentLineEntry(); line && (line->GetKind() == 7 || line->GetKind() == 1))
                m_cursorKind = 11;
            Invalidate();
            return finish();
        }
        if (h == 2) Invalidate();
    }

    if (order && !m_graphs.empty() && m_graphs[0]) {
        const RECT draw = m_graphs[0]->GetDrawRect();
        if (PtInRect(&draw, point)) {
            // The service is told which window and chart the pointer is over before it receives
            // that chart's instrument and prices.
            order->AttachWindow(m_host ? m_host->hwnd : HWND(), GetElementId());
            order->SetParam(0, DrawOrderPriceParams());
            if (order->SetPendingPoint(static_cast<int>(flags), &point)) {
                m_cursorKind = 11;
                Invalidate();
                return finish();
            }
        }
    }

    // Interval marking with the marking button held, once the mouse moved more than 5 pixels.
    const bool markingDown = leftDrags ? m_rightDown : m_leftDown;
    if (markingDown && (std::abs(point.x - m_pressPoint.x) > 5 || std::abs(point.y - m_pressPoint.y) > 5)) {
        const RECT area = IntervalMarkingRect();
        // The start and the current point both have to lie in the marking area, so a press on an
        // axis or a title cannot grow into an interval.
        if (PtInRect(&area, m_pressPoint) && PtInRect(&area, m_mousePoint)) {
            m_cursorKind = 15;
            m_markingInterval = true;
            DrawIntervalFrame(true);
            // Keeps the frame's moving corner in the marking area until the release.
            ConfineCursorToLocal(area);
            return finish();
        }
    }

    UpdateViewButtonsHover(point);
    // Worked out anew for each move; the cursor layers are redrawn below only if the pointer is
    // over some graph's title or draw area.
    m_overGraph = 0;
    for (std::size_t i = 0; i < m_graphs.size(); ++i) {
        if (!m_graphs[i]) continue;
        const RECT title = m_graphs[i]->GetTitleRect();
        const RECT draw = m_graphs[i]->GetDrawRect();
        if (PtInRect(&title, point) || PtInRect(&draw, point)) {
            const KLineBarAnchor* bar = GetCursorBar();
            // Skipped if the cursor bar already stands exactly at the pointer's x, for instance on
            // a purely vertical move.
            if (!bar || bar->x != point.x) SetCursorBarAtX(point.x);
            m_overGraph = 1;
            PublishViewState();
            break;
        }
    }
    // The countdown box, drawn again over the kept picture, goes straight onto the host.
    if (m_showCountdown) RefreshCountdownBox();
    if (m_overGraph) RedrawCursorLayers(point);
    if (m_imageButtons) m_imageButtons->OnMouseMove(flags, point.x, point.y);
    if (m_quoteListButton) m_quoteListButton->OnMouseMove(flags, point.x, point.y);
    // The crosshair and the axis labels go straight onto the host, over the kept picture: the
    // labels' old places first, from that picture (a move left a trail of labels), then the
    // crosshair, which restores its own lines, then the labels at the new place.
    if (HDC host = GetHostDC()) {
        m_valueAxis.Erase(host);
        m_timeAxis.Erase(host);
        // m_enabled is what a line selection in OnLButtonDown switches: while it is off, the
        // crosshair stays where it is and just the axis labels move.
        if (!KLineMouseTradeLineSelected(m_tradeLines) && !(order && order->IsActive()) && m_crossCursor.m_enabled)
            m_crossCursor.MoveTo(host, &m_plotRectHost, this);
        TakeAxisLabelBoxes();
        m_valueAxis.Draw(host, m_plotRectHost);
        m_timeAxis.Draw(host, m_plotRectHost);
    }
    // Not forced, so with linkage switched off this sends nothing.
    if (m_crossCursor.m_shown) ReportCrosshair(false, point);
    return finish();
}

// Passes the leave on to the base class, the buttons and the layers, then takes the axis labels
// away. The crosshair's shown state is not changed here.
void CKLineWindowSingleGraph::OnMouseLeave()
{
    CBaseUI::OnMouseLeave();
    if (m_imageButtons) m_imageButtons->OnMouseLeave();
    if (m_quoteListButton) m_quoteListButton->OnMouseLeave();
    for (KLineGraphLayerI* layer : m_graphs)
        if (layer) layer->OnMouseLeave();
    // The axes' labels go with the pointer: the repaint would draw them again where the cursor
    // stands, over a modal box or after a change of instrument.
    m_valueAxis.enabled = m_timeAxis.enabled = false;
    // Erased on the host at once, since Invalidate only asks for a paint that comes later.
    if (HDC host = GetHostDC()) {
        m_valueAxis.Erase(host);
        m_timeAxis.Erase(host);
    }
    Invalidate();
}
