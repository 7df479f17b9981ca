// The walk over a layout tree's leaves that the desktop's source files share.
#pragma once

#include "frame/main/LayoutTree.h"

template <class F>
void ForEachLeaf(LayoutNode* node, F&& f)
{
    if (!node) return;
    if (node->IsLeaf()) {
        f(*node);
        return;
    }
    ForEachLeaf(node->first.get(), f);
    ForEachLeaf(node->second.get(), f);
}
