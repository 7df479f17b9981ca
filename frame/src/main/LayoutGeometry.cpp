// The rectangles of a layout tree, and the walks over its leaves.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "LayoutParts.h"
#include "frame/main/LayoutTree.h"
#include "platform/winuser.h"

namespace {

using layout::Clamp;
using std::int64_t;

struct Sizes {
    int64_t first;
    int64_t second;
};

// The first child's share of t, m = t x percent, held within 0 to t: percentages from files may
// be anything.
int64_t ShareOf(const LayoutNode& a, int64_t t)
{
    const double share = static_cast<double>(t) * a.percent;
    return share > 0 ? static_cast<int64_t>(std::min(share, static_cast<double>(t))) : 0;
}

// The split of t between the two children along the axis when some rule other than the share
// applies; the first rule that applies wins. Sizes that stay as they were are held within t.
Sizes SplitByRules(const LayoutNode& a, const LayoutNode& b, int mode, int64_t t)
{
    const auto has = [](const LayoutNode& node, unsigned bit) { return (node.state & bit) != 0; };
    const auto kept = [&] {
        const int64_t first = std::clamp<int64_t>(layout::SizeAlong(a, mode), 0, t);
        const int64_t second = std::clamp<int64_t>(layout::SizeAlong(b, mode), 0, t);
        return Sizes { first, first + second >= t ? t - first : second };
    };
    const int64_t m = ShareOf(a, t);

    if (has(a, NodeHidden)) return has(b, NodeHidden) ? kept() : Sizes { 0, t };
    if (has(b, NodeHidden)) return { t, 0 };
    if (has(a, NodeMaximised)) return has(b, NodeMaximised) ? kept() : Sizes { t, 0 };
    if (has(b, NodeMaximised)) return { 0, t };
    const bool aFixed = layout::IsFixedAlong(a, mode), bFixed = layout::IsFixedAlong(b, mode);
    if (aFixed || bFixed) {
        if (aFixed && bFixed) return kept();
        const LayoutNode& fixed = aFixed ? a : b;
        const LayoutNode& other = aFixed ? b : a;
        if (has(fixed, NodePoppedOut)) return aFixed ? Sizes { 0, t } : Sizes { t, 0 };
        if (has(other, NodePoppedOut)) return aFixed ? Sizes { t, 0 } : Sizes { 0, t };
        const int64_t size = layout::FixedAlong(fixed, mode);
        if (size < t) return aFixed ? Sizes { size, t - size } : Sizes { t - size, size };
        return { m, t - m };
    }
    if (has(a, NodePoppedOut)) return has(b, NodePoppedOut) ? kept() : Sizes { 0, t };
    if (has(b, NodePoppedOut)) return { t, 0 };
    const int64_t d = layout::DefaultAlong(a, mode), e = layout::DefaultAlong(b, mode);
    if (d > 0) {
        if (e > 0) return kept();
        return d < t ? Sizes { d, t - d } : Sizes { m, t - m };
    }
    if (e > 0) return e < t ? Sizes { t - e, e } : Sizes { m, t - m };
    return { m, t - m };
}

void PlaceHolder(const LayoutNode& leaf, const RECT& cell)
{
    if (leaf.holder && leaf.hooks && leaf.hooks->placeHolder) leaf.hooks->placeHolder(*leaf.holder, cell);
}

bool IsShown(const LayoutNode& node) { return (node.state & (NodeHidden | NodePoppedOut)) == 0; }

// The node's rectangle less its offsets, never reaching past it; below 3 pixels a cell
// collapses to its left or top edge when `collapseNarrow`.
RECT InsetRect(const LayoutNode& node, bool collapseNarrow)
{
    const int64_t width = std::max(node.width, 0), height = std::max(node.height, 0);
    const int64_t left = node.x + std::min<int64_t>(node.wOffset, width);
    const int64_t top = node.y + std::min<int64_t>(node.hOffset, height);
    int64_t right = node.x + width - node.wOffset;
    int64_t bottom = node.y + height - node.hOffset;
    if (collapseNarrow && width < 3) right = left;
    if (collapseNarrow && height < 3) bottom = top;
    return RECT { Clamp(left), Clamp(top), Clamp(std::max(right, left)), Clamp(std::max(bottom, top)) };
}

// The fields of the split direction, fixed at compile time: a relayout walks every split.
template <int Mode>
struct AxisOf {
    static constexpr bool Widths = Mode == 2;
    static constexpr int LayoutNode::*Size = Widths ? &LayoutNode::width : &LayoutNode::height;
    static constexpr int LayoutNode::*Position = Widths ? &LayoutNode::x : &LayoutNode::y;
    static constexpr int LayoutNode::*CrossSize = Widths ? &LayoutNode::height : &LayoutNode::width;
    static constexpr int LayoutNode::*CrossPosition = Widths ? &LayoutNode::y : &LayoutNode::x;
    static constexpr int LayoutNode::*Preferred = Widths ? &LayoutNode::defaultWidth : &LayoutNode::defaultHeight;
    static constexpr unsigned FixedBits = (Widths ? FixedWidthFlag : FixedHeightFlag) | NodeHidden;
};

template <bool MoveWindows>
void LaySplit(LayoutNode& n);

template <bool MoveWindows, int Mode>
void LaySplitAlong(LayoutNode& n)
{
    using Axis = AxisOf<Mode>;
    LayoutNode& a = *n.first;
    LayoutNode& b = *n.second;
    const int64_t t = std::max(n.*Axis::Size, 0);
    // Most splits have nothing but the share: no state, fixed size or preferred size.
    const bool plain = ((a.state | b.state) & (NodeHidden | NodeMaximised | NodePoppedOut)) == 0 &&
                       ((a.fixedFlags | b.fixedFlags) & Axis::FixedBits) == 0 && a.*Axis::Preferred <= 0 &&
                       b.*Axis::Preferred <= 0;
    Sizes sizes;
    if (plain) {
        const int64_t m = ShareOf(a, t);
        sizes = { m, t - m };
    } else {
        sizes = SplitByRules(a, b, Mode, t);
    }

    a.*Axis::CrossPosition = b.*Axis::CrossPosition = n.*Axis::CrossPosition;
    a.*Axis::CrossSize = b.*Axis::CrossSize = n.*Axis::CrossSize;
    a.*Axis::Position = n.*Axis::Position;
    a.*Axis::Size = static_cast<int>(sizes.first);
    const int64_t along = (a.state & NodePoppedOut) ? 0 : sizes.first;
    b.*Axis::Position = Clamp(n.*Axis::Position + along);
    b.*Axis::Size = static_cast<int>(sizes.second);
    if constexpr (MoveWindows) {
        if (IsShown(a)) PlaceHolder(a, CellRect(a));
        if (IsShown(b)) PlaceHolder(b, CellRect(b));
    }
    if (a.first && a.second) LaySplit<MoveWindows>(a);
    if (b.first && b.second) LaySplit<MoveWindows>(b);
}

template <bool MoveWindows>
void LaySplit(LayoutNode& n)
{
    // A split direction other than the two divides the height.
    if (n.mode == 2) {
        LaySplitAlong<MoveWindows, 2>(n);
    } else {
        LaySplitAlong<MoveWindows, 1>(n);
    }
}

void LaySplit(LayoutNode& n, bool moveWindows)
{
    if (moveWindows) {
        LaySplit<true>(n);
    } else {
        LaySplit<false>(n);
    }
}

template <int Axis>
int64_t LeafMinSize(const LayoutNode& leaf)
{
    if (leaf.state & (NodeHidden | NodePoppedOut | NodeMaximised)) return 0;
    if constexpr (Axis == AxisWidth) return leaf.fixWidth > 0 ? leaf.fixWidth : (leaf.minWidth > 0 ? leaf.minWidth : 150);
    return leaf.fixHeight > 0 ? leaf.fixHeight : (leaf.minHeight > 0 ? leaf.minHeight : 10);
}

// Sums in 64 bits: a tree has far fewer than 2^32 leaves of at most INT_MAX each. Leaves are
// summed by their parent, which saves a call for half the nodes.
template <int Axis>
int64_t MinSizeSum(const LayoutNode& node);

template <int Axis>
int64_t ChildMinSize(const LayoutNode* child)
{
    if (!child) return 0;
    return child->IsLeaf() ? LeafMinSize<Axis>(*child) : MinSizeSum<Axis>(*child);
}

template <int Axis>
int64_t MinSizeSum(const LayoutNode& node)
{
    if (node.IsLeaf()) return LeafMinSize<Axis>(node);
    return ChildMinSize<Axis>(node.first.get()) + ChildMinSize<Axis>(node.second.get());
}

bool Holds(const LayoutNode& node, POINT p)
{
    return node.x <= p.x && p.x - static_cast<int64_t>(node.x) < node.width && node.y <= p.y &&
           p.y - static_cast<int64_t>(node.y) < node.height;
}

}  // namespace

