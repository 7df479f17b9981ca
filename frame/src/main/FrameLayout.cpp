// The main frame's layout: the tree read from the layout file with its cells' statuses, sizing
// through the monitor list, the minimum size while the user resizes, split-line drags, a cell's
// preferred size and temporary fixed height, and the save at exit.
#include <cstdlib>

#include "frame/main/DlgFrame.h"
#include "frame/main/MonitorList.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/MvSplitter.h"
#include "frame/util/PointCover.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// The dragged side of WM_SIZING.
constexpr WPARAM WMSZ_LEFT = 1, WMSZ_RIGHT = 2, WMSZ_TOP = 3, WMSZ_TOPLEFT = 4, WMSZ_TOPRIGHT = 5, WMSZ_BOTTOM = 6,
                 WMSZ_BOTTOMLEFT = 7, WMSZ_BOTTOMRIGHT = 8;

constexpr int LeafRootMinWidth = 150;
constexpr int LeafRootMinHeight = 10;
// The main trade window's top edge this near keeps the bottom edge of the cell above it.
constexpr int TradeWindowGuard = 2;

struct StatusEntry {
    const wchar_t* moduleName;
    const wchar_t* stateAddress;
    // Written with "CurrentToolbarType" when the cell is shown; null for none.
    const wchar_t* toolbarType;
};

