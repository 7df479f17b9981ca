// The process-wide pens and brushes of formula drawing, and the shared formula text font.
// A pen is kept per (colour, width, style), a brush per colour; repeated requests return the
// same object. At most FormulaGdiCacheLimit of each are kept: beyond that the least recently
// used one is deleted, never one handed out during the drawing call that is running.
// User-interface thread only; not locked.
#pragma once

#include <cstddef>

#include "platform/wingdi.h"

inline constexpr std::size_t FormulaGdiCacheLimit = 1024;

// Colours are masked to their 24 colour bits.
HPEN GetFormulaPen(COLORREF colour, int width, int style);
HBRUSH GetFormulaBrush(COLORREF colour);
// Deletes the shared formula text font, every cached pen and brush, and forgets them all.
void FreeFormulaGdiCache();

// The shared formula text font (Arial, 12 pixels scaled to the screen); null until made.
HFONT GetFormulaTextFont();
// Makes the font when there is none; the chart windows call it when they build their drawing
// resources.
HFONT CreateFormulaTextFont();

std::size_t FormulaPenCount();
std::size_t FormulaBrushCount();

// While one lives, the pens and brushes handed out are kept from eviction: a drawing call may
// still have them selected. Calls nest; when the outermost ends, the maps are trimmed to the
// limit again.
class FormulaGdiCallScope {
public:
    FormulaGdiCallScope();
    ~FormulaGdiCallScope();
    FormulaGdiCallScope(const FormulaGdiCallScope&) = delete;
    FormulaGdiCallScope& operator=(const FormulaGdiCallScope&) = delete;
};