void SetNodeRect(LayoutNode& node, int left, int top, int right, int bottom)
{
    node.x = left;
    node.y = top;
    node.width = Clamp(std::max<int64_t>(int64_t { right } - left, 0));
    node.height = Clamp(std::max<int64_t>(int64_t { bottom } - top, 0));
    if (node.width == 0 || node.height == 0) return;
    LayoutSubtree(node, true);
}

void LayoutSubtree(LayoutNode& node, bool moveWindows)
{
    if (!node.IsLeaf()) {
        // A node with one child gives it no rectangle.
        if (node.first && node.second) LaySplit(node, moveWindows);
        return;
    }
    if (!moveWindows) return;
    if (!node.parent) {
        PlaceHolder(node, InsetRect(node, false));
    } else if (IsShown(node)) {
        PlaceHolder(node, CellRect(node));
    }
}

RECT CellRect(const LayoutNode& leaf) { return InsetRect(leaf, true); }

int SubtreeMinSize(const LayoutNode& node, int axis)
{
    // Sizes reach INT_MAX: the sum stops there.
    const int64_t sum = axis == AxisWidth ? MinSizeSum<AxisWidth>(node) : MinSizeSum<AxisHeight>(node);
    return static_cast<int>(std::min<int64_t>(sum, INT_MAX));
}

