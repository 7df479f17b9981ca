// The painting, layout and press steps both styled header generations share. Internal to
// the library.
#pragma once

#include <functional>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxwin.h"

namespace zrctrls {

struct HeaderLook {
    COLORREF background { 0 };
    COLORREF separator { 0 };
    COLORREF line { 0 };
    COLORREF text { 0 };
    HFONT font;
    bool secondGeneration { false };  // white right of the last item, pen-drawn lines
    int textChars { 255 };            // title buffer, terminator included
};

// Draws a title with the column's drawer when it has one; false lets DrawText do it.
using TitleDrawer = std::function<bool(int item, CDC* dc, CRect* rect, const wchar_t* text, UINT format)>;

// Paints the whole header through a memory bitmap onto `dc`.
void PaintStyledHeader(CHeaderCtrl& header, CDC* dc, const HeaderLook& look, const TitleDrawer& drawer);

// After the default HDM_LAYOUT: forces the header to `height` and starts the items below it.
void ForceHeaderHeight(LPARAM layout, int height);

// The title's DrawText format: alignment from HDF_RIGHT / HDF_CENTER, single centred line.
UINT TitleFormat(int headerFormat);
// The title's rectangle inside the item: 5 in, 13 on the right with a sort mark.
CRect TitleRect(const RECT& item, int headerFormat);

// The item under a client point, or -1.
int HeaderItemAt(CHeaderCtrl& header, CPoint point);

// The header's title text, read with a buffer of `chars` characters.
CString HeaderTitle(const CHeaderCtrl& header, int item, int chars);

}  // namespace zrctrls
