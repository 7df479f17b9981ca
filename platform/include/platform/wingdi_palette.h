// Logical palettes. The layer draws in true colour, so palettes change no pixel: creating,
// selecting and realising them succeed, and PALETTEINDEX(i) reads the default palette's
// twenty system colours (index 0 black). Included from wingdi.h.
#pragma once

#include "platform/wintypes.h"

#define OBJ_PAL 5
#define DEFAULT_PALETTE 15
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
#define RC_PALETTE 0x0100
#define SIZEPALETTE 104

struct PALETTEENTRY {
    BYTE peRed { 0 };
    BYTE peGreen { 0 };
    BYTE peBlue { 0 };
    BYTE peFlags { 0 };
};

struct LOGPALETTE {
    WORD palVersion { 0x300 };
    WORD palNumEntries { 0 };
    PALETTEENTRY palPalEntry[1];
};

using LPLOGPALETTE = LOGPALETTE*;
using LPPALETTEENTRY = PALETTEENTRY*;

constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

HPALETTE CreatePalette(const LOGPALETTE* palette);
// 256 entries: the twenty static colours, a 6 x 6 x 6 colour cube and grey steps.
HPALETTE CreateHalftonePalette(HDC hdc);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
