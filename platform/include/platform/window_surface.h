// The seam between the window core and the drawing layer.
//
// Child windows are areas of their top-level window, which owns one retained Cairo image
// surface (ARGB32). The window core answers where a window's pixels are; the drawing layer
// makes device contexts over them.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/image.h"
#include "platform/wintypes.h"

namespace platform {

struct WindowDrawTarget {
    cairo_surface_t* surface { nullptr };  // the top-level window's surface, not owned
    POINT origin;                          // the window's client (or whole-window) origin on it
    cairo_region_t* clip { nullptr };      // visible part in surface coordinates, owned by the holder
};

// Window core: fills `out` for a live window. `wholeWindow` selects the non-client origin
// (GetWindowDC) instead of the client area. The clip already leaves out clipped children and
// siblings (WS_CLIPCHILDREN / WS_CLIPSIBLINGS). False for a stale handle or a hidden window
// without a surface.
bool GetWindowDrawTarget(HWND hwnd, bool wholeWindow, WindowDrawTarget& out);

// Window core: the pixels of `hwnd`'s top-level surface inside `region` (surface coordinates;
// null: all of it) changed, so that a display backend shows them. The drawing layer reports
// what a window DC could have drawn when the DC is released.
void ReportWindowDamage(HWND hwnd, const cairo_region_t* region);
// Window core: a count that moves whenever any window's place, size, visibility, clipping
// styles or surface may have changed. Device contexts kept across messages compare it to
// find their window again.
std::uint64_t WindowLayoutEpoch();

// Drawing layer: a device context over `target` for `hwnd`; takes ownership of target.clip.
// Released with ReleaseDC (or EndPaint). Null when the target has no surface.
HDC CreateDCOnTarget(HWND hwnd, WindowDrawTarget& target);
// Drawing layer: reports what window DCs still out (never released, or windows' own CS_OWNDC,
// CS_CLASSDC DCs) drew since it was last shown; the window core calls it before the UI thread
// waits for the display.
void ReportHeldDcDamage();

// Window core: the DPI of the (virtual) screen, 96 unless a test or the desktop backend sets
// it. The drawing layer answers GetDeviceCaps(LOGPIXELSX/LOGPIXELSY) with it.
int GetScreenDpi();

// Window core: what the virtual screen shows now, from its top-left corner: the display on the
// desktop backend, our own windows composed headless. Empty when nothing can be read. The
// drawing layer answers blits from the screen DC with it.
PixelBuffer GrabScreenPixels();

// Drawing layer: a copy of a region's rectangles (caller destroys it), or null for a bad
// handle. The window core keeps it for SetWindowRgn.
cairo_region_t* CopyRegionData(HRGN rgn);

}  // namespace platform

// Drawing layer, used by the window core for EndPaint and the default WM_ERASEBKGND.
int ReleaseDC(HWND hwnd, HDC hdc);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
