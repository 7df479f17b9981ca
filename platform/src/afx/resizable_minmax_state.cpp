// The tracking sizes and maximised placement of a resizable window, and its rectangle saved
// in the registry store.
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/afx/afxresizable.h"
#include "platform/registry.h"

void CResizableMinMax::MinMaxInfo(MINMAXINFO* lpMMI) const
{
    if (!lpMMI) return;
    // Limits that were never set keep the values the caller put in the structure.
    if (m_bUseMinTrack) lpMMI->ptMinTrackSize = m_ptMinTrackSize;
    if (m_bUseMaxTrack) lpMMI->ptMaxTrackSize = m_ptMaxTrackSize;
    if (m_bUseMaxRect) {
        lpMMI->ptMaxPosition = m_ptMaxPos;
        lpMMI->ptMaxSize = m_ptMaxSize;
    }
}

void CResizableMinMax::SetMinTrackSize(const CSize& size)
{
    m_ptMinTrackSize = POINT { size.cx, size.cy };
    m_bUseMinTrack = TRUE;
}

void CResizableMinMax::SetMaxTrackSize(const CSize& size)
{
    m_ptMaxTrackSize = POINT { size.cx, size.cy };
    m_bUseMaxTrack = TRUE;
}

void CResizableMinMax::SetMaximizedRect(const CRect& rc)
{
    m_ptMaxPos = POINT { rc.left, rc.top };
    // The maximised size is kept as width and height, although it is given as a rectangle.
    m_ptMaxSize = POINT { rc.right - rc.left, rc.bottom - rc.top };
    m_bUseMaxRect = TRUE;
}

namespace {

constexpr const wchar_t* kValueName = L"WindowRect";

std::wstring KeyFor(LPCWSTR section)
{
    const CWinApp* app = AfxGetApp();
    // A missing or empty application name falls back to a fixed one. Saving and loading both build
    // the key here, so for section Main it is Software\Application\Main in either direction.
    const wchar_t* name = app && app->m_pszAppName && *app->m_pszAppName ? app->m_pszAppName : L"Application";
    return std::wstring(L"Software\\") + name + L"\\" + section;
}

// A rectangle of negative size keeps the window's own size; one off every monitor moves onto
// the primary monitor's work area.
RECT PlaceOnAMonitor(RECT r, HWND hwnd)
{
    // The position is kept and only the size replaced; a width or height of zero counts as well.
    if (r.right <= r.left || r.bottom <= r.top) {
        RECT current;
        GetWindowRect(hwnd, &current);
        r.right = r.left + (current.right - current.left);
        r.bottom = r.top + (current.bottom - current.top);
    }
    // Touching a monitor anywhere is enough for the rectangle to stay where it is.
    if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return r;
    MONITORINFO info;
    GetMonitorInfoW(MonitorFromPoint(POINT {}, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT work = info.rcWork;
    // Shrunk to fit the work area first, then centred. With a work area of 1920 by 1040 at 0,0, a
    // window of 800 by 600 lands at 560,220.
    const LONG w = std::min(r.right - r.left, work.right - work.left);
    const LONG h = std::min(r.bottom - r.top, work.bottom - work.top);
    const LONG x = work.left + (work.right - work.left - w) / 2, y = work.top + (work.bottom - work.top - h) / 2;
    return RECT { x, y, x + w, y + h };
}

}  // namespace

BOOL CResizableState::SaveWindowRect(LPCWSTR pszSection, BOOL bRectOnly)
{
    CWnd* owner = GetResizableWnd();
    HWND hwnd = owner ? owner->GetSafeHwnd() : HWND();
    if (!hwnd || !pszSection) return FALSE;
    RECT r;
    GetWindowRect(hwnd, &r);
    // With bRectOnly the flag is written as 0 even for a maximised window.
    const int maximised = !bRectOnly && IsZoomed(hwnd) ? 1 : 0;
    wchar_t text[96];
    // The text reads like 10,20,810,620,0, and LoadWindowRect parses the fields in this same
    // order.
    std::swprintf(text, 96, L"%ld,%ld,%ld,%ld,%d", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom), maximised);
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyFor(pszSection).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr))
        return FALSE;
    // The size is in bytes and includes the terminator, as a REG_SZ value should.
    const auto bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CResizableState::LoadWindowRect(LPCWSTR pszSection, BOOL bRectOnly)
{
    CWnd* owner = GetResizableWnd();
    HWND hwnd = owner ? owner->GetSafeHwnd() : HWND();
    if (!hwnd || !pszSection) return FALSE;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyFor(pszSection).c_str(), 0, KEY_READ, &key)) return FALSE;
    wchar_t text[96] {};
    // One character is held back, so the zeroed buffer stays terminated even if the stored text is
    // not. A longer value makes the query fail, and the window is left alone.
    DWORD type = 0, bytes = sizeof(text) - sizeof(wchar_t);
    const LSTATUS status = RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return FALSE;
    long l = 0, t = 0, r = 0, b = 0;
    int maximised = 0;
    // Four numbers are enough; without the fifth, maximised stays 0.
    if (std::swscanf(text, L"%ld,%ld,%ld,%ld,%d", &l, &t, &r, &b, &maximised) < 4) return FALSE;
    const RECT placed = PlaceOnAMonitor(RECT { static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b) }, hwnd);
    SetWindowPos(hwnd, HWND(), placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A hidden window is not maximised, because ShowWindow would make it appear.
    if (!bRectOnly && maximised == 1 && IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    return TRUE;
}
