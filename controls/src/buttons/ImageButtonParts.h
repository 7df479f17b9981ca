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
class CWnd;

namespace zrctrls {

class TabCanvas;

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
HDC SnapshotParent(HWND button, HDC like, TabCanvas& surface);

// A rounded rectangle over `r` with a one-pixel `border` and `fill` (null: the DC's own brush).
void RoundedFrame(HDC dc, const RECT& r, int cornerWidth, int cornerHeight, COLORREF border, HBRUSH fill);

// The mouse looks of the first-generation picture buttons (the plain style only counts the
// press): entering hovers and arms leave tracking (hover reports too after `hoverMs` when not
// 0), a press presses, a release hovers again and leaving returns to normal; each change
// redraws. The second generation shares the entering.
void PictureMouse(HWND button, UINT message, int style, int& state, BOOL& tracking, DWORD hoverMs);

// `style` up to `highest` makes the window owner-drawn (from `lowest` on).
void OwnerDrawForStyle(CWnd& button, int style, int lowest, int highest);
// Enables or disables the window, then shows the normal or disabled state at the next paint.
BOOL EnableInState(CWnd& button, BOOL enable, int& state);

// The rounded style's focus rectangle: `client` grown by 1 - corner / 4 on each axis.
RECT RoundedFocusRect(const RECT& client, int cornerWidth, int cornerHeight);
// The image buttons' focus rectangle: the rounded one of `client` 2 pixels in.
void DrawInsetRoundedFocus(HDC dc, const RECT& client, int cornerWidth, int cornerHeight);
// The rounded style's border for a state: hover, pressed, else normal.
COLORREF StateBorder(int state, COLORREF normal, COLORREF hover, COLORREF pressed);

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
// One line centred in `r`, transparent, in `font` and `color` (null and 0 keep the DC's own);
// the DC is left as it was.
void DrawCentredLine(HDC dc, const std::wstring& text, const RECT& r, HFONT font, COLORREF color);
// A solid one-pixel line from (x1, y) to (x2, y).
void DrawRule(HDC dc, int x1, int x2, int y, COLORREF color);

}  // namespace zrctrls
