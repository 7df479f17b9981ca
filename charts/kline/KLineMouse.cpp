// The K-line window's mouse handling: the activation and guide steps of a press, the sub-graph
// count buttons, the pane dividers, dragging the chart sideways by whole bars, the crosshair
// click and the double click on a sub-graph.
#include <cstdlib>
#include <string>

#include "charts/component/ChartHelpers.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineGraphLayer.h"
#include "sdk/component/ServiceGetter.h"

// One flag for all K-line windows: a double click on a sub-graph of any of them restores.
bool& KLineSubGraphMaximised()
{
    static bool maximised = false;
    return maximised;
}

namespace {

bool KLineMouseRectEmpty(const RECT& r) { return r.right - r.left <= 0 || r.bottom - r.top <= 0; }

bool KLineMouseTradeLineSelected(TradeLineMgrI* lines) { return lines && !lines->GetCurrentLineId().empty(); }

}  // namespace

void CKLineWindowSingleGraph::ComputeViewButtons()
{
    RECT box {};
    if (m_showRightAxis)
        box = { m_timeAxisRect.right, m_timeAxisRect.top, m_rcClient.right, m_timeAxisRect.bottom };
    else if (m_showLeftAxis)
        box = { m_rcClient.left, m_timeAxisRect.top, m_timeAxisRect.left, m_timeAxisRect.bottom };
    const int mid = (box.left + box.right) / 2;
    m_addViewRect = { box.left, box.top, mid, box.bottom };
    m_removeViewRect = { mid, box.top, box.right, box.bottom };
}

