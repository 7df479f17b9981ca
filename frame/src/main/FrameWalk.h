// Walks over the main frame's layout tree.
#pragma once

#include "frame/main/LayoutTree.h"

namespace framewalk {

// Every leaf, first child before second.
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

}  // namespace framewalk
