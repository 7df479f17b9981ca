// The size grip: a size-box scroll bar kept in the window's bottom-right corner.
#include "platform/afx/afxresizable.h"

CResizableGrip::~CResizableGrip() = default;

BOOL CResizableGrip::CreateSizeGrip(BOOL bVisible)
{
    CWnd* owner = GetResizableWnd();
    HWND parent = owner ? owner->GetSafeHwnd() : HWND();
    if (!parent) return FALSE;
    // Calling this again replaces the old grip instead of adding a second.
    DestroySizeGrip();
    m_visible = bVisible;
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // Made hidden at the origin; UpdateSizeGrip then places it and shows it if wanted.
    m_grip = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEGRIP, 0, 0, cx, cy, parent,
                             HMENU(), HINSTANCE(), nullptr);
    if (!m_grip) return FALSE;
    UpdateSizeGrip();
    return TRUE;
}

void CResizableGrip::DestroySizeGrip()
{
    // The grip may already have gone with its parent window, hence the test.
    if (IsWindow(m_grip)) DestroyWindow(m_grip);
    m_grip = HWND();
}

BOOL CResizableGrip::IsSizeGripVisible() const { return IsWindow(m_grip) && IsWindowVisible(m_grip); }

void CResizableGrip::SetSizeGripVisibility(BOOL bVisible)
{
    m_visible = bVisible;
    UpdateSizeGrip();
}

void CResizableGrip::UpdateSizeGrip()
{
    CWnd* owner = GetResizableWnd();
    HWND parent = owner ? owner->GetSafeHwnd() : HWND();
    // Nothing here follows the window's size, so this has to be called after each resize.
    if (!parent || !IsWindow(m_grip)) return;
    RECT client;
    GetClientRect(parent, &client);
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // Maximising hides the grip but leaves m_visible alone, so the next update after restoring
    // brings it back.
    const bool show = m_visible && !IsZoomed(parent);
    SetWindowPos(m_grip, HWND_TOP, client.right - cx, client.bottom - cy, cx, cy,
                 SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}
