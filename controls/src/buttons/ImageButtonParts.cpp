#include "buttons/ImageButtonParts.h"

#include <algorithm>
#include <vector>

#include "platform/gdiplus.h"

namespace zrctrls {

HBRUSH ParentButtonBrush(HWND button, HDC dc)
{
    const HWND parent = ::GetParent(button);
    if (!parent) return HBRUSH();
    return HBRUSH(static_cast<std::uint32_t>(
        ::SendMessageW(parent, WM_CTLCOLORBTN, static_cast<WPARAM>(dc.value), static_cast<LPARAM>(button.value))));
}

HDC ButtonSurface::Ensure(HDC like, int width, int height)
{
    if (width <= 0 || height <= 0) return HDC();
    if (m_dc && m_bitmap) return m_dc;
    Free();
    m_dc = ::CreateCompatibleDC(like);
    m_bitmap = ::CreateCompatibleBitmap(like, width, height);
    m_old = ::SelectObject(m_dc, m_bitmap);
    return m_dc;
}

void ButtonSurface::Free()
{
    if (m_dc) {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_dc = HDC();
    m_bitmap = HBITMAP();
    m_old = HGDIOBJ();
}

int StripFrame(int state, int frames) { return std::min(state, std::max(frames, 1)) - 1; }

int FirstGenFrame(int state, int frames)
{
    switch (state) {
    case ImgHover: return 1;
    case ImgPressed: return 2;
    case ImgDisabled: return frames == 4 ? 3 : frames == 3 ? 0 : -1;
    default: return 0;
    }
}

void DrawImagePart(HDC dc, Gdiplus::Image* image, const RECT& dest, int sx, int sy, int sw, int sh)
{
    if (!image || sw <= 0 || sh <= 0) return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, Gdiplus::Rect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top), sx, sy,
                       sw, sh, Gdiplus::UnitPixel);
}

void DrawSpliced(HDC dc, Gdiplus::Image* image, int width, int height)
{
    if (!image) return;
    const int w = width / 2, h = height / 2;
    const int W = static_cast<int>(image->GetWidth()), H = static_cast<int>(image->GetHeight());
    const POINT corners[4][2] = { { { 0, 0 }, { 0, 0 } },
                                  { { w, 0 }, { W - w, 0 } },
                                  { { 0, h }, { 0, H - h } },
                                  { { w, h }, { W - w, H - h } } };
    for (const auto& corner : corners) {
        const RECT dest { corner[0].x, corner[0].y, corner[0].x + w, corner[0].y + h };
        DrawImagePart(dc, image, dest, corner[1].x, corner[1].y, w, h);
    }
}

HDC SnapshotParent(HWND button, HDC like, ButtonSurface& surface)
{
    if (surface.dc()) return surface.dc();
    const HWND parent = ::GetParent(button);
    RECT client {};
    ::GetClientRect(button, &client);
    if (!parent) return HDC();
    const HDC dc = surface.Ensure(like, client.right, client.bottom);
    if (!dc) return HDC();
    RECT place {};
    ::GetWindowRect(button, &place);
    ::MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&place), 2);
    const HDC source = ::GetDC(parent);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, source, place.left, place.top, SRCCOPY);
    ::ReleaseDC(parent, source);
    return dc;
}

RECT RoundedFocusRect(const RECT& client, int cornerWidth, int cornerHeight)
{
    RECT r = client;
    ::InflateRect(&r, 1 - cornerWidth / 4, 1 - cornerHeight / 4);
    return r;
}

SIZE TextSize(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

HFONT CopyFont(HFONT font)
{
    LOGFONTW description {};
    if (!font || !::GetObjectW(font, sizeof(description), &description)) return HFONT();
    return ::CreateFontIndirectW(&description);
}

void DrawTextIn(HDC dc, const std::wstring& text, RECT r, HFONT font, UINT format)
{
    const HGDIOBJ old = font ? HGDIOBJ(::SelectObject(dc, font)) : HGDIOBJ();
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    if (old) ::SelectObject(dc, old);
}

void DrawRule(HDC dc, int x1, int x2, int y, COLORREF color)
{
    const HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    const HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y, nullptr);
    ::LineTo(dc, x2, y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

namespace {

std::vector<std::wstring> SplitAtReturns(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (size_t at = text.find(L'\r'); at != std::wstring::npos; at = text.find(L'\r', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

void Draw(HDC dc, const std::wstring& text, RECT r, UINT format)
{
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

}  // namespace

void DrawRoundedText(HDC dc, const std::wstring& text, const RECT& client, int split, COLORREF second, bool wholeUpper)
{
    const std::vector<std::wstring> parts = SplitAtReturns(text);
    if (parts.size() >= 2) {
        int total = 0;
        for (const std::wstring& part : parts) total += TextSize(dc, part).cy;
        RECT r = client;
        r.top = (client.bottom - total - client.top) / 2;
        Draw(dc, text, r, DT_CENTER);
        return;
    }
    if (split > 0) {
        const size_t n = std::min(static_cast<size_t>(split), text.size());
        const std::wstring upper = text.substr(0, n), lower = text.substr(n);
        const int h = TextSize(dc, upper).cy;
        const int m = client.bottom / 2;
        const int upperHeight = wholeUpper ? TextSize(dc, text).cy : h;
        Draw(dc, upper, RECT { client.left, m - upperHeight - 3, client.right, m }, DT_CENTER);
        if (second) ::SetTextColor(dc, second);
        Draw(dc, lower, RECT { client.left, m + 3, client.right, m + h + 6 }, DT_CENTER);
        return;
    }
    Draw(dc, text, client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}  // namespace zrctrls
