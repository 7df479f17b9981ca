#include "options/strategy/lists/DlgOptStgyTip.h"

#include <algorithm>

#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrfunc::stgy {

namespace {

constexpr wchar_t TipLineEnd[] = L"\r\n";

// The lines a "\r\n" ends, in order.
std::vector<std::wstring> TipEndedLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(TipLineEnd, start);
        if (end == std::wstring::npos) return lines;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

}  // namespace

CDlgOptStgyTip::CDlgOptStgyTip() : CDialogEx(TemplateId, nullptr)
{
    LOGFONTW description {};
    description.lfHeight = 15;
    description.lfWeight = 400;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfPitchAndFamily = FF_SWISS;
    std::wcscpy(description.lfFaceName, L"Tahoma");
    font = ::CreateFontIndirectW(&description);
}

CDlgOptStgyTip::~CDlgOptStgyTip()
{
    if (GetSafeHwnd()) DestroyWindow();
    if (font) ::DeleteObject(font);
}

BOOL CDlgOptStgyTip::CreateTip()
{
    const platform::DialogTemplate* shared = ZRFuncDialogTemplate(TemplateId);
    if (!shared) return FALSE;
    // The library's template is a child's; a child cannot be made without a parent.
    static const platform::DialogTemplate popup = [shared] {
        platform::DialogTemplate copy = *shared;
        copy.style = (copy.style & ~WS_CHILD) | WS_POPUP;
        return copy;
    }();
    return CreateIndirect(&popup, nullptr) && GetSafeHwnd();
}

SIZE CDlgOptStgyTip::Measure()
{
    SIZE size {};
    lineHeight = 0;
    const HDC dc = ::GetDC(m_hWnd);
    platform::AnyGdiObject old {};
    if (dc && font) old = ::SelectObject(dc, font);
    for (const std::wstring& line : TipEndedLines(text)) {
        SIZE extent {};
        if (dc) ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy;
        lineHeight = std::max(lineHeight, static_cast<int>(extent.cy));
    }
    if (dc) {
        if (old.value) ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    size.cx += 5;
    size.cy += 2;
    return size;
}

void CDlgOptStgyTip::ShowTip(const std::wstring& tipText, POINT point)
{
    if (!GetSafeHwnd()) return;
    if (tipText.empty()) {
        if (!shown) return;
        text.clear();
        shown = false;
        if (IsWindowVisible()) ShowWindow(SW_HIDE);
        return;
    }
    if (tipText == text) return;
    text = tipText;
    const SIZE size = Measure();
    ::SetWindowPos(m_hWnd, HWND_TOP, point.x, point.y - size.cy - 2, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
    shown = true;
}

void CDlgOptStgyTip::Paint(HDC dc) const
{
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    const HDC memory = ::CreateCompatibleDC(dc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    const auto oldBitmap = ::SelectObject(memory, bitmap);
    const HBRUSH ground = ::CreateSolidBrush(Ground);
    ::FillRect(memory, &client, ground);
    ::DeleteObject(ground);
    ::FrameRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SetBkMode(memory, TRANSPARENT);
    platform::AnyGdiObject oldFont {};
    if (font) oldFont = ::SelectObject(memory, font);
    int y = 1;
    for (const std::wstring& line : TipEndedLines(text)) {
        ::TextOutW(memory, 3, y, line.c_str(), static_cast<int>(line.size()));
        y += lineHeight;
    }
    if (oldFont.value) ::SelectObject(memory, oldFont);
    ::BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

LRESULT CDlgOptStgyTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        // The tip never keeps the focus: it goes back where it came from.
        if (wParam) ::SetFocus(HWND(static_cast<std::uint32_t>(wParam)));
        return 0;
    case WM_SIZE:
        client = { 0, 0, LOWORD(lParam), HIWORD(lParam) };
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        const HDC dc = ::BeginPaint(m_hWnd, &paint);
        Paint(dc);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

}  // namespace zrfunc::stgy
