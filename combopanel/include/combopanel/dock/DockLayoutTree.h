// DockLayoutTree: a docking container's layout tree (DockNode.h), with its reading and writing,
// the edits that add and remove panes, and the split geometry: how every node's rectangle
// follows from its parent's (split mode, share, fixed, default and minimum extents, state
// bits), which split edge lies under the mouse and how dragging it moves the boundary.
//
// Sizes are pixels in the container's client coordinates. Fixed and default extents are
// stored at 96 DPI and scaled by the screen's horizontal factor, refreshed by SetRootRect;
// minimum extents are never scaled. Edge codes: 1 top, 2 bottom, 3 left, 4 right.
//
// User-interface thread only; the container owns the tree.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "combopanel/dock/DockNode.h"
#include "platform/wintypes.h"
#include "sdk/json/value.h"

namespace vktframe {

inline constexpr int EdgeTop = 1;
inline constexpr int EdgeBottom = 2;
inline constexpr int EdgeLeft = 3;
inline constexpr int EdgeRight = 4;

// A pane's minimum extent when it names none.
inline constexpr int DefaultPaneMinimum = 50;

// Where a pane's frame goes inside the pane's rectangle; also what a point must hit to belong
// to the pane.
RECT PaneFrameRect(const DockNode& pane);

// Every pane under the node, first child before second.
template <class F>
void ForEachPane(DockNode* node, F&& visit)
{
    if (!node) return;
    if (node->IsPane()) {
        visit(*node);
        return;
    }
    ForEachPane(node->child1.get(), visit);
    ForEachPane(node->child2.get(), visit);
}

class DockLayoutTree {
public:
    // Whether a pane hosts a frame (the container knows).
    using HostsFrame = std::function<bool(const DockNode& pane)>;

    // ---- Reading and writing ----
    // Never fails: a missing member, or one of another kind, takes its default. The border
    // colour names it meets are entered into `borderColours` (white) unless already there.
    std::unique_ptr<DockNode> Parse(const Json::Value& node);
    // Null for no node. Leaves out the offsets, and writes the caption a second time as "name".
    static Json::Value Save(const DockNode* node);

    // ---- Edits ----
    // Divides the pane into itself (first) and a new active pane (second), under a new inner
    // node of that mode in the pane's place; answers the new pane.
    DockNode* SplitPane(DockNode& pane, int mode);
    // The pane's sibling takes the parent's place. False, and nothing changes, for the root and
    // for an only child.
    bool RemovePane(DockNode& pane);
    // The first pane of the subtree, first child before second; null for none.
    static DockNode* FirstPane(DockNode* node);
    // The docked pane with a frame whose frame rectangle holds the point; null for none.
    DockNode* PaneAt(POINT clientPoint, const HostsFrame& hostsFrame) const;
    int DockedPaneCount(const HostsFrame& hostsFrame) const;
    static void Free(std::unique_ptr<DockNode> node);

    // ---- Geometry ----
    // The root takes the client rectangle; the DPI factor is read again; all is laid out.
    void SetRootRect(const RECT& client);
    // The rectangles of the whole subtree below the node, from the node's own. Allocates
    // nothing. Modes other than 1 and 2 lay out as stacked; an only child is not placed.
    void Layout(DockNode& node) const;
    // The node whose split edge lies under the packed mouse point (x and y the signed low and
    // high halves), the root tested first, and the edge; null when none.
    DockNode* HitEdge(LPARAM packedPoint, int& edge) const;
    // One mouse move of an edge drag from `origin` to `point`: true when the boundary moved,
    // `origin` then advanced along the drag axis (the other coordinate 0). A step that would
    // shrink a side to its minimum, a zero step, a node on the wrong side of its parent or a
    // parent without extent changes nothing.
    bool DragEdge(DockNode* node, int edge, POINT& origin, POINT point) const;
    // The least extent of the subtree along the axis (AxisVertical, AxisHorizontal).
    static int MinExtent(int axis, const DockNode& node);
    // An inner node is popped out exactly while both its children are.
    static void PropagatePoppedOut(DockNode& node);
    // A maximised node maximises its ancestors and takes the client's size.
    static void PropagateMaximised(DockNode& node, const RECT& client);
    // True when the window under the point is neither the container nor inside it (a pop-out
    // window or another program lies over it).
    static bool IsPointCovered(HWND container, POINT clientPoint);

    std::unique_ptr<DockNode> root;
    // Colour name to colour; the container resolves the names through the theme.
    std::map<std::wstring, COLORREF> borderColours;
    // The horizontal DPI factor the fixed and default extents are scaled by.
    double dpiScale { 1.0 };

private:
    std::unique_ptr<DockNode>& SlotOf(DockNode& node);
    void EnterBorderColour(const std::wstring& name);
};

}  // namespace vktframe
