// What the first-generation owner-drawn lists make and draw alike: their own scroll bars, the
// default title and stored cell (the report list gives its room in display-scaled pixels, the
// order list view in plain ones), the frame round the list and the corner between native bars.
// Internal to the library.
#pragma once

#include <memory>

#include "controls/CustomScrollBar.h"
#include "controls/VkOwnerDrawList.h"

// The vertical and the horizontal bar, children of `list`, hidden, reporting through `record`.
void MakeListBars(CWnd* list, UINT verticalId, UINT horizontalId, const SCROLLBARCALLBACK& record,
                  std::unique_ptr<CCustomScrollBar>& vertical, std::unique_ptr<CCustomScrollBar>& horizontal);

// Room a drop arrow takes from a title's right and where the arrow goes in it.
struct OwnerDrawArrowRoom {
    int room;       // taken from the right
    int minText;    // the text left of it is dropped when narrower than this
    int left;       // from the text's new right edge
    int top;        // from the title's top
    int right;      // from the text's old right edge
    int bottom;     // from the title's bottom
};

// The title inset by 3 on both sides, "↑" or "↓" after the sort column's title, at most 63
// characters, in the column's title format; with the drop-list flag the arrow first.
void DrawOwnerDrawTitle(HDC dc, const OwnerDrawColumn& column, UINT index, DWORD sortFlag, const RECT& rect,
                        const OwnerDrawArrowRoom& arrow);

// A stored cell: its own background inset by 1, its rectangle kept as the painted one, then the
// text inset by 3 on both sides. A text wider than that keeps (width / width of "试" - reserve)
// characters (252 at most) followed by "...".
void DrawOwnerDrawStoredCell(HDC dc, OwnerDrawCell& cell, const RECT& rect, UINT format, int reserve);

// Frames, in the parent's DC, the rectangle one pixel outside the window: from its client
// origin less one, its window size plus `grow` in each direction; a brush of 0xB2B2B2 when
// `brush` is null.
void FrameInParent(HWND window, HBRUSH brush, int grow);

// When the rows (bottom `contentBottom`, title included) and the columns do not fit the client
// area, fills white through `dc` the square of the native bars' sizes at the window's bottom
// right.
void FillBarCorner(HWND window, HDC dc, int contentBottom, int columnsWidth);
