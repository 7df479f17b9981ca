// Painting of both menu styles, and the check state that repaints at once.
#include <algorithm>
#include <cwchar>

#include "MenuShared.h"
#include "sdk/ui/ThemeValues.h"

namespace {

// Larger pictures are not made (nothing is painted then).
constexpr int MaxPictureWidth = 14400;
constexpr int MaxPictureHeight = 9000;
constexpr int IconColumnWidth = 25;
constexpr int TextLeft = 30;
constexpr int TextRightMargin = 11;
constexpr int CheckLeft = 7;
constexpr int CheckBoxFrames = 3;
constexpr int PinFrames = 2;

int Width(Gdiplus::Bitmap* b) { return static_cast<int>(b->GetWidth()); }
int Height(Gdiplus::Bitmap* b) { return static_cast<int>(b->GetHeight()); }

void Fill(HDC dc, const RECT& r, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void DrawWhole(Gdiplus::Graphics& g, Gdiplus::Bitmap* picture, int x, int y)
{
    g.DrawImage(picture, Gdiplus::Rect(x, y, Width(picture), Height(picture)), 0, 0, Width(picture), Height(picture),
                Gdiplus::UnitPixel);
}

// Frame `frame` of a strip of `frames` equal pictures side by side; a state past the last
// frame shows the last.
void DrawFrame(Gdiplus::Graphics& g, Gdiplus::Bitmap* strip, int frames, int frame, int x, int itemTop, int itemHeight)
{
    const int width = Width(strip) / frames;
    if (width <= 0) return;
    frame = std::clamp(frame, 0, frames - 1);
    const int y = itemTop + (itemHeight - Height(strip)) / 2;
    g.DrawImage(strip, Gdiplus::Rect(x, y, width, Height(strip)), frame * width, 0, width, Height(strip),
                Gdiplus::UnitPixel);
}

}  // namespace

void CMenuWnd::SetCheck(size_t index, BYTE state)
{
    if (index >= m_items.size()) return;
    m_items[index].checkState = state;
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    const HDC dc = ::GetDC(hwnd);
    Paint(dc);
    ::ReleaseDC(hwnd, dc);
}

void CMenuWnd::Paint(HDC target)
{
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd || !target) return;
    RECT client {};
    ::GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const MenuTheme& theme = GetMenuTheme();
    Gdiplus::Bitmap* check = m_style == 1 ? theme.checkBox.get() : theme.checkMark.get();
    if (width <= 0 || height <= 0 || !check) return;
    if (width > MaxPictureWidth || height > MaxPictureHeight) return;

    const HDC dc = ::CreateCompatibleDC(target);
    const HBITMAP picture = ::CreateCompatibleBitmap(target, width, height);
    const HGDIOBJ oldPicture = ::SelectObject(dc, picture);
    ::SetBkMode(dc, TRANSPARENT);
    PaintItems(dc);
    ::BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldPicture);
    ::DeleteObject(picture);
    ::DeleteDC(dc);
}

void CMenuWnd::PaintItems(HDC dc)
{
    const MenuTheme& theme = GetMenuTheme();
    RECT client {};
    ::GetClientRect(GetSafeHwnd(), &client);
    Fill(dc, client, theme.background);
    for (const Item& item : m_items) {
        const RECT& r = item.rect;
        Fill(dc, { r.left, r.top, std::min<LONG>(r.right, r.left + IconColumnWidth), r.bottom }, theme.iconColumn);
    }
    const HBRUSH border = ::CreateSolidBrush(theme.border);
    ::FrameRect(dc, &client, border);
    ::DeleteObject(border);
    const HFONT font = CreateMenuFont();
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetTextColor(dc, theme.text);
    const HPEN separator = ::CreatePen(PS_SOLID, 1, theme.separator);

    Gdiplus::Graphics g(dc);
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (item.flags & MenuItemWindow) continue;
        const RECT& r = item.rect;
        const int itemHeight = r.bottom - r.top;
        RECT text { r.left + TextLeft, r.top, r.right - TextRightMargin, r.bottom };
        const bool highlighted = static_cast<int>(i) == m_hoverIndex;
        if (highlighted) Fill(dc, { r.left + 2, r.top + 1, r.right - 1, r.bottom - 1 }, theme.highlight);
        if (item.flags & MenuItemSeparator) {
            const HGDIOBJ oldPen = ::SelectObject(dc, separator);
            const int y = r.top + itemHeight / 2;
            ::MoveToEx(dc, text.left, y, nullptr);
            ::LineTo(dc, text.right, y);
            ::SelectObject(dc, oldPen);
            continue;
        }
        const int checkX = r.left + CheckLeft;
        if (m_style == 0) {
            if (item.checkState != 0 && theme.checkMark)
                DrawWhole(g, theme.checkMark.get(), checkX, r.top + (itemHeight - Height(theme.checkMark.get())) / 2);
        } else if (item.checkState != MenuNoCheckBox) {
            if (item.pinStyle == 1 && theme.pin)
                DrawFrame(g, theme.pin.get(), PinFrames, item.checkState, checkX, r.top, itemHeight);
            else if (item.pinStyle != 1 && theme.checkBox)
                DrawFrame(g, theme.checkBox.get(), CheckBoxFrames, item.checkState, checkX, r.top, itemHeight);
        }
        if (item.hasSubMenu && theme.subMenuFlag) {
            Gdiplus::Bitmap* arrow = theme.subMenuFlag.get();
            const int x = m_style == 0 ? text.right - 1 : text.right - Width(arrow);
            DrawWhole(g, arrow, x, r.top + (itemHeight - Height(arrow)) / 2);
        }
        if (item.iconName[0])
            if (Gdiplus::Bitmap* icon = GetSkinImage(L"工具栏", item.iconName))
                DrawWhole(g, icon, r.left + 1, r.top + 1);
        ::DrawTextW(dc, item.text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        ::DrawTextW(dc, item.shortcut, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        if (highlighted && (item.flags & MenuItemClosable) && !item.hasSubMenu && theme.close) {
            Gdiplus::Bitmap* close = theme.close.get();
            const int w = Width(close);
            const int h = Height(close);
            const int x = r.right - 3 - w;
            const int y = r.top - (h + r.top - r.bottom + 2) / 2 + 1;
            DrawWhole(g, close, x, y);
            item.closeRect = { x, y, x + w, y + h };
        }
    }
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::DeleteObject(separator);
}
