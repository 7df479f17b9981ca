/*
 * Replaces the title of an existing column and sets the changed flag only when the text really
 * differs.
 */
#include "charts/element/ListColumnHeader.h"

void SetColumnTitle(ListColumnHeader& header, int column, const std::wstring& title)
{
    if (column < 0 || static_cast<std::size_t>(column) >= header.titles.size()) return;
    std::wstring& current = header.titles[static_cast<std::size_t>(column)];
    if (current == title) return;
    current = title;
    header.changed = 1;
}
