#include "controls/VekoSBCtrl.h"

#include "controls/VKTCtrlConfig.h"

IMPLEMENT_DYNAMIC(CVekoSBCtrlBase, CVekoControl)
IMPLEMENT_DYNAMIC(CVekoHSBCtrl, CVekoSBCtrlBase)
IMPLEMENT_DYNAMIC(CVekoVSBCtrl, CVekoSBCtrlBase)

BEGIN_MESSAGE_MAP(CVekoSBCtrlBase, CVekoControl)
ON_WM_PAINT()
END_MESSAGE_MAP()

CVekoSBCtrlBase::CVekoSBCtrlBase(bool vertical) : m_bVertical(vertical)
{
    CVKTCtrlConfig::InitScrollBar();
    m_nThickness = CVKTCtrlConfig::m_ScrollWidth;
    m_nCtrlClass = ClassScrollBar;
}

CVekoSBCtrlBase::~CVekoSBCtrlBase()
{
    // The bar goes with the derived object; the window must not outlive it.
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

RECT CVekoSBCtrlBase::Strip(const RECT& r) const
{
    RECT strip = r;
    if (m_bVertical)
        strip.left = r.right - m_nThickness;
    else
        strip.top = r.bottom - m_nThickness;
    return strip;
}

BOOL CVekoSBCtrlBase::Create(DWORD dwStyle, const RECT& r, CWnd* pParentWnd, UINT nID)
{
    if (!CVekoControl::Create(nullptr, nullptr, dwStyle, Strip(r), pParentWnd, nID)) return FALSE;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    Bar().Create(client, this);
    return TRUE;
}

void CVekoSBCtrlBase::AfterSubclassWindow()
{
    CVekoControl::AfterSubclassWindow();
    RECT place {};
    ::GetWindowRect(m_hWnd, &place);
    const HWND parent = ::GetParent(m_hWnd);
    POINT corners[2] = { { place.left, place.top }, { place.right, place.bottom } };
    if (parent) {
        ::ScreenToClient(parent, &corners[0]);
        ::ScreenToClient(parent, &corners[1]);
    }
    const RECT strip = Strip(RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y });
    ::MoveWindow(m_hWnd, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top, TRUE);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    Bar().Create(client, this);
}

void CVekoSBCtrlBase::ShowScrollBar(BOOL show) { CWnd::ShowWindow(show ? SW_SHOW : SW_HIDE); }

LRESULT CVekoSBCtrlBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == (m_bVertical ? WM_VSCROLL : WM_HSCROLL)) {
        ::PostMessageW(::GetParent(m_hWnd), message, wParam, lParam);
        return 0;
    }
    return CVekoControl::WindowProc(message, wParam, lParam);
}

void CVekoSBCtrlBase::OnPaint()
{
    CPaintDC dc(this);
    Bar().Draw(dc.m_hDC);
}
