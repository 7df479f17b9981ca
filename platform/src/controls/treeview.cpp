// The tree view ("SysTreeView32"): items under parents, expanded and collapsed, one selected
// (the caret), scrolled by whole rows, with custom drawing, and with TVS_CHECKBOXES a check
// box before each item (state image 1 unticked, 2 ticked) that a click or Space turns after
// NM_CLICK or TVN_KEYDOWN, as on Windows.
//
// An item handle is the item's number in its tree; numbers are never reused, so a stale
// handle is refused rather than reaching another item. The parent may delete items from
// inside any notification, so handles are looked up again after each one.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common_controls_internal.h"

namespace platform::controls {
namespace {

using Id = std::uintptr_t;

constexpr int kDefaultIndent = 19;
// Used between image and label, and on both sides of the text inside the label.
constexpr int kTextPad = 3;
// Odd, so the button has a centre pixel for the strokes of its plus and minus to cross.
constexpr int kButtonSize = 9;
constexpr int kCheckSize = 13;
constexpr int kCheckPad = 3;


// Items refer to each other by number, not by pointer. A parent of 0 marks a root, and children
// holds the display order.
struct Node {
    Id parent { 0 };
    std::vector<Id> children;
    std::wstring text;
    int image { 0 };
    int selectedImage { 0 };
    UINT state { 0 };
    LPARAM data { 0 };
    int declaredChildren { -1 };  // TVIF_CHILDREN, -1 when not given
};

// Numbers start at 1, so 0 means none in caret, dropHilite, pressedCheck and a node's parent. An
// item is listed either in roots or in its parent's children, and its number must be in nodes as
// well. TVIS_SELECTED belongs to the caret's node: Select moves the two together, while Insert and
// SetItem mask the bit out.
struct Tree {
    std::unordered_map<Id, Node> nodes;
    std::vector<Id> roots;
    Id next { 1 };
    Id caret { 0 };
    Id dropHilite { 0 };
    int top { 0 };  // index of the first visible row
    int itemHeight { 0 };  // 0: from the font and images
    int indent { kDefaultIndent };
    // CLR_NONE stands for the system colour, which BkColour looks up at each use, so a tree with
    // no colour of its own follows a change of the system colours.
    COLORREF bk { CLR_NONE };
    COLORREF text { CLR_NONE };
    HFONT font;
    HIMAGELIST images[3];
    bool focused { false };
    // Set by a press in this window and cleared on release, so a release that began elsewhere is
    // not reported as a click.
    bool leftDown { false };
    bool rightDown { false };
    Id pressedCheck { 0 };  // the item whose check box the left button went down on
    // Set by Update while the tree is not visible, cleared by Refresh.
    bool updatePending { false };
};

SharedStateTable<Tree> g_trees;

// The handle is just the number in pointer form; it is never dereferenced, only looked up through
// Find.
HTREEITEM Handle(Id id) { return reinterpret_cast<HTREEITEM>(id); }
Id IdOf(HTREEITEM item) { return reinterpret_cast<Id>(item); }
bool IsRoot(HTREEITEM item) { return !item || item == TVI_ROOT; }

// Null for 0 and for an unknown number. The pointer survives insertions, since an unordered_map
// does not move its elements, but not the item's deletion, so look it up again after anything that
// notifies the parent.
Node* Find(Tree& t, Id id)
{
    auto it = t.nodes.find(id);
    return it == t.nodes.end() ? nullptr : &it->second;
}
Node* Find(Tree& t, HTREEITEM item) { return Find(t, IdOf(item)); }

// The parent is dereferenced without a test: this relies on a node's parent staying in nodes as
// long as the node does.
const std::vector<Id>& Siblings(Tree& t, const Node& n)
{
    if (!n.parent) return t.roots;
    return Find(t, n.parent)->children;
}

// A declared count overrides the real list. Declaring 1 on a childless item gives it a button, so
// the parent can add the children when TVN_ITEMEXPANDING arrives; declaring 0 hides the button
// even if children exist.
bool HasChildren(const Node& n) { return n.declaredChildren >= 0 ? n.declaredChildren != 0 : !n.children.empty(); }
bool Expanded(const Node& n) { return (n.state & TVIS_EXPANDED) != 0; }

// 0 for a root, 1 for its children. Like Siblings, it relies on every ancestor being present.
int Level(Tree& t, const Node& n)
{
    int level = 0;
    for (Id p = n.parent; p; p = Find(t, p)->parent) ++level;
    return level;
}

// Every item whose ancestors are all expanded, in display order.
std::vector<Id> VisibleItems(Tree& t)
{
    std::vector<Id> out;
    // A depth-first walk with its own stack. Items are pushed in reverse so the first is popped
    // first: with roots A and D, and A expanded over B and C, the result is A, B, C, D. Each call
    // walks all visible items afresh.
    std::vector<Id> stack(t.roots.rbegin(), t.roots.rend());
    while (!stack.empty()) {
        const Id id = stack.back();
        stack.pop_back();
        out.push_back(id);
        const Node& n = *Find(t, id);
        if (Expanded(n)) stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
    }
    return out;
}

// A linear search; -1 for an item that is missing from the list, such as one under a collapsed
// parent.
int IndexIn(const std::vector<Id>& items, Id id)
{
    auto it = std::find(items.begin(), items.end(), id);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// The height set by TVM_SETITEMHEIGHT wins. Otherwise a font line of 13 and images 16 high give
// max(13 + 4, 16) = 17.
int RowHeight(const Tree& t)
{
    if (t.itemHeight > 0) return t.itemHeight;
    return std::max(FontLineHeight(t.font) + 4, static_cast<int>(ImageListSize(t.images[TVSIL_NORMAL]).cy));
}

RECT TreeviewClient(HWND hwnd)
{
    RECT c;
    GetClientRect(hwnd, &c);
    return c;
}

// Counts whole rows: a client 100 high with rows of 17 holds 5, and the partly shown sixth is left
// out. It is 0 when not even one row fits, so callers that step or divide a list by pages raise it
// to 1.
int PageRows(HWND hwnd, const Tree& t) { return std::max(0, static_cast<int>(TreeviewClient(hwnd).bottom) / std::max(1, RowHeight(t))); }

COLORREF BkColour(const Tree& t) { return t.bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : t.bk; }
COLORREF TextColour(const Tree& t) { return t.text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : t.text; }

// Keeps the first row in range and the scroll bar on the visible items. While the tree is not
// visible (hidden, or its redrawing turned off) that waits until it shows again, so that
// filling it item by item stays linear.
void Refresh(HWND hwnd, Tree& t)
{
    t.updatePending = false;
    const int count = static_cast<int>(VisibleItems(t).size());
    const bool scrolls = !(StyleOf(hwnd) & TVS_NOSCROLL);
    // Rows are never scrolled sideways: a horizontal bar that the creation style asked for is
    // hidden, as Windows hides it while the rows fit, rather than shown with nothing to move.
    if (StyleOf(hwnd) & WS_HSCROLL) ShowScrollBar(hwnd, SB_HORZ, FALSE);
    ShowScrollBar(hwnd, SB_VERT, scrolls && count > PageRows(hwnd, t));
    const int page = std::max(1, PageRows(hwnd, t));
    // The last page stays full: with 20 items and a page of 5, top goes no higher than 15.
    t.top = std::clamp(t.top, 0, std::max(0, count - page));
    if (scrolls) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // nMax is the last index, inclusive. With nMax 19 and nPage 5 the bar's thumb stops at 19
        // - 5 + 1 = 15, the same limit as the clamp on t.top.
        si.nMax = std::max(0, count - 1);
        si.nPage = static_cast<UINT>(PageRows(hwnd, t));
        si.nPos = t.top;
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// To be called after any change to the items, their state or the row height. Turning redrawing off
// clears WS_VISIBLE, so a bulk fill merely sets the flag here instead of walking all rows for each
// item.
void Update(HWND hwnd, Tree& t)
{
    if (!(StyleOf(hwnd) & WS_VISIBLE)) {
        t.updatePending = true;
        return;
    }
    Refresh(hwnd, t);
}

// The columns of one row in client pixels, running left to right from button to check box, image
// and label. The row spans the client's width, the label just the text and its padding.
struct Geometry {
    RECT row;
    int buttonLeft { 0 };  // the column of the expand button
    int checkLeft { 0 };   // the check box, with TVS_CHECKBOXES
    int imageLeft { 0 };
    RECT label;
};

bool HasChecks(HWND hwnd) { return (StyleOf(hwnd) & TVS_CHECKBOXES) != 0; }
// The state image number sits in bits 12 to 15, so a state of 0x2020 holds image 2.
UINT StateImage(const Node& n) { return (n.state & TVIS_STATEIMAGEMASK) >> 12; }

// The item must exist and dc must already hold the tree's font, or the label's width comes out
// wrong. For a child of a root with TVS_LINESATROOT and an indent of 19, left is (1 + 1) * 19 =
// 38, the button column starts at 19, and the image at 38, or at 38 + 13 + 3 = 54 with check
// boxes.
Geometry Measure(HWND hwnd, Tree& t, Id id, int index, HDC dc)
{
    const Node& n = *Find(t, id);
    const int h = RowHeight(t);
    Geometry g;
    g.row = RECT { 0, (index - t.top) * h, TreeviewClient(hwnd).right, (index - t.top + 1) * h };
    const int rootColumn = (StyleOf(hwnd) & TVS_LINESATROOT) ? 1 : 0;
    const int left = (Level(t, n) + rootColumn) * t.indent;
    // Without TVS_LINESATROOT a root's button column falls left of the client, which is why root
    // items then get no button.
    g.buttonLeft = left - t.indent;
    g.checkLeft = left;
    g.imageLeft = HasChecks(hwnd) ? left + kCheckSize + kCheckPad : left;
    int textLeft = g.imageLeft;
    if (t.images[TVSIL_NORMAL]) textLeft += ImageListSize(t.images[TVSIL_NORMAL]).cx + kTextPad;
    g.label = RECT { textLeft, g.row.top, textLeft + TextWidth(dc, ShownText(n.text)) + 2 * kTextPad, g.row.bottom };
    return g;
}

// The geometry of a shown item, measured in the tree's font.
bool GeometryOf(HWND hwnd, Tree& t, Id id, Geometry& out)
{
    const std::vector<Id> items = VisibleItems(t);
    const int index = IndexIn(items, id);
    // An item under a collapsed parent has no place on screen; out is left untouched.
    if (index < 0) return false;
    HDC dc = GetDC(hwnd);
    auto old = SelectObject(dc, t.font ? t.font : DefaultControlFont());
    out = Measure(hwnd, t, id, index, dc);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return true;
}

TVHITTESTINFO HitTest(HWND hwnd, Tree& t, POINT pt)
{
    TVHITTESTINFO info;
    info.pt = pt;
    const RECT c = TreeviewClient(hwnd);
    if (pt.x < 0) info.flags |= TVHT_TOLEFT;
    if (pt.x >= c.right) info.flags |= TVHT_TORIGHT;
    if (pt.y < 0) info.flags |= TVHT_ABOVE;
    if (pt.y >= c.bottom) info.flags |= TVHT_BELOW;
    // Outside the client the flags may combine, such as above and to the left, and no item is
    // looked for.
    if (info.flags) return info;
    info.flags = TVHT_NOWHERE;
    const std::vector<Id> items = VisibleItems(t);
    // With the first row at 3 and rows 17 high, a point at y 40 is on row 3 + 40 / 17 = 5.
    const int index = t.top + pt.y / std::max(1, RowHeight(t));
    if (index < 0 || index >= static_cast<int>(items.size())) return info;
    Geometry g;
    if (!GeometryOf(hwnd, t, items[static_cast<size_t>(index)], g)) return info;
    info.hItem = Handle(items[static_cast<size_t>(index)]);
    const Node& n = *Find(t, items[static_cast<size_t>(index)]);
    // The columns are tried from right to left, so most tests need only a left edge. The check box
    // must come before the button, because the button's span runs up to the image and would
    // otherwise swallow the box on items with children.
    if (pt.x >= g.label.right) info.flags = TVHT_ONITEMRIGHT;
    else if (pt.x >= g.label.left) info.flags = TVHT_ONITEMLABEL;
    else if (pt.x >= g.imageLeft && t.images[TVSIL_NORMAL]) info.flags = TVHT_ONITEMICON;
    else if (HasChecks(hwnd) && pt.x >= g.checkLeft && pt.x < g.checkLeft + kCheckSize) info.flags = TVHT_ONITEMSTATEICON;
    else if (pt.x >= g.buttonLeft && pt.x < g.imageLeft && HasChildren(n)) info.flags = TVHT_ONITEMBUTTON;
    else info.flags = TVHT_ONITEMINDENT;
    return info;
}

// For 0 or a number no longer in the tree, the state and lParam are not filled in. The text is
// never supplied, as the mask shows.
TVITEMW Describe(Tree& t, Id id)
{
    TVITEMW item;
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = id ? Handle(id) : nullptr;
    if (Node* n = Find(t, id)) {
        item.state = n->state;
        item.lParam = n->data;
    }
    return item;
}

// The parent runs before this returns and may delete items or destroy the tree. Callers must check
// g_trees before using t again and fetch their Node pointers anew. For the two codes sent ahead of
// a change, a nonzero answer forbids it.
LRESULT NotifyTree(HWND hwnd, Tree& t, UINT code, UINT action, Id oldId, Id newId)
{
    NMTREEVIEWW nm;
    nm.action = action;
    nm.itemOld = Describe(t, oldId);
    nm.itemNew = Describe(t, newId);
    return SendNotify(hwnd, code, &nm.hdr);
}

void ScrollTo(HWND hwnd, Tree& t, int top)
{
    const int count = static_cast<int>(VisibleItems(t).size());
    top = std::clamp(top, 0, std::max(0, count - std::max(1, PageRows(hwnd, t))));
    // Already there, perhaps after clamping: no repaint.
    if (top == t.top) return;
    t.top = top;
    Update(hwnd, t);
}

bool EnsureVisible(HWND hwnd, Tree& t, Id id)
{
    Node* n = Find(t, id);
    if (!n) return false;
    // Ancestors open without notifying the parent, and count as having been expanded once, so a
    // later TVM_EXPAND on them is silent too.
    for (Id p = n->parent; p; p = Find(t, p)->parent) Find(t, p)->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    // Taken after the ancestors are opened, since that both makes the item visible and shifts the
    // rows below.
    const int index = IndexIn(VisibleItems(t), id);
    const int page = std::max(1, PageRows(hwnd, t));
    if (index < t.top) t.top = index;
    else if (index >= t.top + page) t.top = index - page + 1;
    Update(hwnd, t);
    return true;
}

// Moves the caret, or clears it when id is 0. The order matters: ask the parent, check what
// survived, move the selected bit and the caret together, then report. False means the item is
// unknown or gone, the tree is gone, or the parent refused.
bool Select(HWND hwnd, Tree& t, Id id, UINT action)
{
    if (id && !Find(t, id)) return false;
    // Selecting the caret again scrolls it into view but sends no notification.
    if (id == t.caret) {
        if (id) EnsureVisible(hwnd, t, id);
        return true;
    }
    const Id old = t.caret;
    if (NotifyTree(hwnd, t, TVN_SELCHANGINGW, action, old, id)) return false;
    // The tree is checked before t is touched, as the handler may have destroyed it or deleted the
    // item.
    if (!g_trees.Find(hwnd) || (id && !Find(t, id))) return false;
    // Reads t.caret again rather than old, since the handler may itself have moved or deleted the
    // caret.
    if (Node* was = Find(t, t.caret)) was->state &= ~TVIS_SELECTED;
    t.caret = id;
    if (Node* now = Find(t, id)) {
        now->state |= TVIS_SELECTED;
        EnsureVisible(hwnd, t, id);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent last, so a handler that asks for the caret already gets the new one.
    NotifyTree(hwnd, t, TVN_SELCHANGEDW, action, old, id);
    return true;
}

// An item is not its own descendant, and 0 descends from nothing.
bool IsDescendant(Tree& t, Id id, Id ancestor)
{
    for (Node* n = Find(t, id); n && n->parent; n = Find(t, n->parent))
        if (n->parent == ancestor) return true;
    return false;
}

// Expands or collapses; a user's toggle always notifies, TVM_EXPAND only the first time an
// item opens, as Windows does.
bool Expand(HWND hwnd, Tree& t, Id id, UINT code, bool byUser)
{
    Node* n = Find(t, id);
    if (!n || !HasChildren(*n)) return false;
    // TVE_TOGGLE is the collapse and expand bits together, so the mask drops any extra flags and
    // keeps the action.
    code &= TVE_TOGGLE;
    if (code == TVE_TOGGLE) code = Expanded(*n) ? TVE_COLLAPSE : TVE_EXPAND;
    if (code != TVE_EXPAND && code != TVE_COLLAPSE) return false;
    const bool expand = code == TVE_EXPAND;
    // Already in the wanted state: this counts as success and sends nothing.
    if (expand == Expanded(*n)) return true;
    const bool notify = byUser || (expand && !(n->state & TVIS_EXPANDEDONCE));
    if (notify && NotifyTree(hwnd, t, TVN_ITEMEXPANDINGW, code, 0, id)) return false;
    // The handler of TVN_ITEMEXPANDING often adds children and may also delete this item or the
    // tree, so n is fetched again.
    n = g_trees.Find(hwnd) ? Find(t, id) : nullptr;
    if (!n) return false;
    if (expand) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else n->state &= ~TVIS_EXPANDED;
    // A caret inside the closed branch would be hidden, so it moves up to the collapsed item. That
    // goes through Select, with its notifications, hence the check of the tree on the next line.
    if (!expand && IsDescendant(t, t.caret, id)) Select(hwnd, t, id, TVC_UNKNOWN);
    if (!g_trees.Find(hwnd)) return true;
    Update(hwnd, t);
    if (notify) NotifyTree(hwnd, t, TVN_ITEMEXPANDEDW, code, 0, id);
    return true;
}

// ---- Items ----

LRESULT Insert(HWND hwnd, Tree& t, const TVINSERTSTRUCTW* in)
{
    if (!in) return 0;
    Node* parent = IsRoot(in->hParent) ? nullptr : Find(t, in->hParent);
    // A parent handle that is neither the root nor a known item is refused with 0, rather than
    // placing the item at the root.
    if (!IsRoot(in->hParent) && !parent) return 0;
    Node n;
    n.parent = parent ? IdOf(in->hParent) : 0;
    const TVITEMW& item = in->item;
    if ((item.mask & TVIF_TEXT) && item.pszText) n.text = item.pszText;
    if (item.mask & TVIF_IMAGE) n.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) n.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM) n.data = item.lParam;
    // An item cannot be inserted as selected; that is done through Select.
    if (item.mask & TVIF_STATE) n.state = item.state & item.stateMask & ~TVIS_SELECTED;
    if (item.mask & TVIF_CHILDREN) n.declaredChildren = item.cChildren;
    // Items start with an unticked box unless the caller gave a state image.
    if (HasChecks(hwnd) && !(n.state & TVIS_STATEIMAGEMASK)) n.state |= INDEXTOSTATEIMAGEMASK(1);
    std::vector<Id>& siblings = parent ? parent->children : t.roots;
    // The default is the end, which also serves TVI_LAST, a null handle and an insert-after item
    // that is not among these siblings.
    auto at = siblings.end();
    if (in->hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (in->hInsertAfter == TVI_SORT) {
        // Goes before the first sibling with greater text, so after equal ones. The comparison is
        // by character code, with capitals before small letters, and gives a sorted list only if
        // the siblings are sorted already.
        at = std::find_if(siblings.begin(), siblings.end(), [&](Id s) { return Find(t, s)->text.compare(n.text) > 0; });
    } else if (in->hInsertAfter && in->hInsertAfter != TVI_LAST) {
        auto after = std::find(siblings.begin(), siblings.end(), IdOf(in->hInsertAfter));
        if (after != siblings.end()) at = after + 1;
    }
    const Id id = t.next++;
    // The iterator must be used before the list changes in any other way. No notification is sent
    // between finding the place and this line, so it still holds.
    siblings.insert(at, id);
    t.nodes.emplace(id, std::move(n));
    Update(hwnd, t);
    return reinterpret_cast<LRESULT>(Handle(id));
}

// Lists the item before its descendants; the recursion goes as deep as the branch.
void Collect(Tree& t, Id id, std::vector<Id>& out)
{
    out.push_back(id);
    for (Id c : Find(t, id)->children) Collect(t, c, out);
}

// A null handle or TVI_ROOT empties the tree. The work takes two passes: first the parent hears of
// each item while the whole branch still exists and can be read, then the items are removed.
bool Delete(HWND hwnd, Tree& t, HTREEITEM item)
{
    std::vector<Id> doomed;
    if (IsRoot(item)) {
        for (Id r : t.roots) Collect(t, r, doomed);
    } else {
        if (!Find(t, item)) return false;
        Collect(t, IdOf(item), doomed);
    }
    for (Id id : doomed) {
        // A handler may itself have deleted items still on the list.
        if (!Find(t, id)) continue;
        NotifyTree(hwnd, t, TVN_DELETEITEMW, 0, id, 0);
        if (!g_trees.Find(hwnd)) return true;
    }
    for (Id id : doomed) {
        Node* n = Find(t, id);
        if (!n) continue;
        // The list runs from the top down, so below the first item the parent is already erased.
        // Such an item then falls to the roots branch, where erasing a number that is not there
        // does nothing.
        if (Node* parent = Find(t, n->parent)) std::erase(parent->children, id);
        else std::erase(t.roots, id);
        // The caret is dropped without a selection notification, and no other item takes its
        // place.
        if (t.caret == id) t.caret = 0;
        if (t.dropHilite == id) t.dropHilite = 0;
        t.nodes.erase(id);
    }
    Update(hwnd, t);
    return true;
}

// Only the fields named in the mask are written, and the state is cut down to the bits in
// stateMask.
bool GetItem(Tree& t, TVITEMW* io)
{
    if (!io) return false;
    Node* n = Find(t, io->hItem);
    if (!n) return false;
    if (io->mask & TVIF_TEXT) CopyText(n->text, io->pszText, io->cchTextMax);
    if (io->mask & TVIF_IMAGE) io->iImage = n->image;
    if (io->mask & TVIF_SELECTEDIMAGE) io->iSelectedImage = n->selectedImage;
    if (io->mask & TVIF_STATE) io->state = n->state & io->stateMask;
    if (io->mask & TVIF_PARAM) io->lParam = n->data;
    // Reports what HasChildren decides, so a declared count comes back as 1 or 0.
    if (io->mask & TVIF_CHILDREN) io->cChildren = HasChildren(*n) ? 1 : 0;
    return true;
}

bool SetItem(HWND hwnd, Tree& t, const TVITEMW* in)
{
    if (!in) return false;
    Node* n = Find(t, in->hItem);
    if (!n) return false;
    if (in->mask & TVIF_TEXT) n->text = in->pszText ? in->pszText : L"";
    if (in->mask & TVIF_IMAGE) n->image = in->iImage;
    if (in->mask & TVIF_SELECTEDIMAGE) n->selectedImage = in->iSelectedImage;
    if (in->mask & TVIF_PARAM) n->data = in->lParam;
    if (in->mask & TVIF_CHILDREN) n->declaredChildren = in->cChildren;
    if (in->mask & TVIF_STATE) {
        // The selection belongs to the caret; it is not a bit to set from outside.
        const UINT mask = in->stateMask & ~TVIS_SELECTED;
        // Bits outside the mask keep their value: a state of 0x1020 with mask 0xF000 and new bits
        // 0x2000 becomes 0x2020, which ticks the box and leaves the item expanded.
        n->state = (n->state & ~mask) | (in->state & mask);
    }
    Update(hwnd, t);
    return true;
}

LRESULT NextItem(Tree& t, UINT code, HTREEITEM item)
{
    // Works for hidden items as well, since it uses the list of siblings and not the visible rows.
    auto sibling = [&](int step) -> Id {
        Node* n = Find(t, item);
        if (!n) return 0;
        const std::vector<Id>& s = Siblings(t, *n);
        const int i = IndexIn(s, IdOf(item)) + step;
        return i >= 0 && i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : 0;
    };
    // Steps through the display order across levels, and beyond the rows now on screen. A hidden
    // item has no neighbours here.
    auto visible = [&](int step) -> Id {
        const std::vector<Id> items = VisibleItems(t);
        const int i = IndexIn(items, IdOf(item));
        if (i < 0) return 0;
        return i + step >= 0 && i + step < static_cast<int>(items.size()) ? items[static_cast<size_t>(i + step)] : 0;
    };
    Id id = 0;
    switch (code) {
    case TVGN_ROOT: id = t.roots.empty() ? 0 : t.roots.front(); break;
    case TVGN_NEXT: id = sibling(1); break;
    case TVGN_PREVIOUS: id = sibling(-1); break;
    case TVGN_PARENT: id = Find(t, item) ? Find(t, item)->parent : 0; break;
    case TVGN_CHILD:
        // The root and a null handle both lead to the first root item.
        if (IsRoot(item)) id = t.roots.empty() ? 0 : t.roots.front();
        else if (Node* n = Find(t, item); n && !n->children.empty()) id = n->children.front();
        break;
    case TVGN_FIRSTVISIBLE: {
        const std::vector<Id> items = VisibleItems(t);
        id = t.top < static_cast<int>(items.size()) ? items[static_cast<size_t>(t.top)] : 0;
        break;
    }
    case TVGN_NEXTVISIBLE: id = visible(1); break;
    case TVGN_PREVIOUSVISIBLE: id = visible(-1); break;
    // The last item in display order, even when it is scrolled out of sight.
    case TVGN_LASTVISIBLE: {
        const std::vector<Id> items = VisibleItems(t);
        id = items.empty() ? 0 : items.back();
        break;
    }
    case TVGN_CARET: id = t.caret; break;
    case TVGN_DROPHILITE: id = t.dropHilite; break;
    default: return 0;
    }
    return reinterpret_cast<LRESULT>(id ? Handle(id) : nullptr);
}

LRESULT SelectMessage(HWND hwnd, Tree& t, UINT code, HTREEITEM item)
{
    const Id id = IdOf(item);
    switch (code) {
    case TVGN_CARET: return Select(hwnd, t, item ? id : 0, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVGN_FIRSTVISIBLE: {
        const int index = IndexIn(VisibleItems(t), id);
        if (index < 0) return FALSE;
        // ScrollTo keeps the last page full, so an item near the end may not reach the first row
        // although the answer is TRUE.
        ScrollTo(hwnd, t, index);
        return TRUE;
    }
    // Moves the drop highlight alone; the caret and selection stay. A null handle clears it.
    case TVGN_DROPHILITE:
        if (item && !Find(t, id)) return FALSE;
        if (Node* old = Find(t, t.dropHilite)) old->state &= ~TVIS_DROPHILITED;
        t.dropHilite = item ? id : 0;
        if (Node* now = Find(t, t.dropHilite)) now->state |= TVIS_DROPHILITED;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    default: return FALSE;
    }
}

// ---- Painting ----

void DrawCheck(HDC dc, const Geometry& g, bool ticked)
{
    const int top = (g.row.top + g.row.bottom - kCheckSize) / 2;
    RECT box { g.checkLeft, top, g.checkLeft + kCheckSize, top + kCheckSize };
    FillRect(dc, &box, SysBrush(COLOR_WINDOW));
    FrameRect(dc, &box, SysBrush(COLOR_WINDOWTEXT));
    if (!ticked) return;
    auto old = SelectObject(dc, GetStockObject(BLACK_PEN));
    // A tick of three strokes, two pixels thick.
    for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, box.left + 3, box.top + 6 + d, nullptr);
        LineTo(dc, box.left + 5, box.top + 8 + d);
        LineTo(dc, box.left + 10, box.top + 3 + d);
    }
    SelectObject(dc, old);
}

// Turns an item's check box, a box it has not yet showing unticked.
void ToggleCheck(HWND hwnd, Tree& t, Id id)
{
    Node* n = Find(t, id);
    if (!n) return;
    const UINT next = StateImage(*n) == 2 ? 1 : 2;
    // Replaces just the state image bits: 0x2020 becomes 0x1020, so an expanded item stays
    // expanded.
    n->state = (n->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(next);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The button is centred in its column: with the column at 19 and an indent of 19, cx is 28 and the
// box covers 24 up to but not including 33, nine pixels. LineTo leaves out its end point, so cx -
// 2 to cx + 3 draws five pixels centred on cx. The upright stroke turns the minus into a plus.
void DrawButton(HDC dc, const Geometry& g, bool expanded, int indent)
{
    const int cx = g.buttonLeft + indent / 2, cy = (g.row.top + g.row.bottom) / 2;
    RECT box { cx - kButtonSize / 2, cy - kButtonSize / 2, cx + kButtonSize / 2 + 1, cy + kButtonSize / 2 + 1 };
    FillRect(dc, &box, SysBrush(COLOR_WINDOW));
    FrameRect(dc, &box, SysBrush(COLOR_BTNSHADOW));
    auto old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, cx - 2, cy, nullptr);
    LineTo(dc, cx + 3, cy);
    if (!expanded) {
        MoveToEx(dc, cx, cy - 2, nullptr);
        LineTo(dc, cx, cy + 3);
    }
    SelectObject(dc, old);
}

void DrawLines(HDC dc, Tree& t, const Node& n, const Geometry& g)
{
    const int cx = g.buttonLeft + t.indent / 2, cy = (g.row.top + g.row.bottom) / 2;
    const std::vector<Id>& siblings = Siblings(t, n);
    // Compares addresses, so n must be the node inside the tree and not a copy. For the last
    // sibling the upright line stops at the row's middle, forming a corner; the others carry on to
    // the next row.
    const bool last = !siblings.empty() && Find(t, siblings.back()) == &n;
    const COLORREF grey = GetSysColor(COLOR_BTNSHADOW);
    for (int y = g.row.top; y < (last ? cy : g.row.bottom); y += 2) SetPixel(dc, cx, y, grey);
    for (int x = cx; x < g.imageLeft - 1; x += 2) SetPixel(dc, x, cy, grey);
}

// Draws one row; asked is the parent's answer to CDDS_PREPAINT and decides whether it is consulted
// for this item. The dc must hold the tree's font.
void PaintItem(HWND hwnd, Tree& t, HDC dc, Id id, int index, LRESULT asked)
{
    const Geometry g = Measure(hwnd, t, id, index, dc);
    const Node* n = Find(t, id);
    // Without focus the caret's highlight shows only with TVS_SHOWSELALWAYS; the drop highlight
    // does not depend on focus.
    const bool selected = id == t.caret && (t.focused || (StyleOf(hwnd) & TVS_SHOWSELALWAYS));
    const bool hilite = selected || id == t.dropHilite;
    NMTVCUSTOMDRAW cd;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = g.row;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(id);
    cd.nmcd.lItemlParam = n->data;
    cd.nmcd.uItemState = (id == t.caret ? CDIS_SELECTED : 0) | (id == t.caret && t.focused ? CDIS_FOCUS : 0);
    cd.clrText = hilite ? GetSysColor(t.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT) : TextColour(t);
    cd.clrTextBk = hilite ? GetSysColor(t.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : BkColour(t);
    cd.iLevel = Level(t, *n);
    LRESULT answer = CDRF_DODEFAULT;
    if (asked & CDRF_NOTIFYITEMDRAW) {
        answer = SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPREPAINT);
        // The parent may have deleted the item or the tree while answering, so n is looked up
        // again before any further use.
        if (!g_trees.Find(hwnd) || !(n = Find(t, id))) return;
    }
    if (!(answer & CDRF_SKIPDEFAULT)) {
        const DWORD style = StyleOf(hwnd);
        // Root items have lines and buttons only with TVS_LINESATROOT, as otherwise there is no
        // column for them.
        const bool rooted = n->parent || (style & TVS_LINESATROOT);
        if ((style & TVS_HASLINES) && rooted) DrawLines(dc, t, *n, g);
        if ((style & TVS_HASBUTTONS) && rooted && HasChildren(*n)) DrawButton(dc, g, Expanded(*n), t.indent);
        if ((style & TVS_CHECKBOXES) && StateImage(*n)) DrawCheck(dc, g, StateImage(*n) == 2);
        if (HIMAGELIST list = t.images[TVSIL_NORMAL]) {
            // The caret's item uses its selected image even when its highlight is not shown.
            const int image = id == t.caret ? n->selectedImage : n->image;
            ImageList_Draw(list, image, dc, g.imageLeft, g.row.top + (g.row.bottom - g.row.top - ImageListSize(list).cy) / 2, ILD_NORMAL);
        }
        RECT label = g.label;
        // Paint has already filled the background, so the label is filled only for a highlight or
        // for a colour the parent put into cd while answering.
        if (cd.clrTextBk != CLR_NONE && (hilite || cd.clrTextBk != BkColour(t))) {
            HBRUSH brush = CreateSolidBrush(cd.clrTextBk);
            FillRect(dc, &label, brush);
            DeleteObject(brush);
        }
        SetTextColor(dc, cd.clrText);
        RECT text { label.left + kTextPad, label.top, label.right, label.bottom };
        DrawCellText(dc, ShownText(n->text), text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (id == t.caret && t.focused) DrawFocusRect(dc, &label);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(hwnd, &cd.nmcd, CDDS_ITEMPOSTPAINT);
}

void Paint(HWND hwnd, Tree& t)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const RECT c = TreeviewClient(hwnd);
    HBRUSH bk = CreateSolidBrush(BkColour(t));
    // Fills the whole client, since WM_ERASEBKGND reports the background as done.
    FillRect(dc, &c, bk);
    DeleteObject(bk);
    auto oldFont = SelectObject(dc, t.font ? t.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    NMTVCUSTOMDRAW cd;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = c;
    const LRESULT asked = SendCustomDraw(hwnd, &cd.nmcd, CDDS_PREPAINT);
    // A handler may destroy the tree during any of these calls, so t is used again only after
    // g_trees confirms it. The dc clean-up below runs either way, because BeginPaint needs its
    // EndPaint.
    if (g_trees.Find(hwnd) && !(asked & CDRF_SKIPDEFAULT)) {
        const std::vector<Id> items = VisibleItems(t);
        // One row more than the whole ones, for the row cut off by the bottom edge.
        const int last = std::min(static_cast<int>(items.size()), t.top + PageRows(hwnd, t) + 1);
        for (int i = t.top; i < last && g_trees.Find(hwnd); ++i)
            if (Find(t, items[static_cast<size_t>(i)])) PaintItem(hwnd, t, dc, items[static_cast<size_t>(i)], i, asked);
    }
    if (g_trees.Find(hwnd) && (asked & CDRF_NOTIFYPOSTPAINT)) SendCustomDraw(hwnd, &cd.nmcd, CDDS_POSTPAINT);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// ---- Mouse and keys ----

void Press(HWND hwnd, Tree& t, POINT pt)
{
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const TVHITTESTINFO hit = HitTest(hwnd, t, pt);
    const bool onRow = (StyleOf(hwnd) & TVS_FULLROWSELECT) && hit.hItem;
    // Kept until the button comes up, so that the box turns only if the release is on the same
    // box.
    t.pressedCheck = (hit.flags & TVHT_ONITEMSTATEICON) ? IdOf(hit.hItem) : 0;
    if (hit.flags & TVHT_ONITEMBUTTON) Expand(hwnd, t, IdOf(hit.hItem), TVE_TOGGLE, true);
    else if ((hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) || onRow) Select(hwnd, t, IdOf(hit.hItem), TVC_BYMOUSE);
    // Expand and Select may have led the parent to destroy the tree, so the flag is set only if it
    // is still there.
    if (g_trees.Find(hwnd)) t.leftDown = true;
}

void DoubleClick(HWND hwnd, Tree& t, POINT pt)
{
    const TVHITTESTINFO hit = HitTest(hwnd, t, pt);
    // A nonzero answer from the parent stops the item from toggling. The hit was taken beforehand,
    // and Expand refuses its number if the item has been deleted since.
    if (SendPlainNotify(hwnd, NM_DBLCLK) || !g_trees.Find(hwnd)) return;
    if (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) Expand(hwnd, t, IdOf(hit.hItem), TVE_TOGGLE, true);
}

void KeyDown(HWND hwnd, Tree& t, WPARAM key)
{
    NMTVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(key);
    // The parent hears of the key first and its answer is not used. The rows are listed only
    // afterwards, since its handler may have changed them.
    SendNotify(hwnd, TVN_KEYDOWN, &nm.hdr);
    if (!g_trees.Find(hwnd)) return;
    if (key == VK_SPACE && HasChecks(hwnd) && t.caret) {
        ToggleCheck(hwnd, t, t.caret);
        return;
    }
    const std::vector<Id> items = VisibleItems(t);
    if (items.empty()) return;
    // -1 when there is no caret; down then lands on row 0, and so does up.
    const int at = IndexIn(items, t.caret);
    const int page = std::max(1, PageRows(hwnd, t));
    const int last = static_cast<int>(items.size()) - 1;
    int to = at;
    Node* caret = Find(t, t.caret);
    switch (key) {
    case VK_UP: to = at < 0 ? 0 : std::max(0, at - 1); break;
    case VK_DOWN: to = std::min(last, at + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    case VK_PRIOR: to = std::max(0, at - page + 1); break;
    // A page moves one row less than it shows, so one row stays in common: with a page of 5, row 2
    // goes to row 6. With no caret it counts from row 0 and lands on row 4.
    case VK_NEXT: to = std::min(last, std::max(0, at) + page - 1); break;
    case VK_LEFT:
        // Left first closes an open item, and on a closed one moves to its parent.
        if (caret && Expanded(*caret) && HasChildren(*caret)) Expand(hwnd, t, t.caret, TVE_COLLAPSE, true);
        else if (caret && caret->parent) Select(hwnd, t, caret->parent, TVC_BYKEYBOARD);
        return;
    case VK_RIGHT:
        // Right first opens a closed item, and on an open one moves to its first child.
        if (caret && HasChildren(*caret) && !Expanded(*caret)) Expand(hwnd, t, t.caret, TVE_EXPAND, true);
        else if (caret && !caret->children.empty()) Select(hwnd, t, caret->children.front(), TVC_BYKEYBOARD);
        return;
    case VK_ADD:
    case VK_SUBTRACT:
        if (caret) Expand(hwnd, t, t.caret, key == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE, true);
        return;
    case VK_RETURN: SendPlainNotify(hwnd, NM_RETURN); return;
    default: return;
    }
    if (to >= 0 && to <= last) Select(hwnd, t, items[static_cast<size_t>(to)], TVC_BYKEYBOARD);
}

void ScrollMessage(HWND hwnd, Tree& t, WPARAM wp)
{
    const int page = std::max(1, PageRows(hwnd, t));
    int pos = t.top;
    switch (LOWORD(wp)) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    // One past the last item; ScrollTo brings it back to the start of the last page.
    case SB_BOTTOM: pos = static_cast<int>(VisibleItems(t).size()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = HIWORD(wp); break;
    default: return;
    }
    ScrollTo(hwnd, t, pos);
}

bool GetRect(HWND hwnd, Tree& t, WPARAM textOnly, RECT* io)
{
    if (!io) return false;
    HTREEITEM item = nullptr;
    // The caller passes the item's handle in the first bytes of the rectangle that will receive
    // the answer, so it is copied out before anything is written. If the item is unknown or
    // hidden, the rectangle is left as it was.
    std::memcpy(&item, io, sizeof item);
    const Id id = IdOf(item);
    Geometry g;
    if (!Find(t, id) || !GeometryOf(hwnd, t, id, g)) return false;
    *io = textOnly ? g.label : g.row;
    return true;
}

// lp is decoded both as a handle and as a point before the message is known; neither is
// dereferenced here, so the reading that does not apply does no harm.
LRESULT HandleMessage(HWND hwnd, Tree& t, UINT msg, WPARAM wp, LPARAM lp)
{
    const auto item = reinterpret_cast<HTREEITEM>(lp);
    const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
    switch (msg) {
    case WM_PAINT: Paint(hwnd, t); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Update(hwnd, t); return 0;
    case WM_SETREDRAW:
    case WM_SHOWWINDOW: {
        // WM_SHOWWINDOW comes before the tree is visible: it refreshes whatever the style says.
        const LRESULT done = DefWindowProcW(hwnd, msg, wp, lp);
        if (wp && t.updatePending && g_trees.Find(hwnd)) Refresh(hwnd, t);
        return done;
    }
    case WM_SETFONT:
        // The tree keeps the font's handle but does not delete the font.
        t.font = HFONT(static_cast<std::uint32_t>(wp));
        Update(hwnd, t);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(t.font.value);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        t.focused = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        SendPlainNotify(hwnd, t.focused ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: Press(hwnd, t, pt); return 0;
    case WM_LBUTTONUP:
        if (t.leftDown) {
            t.leftDown = false;
            // Taken and cleared before the parent is told, so the press cannot count twice if its
            // handler brings further mouse messages.
            const Id check = std::exchange(t.pressedCheck, 0);
            const bool handled = SendPlainNotify(hwnd, NM_CLICK) != 0;
            // The box turns after the parent heard of the click, on the item released over.
            if (check && !handled && g_trees.Find(hwnd) && (HitTest(hwnd, t, pt).flags & TVHT_ONITEMSTATEICON) &&
                IdOf(HitTest(hwnd, t, pt).hItem) == check)
                ToggleCheck(hwnd, t, check);
        }
        return 0;
    case WM_LBUTTONDBLCLK: DoubleClick(hwnd, t, pt); return 0;
    case WM_RBUTTONDOWN: t.rightDown = true; return 0;
    case WM_RBUTTONUP:
        if (t.rightDown) {
            t.rightDown = false;
            // A nonzero answer ends the matter; otherwise DefWindowProcW goes on to produce
            // WM_CONTEXTMENU.
            if (SendPlainNotify(hwnd, NM_RCLICK)) return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_KEYDOWN: KeyDown(hwnd, t, wp); return 0;
    case WM_VSCROLL: ScrollMessage(hwnd, t, wp); return 0;
    case WM_MOUSEWHEEL: ScrollTo(hwnd, t, t.top + WheelRows(wp)); return 0;
    case TVM_INSERTITEMW: return Insert(hwnd, t, reinterpret_cast<const TVINSERTSTRUCTW*>(lp));
    case TVM_DELETEITEM: return Delete(hwnd, t, item) ? TRUE : FALSE;
    case TVM_EXPAND: return Expand(hwnd, t, IdOf(item), static_cast<UINT>(wp), false) ? TRUE : FALSE;
    case TVM_GETITEMRECT: return GetRect(hwnd, t, wp, reinterpret_cast<RECT*>(lp)) ? TRUE : FALSE;
    // Counts all items, including those under collapsed parents.
    case TVM_GETCOUNT: return static_cast<LRESULT>(t.nodes.size());
    case TVM_GETINDENT: return t.indent;
    case TVM_SETINDENT:
        t.indent = std::max(static_cast<int>(wp), 0);
        Update(hwnd, t);
        return 0;
    case TVM_GETIMAGELIST: return wp <= TVSIL_STATE ? static_cast<LRESULT>(t.images[wp].value) : 0;
    case TVM_SETIMAGELIST: {
        // wp is unsigned, so this one test keeps the index within the three slots.
        if (wp > TVSIL_STATE) return 0;
        const HIMAGELIST old = t.images[wp];
        t.images[wp] = HIMAGELIST(static_cast<std::uint32_t>(lp));
        Update(hwnd, t);
        // The former list goes back to the caller and is not destroyed here.
        return static_cast<LRESULT>(old.value);
    }
    case TVM_GETNEXTITEM: return NextItem(t, static_cast<UINT>(wp), item);
    case TVM_SELECTITEM: return SelectMessage(hwnd, t, static_cast<UINT>(wp), item);
    case TVM_GETVISIBLECOUNT: return PageRows(hwnd, t);
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
        if (!info) return 0;
        *info = HitTest(hwnd, t, info->pt);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(hwnd, t, IdOf(item)) ? TRUE : FALSE;
    case TVM_SETITEMHEIGHT: {
        const int old = RowHeight(t);
        // Read as a signed 16-bit number, so 0xFFFF means -1, which returns the tree to the height
        // taken from font and images. A height of 17 becomes 16 by default.
        int h = static_cast<int>(static_cast<short>(LOWORD(wp)));
        // Odd heights go down to even ones unless the style allows them, as on Windows.
        if (h > 1 && !(StyleOf(hwnd) & TVS_NONEVENHEIGHT)) h &= ~1;
        t.itemHeight = h < 1 ? 0 : h;
        Update(hwnd, t);
        return old;
    }
    case TVM_GETITEMHEIGHT: return RowHeight(t);
    case TVM_SETBKCOLOR: {
        const COLORREF old = t.bk;
        t.bk = static_cast<COLORREF>(lp);
        InvalidateRect(hwnd, nullptr, TRUE);
        // Widened through a signed 32-bit value, so CLR_NONE comes back as -1, the same as from
        // the other colour messages.
        return static_cast<LRESULT>(static_cast<std::int32_t>(old));
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(static_cast<std::int32_t>(t.bk));
    case TVM_SETTEXTCOLOR: {
        const COLORREF old = t.text;
        t.text = static_cast<COLORREF>(lp);
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(static_cast<std::int32_t>(old));
    }
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(static_cast<std::int32_t>(t.text));
    case TVM_GETITEMSTATE: {
        Node* n = Find(t, reinterpret_cast<HTREEITEM>(wp));
        return n ? static_cast<LRESULT>(n->state & static_cast<UINT>(lp)) : 0;
    }
    case TVM_GETITEMW: return GetItem(t, reinterpret_cast<TVITEMW*>(lp)) ? TRUE : FALSE;
    case TVM_SETITEMW: return SetItem(hwnd, t, reinterpret_cast<const TVITEMW*>(lp)) ? TRUE : FALSE;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT TreeViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DispatchToState(g_trees, hwnd, msg, wp, lp, HandleMessage); }

}  // namespace platform::controls
