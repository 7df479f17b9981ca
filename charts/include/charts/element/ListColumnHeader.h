// The column header of the simple list element: one title, position and text format per column
// (the titles say how many columns there are), the header's height and text colour, and a flag
// that tells the list a title changed. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

struct ListColumnHeader {
    int height { 20 };
    std::vector<int> positions;
    std::vector<std::wstring> titles;
    std::vector<UINT> formats;
    COLORREF textColor { 0 };
    // 1 once a title was changed; the list clears it when it has drawn the header again.
    int changed { 0 };
};

// Replaces the title of `column` when it differs and then sets the changed flag; an equal
// title or a column beyond the titles changes nothing.
void SetColumnTitle(ListColumnHeader& header, int column, const std::wstring& title);
