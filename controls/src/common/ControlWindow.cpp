/*
 * Registers window classes for the owner-drawn controls and handles their brushes, stacking order,
 * mouse tracking and hiding. The functions keep no state and work on the handle or brush passed
 * in.
 */
#include "common/ControlWindow.h"

#include "platform/afx/afxwin.h"

namespace zrctrls {

BOOL RegisterControlClass(const wchar_t* name, UINT style, HBRUSH background)
{
    // Classes are kept per module: this library's, whoever creates the control.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing;
    // Only the success of the query counts; an existing class keeps its style and background,
    // whatever this call asks for.
    if (::GetClassInfoExW(instance, name, &existing)) return TRUE;

    WNDCLASSEXW wc;
    wc.style = style;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    // The platform has no system cursors; a class without one shows the arrow.
    wc.hCursor = HCURSOR();
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    if (!::RegisterClassExW(&wc)) AfxThrowResourceException();
    return TRUE;
}

void ReplaceSolidBrush(HBRUSH& brush, COLORREF color)
{
    // The old handle dies here, so copies of it held elsewhere become invalid.
    if (brush) ::DeleteObject(brush);
    brush = ::CreateSolidBrush(color);
}

void BringToTop(HWND hwnd)
{
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool TrackLeave(HWND hwnd, DWORD hoverMs)
{
    TRACKMOUSEEVENT track;
    track.cbSize = sizeof(track);
    track.dwFlags = hoverMs ? (TME_LEAVE | TME_HOVER) : TME_LEAVE;
    track.hwndTrack = hwnd;
    track.dwHoverTime = hoverMs ? hoverMs : HOVER_DEFAULT;
    return ::TrackMouseEvent(&track) != FALSE;
}

void HideIfOutside(HWND hwnd, POINT clientPoint)
{
    ::ClientToScreen(hwnd, &clientPoint);
    RECT window;
    ::GetWindowRect(hwnd, &window);
    // PtInRect leaves out the right and bottom edges: with a right edge of 100, a point at x = 100
    // hides the window.
    if (!::PtInRect(&window, clientPoint)) ::ShowWindow(hwnd, SW_HIDE);
}

void HideIfCursorOutside(HWND hwnd)
{
    POINT cursor;
    // An unreadable cursor position leaves the window as it is.
    if (!::GetCursorPos(&cursor)) return;
    RECT window;
    ::GetWindowRect(hwnd, &window);
    if (!InsideInclusive(window, cursor)) ::ShowWindow(hwnd, SW_HIDE);
}

}  // namespace zrctrls
