/*
 * Divides a host window's client area with a binary tree in which a split node owns two sub-panels
 * and a leaf can point to a window that it moves but does not own. When a split's rectangle,
 * position or hidden side changes, InitSplitInfo turns m_dPos into a split point, and AdjustLayout
 * hands rectangles down and takes m_dPos back from that point. Dragging enters through
 * PreTranslateMessage and sets the split point directly. Cursor requests come through one thread
 * hook, shared by counted users, that finds the nearest panel host.
 */
#include "controls/VkPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/sync.h"
#include "platform/wincaret.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "sdk/ui/ThemeValues.h"

namespace {

// Positions closer than this count as equal, which spares a relayout in SetPos.
constexpr double SameEpsilon = 1e-10;

// SetType refuses a split type that fails this test, so the layout code can treat the orientation
// as a choice of two.
bool IsSplitType(int type)
{
    const int orientation = type & CVkPanel::OrientationMask, mode = type & CVkPanel::ModeMask;
    return (type & CVkPanel::KindMask) >= CVkPanel::KindFixed &&
           (orientation == CVkPanel::SideBySide || orientation == CVkPanel::Stacked) && mode != 0x30;
}

// Read positions go into integer geometry: shares stay within [0, 1], pixel sizes within
// [0, 0x3FFFFFFF].
double HeldPosition(int type, double position)
{
    if ((type & CVkPanel::ModeMask) == CVkPanel::ModeShare) return std::clamp(position, 0.0, 1.0);
    return std::clamp(position, 0.0, double(CVkPanel::LeafMaxSize));
}

// Saturates instead of wrapping: a sum 5 above INT_MAX gives INT_MAX.
LONG Bounded(long long value) { return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

struct CursorHook {
    HHOOK hook;
    // SetCursorHook calls not yet matched by UnCursorHook; the hook lives while this is above
    // zero.
    int users { 0 };
};

CursorHook& TheCursorHook()
{
    static CursorHook hook;
    return hook;
}

}  // namespace

CVkPanel::CVkPanel(CWnd* host, CVkPanel* parent) : m_pParent(parent), m_pHost(host) {}

// The copy names the same parent, but that parent's sub-panel pointers still lead to the original.
CVkPanel::CVkPanel(const CVkPanel& other) : m_pParent(other.m_pParent) { CopyFrom(other); }

// Replaces the content and the sub-tree but keeps m_pParent, so the node stays at its place in its
// own tree.
CVkPanel& CVkPanel::operator=(const CVkPanel& other)
{
    if (this == &other) return *this;
    // Copied first: `other` may lie below this node.
    const CVkPanel copy(other);
    Release();
    CopyFrom(copy);
    return *this;
}

CVkPanel::~CVkPanel() { Release(); }

// Expects a node without sub-panels, since the pointers are overwritten and not deleted; operator=
// calls Release first. The business window is shared with the original, while sub-panels and
// cursor are duplicated.
void CVkPanel::CopyFrom(const CVkPanel& other)
{
    m_pDlgBusiness = other.m_pDlgBusiness;
    m_pHost = other.m_pHost;
    m_clrSplit = other.m_clrSplit;
    m_clrBorder = other.m_clrBorder;
    m_clrBk = other.m_clrBk;
    m_bDrawBk = other.m_bDrawBk;
    m_rcPanel = other.m_rcPanel;
    m_ptSplit = other.m_ptSplit;
    m_rcSplitter = other.m_rcSplitter;
    m_rcDragRange = other.m_rcDragRange;
    m_nType = other.m_nType;
    m_bDragging = FALSE;  // the mouse capture stays with the original
    m_nHidden = other.m_nHidden;
    m_dPos = other.m_dPos;
    m_nContainerType = other.m_nContainerType;
    m_nContainerNo = other.m_nContainerNo;
    m_nContainerParam = other.m_nContainerParam;
    m_strFunc = other.m_strFunc;
    m_strFuncFlagLast = other.m_strFuncFlagLast;
    m_strFuncFlag = other.m_strFuncFlag;
    m_strModuleName = other.m_strModuleName;
    m_nGroupID = other.m_nGroupID;
    m_nReserved = other.m_nReserved;
    if (other.m_pPanel1) {
        m_pPanel1 = new CVkPanel(*other.m_pPanel1);
        // The copy constructor took over the original's parent, so the new sub-panel must be
        // pointed at this node.
        m_pPanel1->m_pParent = this;
    }
    if (other.m_pPanel2) {
        m_pPanel2 = new CVkPanel(*other.m_pPanel2);
        m_pPanel2->m_pParent = this;
    }
    // Each node destroys its own cursor, so two nodes must not hold the same handle.
    if (other.m_hSplitCursor) ReplaceCursor(HCURSOR(::CopyImage(other.m_hSplitCursor, IMAGE_CURSOR, 0, 0, 0)));
}

// Takes ownership of `cursor` and destroys the one held before; an empty handle just clears. The
// handle passed must not be the one already held.
void CVkPanel::ReplaceCursor(HCURSOR cursor)
{
    if (m_hSplitCursor) ::DestroyCursor(m_hSplitCursor);
    m_hSplitCursor = cursor;
}

// Turns the node into an empty one and deletes the whole sub-tree. The rectangle, colours, parent
// and container fields stay; SetType needs the rectangle to lay out the new sub-panels.
void CVkPanel::Release()
{
    delete m_pPanel1;
    delete m_pPanel2;
    m_pPanel1 = m_pPanel2 = nullptr;
    m_nType = KindEmpty;
    m_pDlgBusiness = nullptr;
    m_dPos = 0;
    m_bDragging = FALSE;
    ReplaceCursor(HCURSOR());
    m_nHidden = 0;
}

// For an empty or leaf type the position is ignored and only the kind bits are stored. For a
// split, old content is replaced by two new sub-panels.
bool CVkPanel::SetType(int type, double position)
{
    const int kind = type & KindMask;
    if (kind == KindEmpty || kind == KindLeaf) {
        Release();
        m_nType = kind;
        return true;
    }
    // Tested before Release, so a refused type or position leaves the node as it was.
    if (!IsSplitType(type) || !std::isfinite(position)) return false;
    Release();
    m_pPanel1 = new CVkPanel(m_pHost, this);
    m_pPanel2 = new CVkPanel(m_pHost, this);
    m_pPanel1->m_bDrawBk = m_pPanel2->m_bDrawBk = m_bDrawBk;
    m_dPos = HeldPosition(type, position);
    // Must be stored before Relayout, which computes no split for a type that is not one.
    m_nType = type;
    Relayout();
    ReplaceCursor(LoadSplitCursor(Orientation()));
    return true;
}

void CVkPanel::SetPos(double position)
{
    if (!IsSplit()) return;
    if (std::abs(position + 1) < SameEpsilon) position = m_dPos;
    if (!std::isfinite(position)) return;
    position = HeldPosition(m_nType, position);
    const bool moved = std::abs(position - m_dPos) >= SameEpsilon;
    const bool wasHidden = m_nHidden != 0;
    if (moved) m_dPos = position;
    m_nHidden = 0;
    if (moved || wasHidden) Relayout();
}

CVkPanel* CVkPanel::GetPanel1() const { return IsSplitType(m_nType) ? m_pPanel1 : nullptr; }
CVkPanel* CVkPanel::GetPanel2() const { return IsSplitType(m_nType) ? m_pPanel2 : nullptr; }
CWnd* CVkPanel::GetDlg() const { return Kind() == KindLeaf ? m_pDlgBusiness : nullptr; }

void CVkPanel::GetRect(RECT* rect) const
{
    if (rect) *rect = m_rcPanel;
}

bool CVkPanel::SetDlgBusiness(CWnd* window)
{
    if (Kind() != KindLeaf) return false;
    m_pDlgBusiness = window;
    // The window is placed here because MovePanel does nothing while the rectangle stays the same.
    if (window && window->GetSafeHwnd()) window->MoveWindow(&m_rcPanel, TRUE);
    return true;
}

void CVkPanel::MovePanel(const RECT* rect)
{
    // An unchanged rectangle ends the descent, so a branch that keeps its place costs nothing and
    // its windows are not moved again.
    if (!rect || *rect == m_rcPanel) return;
    m_rcPanel = *rect;
    if (Kind() == KindLeaf) {
        if (m_pDlgBusiness && m_pDlgBusiness->GetSafeHwnd()) m_pDlgBusiness->MoveWindow(&m_rcPanel, TRUE);
        return;
    }
    Relayout();
}

// Returns false when there are no limits, as for an empty panel or a split of two empty ones. With
// limits on both sides, the larger least size and the smaller most size hold on both axes;
// otherwise the one side's limits are passed on.
bool CVkPanel::GetLimitSize(SIZE& least, SIZE& most) const
{
    if (Kind() == KindLeaf) {
        least = SIZE { LeafMinSize, LeafMinSize };
        most = SIZE { LeafMaxSize, LeafMaxSize };
        return true;
    }
    if (!IsSplit()) return false;
    SIZE l1 {}, m1 {}, l2 {}, m2 {};
    const bool has1 = m_pPanel1 && m_pPanel1->GetLimitSize(l1, m1);
    const bool has2 = m_pPanel2 && m_pPanel2->GetLimitSize(l2, m2);
    if (!has1 && !has2) return false;
    if (has1 && has2) {
        least = SIZE { std::max(l1.cx, l2.cx), std::max(l1.cy, l2.cy) };
        most = SIZE { std::min(m1.cx, m2.cx), std::min(m1.cy, m2.cy) };
    } else {
        least = has1 ? l1 : l2;
        most = has1 ? m1 : m2;
    }
    return true;
}

// The length along the direction in which the split divides: width for SideBySide, height
// otherwise.
LONG CVkPanel::Extent() const
{
    return Orientation() == SideBySide ? m_rcPanel.right - m_rcPanel.left : m_rcPanel.bottom - m_rcPanel.top;
}

// The order matters: AdjustLayout reads the m_ptSplit that InitSplitInfo computes. The end of a
// drag calls AdjustLayout alone, because computing the point again from m_dPos would undo the
// drag.
void CVkPanel::Relayout()
{
    InitSplitInfo();
    AdjustLayout();
}

void CVkPanel::InitSplitInfo()
{
    // Starting from the whole panel leaves the edges across the split direction right; only the
    // two edges along it are replaced below.
    m_rcSplitter = m_rcPanel;
    m_rcDragRange = m_rcPanel;
    if (!IsSplitType(m_nType)) return;
    // A sub-panel without limits (an empty one) bounds nothing.
    SIZE l1 {}, m1 { LeafMaxSize, LeafMaxSize }, l2 {}, m2 { LeafMaxSize, LeafMaxSize };
    if (m_pPanel1) m_pPanel1->GetLimitSize(l1, m1);
    if (m_pPanel2) m_pPanel2->GetLimitSize(l2, m2);
    const bool across = Orientation() == SideBySide;
    // Worked out in long long, so that sums with limits and positions do not overflow before
    // Bounded cuts them to a LONG.
    const long long low = across ? m_rcPanel.left : m_rcPanel.top;
    const long long high = across ? m_rcPanel.right : m_rcPanel.bottom;
    long long split = low;
    // For a panel from 100 to 501, a share of 0.5 gives 100 + 200 = 300, as the half pixel is cut
    // off. A fixed second size of 80 gives 501 - 80 = 421, and a fixed first size of 80 gives 180.
    switch (Mode()) {
    case ModeShare: split = low + static_cast<long long>((high - low) * m_dPos); break;
    case ModeFixedSecond: split = high - static_cast<long long>(m_dPos + 0.5); break;
    default: split = low + static_cast<long long>(m_dPos + 0.5); break;
    }
    const long long least1 = across ? l1.cx : l1.cy, most1 = across ? m1.cx : m1.cy;
    const long long least2 = across ? l2.cx : l2.cy, most2 = across ? m2.cx : m2.cy;
    // The split may go where both sides keep their limits. From 0 to 300 with least sizes 20 and
    // 30 and very large most sizes, the range is 20 to 270. It bounds the drag movement, not the
    // split computed above.
    const LONG from = Bounded(std::max(low + least1, high - most2)), to = Bounded(std::min(low + most1, high - least2));
    if (across) {
        m_ptSplit = POINT { Bounded(split), m_rcPanel.top };
        m_rcSplitter.left = Bounded(split - SplitterHalfWidth);
        m_rcSplitter.right = Bounded(split + SplitterHalfWidth);
        m_rcDragRange.left = from;
        m_rcDragRange.right = to;
    } else {
        m_ptSplit = POINT { m_rcPanel.left, Bounded(split) };
        m_rcSplitter.top = Bounded(split - SplitterHalfWidth);
        m_rcSplitter.bottom = Bounded(split + SplitterHalfWidth);
        m_rcDragRange.top = from;
        m_rcDragRange.bottom = to;
    }
}

double CVkPanel::ShareAt(LONG split, LONG low, LONG high) const
{
    // A panel of no extent has no share to compute; keeping the old one avoids a division by zero
    // and lets the split return when the panel grows.
    if (high == low) return m_dPos;
    // Kept when it gives this very split: taken back from the whole pixel, a share would shrink
    // a little with every resize.
    if (low + static_cast<long long>((static_cast<long long>(high) - low) * m_dPos) == split) return m_dPos;
    // Reached when the split point was moved, as by a drag: 75 within 0 to 300 gives 0.25. An
    // untouched share of 0.5 over 301 pixels gives split 150 and is kept above, where 150 / 301
    // would be 0.498.
    return double(split - low) / double(high - low);
}

// Gives both sub-panels their rectangles from m_ptSplit, or the whole rectangle to one when the
// other is hidden. In the hidden case it returns before m_dPos is touched, so the position
// survives.
void CVkPanel::AdjustLayout()
{
    if (!IsSplitType(m_nType) || !m_pPanel1 || !m_pPanel2) return;
    const RECT& r = m_rcPanel;
    if (m_nHidden == 1 || m_nHidden == 2) {
        CVkPanel* hidden = m_nHidden == 1 ? m_pPanel1 : m_pPanel2;
        CVkPanel* shown = m_nHidden == 1 ? m_pPanel2 : m_pPanel1;
        const RECT none { 0, 0, 0, r.bottom };
        // MovePanel must come first: it takes the leaf windows to zero width, whereas ShowPanel
        // only resets fields and moves no window.
        hidden->MovePanel(&none);
        hidden->ShowPanel(false);
        shown->MovePanel(&r);
        return;
    }
    RECT splitter {}, first {}, second {};
    if (Orientation() == SideBySide) {
        const LONG x = m_ptSplit.x;
        splitter = RECT { x - SplitterHalfWidth, r.top, x + SplitterHalfWidth, r.bottom };
        // A RECT leaves out its right edge, so the two sub-panels meet at x without a gap and the
        // splitter band lies over both.
        first = RECT { r.left, r.top, x, r.bottom };
        second = RECT { x, r.top, r.right, r.bottom };
        // The position is taken back from the split point, which is how a drag reaches m_dPos.
        // Fixed sizes become whole pixels here: 80.4 turns into 80.
        if (Mode() == ModeShare) m_dPos = ShareAt(x, r.left, r.right);
        else if (Mode() == ModeFixedSecond) m_dPos = double(r.right - x);
        else if (Mode() == ModeFixedFirst) m_dPos = double(x - r.left);
    } else {
        const LONG y = m_ptSplit.y;
        splitter = RECT { r.left, y - SplitterHalfWidth, r.right, y + SplitterHalfWidth };
        first = RECT { r.left, r.top, r.right, y };
        second = RECT { r.left, y, r.right, r.bottom };
        if (Mode() == ModeShare) m_dPos = ShareAt(y, r.top, r.bottom);
        else if (Mode() == ModeFixedSecond) m_dPos = double(r.bottom - y);
        else if (Mode() == ModeFixedFirst) m_dPos = double(y - r.top);
    }
    // After Relayout the splitter already matches, so the sub-panels' rectangles decide; after a
    // drag the band differs as well.
    if (splitter == m_rcSplitter && first == m_pPanel1->m_rcPanel && second == m_pPanel2->m_rcPanel) return;
    m_rcSplitter = splitter;
    m_pPanel1->MovePanel(&first);
    m_pPanel2->MovePanel(&second);
}

// Only hiding does work here; showing happens when MovePanel gives a panel a rectangle again.
// Split nodes keep their positions, and branches hidden earlier are passed over.
void CVkPanel::ShowPanel(bool show)
{
    if (show) return;
    if (Kind() == KindLeaf) {
        m_rcPanel = RECT {};
        m_dPos = 0;
        return;
    }
    for (CVkPanel* sub : { m_pPanel1, m_pPanel2 })
        if (Reaches(sub)) sub->ShowPanel(false);
}

// 0 shows both sub-panels, 1 or 2 hides that one. Going from 1 to 2 needs no step through 0, since
// one Relayout collapses one side and gives the other the whole rectangle.
void CVkPanel::HideSubPanel(int which)
{
    // A hidden sub-panel keeps its own position, so that a split hidden and shown again comes
    // back as it was.
    if (!IsSplit() || which < 0 || which > 2 || which == m_nHidden) return;
    m_nHidden = which;
    Relayout();
}

BOOL CVkPanel::IsSubPanelVisable(int which) const { return IsSplit() ? which != m_nHidden : TRUE; }

// Answers only for a direct sub-panel; null and any other panel count as visible. IsVisable asks
// this at each step up the tree.
BOOL CVkPanel::IsSubPanelVisable(const CVkPanel* panel) const
{
    if (!panel) return TRUE;
    if (panel == m_pPanel1) return m_nHidden != 1;
    if (panel == m_pPanel2) return m_nHidden != 2;
    return TRUE;
}

// The null test is needed because IsSubPanelVisable answers TRUE for null.
bool CVkPanel::Reaches(const CVkPanel* sub) const { return sub && IsSubPanelVisable(sub); }

// A panel is hidden as soon as one ancestor hides the branch that leads to it.
BOOL CVkPanel::IsVisable() const
{
    for (const CVkPanel *child = this, *parent = m_pParent; parent; child = parent, parent = parent->m_pParent)
        if (!parent->IsSubPanelVisable(child)) return FALSE;
    return TRUE;
}

// Removes one sub-panel and lifts the content of the other into this node, which keeps its
// address, parent and rectangle. Pointers to this node stay valid, but those to either direct
// sub-panel do not.
void CVkPanel::DelSubPanel(int which)
{
    if (!IsSplit() || (which != 1 && which != 2)) return;
    CVkPanel* gone = which == 1 ? m_pPanel1 : m_pPanel2;
    CVkPanel* kept = which == 1 ? m_pPanel2 : m_pPanel1;
    if (!kept) return;
    delete gone;
    // Read before m_nType is overwritten, to tell below whether the cursor has to change.
    const int orientation = Orientation();
    m_pPanel1 = kept->m_pPanel1;
    m_pPanel2 = kept->m_pPanel2;
    // Without this, deleting `kept` would also delete the sub-panels this node has just taken
    // over.
    kept->m_pPanel1 = kept->m_pPanel2 = nullptr;
    for (CVkPanel* sub : { m_pPanel1, m_pPanel2 })
        if (sub) sub->m_pParent = this;
    m_nType = kept->m_nType;
    m_nHidden = kept->m_nHidden;
    m_dPos = kept->m_dPos;
    m_pDlgBusiness = nullptr;
    if (kept->Kind() == KindLeaf) {
        m_pDlgBusiness = kept->m_pDlgBusiness;
        m_nContainerType = kept->m_nContainerType;
        m_nContainerNo = kept->m_nContainerNo;
        m_nContainerParam = kept->m_nContainerParam;
        m_strFunc = kept->m_strFunc;
        m_nGroupID = kept->m_nGroupID;
        m_nReserved = kept->m_nReserved;
        m_strFuncFlag = kept->m_strFuncFlag;
    }
    if (Orientation() != orientation) ReplaceCursor(IsSplit() ? LoadSplitCursor(Orientation()) : HCURSOR());
    delete kept;
    Relayout();
    // Relayout moves sub-panels only, and this leaf's rectangle has not changed, so the adopted
    // window has to be moved directly.
    if (Kind() == KindLeaf && m_pDlgBusiness && m_pDlgBusiness->GetSafeHwnd()) m_pDlgBusiness->MoveWindow(&m_rcPanel, TRUE);
}

// Walks up to the nearest split of the given orientation that governs this panel's size and lets
// `decide` answer for it; false when there is none. `first` tells on which side of that split the
// panel lies.
template <class Decide>
bool CVkPanel::FromNearestSplit(int orientation, Decide decide) const
{
    if (orientation != SideBySide && orientation != Stacked) return false;
    for (const CVkPanel *child = this, *split = m_pParent; split; child = split, split = split->m_pParent) {
        if (!split->IsSplit() || split->Orientation() != orientation) continue;
        const bool first = split->m_pPanel1 == child;
        const int mode = split->Mode();
        // Seen from the first side, a split that fixes its second sub-panel holds a size that is
        // not this panel's, so the search goes on upwards.
        if (mode == (first ? ModeFixedSecond : ModeFixedFirst)) continue;  // fixed on the other side
        return decide(const_cast<CVkPanel&>(*split), first, mode == ModeShare);
    }
    return false;
}

// Turns a share into a pixel size for this panel's side: over 400 pixels, a share of 0.25 becomes
// 100 for the first side or 300 for the second. The line does not move, so no relayout is needed.
bool CVkPanel::LockPanelSize(int orientation)
{
    return FromNearestSplit(orientation, [](CVkPanel& split, bool first, bool proportional) {
        if (!proportional) return false;
        const double extent = split.Extent();
        // Clears the kind and mode bits but keeps the orientation. KindFixed also stops dragging,
        // which PreTranslateMessage allows for KindDraggable alone.
        split.m_nType = (split.m_nType & ~(KindMask | ModeMask)) | KindFixed | (first ? ModeFixedFirst : ModeFixedSecond);
        split.m_dPos = first ? extent * split.m_dPos : (1 - split.m_dPos) * extent;
        return true;
    });
}

// The way back from a fixed size: 300 of 400 pixels on the second side is 0.75 of the extent, so
// the split's share becomes 0.25. The split is draggable afterwards.
void CVkPanel::UnLockPanelSize(int orientation)
{
    FromNearestSplit(orientation, [](CVkPanel& split, bool first, bool proportional) {
        if (proportional) return false;
        const double extent = split.Extent();
        const double share = extent > 0 ? split.m_dPos / extent : 0;
        split.m_nType = (split.m_nType & ~(KindMask | ModeMask)) | KindDraggable | ModeShare;
        // A fixed size may exceed the extent: 500 of 400 gives 1.25, which is held to 1.
        split.m_dPos = HeldPosition(ModeShare, first ? share : 1 - share);
        return true;
    });
}

bool CVkPanel::IsLecked(int orientation) const
{
    return FromNearestSplit(orientation, [](CVkPanel&, bool, bool proportional) { return !proportional; });
}

// Not the plain opposite of IsLecked: without a governing split, as at the root, both are false.
bool CVkPanel::CanLockPanelSize(int orientation) const
{
    return FromNearestSplit(orientation, [](CVkPanel&, bool, bool proportional) { return proportional; });
}

// Takes host client coordinates and returns a leaf or an empty panel, never a split. PtInRect
// leaves out right and bottom edges, so with a split at x = 150 the point 150 belongs to the
// second sub-panel.
CVkPanel* CVkPanel::GetPanelFromPoint(POINT point)
{
    if (!::PtInRect(&m_rcPanel, point)) return nullptr;
    if (!IsSplit()) return this;
    // The shown sub-panel covers the whole rectangle: the answer is the leaf under the point in it.
    if (m_nHidden == 1) return m_pPanel2 ? m_pPanel2->GetPanelFromPoint(point) : nullptr;
    if (m_nHidden == 2) return m_pPanel1 ? m_pPanel1->GetPanelFromPoint(point) : nullptr;
    CVkPanel* found = m_pPanel1 ? m_pPanel1->GetPanelFromPoint(point) : nullptr;
    if (!found && m_pPanel2) found = m_pPanel2->GetPanelFromPoint(point);
    return found;
}

// Handles splitter dragging and returns TRUE for messages it consumes. Each node tests its own
// splitter before its sub-panels, because the band overlaps their rectangles.
BOOL CVkPanel::PreTranslateMessage(MSG* msg)
{
    if (!msg || !m_pHost) return FALSE;
    const HWND host = m_pHost->GetSafeHwnd();
    if (!host || !::IsWindow(host) || !::IsWindowVisible(host) || !IsSplit()) return FALSE;
    const UINT message = msg->message;
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP && message != WM_LBUTTONDBLCLK && message != WM_MOUSEMOVE)
        return FALSE;
    // The casts keep the sign: with the mouse captured, a point left of the window arrives as -3,
    // which LOWORD alone would make 65533.
    POINT point { static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)) };
    // The message may be meant for another window, such as one inside a leaf, while the rectangles
    // are in host coordinates.
    if (msg->hwnd != host) ::MapWindowPoints(msg->hwnd, host, &point, 1);
    switch (message) {
    case WM_LBUTTONDOWN:
        if (Kind() == KindDraggable && ::PtInRect(&m_rcSplitter, point) && m_nHidden == 0) {
            ::SetCapture(host);
            m_bDragging = TRUE;
            DrawSpliter(point);
            // m_ptSplit has to hold the point where the line was last drawn, as the next step
            // erases it there.
            m_ptSplit = point;
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            if (::PtInRect(&m_rcDragRange, point)) {
                // Drawing in XOR a second time at the old point removes the line before it appears
                // at the new one. Outside the drag range the line stays at its last point.
                DrawSpliter(m_ptSplit);
                DrawSpliter(point);
                m_ptSplit = point;
            }
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        if (m_bDragging) {
            m_bDragging = FALSE;
            ::ReleaseCapture();
            // Erases the drag line before the sub-panels are moved.
            DrawSpliter(m_ptSplit);
            AdjustLayout();
            return TRUE;
        }
        break;
    default: break;
    }
    // Only shown branches: a hidden one keeps a splitter band at the host's left edge.
    for (CVkPanel* sub : { m_pPanel1, m_pPanel2 })
        if (Reaches(sub) && sub->PreTranslateMessage(msg)) return TRUE;
    return FALSE;
}

