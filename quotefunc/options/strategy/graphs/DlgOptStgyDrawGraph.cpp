/*
 * Hosts two graphs in one child window and lets each paint through the window's own paint cycle.
 * The graphs live from OnCreate to OnDestroy, and the methods that use them test for null outside
 * that span. Size and mouse messages go to both through ToBoth, so the hidden graph stays up to
 * date, and each is followed by an invalidation that leads to OnPaint.
 */
#include "options/strategy/graphs/DlgOptStgyDrawGraph.h"

#include <algorithm>

#include "dialogs/ZRFuncDialogTemplates.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

BEGIN_MESSAGE_MAP(CDlgOptStgyDrawGraph, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgOptStgyDrawGraph::CDlgOptStgyDrawGraph() : CDialog(TemplateId, nullptr) { m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId); }

CDlgOptStgyDrawGraph::~CDlgOptStgyDrawGraph()
{
    // Destroyed here while the members and this class's message map still exist, since OnDestroy
    // needs both.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgOptStgyDrawGraph::Create(CWnd* parent) { return CreateIndirect(ZRFuncDialogTemplate(TemplateId), parent) && GetSafeHwnd(); }

void CDlgOptStgyDrawGraph::SetStock(const Veko::STKPTR& stock)
{
    // A stock set before the window exists reaches no graph and is not remembered.
    if (payoff) payoff->SetStock(stock);
    if (probability) probability->SetStock(stock);
}

void CDlgOptStgyDrawGraph::ToBoth(UINT message, WPARAM first, LPARAM second)
{
    if (payoff) payoff->HandleMessage(message, first, second);
    if (probability) probability->HandleMessage(message, first, second);
}

int CDlgOptStgyDrawGraph::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    probability = std::make_unique<COptionStrategyBlockRectGL>(this);
    payoff = std::make_unique<COptionStrategyBlockRect>(this);
    return 0;
}

void CDlgOptStgyDrawGraph::OnSize(UINT, int cx, int cy)
{
    Default();
    const auto side = [](int v) { return static_cast<LPARAM>(std::max(v, 0) & 0xFFFF); };
    // Packed like the lParam of WM_SIZE, width in the low word: 800 by 600 gives 800 + 600 * 65536
    // = 39322400.
    ToBoth(CStrategyGraph::SizeMessage, 0, side(cx) + side(cy) * 65536);
    Invalidate(FALSE);
}

void CDlgOptStgyDrawGraph::OnMouseMove(UINT, CPoint point)
{
    // Windows reports a leave once per request, so OnMouseLeave clears the flag and the next move
    // asks again.
    if (!mouseTracked) {
        TRACKMOUSEEVENT track {};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&track);
        mouseTracked = true;
    }
    ToBoth(CStrategyGraph::MouseMoveMessage, static_cast<WPARAM>(point.x), static_cast<LPARAM>(point.y));
    Invalidate(FALSE);
    Default();
}

LRESULT CDlgOptStgyDrawGraph::OnMouseLeave(WPARAM, LPARAM)
{
    if (!mouseTracked) return 0;
    mouseTracked = false;
    ToBoth(CStrategyGraph::MouseMoveMessage, static_cast<WPARAM>(-1), 0);
    Invalidate(FALSE);
    return 0;
}

// Claims the erase as done, which avoids a flash of background before the graph is painted.
BOOL CDlgOptStgyDrawGraph::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgOptStgyDrawGraph::OnPaint()
{
    CPaintDC dc(this);
    CStrategyGraph* graph = shownGraph == ProbabilityGraph ? static_cast<CStrategyGraph*>(probability.get())
                                                           : static_cast<CStrategyGraph*>(payoff.get());
    if (!graph) return;
    graph->targetDC = dc.GetSafeHdc();
    ::SetBkMode(graph->memoryDC, TRANSPARENT);
    graph->Repaint();
    // The DC dies with this method, so the graph must not keep it.
    graph->targetDC = {};
}

void CDlgOptStgyDrawGraph::OnDestroy()
{
    payoff.reset();
    probability.reset();
    Default();
}

}  // namespace zrfunc::stgy
