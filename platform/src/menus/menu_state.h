// Menu handles and items, kept in one process-wide table.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winmenu.h"

namespace platform::menus {

struct MenuItem {
    UINT type { MFT_STRING };
    UINT state { 0 };
    UINT id { 0 };
    HMENU subMenu;
    ULONG_PTR data { 0 };
    std::wstring text;
};

struct Menu {
    bool popup { false };
    std::vector<MenuItem> items;
};

struct MenuTable {
    std::mutex mutex;
    std::uint32_t next { 1 };
    std::unordered_map<std::uint32_t, Menu> menus;
};

MenuTable& Menus();
// A copy of the items of `menu` (empty when it is no menu).
bool SnapshotItems(HMENU menu, std::vector<MenuItem>& out);

}  // namespace platform::menus
