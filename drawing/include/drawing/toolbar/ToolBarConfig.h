// The drawing toolbar's configuration "LineKit/dtToolBar.json" of the program folder and the
// places of its buttons. The file: {"dtToolBar": [{"default": id, "items": [{"id", "Label",
// "Desc", "Image"}]}]}; a member of another kind reads as missing. A group with one item is a
// plain button; one with several is a button for its current item and an arrow opening a menu
// of them all.
//
// Layout (pixels at 96 DPI; the caller scales): rows of three groups (x 12 + 40 c, 20 × 26, arrow
// at 32 + 40 c, 10 × 26) until a one-item group turns them into rows of four squares (8 + 30 c,
// 28 × 28); a one-item group at the second or third place of a row of three is a square at
// 10 + 40 c. Row r's top is 24 + 35 r.
//
// No state; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace Veko::LineKit {

struct ToolBarItem {
    std::wstring id;
    std::wstring label;
    std::wstring desc;
    std::wstring image;
};

struct ToolBarGroup {
    std::wstring defaultId;
    std::vector<ToolBarItem> items;
};

// The command ids leave room for this many groups, and this many items in a group's menu.
inline constexpr std::size_t MaxToolBarGroups = 500;
inline constexpr std::size_t MaxToolBarGroupItems = 1000;
// The twelfth group's button is disabled when there are this many groups or more.
inline constexpr std::size_t DisabledToolBarGroup = 11;

// "LineKit/dtToolBar.json" under the program folder.
std::wstring ToolBarConfigPath();
// The groups of the file; none when it cannot be read or holds no group list. Groups and items
// past the limits are left out.
std::vector<ToolBarGroup> ReadToolBarConfig(const std::wstring& path);

struct ToolBarButtonPlace {
    RECT main {};
    bool hasArrow { false };
    RECT arrow {};
};

// One place per group, in group order, at 96 DPI.
std::vector<ToolBarButtonPlace> LayoutToolBar(const std::vector<ToolBarGroup>& groups);

}  // namespace Veko::LineKit