// Sets the splitter cursor when the mouse is over a draggable band and returns TRUE when the
// request is settled. Otherwise a parent window that hosts panels itself is asked, so an outer
// splitter can answer for a nested host.
BOOL CVkPanel::OnSetCursor(WPARAM wParam, LPARAM lParam)
{
    const HWND host = m_pHost ? m_pHost->GetSafeHwnd() : HWND();
    if (!host || !::IsWindow(host)) return FALSE;
    if (IsSplit()) {
        // The message parameters carry no mouse position, so it is fetched from the system.
        POINT point {};
        ::GetCursorPos(&point);
        ::ScreenToClient(host, &point);
        // While dragging, the cursor is kept even when the mouse has left the band.
        if (Kind() == KindDraggable && m_nHidden == 0 && (m_bDragging || ::PtInRect(&m_rcSplitter, point))) {
            // Without its picture the cursor stays as it is.
            if (m_hSplitCursor) ::SetCursor(m_hSplitCursor);
            return TRUE;
        }
        for (CVkPanel* sub : { m_pPanel1, m_pPanel2 })
            if (Reaches(sub) && sub->OnSetCursor(wParam, lParam)) return TRUE;
    }
    const HWND parent = ::GetParent(host);
    if (parent && ::SendMessageW(parent, IsPanelWndMsg, 0, 0))
        return static_cast<BOOL>(::SendMessageW(parent, SetPanelCursorMsg, wParam, lParam));
    return FALSE;
}

