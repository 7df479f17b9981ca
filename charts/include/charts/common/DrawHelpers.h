// Drawing helpers the chart windows and panels share: the screen scale, the separator line and
// solid fills with cached pens and brushes. User-interface thread.
#pragma once

#include <vector>

#include "platform/wingdi.h"

// The pixels times the screen's horizontal scale (its DPI / 96, measured once), truncated.
int ScaleByDpi(int pixels);

// A 1-pixel solid line of the theme colour "分界线颜色"; the DC's pen is restored.
void DrawSeparatorLine(HDC dc, int x1, int y1, int x2, int y2);
// Fills with a solid brush of the colour; the DC's brush is restored.
void FillSolidRect(HDC dc, const RECT& rect, COLORREF color);

// What a cursor's label covers on an axis: the label, grown over every axis label box it
// touches, so that no piece of an axis label shows beside it.
RECT CoverOfLabel(const RECT& label, const std::vector<RECT>& boxes);

// The library's pens (1 pixel, solid) and brushes by colour: made when a colour is first
// asked for, then the same handle; deleted when the library unloads.
HPEN CachedPen(COLORREF color);
HBRUSH CachedBrush(COLORREF color);
// How many of each the caches hold.
int CachedPenCount();
int CachedBrushCount();