LayoutNode* LeafAtPoint(LayoutNode& root, POINT point)
{
    if (root.IsLeaf()) return Holds(root, point) ? &root : nullptr;
    if (root.first) {
        if (LayoutNode* found = LeafAtPoint(*root.first, point)) return found;
    }
    return root.second ? LeafAtPoint(*root.second, point) : nullptr;
}

LayoutNode* LeafAtScreenPoint(LayoutNode& root, POINT point)
{
    if (!::ScreenToClient(root.host, &point)) return nullptr;
    return LeafAtPoint(root, point);
}

void PropagatePopped(LayoutNode& node)
{
    for (LayoutNode* at = &node; at->parent; at = at->parent) {
        LayoutNode& parent = *at->parent;
        const LayoutNode* sibling = parent.first.get() == at ? parent.second.get() : parent.first.get();
        if (!(at->state & NodePoppedOut)) {
            parent.state &= ~NodePoppedOut;
        } else if (sibling && (sibling->state & NodePoppedOut)) {
            parent.state |= NodePoppedOut;
        } else {
            return;
        }
    }
}

void PropagateMaximised(LayoutNode& node, const RECT& rect)
{
    for (LayoutNode* at = &node; at->parent; at = at->parent) {
        if (at->state & NodeMaximised) {
            at->parent->state |= NodeMaximised;
            at->width = Clamp(std::max<int64_t>(int64_t { rect.right } - rect.left, 0));
            at->height = Clamp(std::max<int64_t>(int64_t { rect.bottom } - rect.top, 0));
        } else {
            at->parent->state &= ~NodeMaximised;
        }
    }
}

int CountDockedContentWindows(const LayoutNode& node)
{
    if (node.IsLeaf()) return node.holder && !(node.state & NodePoppedOut) ? 1 : 0;
    return (node.first ? CountDockedContentWindows(*node.first) : 0) +
           (node.second ? CountDockedContentWindows(*node.second) : 0);
}

void FreeLayoutTree(std::unique_ptr<LayoutNode> node)
{
    if (!node) return;
    if (node->holder && node->hooks && node->hooks->releaseHolder) node->hooks->releaseHolder(node->holder);
    node->holder = nullptr;
    FreeLayoutTree(std::move(node->first));
    FreeLayoutTree(std::move(node->second));
}
