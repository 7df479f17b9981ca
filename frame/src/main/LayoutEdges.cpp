// The split lines of a layout tree: finding one under the pointer, dragging it, and making a
// new cell by dragging the tree's outer edge.
#include <algorithm>
#include <cstdint>

#include "LayoutParts.h"
#include "frame/main/LayoutTree.h"

namespace {

using std::int64_t;

// A split line is grabbed within this many pixels on either side of it.
constexpr int64_t BandWidth = 4;

bool MovesUpAndDown(int edge) { return edge == EdgeTop || edge == EdgeBottom; }

// Pre-order. A band of a node whose sibling is fixed in that direction is no split line: that
// node's subtree answers nothing, and the search goes on after it.
EdgeHit Search(LayoutNode& q, POINT p)
{
    const int64_t x = q.x, y = q.y, w = q.width, h = q.height;
    const bool inRows = y <= p.y && p.y < y + h;
    const bool inColumns = x <= p.x && p.x < x + w;
    const LayoutNode* sibling = layout::SiblingOf(q);
    const bool widthFree = !layout::HasFixedWidth(q), heightFree = !layout::HasFixedHeight(q);
    int edge = 0;
    if (widthFree && inRows && x <= p.x && p.x < x + BandWidth) {
        edge = EdgeLeft;
    } else if (widthFree && inRows && x + w - BandWidth <= p.x && p.x < x + w) {
        edge = EdgeRight;
    } else if (heightFree && inColumns && y <= p.y && p.y < y + BandWidth) {
        edge = EdgeTop;
    } else if (heightFree && inColumns && y + h - BandWidth <= p.y && p.y < y + h) {
        edge = EdgeBottom;
    }
    if (edge != 0) {
        const bool blocked = sibling && (MovesUpAndDown(edge) ? layout::HasFixedHeight(*sibling) : layout::HasFixedWidth(*sibling));
        return blocked ? EdgeHit {} : EdgeHit { &q, edge };
    }
    if (q.first) {
        if (const EdgeHit hit = Search(*q.first, p); hit.node) return hit;
    }
    return q.second ? Search(*q.second, p) : EdgeHit {};
}

// The last point after a move: the new coordinate along the axis, 0 across it.
POINT AlongAxis(int edge, POINT next) { return MovesUpAndDown(edge) ? POINT { 0, next.y } : POINT { next.x, 0 }; }

// The edge of the new cell that it shares with the old tree.
int OppositeEdge(int edge)
{
    switch (edge) {
    case EdgeTop: return EdgeBottom;
    case EdgeBottom: return EdgeTop;
    case EdgeLeft: return EdgeRight;
    default: return EdgeLeft;
    }
}

// How far a drag on the root's edge went into the tree; negative when it went outwards.
int64_t DistanceInwards(int edge, POINT last, POINT next)
{
    switch (edge) {
    case EdgeTop: return int64_t { next.y } - last.y;
    case EdgeBottom: return int64_t { last.y } - next.y;
    case EdgeLeft: return int64_t { next.x } - last.x;
    case EdgeRight: return int64_t { last.x } - next.x;
    default: return -1;
    }
}

// A new node with the host and hooks of the tree's other nodes.
std::unique_ptr<LayoutNode> NodeOfTree(const LayoutNode& member, int mode)
{
    auto node = std::make_unique<LayoutNode>();
    node->mode = mode;
    node->host = member.host;
    node->hooks = member.hooks;
    return node;
}

}  // namespace

EdgeHit HitTestEdge(LayoutNode& root, POINT point) { return Search(root, point); }

bool DragSplitLine(LayoutNode&, LayoutNode& node, int edge, POINT& last, POINT next, bool moveWindows)
{
    LayoutNode* parent = node.parent;
    if (!parent || !parent->first || !parent->second) return false;
    const bool upAndDown = MovesUpAndDown(edge);
    const int mode = upAndDown ? 1 : 2;
    // Only the line between the two children moves.
    if (layout::SplitsWidth(parent->mode) == upAndDown) return false;
    const bool leading = edge == EdgeTop || edge == EdgeLeft;
    const bool trailing = edge == EdgeBottom || edge == EdgeRight;
    if (!(leading && parent->second.get() == &node) && !(trailing && parent->first.get() == &node)) return false;

    const int64_t d = upAndDown ? int64_t { next.y } - last.y : int64_t { next.x } - last.x;
    const int64_t total = layout::SizeAlong(*parent, mode);
    if (d == 0 || total <= 0) return false;
    LayoutNode& f = *parent->first;
    LayoutNode& g = *parent->second;
    const int64_t fSize = layout::SizeAlong(f, mode) + d;
    const int64_t gSize = total - fSize;
    const int axis = upAndDown ? AxisHeight : AxisWidth;
    if (d > 0 ? gSize <= SubtreeMinSize(g, axis) : fSize <= SubtreeMinSize(f, axis)) return false;

    layout::SizeAlong(f, mode) = static_cast<int>(fSize);
    layout::SizeAlong(g, mode) = static_cast<int>(gSize);
    f.percent = static_cast<float>(static_cast<double>(fSize) / static_cast<double>(total));
    g.percent = 1.0f - f.percent;
    const int64_t offset = (f.state & NodePoppedOut) ? 0 : fSize;
    layout::PositionAlong(g, mode) = layout::Clamp(layout::PositionAlong(*parent, mode) + offset);
    for (LayoutNode* child : { &f, &g }) {
        if (layout::DefaultAlong(*child, mode) > 0) layout::DefaultAlong(*child, mode) = layout::SizeAlong(*child, mode);
    }
    LayoutSubtree(f, moveWindows);
    LayoutSubtree(g, moveWindows);
    last = AlongAxis(edge, next);
    return true;
}

LayoutNode* InsertCellAtEdge(std::unique_ptr<LayoutNode>& root, int& edge, POINT& last, POINT next, bool moveWindows)
{
    if (!root || edge < EdgeTop || edge > EdgeRight) return nullptr;
    const int mode = MovesUpAndDown(edge) ? 1 : 2;
    const int64_t size = layout::SizeAlong(*root, mode);
    const int64_t d = DistanceInwards(edge, last, next);
    if (size <= 0 || d < 0) return nullptr;

    auto leaf = NodeOfTree(*root, 1);
    leaf->percent = static_cast<float>(static_cast<double>(std::min(d, size)) / static_cast<double>(size));
    root->percent = 1.0f - leaf->percent;

    auto split = NodeOfTree(*root, mode);
    split->x = root->x;
    split->y = root->y;
    split->width = root->width;
    split->height = root->height;
    LayoutNode* const cell = leaf.get();
    leaf->parent = root->parent = split.get();
    const bool leading = edge == EdgeTop || edge == EdgeLeft;
    split->first = leading ? std::move(leaf) : std::move(root);
    split->second = leading ? std::move(root) : std::move(leaf);
    root = std::move(split);

    LayoutSubtree(*root, moveWindows);
    edge = OppositeEdge(edge);
    last = AlongAxis(edge, next);
    return cell;
}
