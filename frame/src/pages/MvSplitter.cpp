/*
 * Keeps a window over its parent's whole client area on which tracking lines can be drawn in XOR
 * mode. CreateOverlay makes it with an empty rectangle, Cover sizes and shows it, and Uncover
 * hides it for the next use. Its erase and paint handlers draw nothing, so the picture already on
 * the screen stays visible under the lines.
 */
#include "frame/pages/MvSplitter.h"

#include "platform/afx/afxgdi.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

constexpr DWORD PanelStyleBit = 0x8;

}  // namespace

BEGIN_MESSAGE_MAP(CMvSplitter, CVekoDlg)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CMvSplitter::CreateOverlay(CWnd* parent, LPCWSTR title, DWORD style, UINT id)
{
    parentWnd = parent;
    LPCWSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    const RECT empty {};
    return Create(className, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | PanelStyleBit, empty, parent, id);
}

// The background brush belongs to the window class, so clearing it reaches every window of that
// class.
int CMvSplitter::OnCreate(LPCREATESTRUCT)
{
    Default();
    ::SetClassLongPtrW(GetSafeHwnd(), GCLP_HBRBACKGROUND, 0);
    return 0;
}

BOOL CMvSplitter::OnEraseBkgnd(CDC*) { return TRUE; }

// The BeginPaint and EndPaint pair marks the update region as done; without it Windows would keep
// sending WM_PAINT.
void CMvSplitter::OnPaint()
{
    PAINTSTRUCT ps;
    ::BeginPaint(GetSafeHwnd(), &ps);
    ::EndPaint(GetSafeHwnd(), &ps);
}

void CMvSplitter::Cover()
{
    CWnd* parent = GetParent();
    if (!parent) return;
    RECT client {};
    parent->GetClientRect(&client);
    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, client.left, client.top, client.right - client.left,
                   client.bottom - client.top, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
}

void CMvSplitter::Uncover() { ShowWindow(SW_HIDE); }

// XOR with white inverts the pixels, so a second call with the same arguments removes the line.
// Position 100 covers 99 to 101, and from 10 with length 50 covers 10 to 59, because LineTo leaves
// out its end point.
void CMvSplitter::DrawTrackingLine(bool horizontal, int position, int from, int length)
{
    const HWND window = GetSafeHwnd();
    if (!::IsWindow(window)) return;
    const HDC dc = ::GetDC(window);
    if (!dc) return;
    const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const int oldRop = ::SetROP2(dc, R2_XORPEN);
    for (int offset = -1; offset <= 1; ++offset) {
        const int at = position + offset;
        if (horizontal) {
            ::MoveToEx(dc, from, at, nullptr);
            ::LineTo(dc, from + length, at);
        } else {
            ::MoveToEx(dc, at, from, nullptr);
            ::LineTo(dc, at, from + length);
        }
    }
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(window, dc);
}
