// The record of one cell of the version-1 custom grid, which keeps one per cell and fills new
// ones with its own defaults. The values below are those of a new record, before the grid
// fills it in.
#pragma once

#include <string>

#include "platform/wingdi.h"

class CFont;

struct CustomGridCell {
    int lock { 0 };             // non-zero: the active-row restyling leaves the cell alone
    BOOL hasPicture { FALSE };  // draw `picture` instead of the text
    HBITMAP picture;
    COLORREF bkColor { 0 };
    COLORREF textColor { RGB(255, 255, 255) };
    CFont* font { nullptr };  // borrowed
    UINT format { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    std::wstring text;
    COLORREF ownTextColor { 0 };  // the grid's text colour, restored when the row stops being active
    HFONT fontHandle;             // stored for the grid; not used for drawing
};
