// GDI-shaped drawing: device contexts, pens, brushes, fonts, regions, bitmaps, icons, image
// lists and text, over Cairo and Pango.
//
// Coordinates follow Windows' pixel rules: rectangles exclude their right and bottom edges,
// LineTo leaves out its last pixel, polygons fill with the alternate or winding rule.
// Objects live in process-wide handle tables guarded by one lock; a device context is used by
// one thread at a time, as on Windows.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"
// The window core's header shares a few GDI names (BLENDFUNCTION, AC_SRC_*, region results);
// when it is present those come from it.
#if __has_include("platform/winuser.h")
#include "platform/winuser.h"
// Records that winuser.h has supplied the shared names. The guards further down then skip this
// header's own BLENDFUNCTION, AC_SRC_* and region results, which would otherwise be defined twice.
#define PLATFORM_GDI_NAMES_FROM_WINUSER 1
#endif

// ---- Any GDI object handle -------------------------------------------------------------------

namespace platform {

// Matches the exact type, so a type that merely converts to one of these does not qualify. HICON,
// HDC and HIMAGELIST are not on the list, and the AnyGdiObject templates turn them away at compile
// time.
template <class H>
concept GdiHandle = std::same_as<H, HGDIOBJ> || std::same_as<H, HPEN> || std::same_as<H, HBRUSH> ||
    std::same_as<H, HFONT> || std::same_as<H, HBITMAP> || std::same_as<H, HRGN> || std::same_as<H, HPALETTE>;

// Stands where Windows passes or returns an HGDIOBJ: takes any GDI handle and turns into any,
// so `SelectObject(dc, pen)` and `(HPEN)SelectObject(dc, old)` read as they do on Windows.
struct AnyGdiObject {
    // The bare handle number, 0 for null. The kind of object it came from is not kept.
    std::uint32_t value { 0 };

    constexpr AnyGdiObject() = default;
    constexpr AnyGdiObject(std::nullptr_t) {}
    // Implicit, so a call taking AnyGdiObject accepts a typed handle without a cast. H is deduced
    // from the argument and must expose `value`.
    template <GdiHandle H>
    constexpr AnyGdiObject(H h) : value(h.value) {}
    // The destination type picks H and nothing checks the kind: a font's number converts to HPEN
    // without complaint. With `auto` the result stays an AnyGdiObject.
    template <GdiHandle H>
    constexpr operator H() const { return H(value); }
    // Explicit, so the wrapper works in a condition but does not slip into integer arithmetic.
    // HGDI_ERROR is non-zero and tests true here, so a failure reported that way needs its own
    // comparison.
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator!() const { return value == 0; }
    friend constexpr bool operator==(AnyGdiObject a, AnyGdiObject b) { return a.value == b.value; }
    // Takes nullptr directly, without building a second wrapper. C++20 also applies it with the
    // operands swapped, as in `nullptr == obj`.
    friend constexpr bool operator==(AnyGdiObject a, std::nullptr_t) { return a.value == 0; }
};

// What LoadImageW returns: a bitmap, icon or cursor handle, as the caller's type says.
struct AnyImageHandle {
    // Carries no record of whether it names a bitmap, an icon or a cursor; the `type` passed to
    // LoadImageW or CopyImage and the variable receiving the result have to agree.
    std::uint32_t value { 0 };

    constexpr AnyImageHandle() = default;
    constexpr AnyImageHandle(std::nullptr_t) {}
    // Explicit, so that a plain integer cannot become an image handle by accident.
    constexpr explicit AnyImageHandle(std::uint32_t v) : value(v) {}
    // The receiving type chooses among these three conversions. AnyImageHandle does not satisfy
    // GdiHandle, so a result has to be stored as HBITMAP before it can go to SelectObject or
    // DeleteObject.
    constexpr operator HBITMAP() const { return HBITMAP(value); }
    constexpr operator HICON() const { return HICON(value); }
    constexpr operator HANDLE() const { return HANDLE(value); }
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator!() const { return value == 0; }
    friend constexpr bool operator==(AnyImageHandle a, std::nullptr_t) { return a.value == 0; }
};

}  // namespace platform

