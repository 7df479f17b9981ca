// The split geometry of DockLayoutTree. Extents from files reach the ends of the int range, so
// sums and products are taken in 64 bits and held within it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "combopanel/dock/DockLayoutTree.h"
#include "platform/winuser.h"
#include "sdk/util/DpiScale.h"

namespace vktframe {

namespace {

int Clamped(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

int Scaled(int value, double k)
{
    const double product = value * k;
    if (product >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (product <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(product);
}

int& Extent(DockNode& node, bool vertical) { return vertical ? node.height : node.width; }
int& Start(DockNode& node, bool vertical) { return vertical ? node.y : node.x; }

// A share below a tenth or above the whole would give the first child less than the floor or
// more than its parent; one that is no number counts as the floor.
int Share(int v, double percent)
{
    const double factor = percent >= 0.1 ? (percent <= 1.0 ? percent : 1.0) : 0.1;
    return static_cast<int>(v * factor);
}

bool Between(long long low, long long value, long long high) { return low <= value && value < high; }

struct Extents {
    int e1, e2;
};

// Rules of the split, in order; "keep" means the children's current extents.
Extents Divide(const DockNode& c1, const DockNode& c2, bool vertical, int v, double k)
{
    const Extents keep { vertical ? c1.height : c1.width, vertical ? c2.height : c2.width };
    const Extents share { Share(v, c1.percent), Clamped(static_cast<long long>(v) - Share(v, c1.percent)) };
    const auto rest = [v](int part) { return Clamped(static_cast<long long>(v) - part); };
    if (c1.Has(StateFolded)) return c2.Has(StateFolded) ? keep : Extents { 0, v };
    if (c2.Has(StateFolded)) return { v, 0 };
    if (c1.Has(StateMaximised)) return c2.Has(StateMaximised) ? keep : Extents { v, 0 };
    if (c2.Has(StateMaximised)) return { 0, v };

    const int fixedFlag = vertical ? FixedHeight : FixedWidth;
    const bool fixed1 = (c1.fixedFlags & fixedFlag) != 0, fixed2 = (c2.fixedFlags & fixedFlag) != 0;
    const bool popped1 = c1.Has(StatePoppedOut), popped2 = c2.Has(StatePoppedOut);
    if (fixed1) {
        if (fixed2) return keep;
        if (popped1) return { 0, v };
        if (popped2) return { v, 0 };
        const int fixedExtent = Scaled(vertical ? c1.fixHeight : c1.fixWidth, k);
        return fixedExtent < v ? Extents { fixedExtent, rest(fixedExtent) } : share;
    }
    if (fixed2) {
        if (popped2) return { v, 0 };
        if (popped1) return { 0, v };
        const int fixedExtent = Scaled(vertical ? c2.fixHeight : c2.fixWidth, k);
        return fixedExtent < v ? Extents { rest(fixedExtent), fixedExtent } : share;
    }
    if (popped1) return popped2 ? keep : Extents { 0, v };
    if (popped2) return { v, 0 };

    const int m = Scaled(vertical ? c1.defaultHeight : c1.defaultWidth, k);
    const int u = Scaled(vertical ? c2.defaultHeight : c2.defaultWidth, k);
    if (m > 0 && u > 0) return keep;
    if (m > 0) return m < v ? Extents { m, rest(m) } : share;
    if (u > 0) return u < v ? Extents { rest(u), u } : share;
    return share;
}

DockNode* HitNode(DockNode* node, POINT p, int& edge)
{
    if (!node) return nullptr;
    const long long x = node->x, y = node->y, right = x + node->width, bottom = y + node->height;
    int found = 0;
    if (!(node->fixedFlags & FixedWidth) && Between(y, p.y, bottom)) {
        if (Between(x, p.x, x + 1)) found = EdgeLeft;
        else if (Between(right - 1, p.x, right)) found = EdgeRight;
    }
    if (!found && !(node->fixedFlags & FixedHeight) && Between(x, p.x, right)) {
        if (Between(y, p.y, y + 1)) found = EdgeTop;
        else if (Between(bottom - 1, p.y, bottom)) found = EdgeBottom;
    }
    if (found) {
        const int kind = found == EdgeLeft || found == EdgeRight ? FixedWidth : FixedHeight;
        const DockNode* sibling = node->Sibling();
        if (sibling && (sibling->fixedFlags & kind)) return nullptr;
        edge = found;
        return node;
    }
    if (DockNode* hit = HitNode(node->child1.get(), p, edge)) return hit;
    return HitNode(node->child2.get(), p, edge);
}

}  // namespace

void DockLayoutTree::SetRootRect(const RECT& client)
{
    if (!root) return;
    root->x = client.left;
    root->y = client.top;
    root->width = Clamped(static_cast<long long>(client.right) - client.left);
    root->height = Clamped(static_cast<long long>(client.bottom) - client.top);
    dpiScale = GetDpiScaleX();
    Layout(*root);
}

namespace {

// The children of `q` placed along one axis, fixed at compile time: a relayout walks every split.
template <bool Vertical>
void Place(DockNode& q, double k)
{
    DockNode& c1 = *q.child1;
    DockNode& c2 = *q.child2;
    const int v = Vertical ? q.height : q.width;
    constexpr int special = StateFolded | StateMaximised | StatePoppedOut;
    constexpr int fixedFlag = Vertical ? FixedHeight : FixedWidth;
    // Most splits have nothing but the share.
    const bool plain = ((c1.state | c2.state) & special) == 0 && ((c1.fixedFlags | c2.fixedFlags) & fixedFlag) == 0 &&
                       (Vertical ? c1.defaultHeight | c2.defaultHeight : c1.defaultWidth | c2.defaultWidth) == 0;
    Extents e;
    if (plain) {
        e.e1 = Share(v, c1.percent);
        e.e2 = v - e.e1;
    } else {
        e = Divide(c1, c2, Vertical, v, k);
        if (static_cast<long long>(e.e1) + e.e2 >= v) e.e2 = Clamped(static_cast<long long>(v) - e.e1);
    }
    if constexpr (Vertical) {
        c1.x = c2.x = q.x;
        c1.width = c2.width = q.width;
        c1.y = q.y;
        c1.height = e.e1;
        c2.y = c1.Has(StatePoppedOut) ? q.y : Clamped(static_cast<long long>(q.y) + e.e1);
        c2.height = e.e2;
    } else {
        c1.y = c2.y = q.y;
        c1.height = c2.height = q.height;
        c1.x = q.x;
        c1.width = e.e1;
        c2.x = c1.Has(StatePoppedOut) ? q.x : Clamped(static_cast<long long>(q.x) + e.e1);
        c2.width = e.e2;
    }
}

}  // namespace

void DockLayoutTree::Layout(DockNode& q) const
{
    if (!q.child1 || !q.child2) return;
    if (q.mode == SplitSideBySide)
        Place<false>(q, dpiScale);
    else
        Place<true>(q, dpiScale);
    if (q.child1->child1) Layout(*q.child1);
    if (q.child2->child1) Layout(*q.child2);
}

DockNode* DockLayoutTree::HitEdge(LPARAM packedPoint, int& edge) const
{
    return HitNode(root.get(), POINT { GET_X_LPARAM(packedPoint), GET_Y_LPARAM(packedPoint) }, edge);
}

bool DockLayoutTree::DragEdge(DockNode* node, int edge, POINT& origin, POINT point) const
{
    if (!node || !node->parent) return false;
    DockNode& parent = *node->parent;
    if (!parent.child1 || !parent.child2) return false;
    const bool vertical = edge == EdgeTop || edge == EdgeBottom;
    const bool movesBefore = edge == EdgeTop || edge == EdgeLeft;
    if (node != (movesBefore ? parent.child2.get() : parent.child1.get())) return false;
    // The boundary runs across the parent's split axis only.
    if ((parent.mode != SplitSideBySide) != vertical) return false;

    DockNode& a = *parent.child1;
    DockNode& b = *parent.child2;
    const long long delta = vertical ? static_cast<long long>(point.y) - origin.y : static_cast<long long>(point.x) - origin.x;
    const long long whole = Extent(parent, vertical);
    if (delta == 0 || whole == 0) return false;
    const int axis = vertical ? AxisVertical : AxisHorizontal;
    const long long aExtent = Extent(a, vertical), bExtent = Extent(b, vertical);
    if (delta > 0 && bExtent - delta <= MinExtent(axis, b)) return false;
    if (delta < 0 && aExtent + delta <= MinExtent(axis, a)) return false;

    const long long aNew = aExtent + delta;
    a.percent = static_cast<double>(aNew) / static_cast<double>(whole);
    b.percent = 1.0 - a.percent;
    Extent(a, vertical) = Clamped(aNew);
    Extent(b, vertical) = Clamped(whole - aNew);
    Start(b, vertical) = Clamped(Start(a, vertical) + aNew);
    // A preferred extent follows the drag; it is kept at 96 DPI like the stored one.
    for (DockNode* child : { &a, &b }) {
        int& preferred = vertical ? child->defaultHeight : child->defaultWidth;
        if (preferred <= 0) continue;
        const int extent = Extent(*child, vertical);
        preferred = dpiScale == 1.0 ? extent : Clamped(static_cast<long long>(std::ceil(extent / dpiScale)));
    }
    Layout(a);
    Layout(b);
    if (vertical) {
        origin.y = Clamped(origin.y + delta);
        origin.x = 0;
    } else {
        origin.x = Clamped(origin.x + delta);
        origin.y = 0;
    }
    return true;
}

int DockLayoutTree::MinExtent(int axis, const DockNode& node)
{
    if (node.IsPane()) {
        if (node.Has(StateFolded | StatePoppedOut | StateMaximised)) return 0;
        const int fixed = axis == AxisVertical ? node.fixHeight : node.fixWidth;
        const int minimum = axis == AxisVertical ? node.minHeight : node.minWidth;
        return fixed ? fixed : minimum ? minimum : DefaultPaneMinimum;
    }
    if (node.mode != SplitStacked && node.mode != SplitSideBySide) return 0;
    const long long first = node.child1 ? MinExtent(axis, *node.child1) : 0;
    const long long second = node.child2 ? MinExtent(axis, *node.child2) : 0;
    return node.mode == axis ? Clamped(first + second) : static_cast<int>(std::max(first, second));
}

void DockLayoutTree::PropagatePoppedOut(DockNode& node)
{
    for (DockNode* at = &node; at->parent; at = at->parent) {
        DockNode& parent = *at->parent;
        if (!at->Has(StatePoppedOut)) {
            parent.state &= ~StatePoppedOut;
            continue;
        }
        const DockNode* sibling = at->Sibling();
        if (!sibling || !sibling->Has(StatePoppedOut)) return;
        parent.state |= StatePoppedOut;
    }
}

void DockLayoutTree::PropagateMaximised(DockNode& node, const RECT& client)
{
    for (DockNode* at = &node; at->parent; at = at->parent) {
        if (at->Has(StateMaximised)) {
            at->parent->state |= StateMaximised;
            at->width = Clamped(static_cast<long long>(client.right) - client.left);
            at->height = Clamped(static_cast<long long>(client.bottom) - client.top);
        } else {
            at->parent->state &= ~StateMaximised;
        }
    }
}

bool DockLayoutTree::IsPointCovered(HWND container, POINT clientPoint)
{
    POINT screen = clientPoint;
    ::ClientToScreen(container, &screen);
    const HWND under = ::WindowFromPoint(screen);
    return under != container && !::IsChild(container, under);
}

}  // namespace vktframe
