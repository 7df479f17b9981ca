// The name-keyed style tables of the skin buttons and the frame rules of their picture strips.
// Internal to the library.
#pragma once

#include <map>
#include <string>

#include "platform/wingdi.h"

namespace Gdiplus {
class Image;
}

namespace zrctrls {

// Drawing states of the skin buttons.
inline constexpr int SkinHover = 1;
inline constexpr int SkinNormal = 2;
inline constexpr int SkinPressed = 4;

struct SkinStyleTables {
    std::map<std::wstring, LOGFONTW> fonts;
    std::map<std::wstring, COLORREF> backs;  // background and border colours
    std::map<std::wstring, COLORREF> texts;

    // Null when the entry is missing.
    const COLORREF* Back(const wchar_t* name) const;
    // Black when missing.
    COLORREF Text(int state) const;
    // All zero when missing.
    LOGFONTW Font(int state) const;

    void SetBacks(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetTexts(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetFonts(const LOGFONTW& normal, const LOGFONTW& hover, const LOGFONTW& pressed);
};

inline constexpr const wchar_t* NormalBack = L"正常背景色";
inline constexpr const wchar_t* HoverBack = L"光标聚焦背景色";
inline constexpr const wchar_t* PressedBack = L"鼠标按下背景色";
inline constexpr const wchar_t* NormalBorder = L"正常边框色";
inline constexpr const wchar_t* FocusBorder = L"焦点边框色";
inline constexpr const wchar_t* SelectedBorder = L"选中边框色";

// Width of one of `frames` equal frames side by side across `width`: the whole width below 2.
int SkinFrameWidth(int width, int frames);
// Source x of the state's frame: hover the second frame, pressed the third (the second of two).
int SkinFrameX(int width, int frames, int state);

// Draws the state's frame of `image`, `frames` side by side, stretched into the destination.
void DrawSkinFrame(HDC dc, Gdiplus::Image* image, int frames, int state, float x, float y, float w, float h);

// A solid fill, and a one-pixel frame, of `r` in `color`.
void FillColor(HDC dc, const RECT& r, COLORREF color);
void FrameColor(HDC dc, const RECT& r, COLORREF color);

// Draws `text` in the state's font and colour, the font made for this call only.
void DrawSkinText(HDC dc, const std::wstring& text, RECT r, UINT format, const LOGFONTW& font, COLORREF color);

}  // namespace zrctrls
