// The common head of the quote windows' context menus: the option enquiry (when it applies),
// then "基本资料", "品种同列", "周期同列", "热点排名" and a separator; "基本资料" and "热点排名"
// only while the library makes the windows they open ("F10", "HotSortWindow"). Each item's id is the first
// command id plus the index of its row in `rows`, and its data is that index, so the caller
// finds the chosen row again and acts on its "Identity".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/winmenu.h"

namespace Veko {
class STKPTR;
}

namespace zrfunc {

using MenuRow = std::map<std::wstring, std::wstring>;
using MenuRows = std::vector<MenuRow>;

// `row` and `item` are the caller's records, reused for each item; the rows are appended to
// `rows`. Answers the result of the last insertion.
BOOL BuildQuoteMenuHead(const Veko::STKPTR& stock, HMENU menu, UINT firstId, MenuRow& row, MENUITEMINFOW& item,
                        const std::shared_ptr<MenuRows>& rows);

// One item at the menu's end and its row {"Identity": identity}: its id the first id plus the
// row's position, its data that position.
void AddQuoteMenuRow(MenuRows& rows, HMENU menu, int firstId, const std::wstring& text, const wchar_t* identity,
                     UINT mask = MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE);
// After the head and what the menu held: a separator, unless the menu is empty or already ends
// with one.
void CloseQuoteMenuHead(HMENU menu);
// The item's text with its shortcut as the shortcut service writes it ("\t\t" between them),
// else the name and the default key.
std::wstring QuoteMenuShortcutText(const wchar_t* name, const wchar_t* defaultKey);

}  // namespace zrfunc
