/*
 * Maps prices to colours and gives the panels a common font, child dialog and background.
 * MakePanel builds its dialog in memory from one template shared by its calls, and PaintFace runs
 * a whole paint cycle, so its caller must not call BeginPaint as well.
 */
#include "gallery_look.h"

#include <cwchar>

#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"

namespace gallery {

COLORREF Face() { return ::GetSysColor(COLOR_BTNFACE); }

COLORREF Tone(int price, const Row& row)
{
    const int side = row.Against(price);
    return side > 0 ? kUp : side < 0 ? kDown : kText;
}

LOGFONTW SongFont(int height, int weight)
{
    LOGFONTW font {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(font.lfFaceName, L"宋体");
    return font;
}

bool MakePanel(CDialog& panel, CWnd* parent, const RECT& rect, CFont& font)
{
    static const platform::DialogTemplate form = [] {
        platform::DialogTemplate t(0, 150, 150, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
        t.Font(L"宋体", 9);
        return t;
    }();
    if (!panel.CreateIndirect(&form, parent)) return false;
    // The template's 150 by 150 is in dialog units, so the caller's pixel rectangle is applied
    // once the window exists.
    panel.SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    // The window keeps the font's handle, not a copy, so the font must outlive the panel.
    panel.SetFont(&font);
    return true;
}

void PaintFace(HWND hwnd, const std::function<void(HDC dc, const RECT& client)>& more)
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    const HBRUSH face = ::CreateSolidBrush(Face());
    ::FillRect(dc, &client, face);
    ::DeleteObject(face);
    if (more) more(dc, client);
    ::EndPaint(hwnd, &ps);
}

}  // namespace gallery
