/*
 * Hosts the toolbar, a window of its own, inside a content window, so that showing, activating,
 * placing and destroying the one drives the other. The constructor creates the toolbar with the
 * active frame window as owner and gives it a handle back to this object; PreDestroy takes that
 * link and the toolbar away again. The remaining calls test m_toolBar first and do nothing, or
 * return an empty result, once it is gone.
 */
#include "drawing/toolbar/DrawCustomToolBarCW.h"

#include "drawing/toolbar/DrawCustomToolBar.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

namespace Veko::LineKit {

namespace {

// The insets of the toolbar from the chart's top right corner, in pixels, not scaled.
constexpr int Inset = 50;

HWND ActiveFrameWindow()
{
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetActiveFrameWnd() : HWND();
}

}  // namespace

DrawCustomToolBarCW::DrawCustomToolBarCW()
{
    // Makes this module's MFC state current until the method returns; MFC looks up its window maps
    // and resources through the current state.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    SetType(L"LineKit");
    m_toolBar = std::make_unique<CDrawCustomToolBar>();
    // This closes a cycle: the toolbar is owned here and refers back. PreDestroy breaks it.
    m_toolBar->SetContentWindow(Utility::Handle<Interface::ContentWindowI>(this));
    const HWND owner = ActiveFrameWindow();
    // Without an active frame the toolbar is created with a null parent.
    m_owner = owner ? CWnd::FromHandle(owner) : nullptr;
    m_toolBar->Create(m_owner);
}

DrawCustomToolBarCW::~DrawCustomToolBarCW() = default;

void DrawCustomToolBarCW::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The base class is told first, even when no toolbar is left to show.
    Kernel::ContentWindow::Show(show);
    if (!m_toolBar || !m_toolBar->GetSafeHwnd()) return;
    m_toolBar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) m_toolBar->Invalidate();
}

void DrawCustomToolBarCW::Activate()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_toolBar && m_toolBar->GetSafeHwnd()) m_toolBar->SetActiveWindow();
}

BOOL DrawCustomToolBarCW::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // FALSE tells the caller that the message was not consumed and goes on to normal dispatch.
    return m_toolBar && m_toolBar->GetSafeHwnd() ? m_toolBar->PreTranslateMessage(msg) : FALSE;
}

void DrawCustomToolBarCW::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_toolBar) return;
    // The toolbar's handle on this window goes first: it holds a reference.
    m_toolBar->SetContentWindow({});
    if (m_toolBar->GetSafeHwnd()) m_toolBar->DestroyWindow();
    m_toolBar.reset();
}

void DrawCustomToolBarCW::PlaceToolBar()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_toolBar || !m_toolBar->GetSafeHwnd()) return;
    CRect bar;
    m_toolBar->GetWindowRect(&bar);
    const auto windows = Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto active = windows ? windows->GetActiveWindow() : Utility::Handle<Interface::ContentWindowI>();
    // The chart's rectangle is taken as client coordinates of this frame, hence the conversion to
    // the screen below.
    const HWND frame = ActiveFrameWindow();
    // Without the frame the chart's rectangle cannot be placed on the screen: the toolbar stays.
    if (active && frame && ::IsWindow(frame)) {
        RECT chart = active->GetRect();
        POINT corners[2] = { { chart.left, chart.top }, { chart.right, chart.bottom } };
        ::ClientToScreen(frame, &corners[0]);
        ::ClientToScreen(frame, &corners[1]);
        const int width = bar.Width(), height = bar.Height();
        // Keeps the size and moves the corner. With the chart at (100,200)-(900,700) on the screen
        // and a 300 by 40 bar, the result is (550,250)-(850,290).
        bar = CRect(corners[1].x - Inset - width, corners[0].y + Inset, corners[1].x - Inset, corners[0].y + Inset + height);
    }
    m_toolBar->MoveWindow(&bar, TRUE);
}

std::wstring DrawCustomToolBarCW::ApplyCurrentTool()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_toolBar ? m_toolBar->ApplyCurrentTool() : std::wstring();
}

std::wstring DrawCustomToolBarCW::EndOperation(const std::wstring& tool)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_toolBar ? m_toolBar->EndOperation(tool) : std::wstring();
}

bool DrawCustomToolBarCW::IsKeepPenStyle() const
{
    return m_toolBar && m_toolBar->IsKeepPenStyle();
}

}  // namespace Veko::LineKit