void CKLineWindowSingleGraph::ConfineCursorToLocal(const RECT& local)
{
    RECT r = local;
    RectToHost(&r);
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    if (m_host && m_host->hwnd) {
        ClientToScreen(m_host->hwnd, &corners[0]);
        ClientToScreen(m_host->hwnd, &corners[1]);
    }
    const RECT screen { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    ClipCursor(&screen);
}

void CKLineWindowSingleGraph::NotifyActivation()
{
    if (m_host && m_host->hwnd) {
        PostMessageW(m_host->hwnd, 10000, 0, 0);
        if (GetFocus() != m_host->hwnd) SetFocus(m_host->hwnd);
    }
}

int CKLineWindowSingleGraph::OnLButtonDown(UINT flags, POINT point)
{
    m_ignoreMouseMove = 0;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    if (!PtInRect(&m_rcClient, point)) return 0;

    m_markingInterval = false;
    m_pressedHere = true;
    NotifyActivation();
    if (m_showGuideOnPress) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">()) {
            Veko::Interface::InstructParams params;
            params[L"Name"] = L"KLineHelp";
            params[L"Type"] = L"NoAnchor";
            instructions->Execute(L"ShowUserGuid", params, Veko::Interface::InstructParams());
        }
        m_showGuideOnPress = false;
    }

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
    const auto behaviour = [this] {
        if (const auto svc = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
            svc->SetProperty(229, std::to_wstring(m_viewCount));
    };
    if (PtInRect(&m_addViewRect, point)) {
        if (m_viewCount + 1 > 6) {
            zrgraph::ShowFlushMsgBox(L"组图个数已达到上限，不能再增加！");
        } else if (m_viewCount >= 1 && m_viewCount < 12) {
            SetViewCount(m_viewCount + 1, 0);
            behaviour();
        }
    } else if (PtInRect(&m_removeViewRect, point)) {
        if (m_viewCount - 1 <= 0) {
            zrgraph::ShowFlushMsgBox(L"组图个数已达到下限，不能再减少！");
        } else if (m_viewCount > 1 && m_viewCount <= 12) {
            SetViewCount(m_viewCount - 1, 0);
            behaviour();
        }
    }

    if (m_magnifier && m_tradeLines && KLineMouseTradeLineSelected(m_tradeLines)
        && m_magnifier->OnLButtonDown(flags, point.x, point.y)) {
        Repaint();
        return 0;
    }
    if (m_tradeLines && m_tradeLines->OnLButtonDown(flags, point.x, point.y)) {
        Repaint();
        return 0;
    }

    m_mousePoint = point;
    UpdateHotGraph();

    const int panes = static_cast<int>(m_panes.size());
    for (int i = 1; i < panes && i < m_viewCount; ++i) {
        const int top = m_panes[i].rect.top;
        if (top - 3 < point.y && point.y < top + 3) {
            m_dragDivider = i;
            m_cursorKind = 5;
            if (m_showLeftAxis || m_showRightAxis) {
                RECT u {};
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

    m_pressPoint = point;
    m_leftDown = true;

    if (KLineWindowMouseDragMode()) {
        if (m_hotGraph == 0) {
            m_dragging = 1;
            m_cursorKind = 8;
            m_markingInterval = false;
            if (const HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND)) SetCursor(hand);
        }
    } else {
        const bool leftOnly = m_showLeftAxis && !m_showRightAxis;
        const bool rightOnly = m_showRightAxis && !m_showLeftAxis;
        const RECT strip { m_rcClient.left + (rightOnly ? 0 : m_view.m_leftAxisWidth), m_rcClient.bottom - m_timeAxisHeight,
                           m_rcClient.right - (leftOnly ? 0 : m_view.m_rightAxisWidth), m_rcClient.bottom };
        if (PtInRect(&strip, point)) {
            m_dragging = 1;
            ConfineCursorToLocal(strip);
            return 0;
        }
    }
    // Without bars there is no line to select: the crosshair stays available.
    m_crossCursor.m_enabled = true;
    return 0;
}

int CKLineWindowSingleGraph::OnLButtonUp(UINT, POINT point)
{
    m_ignoreMouseMove = 0;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    if (!PtInRect(&m_rcClient, point)) return 0;
    if (!KLineMouseTradeLineSelected(m_tradeLines)) ClipCursor(nullptr);

    m_mousePoint = point;
    UpdateHotGraph();
    const bool wasPressed = m_pressedHere;
    m_pressedHere = false;
    m_leftDown = false;

    const bool dblClickCross = GetUIPropertyMgr()->settings.doubleClickCross;
    if (!dblClickCross && m_crossCursor.m_shown) {
        m_crossCursor.Show(false);
        Invalidate();
        return 1;
    }
    if (KLineMouseTradeLineSelected(m_tradeLines)) return 1;

    if (m_dragging) {
        m_dragging = 0;
    } else if (m_markingInterval) {
        // The interval menu comes with the interval marking.
    } else if (IsDraggingDivider()) {
        ClipCursor(nullptr);
        EndDividerDrag();
        Invalidate();
    } else if (m_cursorKind != 0 && m_cursorKind != 1 && m_cursorKind != 2 && m_cursorKind != 11 && wasPressed
               && !dblClickCross && !HasSelectedIndex() && PtInRect(&m_plotRect, point) && m_hotGraph == 0) {
        m_crossCursor.SetMode(1);
        m_crossCursor.Show(!m_crossCursor.m_shown);
        SetCursorBarAtX(point.x);
        m_crossCursor.Refresh();
    }
    return 1;
}

int CKLineWindowSingleGraph::OnRButtonDown(UINT, POINT point)
{
    if (m_magnifier && m_magnifier->IsActive()) return 0;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    if (!PtInRect(&m_rcClient, point)) return 0;
    NotifyActivation();
    m_pressPoint = point;
    m_mousePoint = point;
    m_rightDown = true;
    m_markingInterval = false;
    UpdateHotGraph();
    return 0;
}

int CKLineWindowSingleGraph::OnRButtonUp(UINT flags, POINT point)
{
    m_rightDown = false;
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible()) return 0;
    PointToLocal(&point);
    if (!PtInRect(&m_rcClient, point)) return 0;
    m_dragging = 0;
    if (m_suppressRightUp) {
        m_suppressRightUp = 0;
        return 1;
    }
    const bool magnifierMode = KLineMouseTradeLineSelected(m_tradeLines) && m_tradeLines->OnRButtonUp() != 3;
    if (!magnifierMode) {
        ClipCursor(nullptr);
        m_mousePoint = point;
        UpdateHotGraph();
        return 0;
    }
    if (m_magnifier) {
        const int r = m_magnifier->OnRButton(flags, point.x, point.y);
        if (CTradeLineI* line = m_tradeLines->GetCurrentLineEntry()) line->SetFlag(r != 0);
    }
    Invalidate();
    return 1;
}

int CKLineWindowSingleGraph::OnLButtonDblClk(UINT, POINT point)
{
    PointToLocal(&point);
    if ((m_magnifier && m_magnifier->IsActive()) || KLineMouseTradeLineSelected(m_tradeLines)) return 0;
    const int count = static_cast<int>(m_panes.size());
    for (int i = 0; i < count; ++i) {
        if (!PtInRect(&m_panes[i].rect, point)) continue;
        if (i == 0) {
            if (!GetUIPropertyMgr()->settings.doubleClickCross) RunDoubleClickAction(point);
            else m_crossCursor.Show(!m_crossCursor.m_shown);
        } else if (KLineSubGraphMaximised()) {
            LayoutPanes();
            KLineSubGraphMaximised() = false;
        } else {
            const int bottom = m_rcClient.bottom - m_timeAxisHeight;
            for (int j = 1; j < count; ++j) {
                RECT& r = m_panes[j].rect;
                r.top = j == i ? m_panes[0].rect.bottom : bottom;
                r.bottom = bottom;
                if (j < static_cast<int>(m_graphs.size()) && m_graphs[j]) m_graphs[j]->SetPos(r);
            }
            KLineSubGraphMaximised() = true;
        }
        break;
    }
    Invalidate();
    return 0;
}

void CKLineWindowSingleGraph::RunDoubleClickAction(POINT point)
{
    if (!PtInRect(&m_plotRect, point)) return;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (m_dblClickOp == 0 && m_host && m_host->hwnd) {
        const std::wstring maxText = L"MAX";
        bool maximised = false;
        SendMessageW(m_host->hwnd, 30112, reinterpret_cast<WPARAM>(maxText.c_str()), reinterpret_cast<LPARAM>(&maximised));
        const std::wstring next = maximised ? L"Normal" : L"MAX";
        SendMessageW(m_host->hwnd, 30111, reinterpret_cast<WPARAM>(next.c_str()), 0);
    } else if (m_dblClickOp == 1 && instructions) {
        instructions->Execute(L"UndoCW", Veko::Interface::InstructParams(), Veko::Interface::InstructParams());
    }
}

int CKLineWindowSingleGraph::OnMouseMove(UINT, POINT point)
{
    if (KLineMouseRectEmpty(m_rcClient) || !IsVisible() || m_ignoreMouseMove) return 0;
    PointToLocal(&point);
    if (point.x == m_mousePoint.x && point.y == m_mousePoint.y) return 0;
    m_mousePoint = point;

    const bool leftDrags = GetUIPropertyMgr()->settings.leftDrag;
    // The drag mode keeps its value; only the drag itself follows the buttons.
    m_dragging = (leftDrags ? m_leftDown : m_rightDown) ? 1 : 0;
    if (KLineWindowMouseDragMode() && m_leftDown && m_hotGraph == 0) m_dragging = 1;

    if (IsDraggingDivider()) {
        Invalidate();
        UpdateCursorShape();
        return 1;
    }
    const int panes = static_cast<int>(m_panes.size());
    for (int i = 1; i < panes && i < m_viewCount; ++i) {
        if (std::abs(point.y - m_panes[i].rect.top) < 3) {
            m_cursorKind = 5;
            UpdateCursorShape();
            return 1;
        }
    }
    if (PtInRect(&m_timeAxisRect, point)) m_cursorKind = 9;

    if (m_view.m_totalBars != 0 && m_dragging) {
        m_crossCursor.Show(false);
        const int dx = m_mousePoint.x - m_pressPoint.x;
        const double pitch = GetBarPitch();
        if (pitch > 0 && pitch <= std::abs(dx)) {
            const int n = static_cast<int>(dx / pitch);
            MoveBars(-n);
            const int shift = static_cast<int>(pitch * n);
            if (shift == 0) m_pressPoint.x = m_mousePoint.x;
            else m_pressPoint.x += shift;
            if (m_rightDown) m_suppressRightUp = 1;
            if (const HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND)) SetCursor(hand);
        }
        Invalidate();
        UpdateCursorShape();
        return 1;
    }

    RefreshCursorPrice(point);
    m_overGraph = 0;
    for (std::size_t i = 0; i < m_graphs.size(); ++i) {
        if (!m_graphs[i]) continue;
        const RECT title = m_graphs[i]->GetTitleRect();
        const RECT draw = m_graphs[i]->GetDrawRect();
        if (PtInRect(&title, point) || PtInRect(&draw, point)) {
            const KLineBarAnchor* bar = GetCursorBar();
            if (!bar || bar->x != point.x) SetCursorBarAtX(point.x);
            m_overGraph = 1;
            PublishViewState();
            break;
        }
    }
    if (m_overGraph) RedrawCursorLayers(point);
    UpdateCursorShape();
    return 1;
}

void CKLineWindowSingleGraph::OnMouseLeave()
{
    CBaseUI::OnMouseLeave();
    Invalidate();
}
