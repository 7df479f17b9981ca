#include "pptooltip/PPToolTip.h"

#include <algorithm>

#include "platform/windows.h"

using pptooltip::TipRun;

namespace {

constexpr int FontHeight = 12;
constexpr COLORREF TextColor = RGB(0, 0, 0);
constexpr COLORREF LinkColor = RGB(0, 0, 255);
constexpr COLORREF BorderColor = RGB(118, 118, 118);

COLORREF Blend(COLORREF a, COLORREF b, int step, int steps)
{
    const auto mix = [&](int x, int y) { return x + (y - x) * step / std::max(steps, 1); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

HFONT FontFor(const TipRun& run)
{
    return ::CreateFontW(-FontHeight, 0, 0, 0, run.bold ? FW_BOLD : FW_NORMAL, run.italic ? TRUE : FALSE,
                         run.underline || !run.href.empty() ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

}  // namespace

CPPToolTip::~CPPToolTip()
{
    if (m_hwnd && ::IsWindow(m_hwnd)) {
        ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hwnd);
    }
}

bool CPPToolTip::Create(HWND owner)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &CPPToolTip::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = pptooltip::ToolTipClassName;
    ::RegisterClassExW(&wc);
    m_hwnd = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, pptooltip::ToolTipClassName, L"", WS_POPUP, 0, 0, 0,
                               0, owner, HMENU(), instance, this);
    return m_hwnd != HWND();
}

void CPPToolTip::SetMargins(int cx, int cy)
{
    m_marginX = std::max(cx, 0);
    m_marginY = std::max(cy, 0);
}

void CPPToolTip::SetColorBk(COLORREF top, COLORREF middle, COLORREF bottom)
{
    m_colors[0] = top;
    m_colors[1] = middle;
    m_colors[2] = bottom;
}

void CPPToolTip::AddTool(HWND tool, const std::wstring& html)
{
    m_tool = tool;
    m_runs = pptooltip::ParseTipHtml(html);
}

void CPPToolTip::SetPointer(int width, int height, int distance)
{
    m_pointerWidth = std::max(width, 0);
    m_pointerHeight = std::max(height, 0);
    m_pointerDistance = std::max(distance, 0);
}

SIZE CPPToolTip::Layout(HDC hdc, bool draw)
{
    if (draw) m_links.clear();
    int x = 0;
    int y = 0;
    int lineHeight = FontHeight;
    int width = 0;
    const int left = m_marginX;
    const int top = m_marginY + m_pointerHeight;
    for (const TipRun& run : m_runs) {
        if (run.lineBreak) {
            y += lineHeight;
            x = 0;
            lineHeight = FontHeight;
            continue;
        }
        const HFONT font = FontFor(run);
        const HGDIOBJ old = ::SelectObject(hdc, font);
        SIZE extent {};
        ::GetTextExtentPoint32W(hdc, run.text.c_str(), static_cast<int>(run.text.size()), &extent);
        if (draw) {
            ::SetBkMode(hdc, TRANSPARENT);
            ::SetTextColor(hdc, !run.href.empty() ? LinkColor : run.color.value_or(TextColor));
            ::TextOutW(hdc, left + x, top + y, run.text.c_str(), static_cast<int>(run.text.size()));
            if (!run.href.empty())
                m_links.push_back({ { left + x, top + y, left + x + extent.cx, top + y + extent.cy }, run.href });
        }
        ::SelectObject(hdc, old);
        ::DeleteObject(font);
        x += extent.cx;
        width = std::max(width, x);
        lineHeight = std::max<int>(lineHeight, extent.cy);
    }
    return { width, m_runs.empty() ? 0 : y + lineHeight };
}

SIZE CPPToolTip::GetTooltipSize()
{
    const HDC hdc = ::GetDC(m_hwnd);
    const SIZE text = Layout(hdc, false);
    ::ReleaseDC(m_hwnd, hdc);
    return { text.cx + 2 * m_marginX, text.cy + 2 * m_marginY + m_pointerHeight };
}

void CPPToolTip::ShowHelpTooltip(POINT point)
{
    if (!m_hwnd) return;
    const SIZE size = GetTooltipSize();
    POINT at = point;
    if (m_pointerHeight > 0) at.x -= m_pointerDistance;
    else at.y -= size.cy;
    ::SetWindowPos(m_hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void CPPToolTip::HideTooltip()
{
    if (!m_hwnd) return;
    ::KillTimer(m_hwnd, pptooltip::HideTimerId);
    ::ShowWindow(m_hwnd, SW_HIDE);
    if (m_destroyOnHide) {
        const HWND hwnd = m_hwnd;
        m_hwnd = HWND();
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd);
    }
}

bool CPPToolTip::IsVisible() const { return m_hwnd && ::IsWindowVisible(m_hwnd); }

void CPPToolTip::StartHideTimer(UINT milliseconds)
{
    if (m_hwnd) ::SetTimer(m_hwnd, pptooltip::HideTimerId, milliseconds, nullptr);
}

void CPPToolTip::Paint(HDC hdc)
{
    RECT client {};
    ::GetClientRect(m_hwnd, &client);
    const int bodyTop = m_pointerHeight;
    const int bodyHeight = std::max<int>(client.bottom - bodyTop, 1);
    for (int row = 0; row < bodyHeight; ++row) {
        const int half = bodyHeight / 2;
        const COLORREF color = row < half ? Blend(m_colors[0], m_colors[1], row, half)
                                          : Blend(m_colors[1], m_colors[2], row - half, bodyHeight - half);
        const HBRUSH brush = ::CreateSolidBrush(color);
        const RECT line { 0, bodyTop + row, client.right, bodyTop + row + 1 };
        ::FillRect(hdc, &line, brush);
        ::DeleteObject(brush);
    }
    const HBRUSH border = ::CreateSolidBrush(BorderColor);
    const RECT body { 0, bodyTop, client.right, client.bottom };
    ::FrameRect(hdc, &body, border);
    if (m_pointerHeight > 0) {
        // The pointer rises from the balloon's top edge to the window's top left.
        const POINT triangle[3] = { { m_pointerDistance, bodyTop },
                                    { m_pointerDistance + m_pointerWidth, bodyTop },
                                    { m_pointerDistance, 0 } };
        const HBRUSH fill = ::CreateSolidBrush(m_colors[0]);
        const HGDIOBJ oldBrush = ::SelectObject(hdc, fill);
        ::Polygon(hdc, triangle, 3);
        ::SelectObject(hdc, oldBrush);
        ::DeleteObject(fill);
    }
    ::DeleteObject(border);
    Layout(hdc, true);
}

void CPPToolTip::OnClick(POINT point)
{
    for (const LinkArea& link : m_links) {
        if (::PtInRect(&link.rect, point)) {
            const std::wstring text = link.href;
            if (m_receiver) ::SendMessageW(m_receiver, pptooltip::LinkClickMsg, reinterpret_cast<WPARAM>(text.c_str()), 0);
            return;
        }
    }
}

LRESULT CPPToolTip::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CPPToolTip*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps {};
            const HDC hdc = ::BeginPaint(hwnd, &ps);
            self->Paint(hdc);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_TIMER:
            if (wParam == pptooltip::HideTimerId) {
                self->HideTooltip();
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            self->OnClick({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            return 0;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        default: break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}
