#include "inputs/SpinEditLayout.h"

#include <algorithm>
#include <cwchar>

#include "platform/winuser_dc.h"

namespace zrctrls {

HFONT CreateFieldFont(int height, int weight, const std::wstring& faceName)
{
    LOGFONTW lf {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FF_SWISS;
    const std::size_t n = std::min(faceName.size(), std::size(lf.lfFaceName) - 1);
    std::wmemcpy(lf.lfFaceName, faceName.c_str(), n);
    lf.lfFaceName[n] = L'\0';
    return ::CreateFontIndirectW(&lf);
}

void ReplaceFieldFont(HFONT& font, HWND edit, int height, int weight, const std::wstring& faceName)
{
    HFONT created = CreateFieldFont(height, weight, faceName);
    if (font) ::DeleteObject(font);
    font = created;
    if (edit && ::IsWindow(edit)) ::SendMessageW(edit, WM_SETFONT, static_cast<WPARAM>(font.value), TRUE);
}

void SplitPriceKinds(const std::vector<std::pair<std::wstring, std::wstring>>& entries,
                     std::vector<std::wstring>& display, std::vector<std::wstring>& itemData)
{
    display.clear();
    itemData.clear();
    for (const auto& [text, data] : entries) {
        display.push_back(text);
        itemData.push_back(data);
    }
}

std::wstring TextAt(const std::vector<std::wstring>& texts, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) return {};
    return texts[static_cast<std::size_t>(index)];
}

int IndexOf(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    const auto it = std::find(texts.begin(), texts.end(), text);
    return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
}

RECT CentredFormatRect(HWND control, int shiftRight)
{
    RECT r {};
    ::GetClientRect(control, &r);
    HDC dc = ::GetDC(control);
    TEXTMETRICW tm {};
    ::GetTextMetricsW(dc, &tm);
    ::ReleaseDC(control, dc);
    ::OffsetRect(&r, shiftRight, (r.bottom - r.top - tm.tmExternalLeading - tm.tmHeight) / 2 + 1);
    return r;
}

void DockSpinButtons(int dockType, const RECT& client, RECT& up, RECT& down, RECT& edit)
{
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    switch (dockType) {
    case 0:
        down = { 0, 0, 20, h };
        up = { 19, 0, 39, h };
        edit = { 40, 1, w - 1, h - 1 };
        break;
    case 1:
        down = { 0, 0, 20, h };
        up = { w - 20, 0, w, h };
        edit = { 21, 1, w - 21, h - 1 };
        break;
    default:
        edit = { 1, 1, w - 40, h - 1 };
        down = { w - 39, 0, w - 19, h };
        up = { w - 20, 0, w, h };
        break;
    }
}

void FrameWindow(HWND hwnd, COLORREF color)
{
    RECT r;
    ::GetWindowRect(hwnd, &r);
    const RECT frame { 0, 0, r.right - r.left, r.bottom - r.top };
    HDC dc = ::GetWindowDC(hwnd);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FrameRect(dc, &frame, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(hwnd, dc);
}

bool InWidened(const RECT& button, POINT point)
{
    RECT r = button;
    ::InflateRect(&r, 1, 0);
    return ::PtInRect(&r, point) != FALSE;
}

void TrackHotButton(HWND hwnd, POINT point, const RECT& up, const RECT& down, bool& upHot, bool& downHot, int& state)
{
    if (::PtInRect(&up, point)) {
        if (upHot) return;
        upHot = true;
        downHot = false;
        state = 3;
    } else if (::PtInRect(&down, point)) {
        if (downHot) return;
        downHot = true;
        upHot = false;
        state = 3;
    } else {
        if (!upHot && !downHot) return;
        upHot = downHot = false;
    }
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

OffscreenSurface::OffscreenSurface(HDC screen, const RECT& rect) : area(rect)
{
    dc = ::CreateCompatibleDC(screen);
    bitmap = ::CreateCompatibleBitmap(screen, std::max(1, static_cast<int>(rect.right - rect.left)),
                                      std::max(1, static_cast<int>(rect.bottom - rect.top)));
    old = ::SelectObject(dc, bitmap);
}

OffscreenSurface::~OffscreenSurface()
{
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

void OffscreenSurface::CopyTo(HDC screen) const
{
    ::BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, 0, 0, SRCCOPY);
}

}  // namespace zrctrls
