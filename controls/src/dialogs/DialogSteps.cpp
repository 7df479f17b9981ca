/*
 * Small helpers without state of their own for three jobs: taking frame styles off child dialogs,
 * painting a flat border or background, and keeping track of the control that should hold the
 * focus. FrameStrips supplies the geometry for both InvalidateFrame and PaintFrame, so what is
 * marked dirty is what gets painted, provided both are given the same width. The remembered focus
 * window belongs to the caller; RestoreFocus updates it, FocusLastOrSelf just reads it.
 */
#include "DialogSteps.h"

#include "platform/windlg.h"

namespace dialogs {

void StripChildStyles(HWND dialog)
{
    // Without WS_CHILD nothing is changed, so a pop-up dialog keeps its caption.
    const LONG style = ::GetWindowLongW(dialog, GWL_STYLE);
    if (!(style & WS_CHILD)) return;
    ::SetWindowLongW(dialog, GWL_STYLE, style & ~static_cast<LONG>(WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    const LONG exStyle = ::GetWindowLongW(dialog, GWL_EXSTYLE);
    ::SetWindowLongW(dialog, GWL_EXSTYLE, exStyle & ~static_cast<LONG>(WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME));
}

void FrameStrips(const RECT& c, LONG width, RECT strips[4])
{
    // A 100 by 50 client with width 2 gives a top strip of rows 0 to 2, a bottom one of rows 48 to
    // 50, a left one of columns 0 to 2 and a right one of columns 98 to 100. The corners belong to
    // two strips each.
    strips[0] = { c.left, c.top, c.right, c.top + width };
    strips[1] = { c.left, c.bottom - width, c.right, c.bottom };
    strips[2] = { c.left, c.top, c.left + width, c.bottom };
    strips[3] = { c.right - width, c.top, c.right, c.bottom };
}

void InvalidateFrame(CWnd& dialog, LONG width)
{
    RECT client, strips[4];
    dialog.GetClientRect(&client);
    FrameStrips(client, width, strips);
    for (const RECT& strip : strips) dialog.InvalidateRect(&strip, TRUE);
}

void PaintFrame(CWnd& dialog, BOOL draw, COLORREF color, LONG width)
{
    // Constructed even when nothing is to be drawn: its BeginPaint validates the update region,
    // without which WM_PAINT would keep coming.
    CPaintDC dc(&dialog);
    if (!draw) return;
    RECT client, strips[4];
    dialog.GetClientRect(&client);
    FrameStrips(client, width, strips);
    HBRUSH brush = ::CreateSolidBrush(color);
    for (const RECT& strip : strips) ::FillRect(dc, &strip, brush);
    ::DeleteObject(brush);
}

bool FillBackground(CWnd& dialog, CDC* dc, COLORREF color)
{
    const HDC target = dc ? dc->GetSafeHdc() : HDC();
    if (!target) return true;
    HDC memory = ::CreateCompatibleDC(target);
    if (!memory) return false;
    RECT client;
    dialog.GetClientRect(&client);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(memory, &client, brush);
    ::DeleteObject(brush);
    ::BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    return true;
}

bool RestoreFocus(HWND& lastFocus)
{
    if (lastFocus && ::IsWindow(lastFocus)) {
        // Already there: setting it again would only come back here.
        if (::GetFocus() != lastFocus) ::SetFocus(lastFocus);
        return true;
    }
    // GetFocus gives null while no window of this thread has the focus; the earlier value is then
    // kept.
    if (HWND focus = ::GetFocus()) lastFocus = focus;
    return false;
}

void FocusLastOrSelf(CWnd& dialog, HWND lastFocus)
{
    if (!dialog.GetSafeHwnd()) return;
    ::SetFocus(lastFocus && ::IsWindow(lastFocus) ? lastFocus : dialog.GetSafeHwnd());
}

bool IsAtOrBelow(HWND window, HWND target)
{
    if (!target) return false;
    // For a pop-up, GetParent returns the owner, so the walk also climbs from an owned window to
    // its owner.
    for (HWND w = window; w; w = ::GetParent(w))
        if (w == target) return true;
    return false;
}

bool ReachesBefore(HWND start, HWND target, HWND dialog)
{
    if (!start || !::IsWindow(start)) return false;
    for (HWND w = start; w; w = ::GetParent(w)) {
        // Tested before the target, so a target equal to the dialog gives false.
        if (w == dialog) return false;
        if (w == target) return true;
    }
    return false;
}

}  // namespace dialogs
