/*
 * Shows a small text window sized to its contents. ShowTip stores the text, measures it, places
 * the window and invalidates it, and the paint message then draws the same lines through PaintTip.
 * Measuring and painting share the font, the line splitting and m_nLineHeight, so a change to one
 * has to be matched in the other. MeasureText has to run before painting, because it sets the line
 * step.
 */
#include "dialogs/DlgToolTip.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/wingdi.h"

namespace zrfunc {
namespace {

constexpr COLORREF DlgToolTipBackground = RGB(255, 255, 231);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgToolTip, CDialog)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgToolTip::CDlgToolTip() : CDialog(TemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
    // One font serves measuring and painting for the life of the object, and the destructor
    // deletes it.
    m_hFont = ::CreateFontW(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Tahoma");
}

CDlgToolTip::~CDlgToolTip()
{
    if (m_hFont) ::DeleteObject(m_hFont);
}

// Splits at each "\r\n" and leaves the separator out. "a\r\nb\r\n" gives a and b, while "a\r\nb"
// gives only a, so a text without any separator gives no lines.
std::vector<std::wstring> CDlgToolTip::Lines() const
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end = m_strText.find(L"\r\n"); end != std::wstring::npos; end = m_strText.find(L"\r\n", start)) {
        lines.push_back(m_strText.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

SIZE CDlgToolTip::MeasureText()
{
    int width = 0, height = 0;
    m_nLineHeight = 0;
    const std::vector<std::wstring> lines = Lines();
    if (!lines.empty() && m_hWnd) {
        HDC dc = ::GetDC(m_hWnd);
        const HGDIOBJ old = ::SelectObject(dc, m_hFont);
        for (const std::wstring& line : lines) {
            SIZE size {};
            ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
            width = std::max(width, static_cast<int>(size.cx));
            height += size.cy;
            m_nLineHeight = std::max(m_nLineHeight, static_cast<int>(size.cy));
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    return { width + 5, height + 2 };
}

void CDlgToolTip::ShowTip(const std::wstring& text, POINT& point)
{
    if (!text.empty()) {
        // For a repeated text the caller's point is left unchanged as well.
        if (text == m_strText) return;
        m_strText = text;
        const SIZE size = MeasureText();
        // Centres the tip on the point with its lower edge there. For the point (200, 100) and a
        // size of 85 by 38, left is 158 and top is 62, and the point handed back is (158, 42).
        const int left = point.x - size.cx / 2;
        const int top = point.y - size.cy;
        SetWindowPos(nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        Invalidate();
        m_bShown = 1;
        point = { left, top - 20 };
        return;
    }
    if (!m_bShown) return;
    // Forgetting the text lets the same text be shown again later; otherwise the comparison above
    // would return early.
    m_strText.clear();
    m_bShown = 0;
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) ShowWindow(SW_HIDE);
}

LRESULT CDlgToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        // The tip never keeps the focus: straight back to the window that had it.
        if (HWND previous = HWND(static_cast<std::uint32_t>(wParam)); previous && ::IsWindow(previous)) ::SetFocus(previous);
        return 0;
    case WM_PAINT:
        PaintTip();
        return 0;
    case WM_ERASEBKGND:
        // The paint covers every pixel.
        return 1;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDlgToolTip::OnSize(UINT, int, int)
{
    Default();
    ::GetClientRect(m_hWnd, &m_rcClient);
}

void CDlgToolTip::OnLButtonDown(UINT, CPoint) { Default(); }

// Draws into an off-screen bitmap and copies it over in one step, so background, frame and text
// appear together without flicker. BeginPaint and EndPaint run even for an empty client area,
// since the window would otherwise keep receiving paint messages.
void CDlgToolTip::PaintTip()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width > 0 && height > 0) {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The drawing layer keeps sections as top-down 32-bit rows only; the pixels are
        // never read here, only copied to the window.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = ::CreateCompatibleDC(dc);
        // If either object could not be made, nothing is drawn, and whichever one exists is still
        // released below.
        if (bitmap && memory) {
            // The previous bitmap is kept so that it can be selected back before the deletes; GDI
            // does not delete a bitmap that is still selected into a device context.
            const HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
            ::SetBkMode(memory, TRANSPARENT);
            HBRUSH fill = ::CreateSolidBrush(DlgToolTipBackground);
            ::FillRect(memory, &client, fill);
            ::DeleteObject(fill);
            HBRUSH frame = ::CreateSolidBrush(RGB(0, 0, 0));
            ::FrameRect(memory, &client, frame);
            ::DeleteObject(frame);
            const HGDIOBJ oldFont = ::SelectObject(memory, m_hFont);
            // Starts below the one-pixel frame. With a line height of 18 the lines are drawn at y
            // 1, 19 and 37.
            int y = 1;
            for (const std::wstring& line : Lines()) {
                ::TextOutW(memory, 3, y, line.c_str(), static_cast<int>(line.size()));
                y += m_nLineHeight;
            }
            ::SelectObject(memory, oldFont);
            ::BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, oldBitmap);
        }
        if (memory) ::DeleteDC(memory);
        if (bitmap) ::DeleteObject(bitmap);
    }
    ::EndPaint(m_hWnd, &paint);
}

}  // namespace zrfunc
