// The small rules the layout tree's geometry and its edge operations share.
#pragma once

#include <climits>
#include <cstdint>

#include "frame/main/LayoutTree.h"

namespace layout {

inline int Clamp(std::int64_t value)
{
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

// Mode 2 splits the width; any other mode the height.
inline bool SplitsWidth(int mode) { return mode == 2; }

inline int& SizeAlong(LayoutNode& node, int mode) { return SplitsWidth(mode) ? node.width : node.height; }
inline int SizeAlong(const LayoutNode& node, int mode) { return SplitsWidth(mode) ? node.width : node.height; }
inline int& PositionAlong(LayoutNode& node, int mode) { return SplitsWidth(mode) ? node.x : node.y; }
inline int FixedAlong(const LayoutNode& node, int mode) { return SplitsWidth(mode) ? node.fixWidth : node.fixHeight; }
inline int& DefaultAlong(LayoutNode& node, int mode)
{
    return SplitsWidth(mode) ? node.defaultWidth : node.defaultHeight;
}
inline int DefaultAlong(const LayoutNode& node, int mode)
{
    return SplitsWidth(mode) ? node.defaultWidth : node.defaultHeight;
}

inline bool HasFixedWidth(const LayoutNode& node) { return node.fixedFlags & (FixedWidthFlag | NodeHidden); }
inline bool HasFixedHeight(const LayoutNode& node) { return node.fixedFlags & (FixedHeightFlag | NodeHidden); }
inline bool IsFixedAlong(const LayoutNode& node, int mode)
{
    return SplitsWidth(mode) ? HasFixedWidth(node) : HasFixedHeight(node);
}

}  // namespace layout

namespace layout {

inline LayoutNode* SiblingOf(const LayoutNode& node)
{
    if (!node.parent) return nullptr;
    return node.parent->first.get() == &node ? node.parent->second.get() : node.parent->first.get();
}

}  // namespace layout