// ---- Structures ------------------------------------------------------------------------------

#define LF_FACESIZE 32

struct LOGFONTW {
    // By the Win32 convention a negative height is the character height, a positive one the cell
    // height including internal leading, and 0 asks for a default. A 9 point font at 96 DPI is -(9
    // * 96 / 72) = -12.
    LONG lfHeight { 0 };
    LONG lfWidth { 0 };
    // Tenths of a degree, counter-clockwise from the x axis: 900 is text running upwards.
    LONG lfEscapement { 0 };
    LONG lfOrientation { 0 };
    LONG lfWeight { 0 };
    BYTE lfItalic { 0 };
    BYTE lfUnderline { 0 };
    BYTE lfStrikeOut { 0 };
    BYTE lfCharSet { 0 };
    BYTE lfOutPrecision { 0 };
    BYTE lfClipPrecision { 0 };
    BYTE lfQuality { 0 };
    // Pitch sits in the low two bits and family in the high four, so FIXED_PITCH | FF_MODERN is
    // 0x31.
    BYTE lfPitchAndFamily { 0 };
    // The terminating null counts towards LF_FACESIZE, which leaves 31 characters for the name.
    WCHAR lfFaceName[LF_FACESIZE] {};
};
using LPLOGFONTW = LOGFONTW*;

struct LOGPEN {
    UINT lopnStyle { 0 };
    // A POINT for Win32 compatibility: x is the pen width and y is unused.
    POINT lopnWidth;
    COLORREF lopnColor { 0 };
};

struct LOGBRUSH {
    UINT lbStyle { 0 };
    COLORREF lbColor { 0 };
    // Its meaning follows lbStyle: an HS_* value for BS_HATCHED, a bitmap handle for BS_PATTERN,
    // and ignored for BS_SOLID and BS_NULL.
    ULONG_PTR lbHatch { 0 };
};

struct BITMAP {
    LONG bmType { 0 };
    LONG bmWidth { 0 };
    LONG bmHeight { 0 };
    // Bytes from one row to the next, padding included, so it can exceed width times pixel size. A
    // 24-bit DIB 5 pixels wide has 15 bytes of colour but a stride of 16, as DIB rows end on a
    // 4-byte boundary.
    LONG bmWidthBytes { 0 };
    WORD bmPlanes { 0 };
    WORD bmBitsPixel { 0 };
    LPVOID bmBits { nullptr };
};

struct BITMAPINFOHEADER {
    // Starts at 0, so the caller sets it to sizeof(BITMAPINFOHEADER) before passing the header on.
    DWORD biSize { 0 };
    LONG biWidth { 0 };
    // The sign gives the row order: positive means the first row in memory is the bottom one,
    // negative means it is the top one. Code computing sizes needs the absolute value.
    LONG biHeight { 0 };
    WORD biPlanes { 0 };
    WORD biBitCount { 0 };
    DWORD biCompression { 0 };
    DWORD biSizeImage { 0 };
    LONG biXPelsPerMeter { 0 };
    LONG biYPelsPerMeter { 0 };
    // For depths of 8 bits or less, 0 stands for the full table of 2^biBitCount colours.
    DWORD biClrUsed { 0 };
    DWORD biClrImportant { 0 };
};

// Blue comes first in memory, while a COLORREF holds red in its lowest byte. Pure red is the bytes
// 00 00 FF 00 here but 0x000000FF as a COLORREF, so copying one over the other swaps red and blue.
struct RGBQUAD {
    BYTE rgbBlue { 0 };
    BYTE rgbGreen { 0 };
    BYTE rgbRed { 0 };
    BYTE rgbReserved { 0 };
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The first entry of a table that continues past the struct. An 8-bit image with a full table
    // needs room for 256 entries after the header, so callers allocate more than
    // sizeof(BITMAPINFO).
    RGBQUAD bmiColors[1];
};

