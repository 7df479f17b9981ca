#include "combopanel/trade/MiniMoneyBarWindow.h"

#include "combopanel/panels/PanelParams.h"
#include "combopanel/trade/MiniMoneyBar.h"
#include "combopanel/trade/TradeServices.h"
#include "platform/afx/afxwin.h"

namespace vktframe::trade {

CWMiniMoneyBar::CWMiniMoneyBar(const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TakeDataIds(*this, params);
    auto bar = std::make_unique<CMiniMoneyBar>();
    if (!bar->Create(CWnd::FromHandle(MainFrameWindow()))) return;
    bar->ShowWindow(SW_SHOW);
    m_bar = std::move(bar);
}

CWMiniMoneyBar::~CWMiniMoneyBar()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_bar && m_bar->GetSafeHwnd()) m_bar->DestroyWindow();
    m_bar.reset();
}

HWND CWMiniMoneyBar::BarWindow() const { return m_bar ? m_bar->GetSafeHwnd() : HWND(); }

void CWMiniMoneyBar::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND window = BarWindow()) ::SetParent(window, parent);
}

HWND CWMiniMoneyBar::GetParent(std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND window = BarWindow();
    return window ? ::GetParent(window) : HWND();
}

void CWMiniMoneyBar::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND window = BarWindow()) ::InvalidateRect(window, nullptr, TRUE);
}

void CWMiniMoneyBar::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    const HWND window = BarWindow();
    if (!window) return;
    ::ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    if (show) ::InvalidateRect(window, nullptr, TRUE);
    ::PostMessageW(window, MoneyBarCheckMsg, 0, 0);
}

void CWMiniMoneyBar::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND window = BarWindow()) ::MoveWindow(window, x, y, width, height, TRUE);
}

BOOL CWMiniMoneyBar::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return BarWindow() ? m_bar->PreTranslateMessage(msg) : FALSE;
}

HWND CWMiniMoneyBar::GetHandle() const { return BarWindow(); }

}  // namespace vktframe::trade
