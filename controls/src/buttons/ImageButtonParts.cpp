/*
 * Holds the drawing and mouse handling that picture and rounded buttons share. The functions work
 * on the DC, window and state passed in; the one thing kept between calls is the parent snapshot,
 * which lives in the caller's TabCanvas. GDI objects made for a drawing are selected out and
 * deleted before the function returns, while CopyFont hands its font to the caller.
 */
#include "buttons/ImageButtonParts.h"

#include <algorithm>
#include <vector>

#include "common/ControlWindow.h"
#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"
#include "tabs/TabCanvas.h"

namespace zrctrls {

// Asks the parent as a standard button would, so the parent may also set colours in `dc` while
// answering. The brush is the parent's and must not be deleted here; it is null without a parent.
HBRUSH ParentButtonBrush(HWND button, HDC dc)
{
    const HWND parent = ::GetParent(button);
    if (!parent) return HBRUSH();
    return HBRUSH(static_cast<std::uint32_t>(
        ::SendMessageW(parent, WM_CTLCOLORBTN, static_cast<WPARAM>(dc.value), static_cast<LPARAM>(button.value))));
}

// States count from 1 and frames from 0: state 3 of 4 frames gives frame 2. A state beyond the
// strip uses the last frame, so state 4 of 3 frames also gives 2. A frame count below 1 is taken
// as 1.
int StripFrame(int state, int frames) { return std::min(state, std::max(frames, 1)) - 1; }

int FirstGenFrame(int state, int frames)
{
    switch (state) {
    case ImgHover: return 1;
    case ImgPressed: return 2;
    // Three frames have no disabled picture and reuse the normal one. For other counts than 3 and
    // 4 the result is -1, meaning no frame, which the caller has to test for.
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

// Joins the four corners of the picture unscaled and drops what lies between them. A face of 100
// by 30 from a picture of 200 by 60 takes quarters of 50 by 15, the right ones from column 150 and
// the lower ones from row 45.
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

HDC SnapshotParent(HWND button, HDC like, TabCanvas& surface)
{
    // The first snapshot is kept and returned from then on. Once the button has painted, copying
    // the parent's area again could pick up the button's own pixels.
    if (surface.hdc()) return surface.hdc();
    const HWND parent = ::GetParent(button);
    RECT client {};
    ::GetClientRect(button, &client);
    // Leaves the surface unprepared, so a later call tries again once there is a parent and a
    // size.
    if (!parent || client.right <= 0 || client.bottom <= 0) return HDC();
    const HDC dc = surface.Prepare(like, client.right, client.bottom)->GetSafeHdc();
    // The button's place in the parent's client coordinates, which is where the copy is taken
    // from.
    RECT place {};
    ::GetWindowRect(button, &place);
    ::MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&place), 2);
    const HDC source = ::GetDC(parent);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, source, place.left, place.top, SRCCOPY);
    ::ReleaseDC(parent, source);
    return dc;
}

