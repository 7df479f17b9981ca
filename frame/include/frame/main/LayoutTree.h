// The split layout tree of the main frame and of every page: inner nodes split their rectangle
// between two children (mode 1 stacked top and bottom, mode 2 side by side), leaves are cells
// that hold one content-window holder. Stored form, per node:
//   {"WinChild1": node, "WinChild2": node, "WinInfo": {...}}, a leaf having neither child.
// Sizes in files are at 96 DPI and scaled with the horizontal display factor (heights too);
// offsets are pixels and never scaled.
//
// The tree does not know the holder: the tree's owner hands in hooks that make a leaf's holder
// when a leaf is read, place a holder in its cell and release it. User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

class ContentWindowHolder;
struct LayoutNode;

// Node state bits.
constexpr unsigned NodeFocused = 0x1;  // the focused cell of a page
constexpr unsigned NodeHidden = 0x10;
constexpr unsigned NodePoppedOut = 0x100;
constexpr unsigned NodeMaximised = 0x1000;

// Fixed flags; NodeHidden set there counts as fixed in both directions.
constexpr unsigned FixedWidthFlag = 0x1000;
constexpr unsigned FixedHeightFlag = 0x10000;

// Edges of a node.
constexpr int EdgeTop = 1;
constexpr int EdgeBottom = 2;
constexpr int EdgeLeft = 3;
constexpr int EdgeRight = 4;

// Axes of SubtreeMinSize.
constexpr int AxisHeight = 1;
constexpr int AxisWidth = 2;

// Deeper nodes of a file are read as leaves: files come from outside.
constexpr int MaxLayoutDepth = 64;

// The frame reads and writes "restoreDefaultState", "border", "borderClr", "h_offset" and
// "w_offset"; a page reads and writes "contentWins" and writes no offsets.
enum class LayoutFormat { Frame, Page };

// What the tree's owner does for its leaves. Each may be empty. The hooks must outlive the tree.
struct LayoutHooks {
    // A leaf has been read (the frame makes its holder here).
    std::function<void(LayoutNode& leaf)> leafRead;
    // Puts a holder into its cell rectangle, in the host's client coordinates.
    std::function<void(ContentWindowHolder& holder, const RECT& cell)> placeHolder;
    // Shuts a holder down, destroys and deletes it.
    std::function<void(ContentWindowHolder* holder)> releaseHolder;
};

// The fields that every layout pass reads come first, so that a pass touches little memory.
struct LayoutNode {
    std::unique_ptr<LayoutNode> first;   // upper (mode 1) or left (mode 2)
    std::unique_ptr<LayoutNode> second;  // lower or right
    LayoutNode* parent { nullptr };
    ContentWindowHolder* holder { nullptr };  // leaves only; released through the hooks
    const LayoutHooks* hooks { nullptr };

    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
    int mode { 3 };
    unsigned state { 0 };
    unsigned fixedFlags { 0 };
    float percent { 0 };
    // In pixels.
    int minWidth { 0 }, minHeight { 0 }, fixHeight { 0 }, fixWidth { 0 };
    int defaultHeight { 0 }, defaultWidth { 0 };
    int hOffset { 0 }, wOffset { 0 };

    HWND host;
    // As stored.
    int rawMinWidth { 0 }, rawMinHeight { 0 }, rawFixHeight { 0 }, rawFixWidth { 0 };
    int rawDefaultHeight { 0 }, rawDefaultWidth { 0 };
    // Saved before the first temporary fixed height.
    int keptFixHeight { -1 };
    int keptMinHeight { 0 };
    unsigned keptFixedFlags { 0 };
    int defaultState { 0 };
    bool restoreDefaultState { false };
    bool withCaption { false };
    int border { 15 };

    std::wstring borderTop, borderRight, borderBottom, borderLeft;
    Json::Value popupProperty;
    std::wstring moduleName;
    Json::Value exData;
    std::wstring caption;
    Json::Value contentWins;

    bool IsLeaf() const { return !first && !second; }
};

// Null for a value that is not an object. `hooks` and `host` go to every node.
std::unique_ptr<LayoutNode> ParseLayoutNode(const Json::Value& node, LayoutFormat format, HWND host,
                                            const LayoutHooks* hooks);
// Null for no node.
Json::Value SerializeLayoutNode(const LayoutNode* node, LayoutFormat format);

// Sets the rectangle and, unless it is empty, lays the subtree out with its holders placed.
void SetNodeRect(LayoutNode& node, int left, int top, int right, int bottom);
// Divides the node's rectangle down the tree; with `moveWindows` every visible leaf's holder
// is placed in its cell.
void LayoutSubtree(LayoutNode& node, bool moveWindows);
// The leaf's rectangle less its offsets; collapsed to its left or top below 3 pixels.
RECT CellRect(const LayoutNode& leaf);
// Sum of the minimum sizes of the leaves that are neither hidden, popped out nor maximised.
int SubtreeMinSize(const LayoutNode& node, int axis);

struct EdgeHit {
    LayoutNode* node { nullptr };
    int edge { 0 };
};
// The node whose 4-pixel edge band holds the point, and the edge.
EdgeHit HitTestEdge(LayoutNode& root, POINT point);
// Moves the split line that `node` shares with its sibling from `last` to `next`; `last`
// then holds the new coordinate along the axis (the other becomes 0). True when it moved.
bool DragSplitLine(LayoutNode& root, LayoutNode& node, int edge, POINT& last, POINT next, bool moveWindows);
// Page editing: a drag on the root's outer edge splits off a new empty leaf there, which
// becomes the first (top, left) or second (bottom, right) child of a new root. Answers the new
// leaf, with `edge` and `last` set so that the drag goes on along its shared edge; null when
// the drag does not start a cell.
LayoutNode* InsertCellAtEdge(std::unique_ptr<LayoutNode>& root, int& edge, POINT& last, POINT next, bool moveWindows);

// Host client coordinates, or screen coordinates converted through the root's host.
LayoutNode* LeafAtPoint(LayoutNode& root, POINT point);
LayoutNode* LeafAtScreenPoint(LayoutNode& root, POINT point);

// Every leaf under the node, first child before second.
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

void PropagatePopped(LayoutNode& node);
void PropagateMaximised(LayoutNode& node, const RECT& rect);
int CountDockedContentWindows(const LayoutNode& node);
// Releases every leaf's holder and deletes the nodes.
void FreeLayoutTree(std::unique_ptr<LayoutNode> node);
