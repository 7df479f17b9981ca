// The desktop's pointer handling: bar cursors, the splitter drag with its tracking line on the
// overlay, and mouse messages routed to the cell under the pointer, chart windows first.
#include "controls/SkinButton.h"
#include "frame/main/LayoutTree.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/pages/FrameCursors.h"
#include "frame/pages/MvSplitter.h"
#include "frame/util/PointCover.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "frame/app/UsageEvents.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

constexpr std::int32_t SplitterDragEvent = 86;
constexpr DWORD PointerHoverTime = 10;

bool PointerMovesUpAndDown(int kind) { return kind == EdgeTop || kind == EdgeBottom; }

// Strictly between the edges; a popped-out cell holds no point.
bool Inside(const LayoutNode& leaf, POINT p)
{
    if (leaf.state & NodePoppedOut) return false;
    return leaf.x < p.x && p.x < leaf.x + leaf.width && leaf.y < p.y && p.y < leaf.y + leaf.height;
}

LayoutNode* LeafInside(LayoutNode* node, POINT p)
{
    if (!node) return nullptr;
    if (node->IsLeaf()) return Inside(*node, p) ? node : nullptr;
    if (LayoutNode* found = LeafInside(node->first.get(), p)) return found;
    return LeafInside(node->second.get(), p);
}

struct NodeRect {
    int x, y, width, height;
};

void DrawLineAcross(CMvSplitter& overlay, int kind, const NodeRect& r, POINT at)
{
    if (PointerMovesUpAndDown(kind))
        overlay.DrawTrackingLine(true, at.y, r.x, r.width);
    else
        overlay.DrawTrackingLine(false, at.x, r.y, r.height);
}

template <class F>
bool WalkLeaves(LayoutNode* node, F&& f)
{
    if (!node) return false;
    if (node->IsLeaf()) return f(*node);
    return WalkLeaves(node->first.get(), f) || WalkLeaves(node->second.get(), f);
}

}  // namespace

bool CDlgDesktop::TrackPointer(UINT keys, POINT p)
{
    if (LayoutNode* leaf = LeafInside(rootNode.get(), p); leaf && leaf->holder) leaf->holder->OnMouseMove(p.x, p.y);
    if (trackArmed) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE | TME_HOVER;
        track.hwndTrack = GetSafeHwnd();
        track.dwHoverTime = PointerHoverTime;
        ::TrackMouseEvent(&track);
        trackArmed = false;
    }
    if (!rootNode) return false;
    bool overBar = false;
    if (!IsPointCovered(GetSafeHwnd(), p)) {
        if (const EdgeHit hit = HitTestEdge(*rootNode, p); hit.node) {
            ::SetCursor(LoadFrameCursor(PointerMovesUpAndDown(hit.edge) ? HorizontalBarCursorId : VerticalBarCursorId));
            overBar = true;
        }
        if ((keys & MK_LBUTTON) && dragKind != 0 && dragNode) {
            const NodeRect before { dragNode->x, dragNode->y, dragNode->width, dragNode->height };
            const POINT old = dragPoint;
            const int oldKind = dragKind;
            bool moved = false;
            if (dragNode == rootNode.get()) {
                // The root's outer edge: the drag opens a new cell there.
                if (p.x != old.x || p.y != old.y) {
                    if (LayoutNode* cell = InsertCellAtEdge(rootNode, dragKind, dragPoint, p, false)) {
                        moved = true;
                        dragNode = cell;
                        layoutModified = true;
                        BuildContentWindows(*cell);
                        UpdatePageRoot();
                    }
                }
            } else {
                moved = DragSplitLine(*rootNode, *dragNode, dragKind, dragPoint, p, false);
            }
            if (moved && splitterOverlay) {
                DrawLineAcross(*splitterOverlay, oldKind, before, old);
                DrawLineAcross(*splitterOverlay, oldKind, before, PointerMovesUpAndDown(oldKind) ? POINT { 0, dragPoint.y } : POINT { dragPoint.x, 0 });
                return true;
            }
        }
    }
    if (overBar) return false;
    LayoutNode* leaf = LeafAtPoint(*rootNode, p);
    if (leaf && leaf->holder && leaf->holder->GetWindow() && leaf->holder->GetWindow()->GetHandle()) return false;
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    return false;
}

bool CDlgDesktop::BeginSplitterDrag(POINT p)
{
    if (!splitterOverlay || !rootNode || IsPointCovered(GetSafeHwnd(), p)) return false;
    const EdgeHit hit = HitTestEdge(*rootNode, p);
    if (!hit.node) return false;
    CountUsageEvent(SplitterDragEvent);
    splitterOverlay->Cover();
    DrawLineAcross(*splitterOverlay, hit.edge, { hit.node->x, hit.node->y, hit.node->width, hit.node->height }, p);
    dragActive = true;
    SetCapture();
    dragNode = hit.node;
    dragKind = hit.edge;
    dragPoint = p;
    return true;
}

bool CDlgDesktop::EndSplitterDrag(POINT p)
{
    if (LayoutNode* leaf = LeafInside(rootNode.get(), p); leaf && leaf->holder) leaf->holder->OnLButtonDown(p.x, p.y);
    if (!dragActive) return false;
    Relayout();
    dragPoint = {};
    dragKind = 0;
    dragNode = nullptr;
    dragActive = false;
    if (splitterOverlay) splitterOverlay->Uncover();
    ::ReleaseCapture();
    Invalidate();
    return true;
}

void CDlgDesktop::RouteToGraphWindow(MSG* msg, POINT p, bool& handled)
{
    WalkLeaves(rootNode.get(), [&](LayoutNode& leaf) {
        ContentWindowHolder* holder = leaf.holder;
        if (!holder || (leaf.state & NodePoppedOut)) return false;
        const auto window = holder->GetWindow();
        if (!window) return false;
        static const Json::Value Graph(L"Graph");
        Json::Value param;
        window->GetParam(param);
        // Compared in place: a copy of every cell's type text would cost as much as the read.
        if (!param.isObject() || !(param[L"WindowType"] == Graph) || !Inside(leaf, p)) return false;
        handled = holder->PreTranslateMessage(msg);
        if (handled && msg->message == WM_MOUSEMOVE) {
            if (lastGraphHolder && lastGraphHolder != holder) {
                MSG leave {};
                leave.hwnd = GetSafeHwnd();
                leave.message = WM_MOUSELEAVE;
                lastGraphHolder->PreTranslateMessage(&leave);
            }
            lastGraphHolder = holder;
        }
        return true;
    });
}

void CDlgDesktop::RouteToCell(MSG* msg, POINT p, bool& handled)
{
    WalkLeaves(rootNode.get(), [&](LayoutNode& leaf) {
        if (!leaf.holder || !Inside(leaf, p)) return false;
        handled = leaf.holder->PreTranslateMessage(msg);
        if (!handled && msg->message != WM_MOUSEMOVE && msg->hwnd == GetSafeHwnd()) leaf.holder->NotifyPage();
        return true;
    });
}
