// DockNode: one node of a docking container's layout tree. An inner node splits its rectangle
// between two children (mode 1 stacked, child1 above child2; mode 2 side by side, child1 left of
// child2); a node without children is a pane. Stored form of a node (a layout is its root):
//   {"WinChild1": node, "WinChild2": node, "WinInfo": {settings}}
// Numbers in "WinInfo" are pixels at 96 DPI for the fixed and default extents, plain pixels for
// everything else. The tree (DockLayoutTree) owns its nodes; user-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "sdk/json/value.h"

namespace vktframe {

// State bits of `state`.
inline constexpr int StateActive = 0x1;
inline constexpr int StateFolded = 0x2;
inline constexpr int StatePoppedOut = 0x4;
inline constexpr int StateMaximised = 0x10;
inline constexpr int StateFoldButtonBottom = 0x20;
inline constexpr int StateFoldButtonTop = 0x40;
inline constexpr int StateFoldButtonRight = 0x100;
inline constexpr int StateFoldButtonLeft = 0x200;

// Bits of `fixedFlags`.
inline constexpr int FixedWidth = 0x1000;
inline constexpr int FixedHeight = 0x10000;

// Split modes, which are also the axes of the extent functions.
inline constexpr int SplitStacked = 1;
inline constexpr int SplitSideBySide = 2;
inline constexpr int AxisVertical = SplitStacked;
inline constexpr int AxisHorizontal = SplitSideBySide;

// Edge bits of `border`.
inline constexpr int BorderTop = 0x1;
inline constexpr int BorderRight = 0x2;
inline constexpr int BorderBottom = 0x4;
inline constexpr int BorderLeft = 0x8;

// The defaults are those of a node the program makes; a node read from a file takes the file's
// defaults (DockLayoutTree::Parse).
struct DockNode {
    DockNode* parent { nullptr };
    std::unique_ptr<DockNode> child1;
    std::unique_ptr<DockNode> child2;

    // In the container's client coordinates once laid out; after reading, the saved pop-out
    // window's screen rectangle of the pane's content.
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
    int minWidth { 0 }, minHeight { 0 };
    int fixHeight { 0 }, fixWidth { 0 };
    int defaultHeight { 0 }, defaultWidth { 0 };
    int border { BorderTop | BorderRight | BorderBottom | BorderLeft };
    std::wstring borderTop, borderRight, borderBottom, borderLeft;
    int mode { 3 };
    bool enableChangeLayoutMode { false };
    int state { 0 };
    int defaultState { 0 };
    int fixedFlags { 0 };
    double percent { 0.0 };
    bool withCaption { false };
    Json::Value popupProperty;
    Json::Value exData;
    Json::Value contentWins;
    std::wstring moduleName;
    std::wstring caption;
    int hOffset { 0 }, wOffset { 0 };

    bool IsPane() const { return !child1 && !child2; }
    bool Has(int bits) const { return (state & bits) != 0; }
    // The other child of the parent; null for the root and for an only child.
    DockNode* Sibling() const;
};

// The first entry of a `contentWins` value (an array's first element, an object's first
// member); null for anything else and for an empty one.
const Json::Value& FirstContentEntry(const Json::Value& contentWins);
// The entry of a pane without content: {"active": true, "moduleName": "", "caption": "", "data": null}.
Json::Value EmptyContentEntry();

}  // namespace vktframe