struct DIBSECTION {
    // Placed first, so the start of a DIBSECTION reads as a plain BITMAP.
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3] {};
    HANDLE dshSection;
    DWORD dsOffset { 0 };
};

struct TEXTMETRICW {
    LONG tmHeight { 0 };
    LONG tmAscent { 0 };
    LONG tmDescent { 0 };
    // Internal leading is already part of tmHeight, which is ascent plus descent; external leading
    // is not, so line spacing is tmHeight + tmExternalLeading.
    LONG tmInternalLeading { 0 };
    LONG tmExternalLeading { 0 };
    LONG tmAveCharWidth { 0 };
    LONG tmMaxCharWidth { 0 };
    LONG tmWeight { 0 };
    LONG tmOverhang { 0 };
    LONG tmDigitizedAspectX { 0 };
    LONG tmDigitizedAspectY { 0 };
    WCHAR tmFirstChar { 0 };
    WCHAR tmLastChar { 0 };
    WCHAR tmDefaultChar { 0 };
    WCHAR tmBreakChar { 0 };
    BYTE tmItalic { 0 };
    BYTE tmUnderlined { 0 };
    BYTE tmStruckOut { 0 };
    BYTE tmPitchAndFamily { 0 };
    BYTE tmCharSet { 0 };
};

#ifndef PLATFORM_GDI_NAMES_FROM_WINUSER
struct BLENDFUNCTION {
    BYTE BlendOp { 0 };
    BYTE BlendFlags { 0 };
    // Starts at 255, fully opaque, where the other fields start at 0; a default-made value
    // therefore means a plain source-over copy instead of an invisible one.
    BYTE SourceConstantAlpha { 255 };
    BYTE AlphaFormat { 0 };
};
#endif

using COLOR16 = USHORT;
// Colour channels are 16 bits wide, with an 8-bit value in the high byte: 0x80 becomes 0x8000.
// Storing 0x80 itself gives almost black.
struct TRIVERTEX {
    LONG x { 0 };
    LONG y { 0 };
    COLOR16 Red { 0 };
    COLOR16 Green { 0 };
    COLOR16 Blue { 0 };
    COLOR16 Alpha { 0 };
};
// Both members are indexes into the vertex array handed to GradientFill, not coordinates.
struct GRADIENT_RECT {
    ULONG UpperLeft { 0 };
    ULONG LowerRight { 0 };
};

struct ICONINFO {
    BOOL fIcon { TRUE };
    DWORD xHotspot { 0 };
    DWORD yHotspot { 0 };
    // When hbmColor is null the mask holds two pictures one above the other, the AND mask over the
    // XOR mask, so a 32 x 32 icon has a 32 x 64 mask.
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1 { 0 };
    int Unused2 { 0 };
    RECT rcImage;
};

// ---- Constants -------------------------------------------------------------------------------

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
// The colours of DC_BRUSH and DC_PEN come from the device context, through SetDCBrushColor and
// SetDCPenColor, so one stock handle can draw in different colours.
#define DC_BRUSH 18
#define DC_PEN 19

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
// A memory DC has a type of its own; a test for \"is a DC\" has to accept both OBJ_DC and
// OBJ_MEMDC.
#define OBJ_MEMDC 10

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// A pen style packs four fields. PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER is
// 0x12201, and the masks take out 0x1, 0x200 and 0x2000. Solid, round and cosmetic are 0, so they
// show up only by masking and comparing.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000

// Brush styles and hatches.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Background modes, ROP2, polygon fill and stretch modes.
#define TRANSPARENT 1
#define OPAQUE 2
// Each code minus one is a truth table whose bit 2 * pen + dest is the result. R2_COPYPEN is 13 -
// 1 = 1100 in binary, the pen itself; R2_XORPEN is 7 - 1 = 0110, set where the two differ.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16
// For two nested squares drawn in the same direction, ALTERNATE leaves the inner one empty and
// WINDING fills it.
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Arc direction.
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

