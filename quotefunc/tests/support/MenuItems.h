// A built menu read back item by item: its text, command id and whether it is a separator.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/winmenu.h"

namespace zrfunctest {

struct MenuItemRead {
    std::wstring text;
    UINT id { 0 };
    bool separator { false };
};

inline std::vector<MenuItemRead> ReadMenuItems(HMENU menu)
{
    std::vector<MenuItemRead> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[64] {};
        MENUITEMINFOW info {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 63;
        EXPECT_TRUE(::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
        items.push_back({ text, info.wID, (info.fType & MFT_SEPARATOR) != 0 });
    }
    return items;
}

// The texts, "-" for a separator.
inline std::vector<std::wstring> MenuTexts(const std::vector<MenuItemRead>& items)
{
    std::vector<std::wstring> texts;
    for (const auto& item : items) texts.push_back(item.separator ? L"-" : item.text);
    return texts;
}

}  // namespace zrfunctest
