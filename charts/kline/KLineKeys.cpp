// The K-line window's keys: the graph layers (and their drawing tools) first, then Enter and
// Esc for the crosshair, Left and Right to step the crosshair or page with Shift/Ctrl, Up and
// Down to zoom, Delete for the selected indicator.
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineInput.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace {

// The high bit tells whether the key is down at this moment; the low bit, which can be left over
// from an earlier press, is masked off.
bool KLineKeysHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// The drawing tools are working on a drawing: an operator is active, a drawing is selected or
// one is being made.
bool KLineKeysDrawingBusy()
{
    const auto lineKit = Veko::Kernel::GetNamedService<Veko::Interface::LineKitSvcI, L"LineKitSvr">();
    // Without the service, or without a current view below, the tools count as idle.
    if (!lineKit) return false;
    Veko::Utility::Handle<Veko::Interface::ChartViewI> view;
    lineKit->GetCurrentChartView(view);
    return view && (!view->IsIdle() || view->HasActiveDrawing() || view->IsCreating());
}

}  // namespace

// Returns 1 when the key is consumed and 0 when it is not. The order matters: the magnifier and
// the modifier test come before the layers, and the window's own keys are reached only if no layer
// used the key.
int CKLineWindowSingleGraph::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_magnifier && m_magnifier->IsActive() && key != VK_ESCAPE) return 1;
    // Modified keys belong to the drawing tools while they work on a drawing; otherwise only
    // the chart's own paging with Left and Right takes them.
    if (KLineKeysHeld(VK_MENU) || KLineKeysHeld(VK_CONTROL) || KLineKeysHeld(VK_SHIFT)) {
        // Ctrl+Up with no drawing in progress returns here, so it does not zoom. While a drawing
        // is being worked on, it goes on to the layers.
        if (!KLineKeysDrawingBusy() && key != VK_LEFT && key != VK_RIGHT) return 0;
    }
    // Home and End go to the hot layer alone and count as consumed even when there is none.
    if (key == VK_HOME || key == VK_END) {
        if (KLineGraphLayerI* layer = HotLayer())
            if (KLineLayerRepaints(layer->OnKeyDown(key, repeat, flags))) Invalidate();
        return 1;
    }
    // Each layer gets the key, even after an earlier one has used it; a single use is enough to
    // skip the window's own handling.
    bool used = false;
    for (KLineGraphLayerI* layer : m_graphs) {
        if (!layer) continue;
        const int r = layer->OnKeyDown(key, repeat, flags);
        if (KLineLayerRepaints(r)) Invalidate();
        if (KLineLayerUsed(r)) used = true;
    }
    if (used) return 1;

    // A key that no layer used ends interval marking, whatever the key does below.
    m_markingInterval = false;
    switch (key) {
    case VK_RETURN:
        UpdateHotGraph();
        if (m_crossCursor.m_shown) {
            OpenHistoryTrendAtCursor();
            return 1;
        }
        if (GetUIPropertyMgr()->settings.enterCycles) {
            if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
                instructions->Execute(L"CycleCW", {}, { { L"CallLater", L"true" } });
            return 1;
        }
        m_crossCursor.Show(true);
        m_paintScope = 1;
        Repaint();
        return 1;
    // One press undoes one thing, in this order: crosshair, eraser, overlay stocks, selected line,
    // then drawing order and magnifier together. If none applies, the cursor clip is still
    // released and 0 is returned.
    case VK_ESCAPE:
        if (m_crossCursor.m_shown) {
            m_crossCursor.Show(false);
            m_crossCursor.Refresh();
            ReportCrosshair(false, POINT {0, 0});
            return 1;
        }
        if (const auto order = zrgraph::GetDrawOrder(); order && order->IsEraserActive()) {
            Json::Value eraser(Json::objectValue);
            eraser[L"Eraser"] = false;
            order->SetParam(0, eraser);
            zrgraph::EndDrawLineOrder(true);
            if (const HCURSOR arrow = LoadCursorW(HINSTANCE(), IDC_ARROW)) SetCursor(arrow);
            Repaint();
            return 1;
        }
        if (!m_overlayStocks.empty()) {
            ClearOverlayStocks();
            return 1;
        }
        if (m_tradeLines && !m_tradeLines->GetCurrentLineId().empty()) {
            m_tradeLines->SelectLine();
            ClipCursor(nullptr);
            Repaint();
            return 1;
        }
        {
            const auto order = zrgraph::GetDrawOrder();
            const bool orderActive = order && order->IsActive();
            // Called before the test on orderActive, so the magnifier receives Esc even when a
            // drawing order is active too; inside the || it could be skipped.
            const bool magnifierOff = m_magnifier && m_magnifier->OnKey(VK_ESCAPE);
            if (magnifierOff || orderActive) {
                if (orderActive) {
                    Json::Value off(Json::objectValue);
                    off[L"Enable"] = false;
                    order->SetParam(0, off);
                    zrgraph::EndDrawLineOrder(true);
                }
                ClipCursor(nullptr);
                Repaint();
                return 1;
            }
        }
        ClipCursor(nullptr);
        return 0;
    case VK_LEFT:
    case VK_RIGHT: {
        if (m_inactive) return 1;
        const bool shift = KLineKeysHeld(VK_SHIFT);
        if (shift || KLineKeysHeld(VK_CONTROL)) {
            // Shift moves half a screen and Ctrl a full one: 60 or 120 bars with 120 slots. Shift
            // wins if both are held.
            const int page = shift ? m_view.m_barSlots / 2 : m_view.m_barSlots;
            MoveBars(key == VK_LEFT ? -page : page);
            Invalidate();
            PublishViewState();
            return 1;
        }
        StepCrosshairByKey(key == VK_RIGHT);
        return 1;
    }
    case VK_UP:
        ZoomIn();
        Invalidate();
        return 1;
    case VK_DOWN:
        ZoomOut();
        Invalidate();
        return 1;
    case VK_DELETE:
        if (HasSelectedIndex() && m_selection.outputLine <= 65535) {
            DeleteIndex(0, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Moves the crosshair one bar and takes the real mouse pointer along. If the crosshair is hidden,
// the first press merely shows it on the last visible bar, whichever arrow was used.
void CKLineWindowSingleGraph::StepCrosshairByKey(bool forward)
{
    const KLineBarAnchor* target = nullptr;
    POINT p = m_mousePoint;
    if (!m_crossCursor.m_shown) {
        m_crossCursor.Show(true);
        target = GetLastVisibleBar();
        if (target) SetCursorBarAtX(target->x);
    } else if (!forward) {
        const KLineBarAnchor* cursor = GetCursorBar();
        const KLineBarAnchor* last = GetLastVisibleBar();
        // At the left edge there is no bar to step to, so the view scrolls by one and the cursor
        // bar is read again.
        if (cursor && cursor->seriesPos == m_view.m_firstBar) {
            MoveBars(-1);
            target = GetCursorBar();
        } else if (last && p.x > last->x + m_view.m_barWidth / 2) {
            // With the mouse in the blank space right of the last bar, the step lands on that bar
            // first. With the bar at 600 and a width of 8, this applies beyond 604.
            target = SetCursorBarAtX(last->x);
        } else if (cursor) {
            target = GetPrevCursorBar();
        }
    } else {
        const KLineBarAnchor* cursor = GetCursorBar();
        if (!cursor) {
            PublishViewState();
            return;
        }
        const KLineBarAnchor* last = GetLastVisibleBar();
        if (cursor->seriesPos < m_view.m_totalBars - 1) {
            // Tests whether the next bar is still on screen. With first bar 100 and 50 shown,
            // position 148 steps on (149 < 150), while 149 scrolls the view by one.
            if (cursor->seriesPos + 1 < m_view.m_shownBarCount + m_view.m_firstBar) {
                if (last && p.x > last->x + m_view.m_barWidth / 2) target = SetCursorBarAtX(last->x);
                else target = GetNextCursorBar();
            } else {
                MoveBars(1);
                target = GetCursorBar();
            }
        } else {
            // On the newest bar of the series the view moves on by a full screen and the crosshair
            // settles on the last visible bar.
            MoveBars(m_view.m_barSlots);
            target = GetLastVisibleBar();
            if (target) target = SetCursorBarAtX(target->x);
        }
    }
    if (target) m_mousePoint = { target->x, target->y };
    POINT screen = m_mousePoint;
    PointToHost(&screen);
    if (m_host && m_host->hwnd) ClientToScreen(m_host->hwnd, &screen);
    // Set before SetCursorPos, which causes a mouse move of its own. The flag stays up while the
    // arrow key repeats and is cleared in OnKeyUp.
    m_ignoreMouseMove = 1;
    SetCursorPos(screen.x, screen.y);
    Invalidate();
    PublishViewState();
}

// Offers the release to each layer and returns 1 if at least one used it.
int CKLineWindowSingleGraph::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_LEFT || key == VK_RIGHT) m_ignoreMouseMove = 0;
    int result = 0;
    for (KLineGraphLayerI* layer : m_graphs) {
        if (!layer) continue;
        const int r = layer->OnKeyUp(key, repeat, flags);
        if (KLineLayerRepaints(r)) Invalidate();
        if (KLineLayerUsed(r)) result = 1;
    }
    return result;
}