// Text alignment.
#define TA_NOUPDATECP 0
// Text calls then start from the current position and move it on, ignoring their x and y.
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Includes the bit of TA_RIGHT, just as TA_BASELINE includes that of TA_BOTTOM. Mask the whole
// field and compare: `(align & TA_CENTER) == TA_RIGHT`.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Raster operations (BitBlt).
#define SRCCOPY 0x00CC0020u
// Bits 16 to 23 are a truth table indexed by 4 * pattern + 2 * source + dest. SRCAND has 0x88,
// bits 7 and 3, set where source and destination both are; PATCOPY has 0xF0, the pattern alone,
// and needs no source.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// AlphaBlend.
#ifndef PLATFORM_GDI_NAMES_FROM_WINUSER
constexpr BYTE AC_SRC_OVER = 0x00;
// Expects source colours already multiplied by their alpha: half-transparent pure red is red 128,
// alpha 128.
constexpr BYTE AC_SRC_ALPHA = 0x01;
#endif

// GradientFill.
#define GRADIENT_FILL_RECT_H 0x00
#define GRADIENT_FILL_RECT_V 0x01

// Region results and CombineRgn modes.
#define ERROR 0
#ifndef PLATFORM_GDI_NAMES_FROM_WINUSER
// An empty region is 1, not 0, so a plain truth test on a region result tells failure (ERROR)
// apart but not emptiness.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
#endif
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The order of the operands matters: the result is the first region without the second.
#define RGN_DIFF 4
#define RGN_COPY 5

// DIBs.
#define BI_RGB 0
#define DIB_RGB_COLORS 0

// GetDeviceCaps.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
// The RC_* values are bits in the answer for RASTERCAPS, not indexes to ask for.
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHDIB 0x2000

// Font weights, charsets, qualities and families.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define GB2312_CHARSET 134
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
// Reversed from its name, as in Win32: the bit is set for a variable-pitch font and clear for a
// fixed-pitch one.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// DrawText.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// DT_VCENTER and DT_BOTTOM take effect together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
// Measures instead of drawing and writes the size needed back into the rectangle.
#define DT_CALCRECT 0x00000400
// Without this flag `&` underlines the next character and `&&` gives one ampersand, so file names
// and other free text need it.
#define DT_NOPREFIX 0x00000800
#define DT_EDITCONTROL 0x00002000
#define DT_END_ELLIPSIS 0x00008000
#define DT_WORD_ELLIPSIS 0x00040000

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// Each EDGE_* joins one outer and one inner border; ETCHED and BUMP mix sunken with raised, giving
// a groove and a ridge.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_FLAT 0x4000
// Has DrawEdge shrink the caller's rectangle to the area inside the edge, which is why its
// parameter is not const.
#define BF_ADJUST 0x2000

// Icons, images and image lists.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True when the pointer value is below 65536, meaning it is a number made by MAKEINTRESOURCEW.
// Test this before reading a name as a string, since such a pointer must not be dereferenced.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_ERROR MAKEINTRESOURCEW(32513)
#define IDI_HAND IDI_ERROR
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_WARNING MAKEINTRESOURCEW(32515)
#define IDI_EXCLAMATION IDI_WARNING
#define IDI_INFORMATION MAKEINTRESOURCEW(32516)
#define IDI_ASTERISK IDI_INFORMATION
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_COPYDELETEORG 0x0008
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_CREATEDIBSECTION 0x2000
#define LR_SHARED 0x8000
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
// The colour flags equal the bit depth, 0x18 being 24; remove ILC_MASK before using them as a
// number.
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_DPISCALE 0x00004000
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

#define GDI_ERROR 0xFFFFFFFFu
#define CLR_INVALID 0xFFFFFFFFu
// Built through HGDIOBJ because AnyGdiObject has no constructor from a bare number.
#define HGDI_ERROR (::platform::AnyGdiObject(HGDIOBJ(0xFFFFFFFFu)))

// ---- Device contexts -------------------------------------------------------------------------

HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HWND WindowFromDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive value is a level returned by SaveDC; a negative one counts back, -1 being the latest
// save. Levels above the restored one are dropped.
BOOL RestoreDC(HDC hdc, int savedDc);
// Device position is logical position - window origin + viewport origin. With viewport (10, 20)
// and window (5, 5), logical (7, 8) lands on (12, 23).
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetArcDirection(HDC hdc, int dir);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF GetDCBrushColor(HDC hdc);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
int GetDeviceCaps(HDC hdc, int index);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL GdiFlush();

// ---- Objects ---------------------------------------------------------------------------------

platform::AnyGdiObject GetStockObject(int index);
// Returns the object that was selected before; callers keep it and select it back before deleting
// their own.
platform::AnyGdiObject SelectObject(HDC hdc, platform::AnyGdiObject obj);
platform::AnyGdiObject GetCurrentObject(HDC hdc, UINT type);
BOOL DeleteObject(platform::AnyGdiObject obj);
int GetObjectW(platform::AnyGdiObject obj, int size, LPVOID out);
DWORD GetObjectType(platform::AnyGdiObject obj);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);

// ---- Primitives ------------------------------------------------------------------------------

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
// Drawn by XOR, so a second call with the same rectangle takes it away.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos);
// Starts at the current position and moves it to x, y. From (0, 0) to (10, 0) it paints x 0 to 9,
// and the next LineTo paints pixel 10, so joined lines do not draw a corner twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
// `pts` is one flat array cut up by `counts`: {4, 3} reads seven points, four for the first
// polygon and three for the second.
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The start and end points need not lie on the ellipse; the lines from its centre through them
// mark where the arc begins and ends.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);

// ---- Regions and clipping --------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polygons, int fillMode);
// `dest` must be an existing region and may be one of the sources.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, LPRECT box);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC hdc, HRGN rgn);
// Works on a copy, so the caller still owns `rgn`; null removes the clip region.
int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT box);
int GetClipRgn(HDC hdc, HRGN rgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// ---- Bitmaps ---------------------------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Rows in `bits` are padded to 2 bytes, unlike the 4 of a DIB: a monochrome row 8 pixels wide
// takes 2 bytes here and 4 there.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The memory returned through `bits` belongs to the bitmap and goes away with it; the caller does
// not free it.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop);
BOOL TransparentBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1, UINT key);
BOOL AlphaBlend(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1, BLENDFUNCTION fn);

// ---- Icons and image lists -------------------------------------------------------------------

HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
platform::AnyImageHandle LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// A new bitmap, icon or cursor with the picture of `image`, scaled to cx, cy when they are
// given (0 keeps the size); LR_COPYDELETEORG deletes the original. Null when the handle is
// not of the kind `type` names.
platform::AnyImageHandle CopyImage(HBITMAP image, UINT type, int cx, int cy, UINT flags);
// An AnyImageHandle converts to both overloads' parameter types equally well, so passing one
// directly is ambiguous; store it as HBITMAP or HICON first.
platform::AnyImageHandle CopyImage(HICON image, UINT type, int cx, int cy, UINT flags);
HICON CreateIconIndirect(ICONINFO* info);
HICON CopyIcon(HICON icon);
// hbmMask and hbmColor come back as new bitmaps that the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// Index -1 appends the icon instead of replacing one.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// Images after the removed one move down by one, so indexes kept elsewhere go stale; -1 removes
// them all.
BOOL ImageList_Remove(HIMAGELIST list, int index);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

// ---- Text ------------------------------------------------------------------------------------

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
// `dx` holds the advance of each character, while GetTextExtentExPointW returns running totals.
// Widths 5, 7, 6 are {5, 7, 6} here and {5, 12, 18} there, so one array cannot serve as the other.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, INT* fit, INT* dx, LPSIZE size);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
int GetTextFaceW(HDC hdc, int count, LPWSTR face);

#include "platform/wingdi_palette.h"
#include "platform/wingdi_print.h"