constexpr StatusEntry CellStatuses[] = {
    { L"ZRToolBar", L"jpath://KRLT/Veko/Global/ShowToolBarStatus", L"Horizontal" },
    { L"ZRToolBarVertical", L"jpath://KRLT/Veko/System/Global/ShowVerticalToolbarStatus", L"Vertical" },
    { L"ZRNavigationBar", L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus", nullptr },
    { L"NavFunction", L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus", nullptr },
    { L"ZRStatusBar", L"jpath://KRLT/Veko/Global/StateBarStatus", nullptr },
};

constexpr const wchar_t* ToolbarTypeAddress = L"jpath://KRLT/Veko/System/Global/CurrentToolbarType";

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// The minimum along one axis that the frame's layout needs.
int LayoutMinimum(const LayoutNode* root, int axis)
{
    if (!root) return 0;
    int sum = 0;
    if (root->first) sum += SubtreeMinSize(*root->first, axis);
    if (root->second) sum += SubtreeMinSize(*root->second, axis);
    if (root->IsLeaf() && !(root->state & (NodeHidden | NodePoppedOut | NodeMaximised))) {
        const bool width = axis == AxisWidth;
        const int fixed = width ? root->fixWidth : root->fixHeight;
        const int minimum = width ? root->minWidth : root->minHeight;
        sum += fixed ? fixed : (minimum ? minimum : (width ? LeafRootMinWidth : LeafRootMinHeight));
    }
    return sum;
}

// The JSON text of a parameter, null when it is no JSON.
Json::Value ParseParameter(const std::wstring& text)
{
    Json::Value value;
    if (text.empty() || !Json::Reader().parse(text, value)) return Json::Value();
    return value;
}

int IntOfText(const Json::Value& object, const wchar_t* name)
{
    const std::wstring text = JsonGetWString(object, name, L"");
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

}  // namespace

void CDlgFrame::BuildFrameLayout(const Json::Value& layout)
{
    FreeFrameLayout();
    m_borderColours.clear();
    m_root = ParseLayoutNode(layout, LayoutFormat::Frame, GetSafeHwnd(), &m_hooks);
    if (m_root) m_root->parent = nullptr;
}

void CDlgFrame::OnLeafRead(LayoutNode& leaf)
{
    for (const std::wstring* name : { &leaf.borderTop, &leaf.borderRight, &leaf.borderBottom, &leaf.borderLeft })
        if (!name->empty()) m_borderColours.emplace(*name, COLORREF(0));
    PublishCellStatus(leaf);
    leaf.host = GetSafeHwnd();
    auto* holder = new ContentWindowHolder(&leaf, GetSafeHwnd(), false);
    leaf.holder = holder;
    holder->CreateWindow();
}

void CDlgFrame::PublishCellStatus(const LayoutNode& leaf)
{
    for (const StatusEntry& entry : CellStatuses) {
        if (leaf.moduleName != entry.moduleName) continue;
        const int state = static_cast<int>(leaf.state);
        SetJPathInt(entry.stateAddress, state);
        if (entry.toolbarType && state == 0) SetJPathString(ToolbarTypeAddress, entry.toolbarType);
        return;
    }
}

void CDlgFrame::ResolveBorderColours()
{
    for (auto& [name, colour] : m_borderColours) {
        if (name.empty()) continue;
        COLORREF found = colour;
        if (GetThemeColor(found, name)) colour = found;
    }
}

void CDlgFrame::LayOutFrame()
{
    if (m_root) SetNodeRect(*m_root, m_layoutRect.left, m_layoutRect.top, m_layoutRect.right, m_layoutRect.bottom);
}

LayoutNode* CDlgFrame::FindNodeOfHolder(const ContentWindowHolder* holder) const
{
    if (!holder) return nullptr;
    LayoutNode* found = nullptr;
    ForEachLeaf(m_root.get(), [&](LayoutNode& leaf) {
        if (leaf.holder == holder) found = &leaf;
    });
    return found;
}

std::wstring CDlgFrame::TakeParameterText(LPARAM id)
{
    if (id == 0) return {};
    const auto container = GetContainer();
    if (!container) return {};
    const auto number = static_cast<std::int32_t>(id);
    std::wstring text = container->GetString(number);
    container->RemoveString(number);
    return text;
}

void CDlgFrame::OnSize(UINT type, int, int)
{
    FrameOptionValues& options = FrameOptions::Values();
    const HWND frame = GetSafeHwnd();
    const RECT work = type == SIZE_MAXIMIZED ? GetNearestMonitorWorkArea(frame) : RECT {};
    Default();
    if (type == SIZE_MAXIMIZED && HasArea(work)) {
        options.frameMaximised = true;
        m_clientRect = RECT { 0, 0, work.right - work.left, work.bottom - work.top };
        PostMessage(FrameMoveToMsg, static_cast<WPARAM>(work.left), static_cast<LPARAM>(work.top));
    } else {
        if (type == SIZE_MAXIMIZED) options.frameMaximised = true;
        GetClientRect(&m_clientRect);
        if (type == SIZE_RESTORED && !m_firstSizePending) {
            // Cleared first: the move below comes back here as another restored size.
            const bool wasMaximised = options.frameMaximised;
            options.frameMaximised = false;
            if (wasMaximised && HasArea(m_restoreRect))
                ::MoveWindow(frame, m_restoreRect.left, m_restoreRect.top, m_restoreRect.right - m_restoreRect.left,
                             m_restoreRect.bottom - m_restoreRect.top, TRUE);
            GetWindowRect(&m_restoreRect);
            GetClientRect(&m_clientRect);
        }
    }
    m_layoutRect = RECT { m_clientRect.left + 1, m_clientRect.top + 1, m_clientRect.right - 1, m_clientRect.bottom - 1 };
    if (m_root) {
        m_root->x = m_layoutRect.left;
        m_root->y = m_layoutRect.top;
        m_root->width = m_layoutRect.right - m_layoutRect.left;
        m_root->height = m_layoutRect.bottom - m_layoutRect.top;
        if (m_root->width != 0 && m_root->height != 0) LayoutSubtree(*m_root, true);
    }
    PlaceCollapseButton();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CDlgFrame::OnMoveToMsg(WPARAM x, LPARAM y)
{
    ::MoveWindow(GetSafeHwnd(), static_cast<int>(x), static_cast<int>(y), m_clientRect.right - m_clientRect.left,
                 m_clientRect.bottom - m_clientRect.top, TRUE);
    return 0;
}

LRESULT CDlgFrame::OnSizingMsg(WPARAM side, LPARAM lParam)
{
    Default();
    auto* r = reinterpret_cast<RECT*>(lParam);
    if (!r) return TRUE;
    const int w = LayoutMinimum(m_root.get(), AxisWidth);
    const int h = LayoutMinimum(m_root.get(), AxisHeight);
    const bool narrow = r->right - r->left < w;
    const bool low = r->bottom - r->top < h;
    if (!narrow && !low) return TRUE;
    const bool left = side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT;
    const bool right = side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT;
    const bool top = side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT;
    const bool bottom = side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT;
    if (narrow && left) r->left = r->right - w;
    if (narrow && right) r->right = r->left + w;
    if (low && top) r->top = r->bottom - h;
    if (low && bottom) r->bottom = r->top + h;
    return TRUE;
}

bool CDlgFrame::IsMainTradeWindowNear(POINT screen) const
{
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return false;
    const HWND trade(static_cast<std::uint32_t>(engine->GetProperty(L"HwndMainTrade")));
    if (!trade || !::IsWindow(trade) || !::IsWindowVisible(trade)) return false;
    RECT r {};
    ::GetWindowRect(trade, &r);
    return std::abs(screen.y - r.top) < TradeWindowGuard;
}

void CDlgFrame::DrawDragLine(int edge, const LayoutNode& node, POINT at)
{
    if (!m_splitter) return;
    if (edge == EdgeTop || edge == EdgeBottom)
        m_splitter->DrawTrackingLine(true, at.y, node.x, node.width);
    else
        m_splitter->DrawTrackingLine(false, at.x, node.y, node.height);
}

bool CDlgFrame::HandleSplitLine(UINT message, WPARAM keys, POINT p)
{
    if (!m_root) return false;
    const HWND frame = GetSafeHwnd();
    if (message == WM_LBUTTONUP) {
        if (!m_dragging) return false;
        LayOutFrame();
        m_dragging = false;
        m_dragNode = nullptr;
        m_dragEdge = 0;
        m_dragPoint = {};
        if (m_splitter) m_splitter->Uncover();
        ::ReleaseCapture();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return true;
    }
    if (IsPointCovered(frame, p)) return false;
    POINT screen = p;
    ::ClientToScreen(frame, &screen);
    if (message == WM_LBUTTONDOWN) {
        const EdgeHit hit = HitTestEdge(*m_root, p);
        if (!hit.node) return false;
        if (hit.node == m_root.get()) {
            static constexpr WPARAM Sides[] = { 0, HTTOP, HTBOTTOM, HTLEFT, HTRIGHT };
            if (!::IsZoomed(frame) && hit.edge >= EdgeTop && hit.edge <= EdgeRight)
                PostMessage(WM_NCLBUTTONDOWN, Sides[hit.edge], MAKELPARAM(screen.x, screen.y));
            return true;
        }
        if (hit.edge == EdgeBottom && IsMainTradeWindowNear(screen)) return false;
        if (m_splitter) m_splitter->Cover();
        DrawDragLine(hit.edge, *hit.node, p);
        m_dragging = true;
        SetCapture();
        m_dragNode = hit.node;
        m_dragEdge = hit.edge;
        m_dragPoint = p;
        return true;
    }
    if (message != WM_MOUSEMOVE) return false;
    if ((keys & MK_LBUTTON) && m_dragEdge != 0 && m_dragNode) {
        const POINT old = m_dragPoint;
        // The line runs across the node, which the drag moves only along the other axis.
        if (DragSplitLine(*m_root, *m_dragNode, m_dragEdge, m_dragPoint, p, true)) {
            DrawDragLine(m_dragEdge, *m_dragNode, old);
            DrawDragLine(m_dragEdge, *m_dragNode, p);
        }
        return true;
    }
    const EdgeHit hit = HitTestEdge(*m_root, p);
    if (!hit.node) return false;
    LPCWSTR cursor = IDC_SIZEWE;
    if (hit.edge == EdgeTop) cursor = IDC_SIZENS;
    if (hit.edge == EdgeBottom) cursor = IsMainTradeWindowNear(screen) ? IDC_ARROW : IDC_SIZENS;
    ::SetCursor(::LoadCursorW(HINSTANCE(), cursor));
    return true;
}

LRESULT CDlgFrame::OnResizeCellMsg(WPARAM wParam, LPARAM lParam)
{
    auto* holder = reinterpret_cast<ContentWindowHolder*>(wParam);
    const std::wstring text = TakeParameterText(lParam);
    LayoutNode* node = FindNodeOfHolder(holder);
    const auto window = holder ? holder->GetWindow() : ContentWindowHolder::Window();
    if (!node || !window || !window->IsShown()) return 1;
    const Json::Value size = ParseParameter(text);
    node->defaultHeight = IntOfText(size, L"Height");
    node->defaultWidth = IntOfText(size, L"Width");
    LayOutFrame();
    Invalidate(TRUE);
    return 1;
}

LRESULT CDlgFrame::OnFixHeightMsg(WPARAM wParam, LPARAM lParam)
{
    auto* holder = reinterpret_cast<ContentWindowHolder*>(wParam);
    if (lParam == 0) return 0;
    const std::wstring text = TakeParameterText(lParam);
    LayoutNode* node = FindNodeOfHolder(holder);
    if (!node) return 0;
    const int v = IntOfText(ParseParameter(text), L"FixHeight");
    if (v != 0) {
        if (node->keptFixHeight < 0) {
            node->keptFixedFlags = node->fixedFlags;
            node->keptMinHeight = node->minHeight;
            node->keptFixHeight = node->fixHeight;
        }
        node->fixHeight = v;
        node->fixedFlags |= FixedHeightFlag;
    } else if (node->fixedFlags & FixedHeightFlag) {
        node->fixHeight = node->keptFixHeight >= 0 ? node->keptFixHeight : node->fixHeight;
        node->fixedFlags = node->keptFixedFlags;
    }
    LayOutFrame();
    Invalidate(TRUE);
    return 0;
}

void CDlgFrame::SaveFrameLayout()
{
    if (!m_root) return;
    CRect window;
    GetWindowRect(&window);
    const int clientWidth = m_clientRect.right - m_clientRect.left;
    const int clientHeight = m_clientRect.bottom - m_clientRect.top;
    if (clientHeight < window.Height()) window.bottom = window.top + clientHeight;
    if (clientWidth < window.Width()) window.right = window.left + clientWidth;
    Json::Value size(Json::objectValue);
    size[L"Top"] = static_cast<int>(window.top);
    size[L"Left"] = static_cast<int>(window.left);
    size[L"Height"] = window.Height();
    size[L"Width"] = window.Width();
    Json::Value layoutCfg(Json::objectValue);
    layoutCfg[L"InitWinSize"] = size;
    layoutCfg[L"Layout"] = SerializeLayoutNode(m_root.get(), LayoutFormat::Frame);
    LayoutCfgStore& store = GetLayoutCfgStore();
    if (!store.frameLayout.isObject()) store.frameLayout = Json::Value(Json::objectValue);
    store.frameLayout[L"LayoutCfg"] = layoutCfg;
    SaveLayoutCfg(store.frameLayout);
}

void CDlgFrame::FreeFrameLayout()
{
    m_dragNode = nullptr;
    m_maximisedNode = nullptr;
    FreeLayoutTree(std::move(m_root));
}
