// The K-line window's keys: Enter and Esc for the crosshair, Left and Right to step the
// crosshair or page with Shift/Ctrl, Up and Down to zoom, Delete for the selected indicator.
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace {

bool KLineKeysHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

int CKLineWindowSingleGraph::OnKeyDown(UINT key, UINT, UINT)
{
    if (m_magnifier && m_magnifier->IsActive() && key != VK_ESCAPE) return 1;
    // Modified keys belong to the drawing tools, which take them only while they work on a
    // drawing; the chart has none to give them.
    if (KLineKeysHeld(VK_MENU) || KLineKeysHeld(VK_CONTROL) || KLineKeysHeld(VK_SHIFT)) {
        if (key != VK_LEFT && key != VK_RIGHT) return 0;
    }
    if (key == VK_HOME || key == VK_END) return 1;

    m_markingInterval = false;
    switch (key) {
    case VK_RETURN:
        UpdateHotGraph();
        if (m_crossCursor.m_shown) return 1;
        if (GetUIPropertyMgr()->settings.enterCycles) {
            if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
                instructions->Execute(L"CycleCW", {}, { { L"CallLater", L"true" } });
            return 1;
        }
        m_crossCursor.Show(true);
        m_paintScope = 1;
        Repaint();
        return 1;
    case VK_ESCAPE:
        if (m_crossCursor.m_shown) {
            m_crossCursor.Show(false);
            m_crossCursor.Refresh();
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
        if (m_magnifier && m_magnifier->OnKey(VK_ESCAPE)) {
            ClipCursor(nullptr);
            Repaint();
            return 1;
        }
        ClipCursor(nullptr);
        return 0;
    case VK_LEFT:
    case VK_RIGHT: {
        if (m_inactive) return 1;
        const bool shift = KLineKeysHeld(VK_SHIFT);
        if (shift || KLineKeysHeld(VK_CONTROL)) {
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
        if (cursor && cursor->seriesPos == m_view.m_firstBar) {
            MoveBars(-1);
            target = GetCursorBar();
        } else if (last && p.x > last->x + m_view.m_barWidth / 2) {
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
            if (cursor->seriesPos + 1 < m_view.m_shownBarCount + m_view.m_firstBar) {
                if (last && p.x > last->x + m_view.m_barWidth / 2) target = SetCursorBarAtX(last->x);
                else target = GetNextCursorBar();
            } else {
                MoveBars(1);
                target = GetCursorBar();
            }
        } else {
            MoveBars(m_view.m_barSlots);
            target = GetLastVisibleBar();
            if (target) target = SetCursorBarAtX(target->x);
        }
    }
    if (target) m_mousePoint = { target->x, target->y };
    POINT screen = m_mousePoint;
    PointToHost(&screen);
    if (m_host && m_host->hwnd) ClientToScreen(m_host->hwnd, &screen);
    m_ignoreMouseMove = 1;
    SetCursorPos(screen.x, screen.y);
    Invalidate();
    PublishViewState();
}

int CKLineWindowSingleGraph::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_LEFT || key == VK_RIGHT) m_ignoreMouseMove = 0;
    return 0;
}
