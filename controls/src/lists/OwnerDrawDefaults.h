// The default title and stored-cell drawing the first-generation owner-drawn lists share: the
// report list gives its drop-arrow room in display-scaled pixels, the order list view in plain
// ones. Internal to the library.
#pragma once

#include "controls/VkOwnerDrawList.h"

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
