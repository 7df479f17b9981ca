// Pieces shared by the picture buttons (the image buttons of both generations, the plain image
// button and the trade buttons). Internal to the library.
#pragma once

#include <string>

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace Gdiplus {
class Image;
}
class CImage;

namespace zrctrls {

// Visual states of the picture buttons.
inline constexpr int ImgNormal = 1;
inline constexpr int ImgHover = 2;
inline constexpr int ImgPressed = 3;
inline constexpr int ImgDisabled = 4;

// Drawing styles: the framework's own look, a picture, a rounded rectangle; the plain image
// button adds an opaque picture.
inline constexpr int StylePlain = 0;
inline constexpr int StylePicture = 1;
inline constexpr int StyleRounded = 2;
inline constexpr int StyleOpaquePicture = 3;

inline constexpr COLORREF DisabledText = RGB(127, 127, 127);

// The brush the parent answers to WM_CTLCOLORBTN for `dc`; null when it answers none.
HBRUSH ParentButtonBrush(HWND button, HDC dc);

// A client-sized memory surface that a button keeps between paints.
class ButtonSurface {
public:
    ButtonSurface() = default;
    ~ButtonSurface() { Free(); }
    ButtonSurface(const ButtonSurface&) = delete;
    ButtonSurface& operator=(const ButtonSurface&) = delete;

    // Makes the surface, compatible with `like`, when it has none; null for an empty size.
    HDC Ensure(HDC like, int width, int height);
    void Free();
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Frame of a second-generation strip for the state: normal 0, hover 1, pressed 2, disabled 3
// as far as the strip has them, else its last frame.
int StripFrame(int state, int frames);
// Frame of a first-generation strip: normal 0, hover 1, pressed 2, disabled 3 of four frames
// or 0 of three; -1 (no picture) for a disabled button with any other count.
int FirstGenFrame(int state, int frames);

// Draws the source part of `image` stretched into `dest`, in pixels.
void DrawImagePart(HDC dc, Gdiplus::Image* image, const RECT& dest, int sx, int sy, int sw, int sh);
// Draws a small picture into a larger rectangle by its four unscaled corners.
void DrawSpliced(HDC dc, Gdiplus::Image* image, int width, int height);

// Fills `surface`, when it has none yet, with what the parent shows under `button`; a copy
// taken once and never refreshed. Its DC; null for a button without a parent or an empty
// client area.
HDC SnapshotParent(HWND button, HDC like, ButtonSurface& surface);

// The rounded style's focus rectangle: `client` grown by 1 - corner / 4 on each axis.
RECT RoundedFocusRect(const RECT& client, int cornerWidth, int cornerHeight);

// The rounded style's text: parts split at "\r" stacked and centred as a block; one line with a
// split position as its first `split` characters centred above the middle line and the rest
// below it in `second` (0 keeps the current colour); else one centred line. `wholeUpper` sizes
// the upper box by the whole text's height instead of the first part's.
void DrawRoundedText(HDC dc, const std::wstring& text, const RECT& client, int split, COLORREF second, bool wholeUpper);

// The single-line extent of `text` in the DC's font.
SIZE TextSize(HDC dc, const std::wstring& text);

// A font of its own made from the description of `font`; null when that cannot be read.
HFONT CopyFont(HFONT font);
// `text` in `font` (when there is one) with the format, the DC's font put back after.
void DrawTextIn(HDC dc, const std::wstring& text, RECT r, HFONT font, UINT format);
// A solid one-pixel line from (x1, y) to (x2, y).
void DrawRule(HDC dc, int x1, int x2, int y, COLORREF color);

}  // namespace zrctrls
