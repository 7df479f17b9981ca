// Small drawing functions for skin bitmaps, icons and lines, shared by the theme store, the
// grids, the scroll bars and the tab controls. Internal to the library.
//
// They keep no state: each call creates the GDI objects it needs and frees them before it
// returns, and leaves the caller's device context as it found it. Bitmaps are copied through
// a memory DC compatible with the destination. Null or unreadable arguments and empty or
// negative sizes draw nothing. UI thread, as the device context they draw on.
#pragma once

#include "platform/wingdi.h"

// The bitmap's width and height; false, writing nothing, when `size` is null or the handle is
// not a readable bitmap.
bool GetBitmapSize(HBITMAP bitmap, SIZE* size);

// Copies the part of the bitmap that starts at `source`, unscaled, into `dest` (its width and
// height).
void BlitBitmapPart(HDC dc, const RECT* dest, HBITMAP bitmap, const POINT* source);

// A three-part skin: head and tail keep their size at the two ends, the middle is stretched
// between them; `direction` 0 lays the parts out left to right, 1 top to bottom. Without a
// head or a tail the middle fills the rectangle. Parts whose heights (horizontal) or widths
// (vertical) differ draw nothing; horizontally, a rectangle of another height than the parts
// stretches all three to its height, while vertically it must be as wide as the parts.
void DrawThreePartBitmap(HDC dc, const RECT* rect, HBITMAP head, HBITMAP middle, HBITMAP tail, int direction);

// The whole bitmap stretched (or copied, at its own size) into the rectangle.
void DrawBitmapStretched(HDC dc, const RECT* rect, HBITMAP bitmap);

// Tiles the bitmap over the rectangle from its left (direction 0) or top (1) edge: each tile
// keeps the bitmap's length along the direction and takes the rectangle's thickness across
// it; the last tile is cut at the rectangle's end.
void TileBitmap(HDC dc, const RECT* rect, HBITMAP bitmap, int direction);

// The size of the icon's colour bitmap; false when the icon cannot be read or `size` is null.
bool GetIconSize(HICON icon, SIZE* size);

// The icon at its own size, centred in the rectangle (overhanging it equally when larger).
void DrawIconCentered(HDC dc, const RECT* rect, HICON icon);

// A button face: the left icon at the left edge and the right icon `rightOffset` pixels left
// of the right edge, each `iconWidth` wide and as high as the rectangle, and the middle
// bitmap stretched over the rest. Either icon may be null; a zero icon width draws no icon,
// a negative width or offset nothing at all.
void DrawIconsAndBitmap(HDC dc, const RECT* rect, HICON leftIcon, int iconWidth, HBITMAP middle, HICON rightIcon,
                        int rightOffset);

// The rectangle's outline (its right and bottom edges inside) in a dotted black pen; nothing
// for an empty rectangle.
void DrawDottedFrame(HDC dc, const RECT* rect);

// A solid 1-pixel line; the end point is left out, as LineTo does.
void DrawSolidLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color);

// Height of the text "8" in `font` on this device context (the font is selected only while
// measuring); in the DC's own font when `font` is null; 0 without a device context.
int GetTabFontHeight(HDC dc, HFONT font);
