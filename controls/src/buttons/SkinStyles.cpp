#include "buttons/SkinStyles.h"

#include "platform/gdiplus.h"
#include "platform/winuser.h"

namespace zrctrls {

namespace {

const wchar_t* TextName(int state)
{
    return state == SkinHover ? L"鼠标聚焦文字色" : state == SkinPressed ? L"鼠标按下文字色" : L"正常文字色";
}

const wchar_t* FontName(int state)
{
    return state == SkinHover ? L"光标聚焦字体" : state == SkinPressed ? L"鼠标按下字体" : L"正常字体";
}

}  // namespace

const COLORREF* SkinStyleTables::Back(const wchar_t* name) const
{
    const auto it = backs.find(name);
    return it == backs.end() ? nullptr : &it->second;
}

COLORREF SkinStyleTables::Text(int state) const
{
    const auto it = texts.find(TextName(state));
    return it == texts.end() ? RGB(0, 0, 0) : it->second;
}

LOGFONTW SkinStyleTables::Font(int state) const
{
    const auto it = fonts.find(FontName(state));
    return it == fonts.end() ? LOGFONTW {} : it->second;
}

void SkinStyleTables::SetBacks(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    backs[NormalBack] = normal;
    backs[HoverBack] = hover;
    backs[PressedBack] = pressed;
}

void SkinStyleTables::SetTexts(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    texts[TextName(SkinNormal)] = normal;
    texts[TextName(SkinHover)] = hover;
    texts[TextName(SkinPressed)] = pressed;
}

void SkinStyleTables::SetFonts(const LOGFONTW& normal, const LOGFONTW& hover, const LOGFONTW& pressed)
{
    fonts.clear();
    fonts[FontName(SkinNormal)] = normal;
    fonts[FontName(SkinHover)] = hover;
    fonts[FontName(SkinPressed)] = pressed;
}

int SkinFrameWidth(int width, int frames) { return frames >= 2 ? width / frames : width; }

int SkinFrameX(int width, int frames, int state)
{
    if (state == SkinHover) return frames >= 2 ? width / frames : 0;
    if (state == SkinPressed) return frames >= 3 ? 2 * width / frames : frames == 2 ? width / 2 : 0;
    return 0;
}

void DrawSkinFrame(HDC dc, Gdiplus::Image* image, int frames, int state, float x, float y, float w, float h)
{
    if (!image) return;
    const int width = static_cast<int>(image->GetWidth());
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, Gdiplus::RectF(x, y, w, h), static_cast<float>(SkinFrameX(width, frames, state)), 0.0f,
                       static_cast<float>(SkinFrameWidth(width, frames)), static_cast<float>(image->GetHeight()),
                       Gdiplus::UnitPixel);
}

void FillColor(HDC dc, const RECT& r, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void FrameColor(HDC dc, const RECT& r, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FrameRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void DrawSkinText(HDC dc, const std::wstring& text, RECT r, UINT format, const LOGFONTW& font, COLORREF color)
{
    if (text.empty()) return;
    const HFONT made = ::CreateFontIndirectW(&font);
    const HGDIOBJ old = ::SelectObject(dc, made);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, mode);
    ::SelectObject(dc, old);
    ::DeleteObject(made);
}

}  // namespace zrctrls