// A split with both sides shown draws only through its sub-panels. Leaves, empty panels and splits
// with a hidden side draw their right and bottom lines, one pixel inside because a RECT leaves
// those edges out.
void CVkPanel::Draw(HDC dc)
{
    if (!dc) return;
    if (IsSplit() && m_nHidden == 0 && m_pPanel1 && m_pPanel2) {
        m_pPanel1->Draw(dc);
        m_pPanel2->Draw(dc);
        return;
    }
    const RECT& r = m_rcPanel;
    DrawLine(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, PS_SOLID, 1, m_clrBorder, R2_COPYPEN);
    DrawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, PS_SOLID, 1, m_clrBorder, R2_COPYPEN);
}

// Draws directly on the host in XOR mode, so a second call with the same point and colour restores
// the pixels beneath.
void CVkPanel::DrawSpliter(POINT point)
{
    const HWND host = m_pHost ? m_pHost->GetSafeHwnd() : HWND();
    if (!host) return;
    HDC dc = ::GetDC(host);
    if (!dc) return;
    if (Orientation() == SideBySide)
        DrawLine(dc, point.x, m_rcPanel.top, point.x, m_rcPanel.bottom, PS_SOLID, 1, m_clrSplit, R2_XORPEN);
    else
        DrawLine(dc, m_rcPanel.left, point.y, m_rcPanel.right, point.y, PS_SOLID, 1, m_clrSplit, R2_XORPEN);
    ::ReleaseDC(host, dc);
}

