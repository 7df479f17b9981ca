#include "dialogs/SkinButton2Ex.h"

#include "platform/gdiplus.h"

namespace zrcloud {

namespace {

constexpr UINT HoverState = 1, NormalState = 2, PressedState = 4;

void DrawFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int frames, int frame, const RECT& to)
{
    if (!image || frame < 0 || image->GetLastStatus() != Gdiplus::Ok) return;
    const int width = static_cast<int>(image->GetWidth()) / frames;
    graphics.DrawImage(image, Gdiplus::Rect(to.left, to.top, to.right - to.left, to.bottom - to.top), frame * width, 0,
                       width, static_cast<int>(image->GetHeight()), Gdiplus::UnitPixel);
}

}  // namespace

CSkinButton2Ex::CSkinButton2Ex() = default;

CSkinButton2Ex::~CSkinButton2Ex() = default;

int CSkinButton2Ex::FrameOf(UINT state, int frames)
{
    if (frames <= 1) return state == HoverState || state == NormalState || state == PressedState ? 0 : -1;
    switch (state) {
    case HoverState: return 1;
    case NormalState: return 0;
    case PressedState: return frames >= 3 ? 2 : 1;
    default: return -1;
    }
}

void CSkinButton2Ex::SetBgImageInfo(Gdiplus::Image* image, int frames)
{
    m_picture = image;
    m_pictureFrames = frames < 1 ? 1 : frames;
}

void CSkinButton2Ex::SetFrameImage(Gdiplus::Image* image, int frames)
{
    m_frame = image;
    m_frameFrames = frames < 1 ? 1 : frames;
}

void CSkinButton2Ex::SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    m_textColours = { normal, hover, pressed };
    CSkinButton2::SetTextColor(normal, hover, pressed);
}

void CSkinButton2Ex::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    const RECT all = item->rcItem;
    const int width = all.right - all.left, height = all.bottom - all.top;
    if (width <= 0 || height <= 0) return;
    const HDC memory = CreateCompatibleDC(item->hDC);
    const HBITMAP bitmap = CreateCompatibleBitmap(item->hDC, width, height);
    const platform::AnyGdiObject old = SelectObject(memory, bitmap);
    const RECT local { 0, 0, width, height };
    if (CWnd* parent = GetParent()) {
        const auto brush = HBRUSH(parent->SendMessage(WM_CTLCOLORBTN, WPARAM(memory), LPARAM(m_hWnd)));
        if (brush) FillRect(memory, &local, brush);
    }
    const UINT state = GetState();
    {
        Gdiplus::Graphics graphics(memory);
        DrawFrame(graphics, m_frame, m_frameFrames, FrameOf(state, m_frameFrames), local);
        DrawFrame(graphics, m_picture, m_pictureFrames, FrameOf(state, m_pictureFrames), m_rcPicture);
    }
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        const LOGFONTW logFont = GetFont();
        const HFONT font = CreateFontIndirectW(&logFont);
        const platform::AnyGdiObject oldFont = SelectObject(memory, font);
        ::SetTextColor(memory, state == HoverState ? m_textColours[1] : state == PressedState ? m_textColours[2] : m_textColours[0]);
        SetBkMode(memory, TRANSPARENT);
        RECT below { 0, m_rcPicture.bottom, width, height };
        DrawTextW(memory, text.GetString(), -1, &below, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(memory, oldFont);
        DeleteObject(font);
    }
    BitBlt(item->hDC, all.left, all.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

}  // namespace zrcloud