void RoundedFrame(HDC dc, const RECT& r, int cornerWidth, int cornerHeight, COLORREF border, HBRUSH fill)
{
    const HPEN pen = ::CreatePen(PS_SOLID, 1, border);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // Without `fill`, RoundRect uses the brush already selected in the DC.
    const HGDIOBJ oldBrush = fill ? HGDIOBJ(::SelectObject(dc, fill)) : HGDIOBJ();
    ::RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    if (oldBrush) ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

// Moves `state` between the normal, hover and pressed looks and repaints when the look changes.
// `tracking` is the caller's and must persist between messages: it is true from the first move
// until the leave.
void PictureMouse(HWND button, UINT message, int style, int& state, BOOL& tracking, DWORD hoverMs)
{
    auto show = [&](int look) {
        state = look;
        ::InvalidateRect(button, nullptr, TRUE);
    };
    switch (message) {
    case WM_MOUSEMOVE:
        if (style == StylePlain || tracking) return;
        // If the request fails the flag stays FALSE, and the next move tries again.
        tracking = TrackLeave(button, hoverMs) ? TRUE : FALSE;
        // A pressed button stays pressed when the pointer moves.
        if (state != ImgHover && state != ImgPressed) show(ImgHover);
        return;
    case WM_LBUTTONDOWN:
        if (state == ImgPressed) return;
        if (style != StylePlain) show(ImgPressed);
        else state = ImgPressed;
        return;
    case WM_LBUTTONUP:
        // The button is released with the pointer taken to be over it, so the look goes to hover
        // and not to normal.
        if (state != ImgHover) show(ImgHover);
        return;
    case WM_MOUSELEAVE:
        tracking = FALSE;
        if (style != StylePlain && state != ImgNormal) show(ImgNormal);
        return;
    default: return;
    }
}

void OwnerDrawForStyle(CWnd& button, int style, int lowest, int highest)
{
    // Both ends of the range count. Without a window nothing happens, so a style chosen earlier
    // must be applied again after creation.
    if (style >= lowest && style <= highest && button.m_hWnd) button.ModifyStyle(0, BS_OWNERDRAW);
}

BOOL EnableInState(CWnd& button, BOOL enable, int& state)
{
    const BOOL result = button.EnableWindow(enable);
    // Set after EnableWindow, so it overrides whatever the messages sent by that call did to the
    // state. Enabling always starts from the normal look.
    state = enable ? ImgNormal : ImgDisabled;
    if (button.m_hWnd) ::InvalidateRect(button.m_hWnd, nullptr, FALSE);
    return result;
}

RECT RoundedFocusRect(const RECT& client, int cornerWidth, int cornerHeight)
{
    // Pulled in by a quarter of the corner less 1, to stay clear of the curve: corners of 12
    // shrink a client of 100 by 30 by 2 on each side, to 2, 2, 98, 28. Corners below 4 enlarge it
    // by 1.
    RECT r = client;
    ::InflateRect(&r, 1 - cornerWidth / 4, 1 - cornerHeight / 4);
    return r;
}

void DrawInsetRoundedFocus(HDC dc, const RECT& client, int cornerWidth, int cornerHeight)
{
    RECT inner = client;
    ::InflateRect(&inner, -2, -2);
    const RECT focus = RoundedFocusRect(inner, cornerWidth, cornerHeight);
    ::DrawFocusRect(dc, &focus);
}

COLORREF StateBorder(int state, COLORREF normal, COLORREF hover, COLORREF pressed)
{
    // The disabled state has no border colour of its own and uses the normal one.
    return state == ImgHover ? hover : state == ImgPressed ? pressed : normal;
}

// Measures with the font now selected in `dc`, as a single line; carriage returns do not start a
// new one.
SIZE TextSize(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The caller deletes the copy. A null font or one that cannot be read gives a null result.
HFONT CopyFont(HFONT font)
{
    LOGFONTW description {};
    if (!font || !::GetObjectW(font, sizeof(description), &description)) return HFONT();
    return ::CreateFontIndirectW(&description);
}

// The rectangle is a copy, so a format that makes DrawText adjust it has no effect for the caller.
// A null font keeps the current one.
void DrawTextIn(HDC dc, const std::wstring& text, RECT r, HFONT font, UINT format)
{
    const HGDIOBJ old = font ? HGDIOBJ(::SelectObject(dc, font)) : HGDIOBJ();
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    if (old) ::SelectObject(dc, old);
}

void DrawCentredLine(HDC dc, const std::wstring& text, const RECT& r, HFONT font, COLORREF color)
{
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    // With colour 0 the current colour is read instead, so the restore below works in both cases.
    const COLORREF old = color ? ::SetTextColor(dc, color) : ::GetTextColor(dc);
    DrawTextIn(dc, text, r, font, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::SetTextColor(dc, old);
    ::SetBkMode(dc, mode);
}

// LineTo leaves out its end point: a rule from 10 to 20 paints columns 10 to 19.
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
    // The remainder is added even when empty, so there is at least one part, and "a\r" gives two.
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
        // The parts serve only to measure the height; DrawText breaks the whole text at the
        // returns itself.
        for (const std::wstring& part : parts) total += TextSize(dc, part).cy;
        RECT r = client;
        // Two lines of 16 in a client 60 high start at (60 - 32) / 2 = 14.
        r.top = (client.bottom - total - client.top) / 2;
        Draw(dc, text, r, DT_CENTER);
        return;
    }
    if (split > 0) {
        const size_t n = std::min(static_cast<size_t>(split), text.size());
        const std::wstring upper = text.substr(0, n), lower = text.substr(n);
        const int h = TextSize(dc, upper).cy;
        // The two rows sit on either side of the middle. In a client 60 high with text 16 high,
        // the upper box runs from 11 to 30 and the lower from 33 to 52, which leaves 6 pixels
        // between the texts.
        const int m = client.bottom / 2;
        const int upperHeight = wholeUpper ? TextSize(dc, text).cy : h;
        Draw(dc, upper, RECT { client.left, m - upperHeight - 3, client.right, m }, DT_CENTER);
        // The colour stays set in the DC afterwards; restoring it is up to the caller.
        if (second) ::SetTextColor(dc, second);
        Draw(dc, lower, RECT { client.left, m + 3, client.right, m + h + 6 }, DT_CENTER);
        return;
    }
    Draw(dc, text, client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}  // namespace zrctrls