// Visits hidden branches too, unlike the loops that test Reaches. It covers the nodes that exist
// now; sub-panels made later by SetType take over only m_bDrawBk.
template <class Apply>
void CVkPanel::ForSubTree(Apply apply)
{
    apply(*this);
    for (CVkPanel* sub : { m_pPanel1, m_pPanel2 })
        if (sub) sub->ForSubTree(apply);
}

void CVkPanel::SetBorderColor(COLORREF color) { ForSubTree([color](CVkPanel& node) { node.m_clrBorder = color; }); }
void CVkPanel::SetSplitColor(COLORREF color) { ForSubTree([color](CVkPanel& node) { node.m_clrSplit = color; }); }
void CVkPanel::SetBkColor(COLORREF color) { ForSubTree([color](CVkPanel& node) { node.m_clrBk = color; }); }
void CVkPanel::EnableDrawBk(bool draw) { ForSubTree([draw](CVkPanel& node) { node.m_bDrawBk = draw; }); }

void CVkPanel::DrawLine(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF color, int rop)
{
    if (!dc) return;
    const HPEN pen = ::CreatePen(penStyle, penWidth, color);
    // The old pen is kept because a pen must not be deleted while it is selected into a device
    // context.
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const int oldRop = ::SetROP2(dc, rop);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

// An opaque ExtTextOutW without text fills the rectangle with the background colour, so no brush
// has to be created; the old colour is put back.
void CVkPanel::FillSolidRect(HDC dc, const RECT& rect, COLORREF color)
{
    if (!dc) return;
    const COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

// The cursor is loaded from a file and not shared, so it belongs to the caller, which passes it to
// ReplaceCursor. An empty handle means no picture, and OnSetCursor copes with that.
HCURSOR CVkPanel::LoadSplitCursor(int orientation)
{
    const std::wstring path =
        GetSkinFileOnDisk(L"交易", orientation == SideBySide ? L"交易分割条东西向光标" : L"交易分割条南北向光标");
    if (path.empty()) return HCURSOR();
    return HCURSOR(::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
}

// The flags belong to the old text; a remembered last flag would make GetFuncStr replace matching
// characters in the new one.
void CVkPanel::SetFuncStr(const CString& text)
{
    m_strFunc = text;
    m_strFuncFlag.Empty();
    m_strFuncFlagLast.Empty();
}

// Brings the flags at the end of the text up to date and stores the result. "F" with flags "AB"
// becomes "F-AB"; when the flags grow to "ABC", the remembered "AB" is replaced and gives "F-ABC".
// Empty text without flags gives "-", and repeated calls add nothing more.
CString CVkPanel::GetFuncStr()
{
    const bool replaced = !m_strFuncFlagLast.IsEmpty() && m_strFunc.Replace(m_strFuncFlagLast, m_strFuncFlag) > 0;
    if (!replaced) {
        if (m_strFunc.Right(1) != L"-") m_strFunc += L"-";
        m_strFunc += m_strFuncFlag;
    }
    m_strFuncFlagLast = m_strFuncFlag;
    return m_strFunc;
}

void CVkPanel::AddFuncFlag(const CString& flag)
{
    // The test looks for a substring, so "A" is not added to "AB". Changes to the flags reach
    // m_strFunc at the next GetFuncStr.
    if (m_strFuncFlag.Find(flag) < 0) m_strFuncFlag += flag;
}

void CVkPanel::DelFuncFlag(const CString& flag)
{
    if (!flag.IsEmpty()) m_strFuncFlag.Replace(flag, L"");
}

CString CVkPanel::GetGroupIDStr() const
{
    CString text;
    text.Format(L"%d", m_nGroupID);
    return text;
}

// Appends the tree in the form CVkDlgGroup::ParseNode reads. Two leaves 1 and 2 as MakeLeaf sets
// them up give "...,(C1),(C2)" and "C1=0,0,-,1~C2=0,0,-,1~". An empty sub-panel adds nothing and
// leaves "()", which is read back as empty. Which side is hidden is not written.
int CVkPanel::Panel2Str(CVkPanel* node, CString& structure, CString& modules)
{
    if (!node || node->Kind() == KindEmpty) return 0;
    if (node->Kind() == KindLeaf) {
        CString name, fields;
        name.Format(L"C%d", node->m_nContainerNo);
        fields.Format(L"%d,%d,%s,%d", node->m_nContainerType, node->m_nContainerParam, node->GetFuncStr().GetString(),
                      node->m_nGroupID);
        structure += name;
        modules += name + L"=" + fields + L"~";
        return 0;
    }
    CString head;
    // Two decimals are kept: a share of 0.3333 is written as 0.33, so a split read back can lie a
    // few pixels off.
    head.Format(L"%d:%.2lf", node->m_nType, node->m_dPos);
    structure += head;
    structure += L",(";
    Panel2Str(node->m_pPanel1, structure, modules);
    structure += L"),(";
    Panel2Str(node->m_pPanel2, structure, modules);
    structure += L")";
    return 0;
}

// The first user installs the hook, for the calling thread only; later users just raise the count.
void CVkPanel::SetCursorHook()
{
    CursorHook& state = TheCursorHook();
    if (state.users++ == 0)
        state.hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &VKCallWndRetProc, HINSTANCE(), ::GetCurrentThreadId());
}

void CVkPanel::UnCursorHook()
{
    CursorHook& state = TheCursorHook();
    // A call without a matching SetCursorHook is ignored, and only the last user removes the hook.
    if (state.users == 0 || --state.users > 0) return;
    if (state.hook) ::UnhookWindowsHookEx(state.hook);
    state.hook = HHOOK();
}

bool CVkPanel::IsCursorHooked() { return static_cast<bool>(TheCursorHook().hook); }

// Runs after a window has handled WM_SETCURSOR and looks upwards for a panel host. The messages
// sent from here pass through this hook as well, but since they are not WM_SETCURSOR they go
// straight to the next hook.
LRESULT CVkPanel::VKCallWndRetProc(int code, WPARAM wParam, LPARAM lParam)
{
    const HHOOK hook = TheCursorHook().hook;
    auto* sent = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent && sent->message == WM_SETCURSOR) {
        // Parents only: an owned pop-up over a host is none of its panels' business.
        for (HWND window = sent->hwnd; window && ::IsWindow(window);
             window = (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ? ::GetParent(window) : HWND()) {
            if (!::SendMessageW(window, IsPanelWndMsg, 0, 0)) continue;
            if (::SendMessageW(window, SetPanelCursorMsg, sent->wParam, sent->lParam)) {
                sent->lResult = 1;
                return 1;
            }
            // The nearest host decides; its OnSetCursor already asks the host's parent, so the
            // walk need not go on.
            break;
        }
    }
    return hook ? ::CallNextHookEx(hook, code, wParam, lParam) : 1;
}
