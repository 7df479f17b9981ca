// The page desktop: creation, page loading, holders, layout, painting, focus, the cell
// operations, saving, the theme change, destruction and the message-centre hand-off.
#include "frame/pages/DlgDesktop.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "frame/common/CMsg.h"
#include "frame/main/LayoutTree.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DesktopPopOuts.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/MvSplitter.h"
#include "frame/pages/PageFiles.h"
#include "frame/theme/FrameTheme.h"
#include "controls/SkinButton.h"
#include "platform/afx/afxgdi.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// A hand-off still queued when the desktop goes: freed as its handlers would, or its counted
// handle would keep the content window alive for good.
void FreeUnhandledHandOff(const MSG& message)
{
    if (message.message < DesktopWindowMsgFirst || message.message > DesktopFocusWindowMsg) return;
    delete reinterpret_cast<ContentWindowHandOff*>(message.wParam);
    if (message.message != DesktopFocusWindowMsg) std::free(reinterpret_cast<void*>(message.lParam));
}

// The order RegisterMessages registers them in.
constexpr std::uint32_t DesktopMessages[] = { MsgReportAutoSave, MsgDesktopSent, MsgReportCycleState, MsgOptionsChanged,
                                              MsgCrossCursorOption };

template <class F>
void ForEachNode(LayoutNode* node, F&& f)
{
    if (!node) return;
    f(*node);
    ForEachNode(node->first.get(), f);
    ForEachNode(node->second.get(), f);
}

void ShowUserGuide(const wchar_t* name)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions) instructions->Execute(L"ShowUserGuid", { { L"Name", name }, { L"Type", L"NoAnchor" } }, {});
}

std::unique_ptr<LayoutNode>& SlotOf(LayoutNode& node, std::unique_ptr<LayoutNode>& root)
{
    if (!node.parent) return root;
    return node.parent->first.get() == &node ? node.parent->first : node.parent->second;
}

HBRUSH BackgroundBrush(bool& owned)
{
    owned = false;
    if (const HBRUSH brush = GetFrameBrush(FrameBrush::Background)) return brush;
    owned = true;
    return ::CreateSolidBrush(GetFrameColor(FrameColor::Background));
}

}  // namespace

bool IsSystemPageId(int pageId) { return pageId >= 1 && pageId <= 999; }

Json::Value DefaultContentEntry(int naviPageId)
{
    Json::Value entry(Json::objectValue);
    entry[L"active"] = true;
    entry[L"moduleName"] = L"";
    entry[L"caption"] = L"";
    Json::Value data;
    if (!IsSystemPageId(naviPageId)) {
        data = Json::Value(Json::objectValue);
        data[L"System"] = false;
        data[L"UserData"] = Json::Value();
    }
    entry[L"data"] = data;
    return entry;
}

BEGIN_MESSAGE_MAP(CDlgDesktop, CVekoDlg)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_NCHITTEST()
    ON_WM_TIMER()
    ON_WM_MOUSEHOVER()
    ON_MESSAGE(1055, OnSplitRows)
    ON_MESSAGE(1059, OnSplitRows)
    ON_MESSAGE(1060, OnSplitRows)
    ON_MESSAGE(1056, OnSplitColumns)
    ON_MESSAGE(1057, OnSplitColumns)
    ON_MESSAGE(1058, OnSplitColumns)
    ON_MESSAGE(DesktopMaximiseCell, OnMaximiseCell)
    ON_MESSAGE(DesktopCloseCell, OnCloseCell)
    ON_MESSAGE(DesktopPrint, OnPrint)
    ON_MESSAGE(DesktopPopOut, OnPopOut)
    ON_MESSAGE(DesktopFocusCell, OnFocusCellMsg)
    ON_MESSAGE(DesktopAutoSave, OnAutoSaveMsg)
    ON_MESSAGE(DesktopCycleStep, OnCycleStepMsg)
    ON_MESSAGE(DesktopLoadPage, OnLoadPageMsg)
    ON_MESSAGE(DesktopToggleAutoSave, OnToggleAutoSaveMsg)
    ON_MESSAGE(ThemeRefreshMsg, OnThemeChanged)
    ON_MESSAGE(DesktopNotifyMsg, OnNotifyMsg)
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(11025, OnWindowMsg11025)
    ON_MESSAGE(11026, OnWindowMsg11026)
    ON_MESSAGE(11027, OnWindowMsg11027)
    ON_MESSAGE(DesktopFocusWindowMsg, OnFocusWindowMsg)
    ON_MESSAGE(DesktopNaviPage, OnNaviPageMsg)
    ON_MESSAGE(DesktopFullScreen, OnFullScreenMsg)
    ON_MESSAGE(DesktopMaxOrRestore, OnMaxOrRestoreMsg)
    ON_MESSAGE(DesktopAskMaximised, OnAskMaximisedMsg)
    ON_MESSAGE(DesktopTransferMsg, OnTransferMsg)
    ON_MESSAGE(DesktopSwitchChart, OnSwitchChartMsg)
END_MESSAGE_MAP()

CDlgDesktop::CDlgDesktop()
{
    titleText = L"子页面";
    HolderPageHooks hooks;
    hooks.paintEmptyCell = &DrawEmptyCellHint;
    hooks.holderGone = &CDlgDesktop::OnHolderGone;
    SetHolderPageHooks(hooks);
    ReadDesktopOptions();
    RegisterMessages();
}

CDlgDesktop::~CDlgDesktop()
{
    CancelSends();
    DetachHandler();
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
    DestroyHolders();
    FreeLayoutTree(std::move(rootNode));
}

CDlgDesktop* CDlgDesktop::FromWindow(HWND window)
{
    return dynamic_cast<CDlgDesktop*>(CWnd::FromHandlePermanent(window));
}

void CDlgDesktop::OnHolderGone(HWND pageWindow, ContentWindowHolder* holder)
{
    if (CDlgDesktop* desktop = FromWindow(pageWindow)) desktop->ForgetHolder(holder);
}

void CDlgDesktop::ForgetHolder(ContentWindowHolder* holder)
{
    if (focusedHolder == holder) focusedHolder = nullptr;
    if (lastGraphHolder == holder) lastGraphHolder = nullptr;
}

void CDlgDesktop::RegisterMessages()
{
    if (!m_msgHandler) return;
    for (const std::uint32_t id : DesktopMessages) m_msgHandler->AddMsg(id);
}

void CDlgDesktop::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    const HWND window(notifyWindow.load());
    if (!window || !::IsWindow(window)) return;
    if (msgId == MsgDesktopSent)
        SendToWindow(window, msgId, payload);
    else
        PostToWindow(window, DesktopNotifyMsg, m_itemPool, msg_item_s { msgId, payload });
}

void CDlgDesktop::SendToWindow(HWND window, std::uint32_t msgId, const Json::Value& payload)
{
    std::int32_t number = 0;
    {
        CPostPool<msg_item_s>::Posting posting(m_itemPool, msg_item_s { msgId, payload });
        number = posting.Number();
    }
    const WPARAM pool = reinterpret_cast<WPARAM>(&m_itemPool);
    if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId()) {
        ::SendMessageW(window, DesktopNotifyMsg, pool, static_cast<LPARAM>(number));
        return;
    }
    std::unique_lock lock(m_sentLock);
    if (m_sendsCancelled || !::PostMessageW(window, DesktopNotifyMsg, pool, static_cast<LPARAM>(number))) return;
    m_sentHandled.wait(lock, [&] { return m_sendsCancelled || m_lastSentHandled >= number; });
}

void CDlgDesktop::CancelSends()
{
    std::lock_guard lock(m_sentLock);
    m_sendsCancelled = true;
    m_sentHandled.notify_all();
}

LRESULT CDlgDesktop::OnNotifyMsg(WPARAM wParam, LPARAM lParam)
{
    // Only the mailbox's own numbers are read: what else lParam holds is not ours.
    if (wParam != reinterpret_cast<WPARAM>(&m_itemPool)) return 0;
    msg_item_s item;
    const bool taken = m_itemPool.Take(static_cast<std::int32_t>(lParam), item);
    if (taken) HandleNotify(item.msgId, item.value);
    {
        // A waiting sender goes on, whether or not its item was still there.
        std::lock_guard lock(m_sentLock);
        m_lastSentHandled = std::max(m_lastSentHandled, static_cast<std::int32_t>(lParam));
        m_sentHandled.notify_all();
    }
    return 0;
}

void CDlgDesktop::HandleNotify(std::uint32_t msgId, const Json::Value& body)
{
    switch (msgId) {
    case MsgReportCycleState: PostCycleState(); break;
    case MsgReportAutoSave: SetAutoSave(autoSave); break;
    case MsgOptionsChanged: ReloadCycleOptions(); break;
    case MsgCrossCursorOption: ReadCrossCursorOption(); break;
    case MsgDesktopSent: StopPageTiming(); break;
    case Veko::Interface::MsgTimerFired: OnCycleTimer(body); break;
    default: break;
    }
}

int CDlgDesktop::OnCreate(LPCREATESTRUCT)
{
    Default();
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    notifyWindow = GetSafeHwnd().value;
    SetPurgedMessageCleanup(GetSafeHwnd(), FreeUnhandledHandOff);
    if (!splitterOverlay) {
        splitterOverlay = std::make_unique<CMvSplitter>();
        splitterOverlay->CreateOverlay(this, L"桌面分割线", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                       SplitterOverlayId);
    }
    CMsg::GetInstance()->AddWindow(GetSafeHwnd());
    SetAutoSave(autoSave);
    if (autoSave) SetTimer(AutoSaveTimerId, static_cast<UINT>(autoSaveMinutes) * 60000u);
    SetupCycleTimer();
    SetTimer(HoverPollTimerId, HoverPollPeriod);
    return 1;
}

BOOL CDlgDesktop::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CDlgDesktop::OnNcHitTest(CPoint) { return HTCLIENT; }

void CDlgDesktop::OnMouseHover(UINT, CPoint) {}

LRESULT CDlgDesktop::OnLoadPageMsg(WPARAM, LPARAM)
{
    OnLoadPage();
    return 0;
}

void CDlgDesktop::OnLoadPage()
{
    const int id = pageRecord.PageID;
    const bool naviPage = pageRecord.kind == L"NaviPage";
    Json::Value layoutCfg;
    if (naviPage) {
        const std::wstring path = PageFilePath(id);
        if (!path.empty()) layoutCfg = JsonGetValue(Veko::Utility::ReadJsonFile(path, {}), L"LayoutCfg", Json::Value());
    }
    if (layoutCfg.isNull()) layoutCfg = JsonGetValue(GetLayoutCfgStore().GetPageCfg(id), L"LayoutCfg", Json::Value());
    linkageStates[id] = JsonGetInt(layoutCfg, L"LinkageState", 0);
    sequenceLinkageFlags[id] = JsonGetBool(layoutCfg, L"SequenceLinkageTimerFlag", false);

    if (naviPage && !pageRecord.ExtraSpec.isNull() && layoutCfg.isObject() && layoutCfg[L"Layout"].isObject()) {
        Json::Value& winInfo = layoutCfg[L"Layout"][L"WinInfo"];
        if (winInfo.isNull()) winInfo = Json::Value(Json::objectValue);
        if (winInfo.isObject()) {
            Json::Value& wins = winInfo[L"contentWins"];
            if (wins.isNull()) wins = Json::Value(Json::arrayValue);
            if (wins.isArray()) wins.append(pageRecord.ExtraSpec);
        }
    }
    if (layoutCfg.isObject() && layoutCfg.isMember(L"Layout")) {
        if (auto root = ParseLayoutNode(layoutCfg[L"Layout"], LayoutFormat::Page, GetSafeHwnd(), nullptr)) {
            DestroyHolders();
            FreeLayoutTree(std::move(rootNode));
            SetRoot(std::move(root));
        }
    }
    if (rootNode) BuildContentWindows(*rootNode);
    GetClientRect(&clientRect);
    if (clientRect.right - clientRect.left != 0 && clientRect.bottom - clientRect.top != 0) Relayout();
    Invalidate();
}

void CDlgDesktop::SetRoot(std::unique_ptr<LayoutNode> root)
{
    rootNode = std::move(root);
    if (rootNode) rootNode->parent = nullptr;
    UpdatePageRoot();
}

void CDlgDesktop::UpdatePageRoot()
{
    const auto found = pageRoots.find(naviPageId);
    if (found != pageRoots.end()) found->second = rootNode.get();
}

void CDlgDesktop::BuildContentWindows(LayoutNode& node)
{
    if (!node.IsLeaf()) {
        if (node.first) BuildContentWindows(*node.first);
        if (node.second) BuildContentWindows(*node.second);
        return;
    }
    if (node.contentWins.isNull()) {
        node.contentWins = Json::Value(Json::arrayValue);
        node.contentWins.append(DefaultContentEntry(naviPageId));
    }
    // An object is no list of windows: such a cell gets no holder.
    if (!node.contentWins.isArray() || node.holder) return;
    node.host = GetSafeHwnd();
    auto* holder = new ContentWindowHolder(&node, GetSafeHwnd(), true);
    node.holder = holder;
    holder->SetPageId(naviPageId);
    holder->SetSetsCurrentGroup(setsCurrentGroup);
    holder->SetInChildFrame(inScreenWindow);
    holder->SetPageContext(pageContext);
    const Json::Value& first = node.contentWins.size() > 0 ? node.contentWins[0u] : Json::Value::null;
    if (!JsonGetWString(first, L"moduleName", L"").empty()) holder->CreateWindow();
    holder->ShowMaxButton(true);
    nodeOfHolder[holder] = &node;
    holderOfNode[&node] = holder;
    if (const auto window = holder->GetWindow()) nodeOfWindow[window.get()] = &node;
    if (node.state & NodeFocused) {
        focusedHolder = holder;
        GetWindowRegistry().RegisterFocusWindow(L"CFC", holder);
    }
}

ContentWindowHolder* CDlgDesktop::FindHolder(const LayoutNode* node) const
{
    const auto found = holderOfNode.find(node);
    return found == holderOfNode.end() ? nullptr : found->second;
}

LayoutNode* CDlgDesktop::FindNode(const ContentWindowHolder* holder) const
{
    const auto found = nodeOfHolder.find(holder);
    return found == nodeOfHolder.end() ? nullptr : found->second;
}

LayoutNode* CDlgDesktop::FirstLeaf(LayoutNode* node)
{
    while (node && !node->IsLeaf()) node = node->first ? node->first.get() : node->second.get();
    return node;
}

LayoutNode* CDlgDesktop::FindNodeOfWindow(const Veko::Interface::ContentWindowI* window) const
{
    const auto found = nodeOfWindow.find(window);
    return found == nodeOfWindow.end() ? nullptr : found->second;
}

LayoutNode* CDlgDesktop::FindNodeByButton(HWND button) const
{
    for (const auto& [holder, node] : nodeOfHolder)
        if (holder->GetMaxButton() && holder->GetMaxButton()->GetSafeHwnd() == button) return node;
    return nullptr;
}

LayoutNode* CDlgDesktop::FindNodeByWindowHandle(HWND window) const
{
    if (!window) return nullptr;
    for (const auto& [holder, node] : nodeOfHolder)
        if (const auto w = holder->GetWindow(); w && w->GetHandle() == window) return node;
    return nullptr;
}

bool CDlgDesktop::HasLiveContentWindow() const
{
    for (const auto& entry : nodeOfHolder)
        if (const auto w = entry.first->GetWindow(); w && ::IsWindow(w->GetHandle())) return true;
    return false;
}

bool CDlgDesktop::HoldsContentWindow() const
{
    for (const auto& entry : nodeOfHolder)
        if (entry.first->GetWindow()) return true;
    return false;
}

void CDlgDesktop::DestroyHolders()
{
    ForEachNode(rootNode.get(), [](LayoutNode& node) { node.state &= ~NodePoppedOut; });
    std::vector<ContentWindowHolder*> holders;
    for (const auto& entry : nodeOfHolder) holders.push_back(const_cast<ContentWindowHolder*>(entry.first));
    for (ContentWindowHolder* holder : holders) {
        if (LayoutNode* node = FindNode(holder)) node->holder = nullptr;
        delete holder;
    }
    holderOfNode.clear();
    nodeOfHolder.clear();
    nodeOfWindow.clear();
    focusedHolder = nullptr;
    lastGraphHolder = nullptr;
}

RECT CDlgDesktop::RootRect() const
{
    const int left = clientRect.left + 1, top = clientRect.top + 1;
    const int width = std::max(0, static_cast<int>(clientRect.right - clientRect.left) - 3);
    const int height = std::max(0, static_cast<int>(clientRect.bottom - clientRect.top) - 3);
    return { left, top, left + width, top + height };
}

void CDlgDesktop::OnSize(UINT, int, int)
{
    Default();
    GetClientRect(&clientRect);
    if (clientRect.right - clientRect.left == 0 || clientRect.bottom - clientRect.top == 0) return;
    Relayout();
}

void CDlgDesktop::Relayout()
{
    SetRootRect(RootRect());
    LayoutAndPlace();
}

void CDlgDesktop::SetRootRect(const RECT& r)
{
    if (!rootNode) return;
    rootNode->x = r.left;
    rootNode->y = r.top;
    rootNode->width = std::max(0, static_cast<int>(r.right - r.left));
    rootNode->height = std::max(0, static_cast<int>(r.bottom - r.top));
}

void CDlgDesktop::LayoutAndPlace()
{
    if (!rootNode) return;
    if (rootNode->width != 0 && rootNode->height != 0) LayoutSubtree(*rootNode, false);
    AdjustEdges(*rootNode);
    PlaceCells(*rootNode);
}

void CDlgDesktop::AdjustEdges(LayoutNode& root)
{
    ForEachNode(&root, [this](LayoutNode& node) {
        if ((node.state & NodePoppedOut) || node.width <= 0 || node.height <= 0) return;
        if (node.x + node.width != clientRect.right) node.width += 1;
        if (node.y + node.height != clientRect.bottom) node.height += 1;
    });
}

void CDlgDesktop::PlaceCells(LayoutNode& root)
{
    ForEachLeaf(&root, [](LayoutNode& leaf) {
        if (!leaf.holder || (leaf.state & (NodePoppedOut | NodeHidden))) return;
        const int x = leaf.x + leaf.wOffset, y = leaf.y + leaf.hOffset;
        const int w = leaf.width > 2 ? leaf.width - 2 * leaf.wOffset : 0;
        const int h = leaf.height > 2 ? leaf.height - 2 * leaf.hOffset : 0;
        leaf.holder->ShowMaxButton(w != 0 && h != 0);
        // Offsets larger than the cell leave an empty cell rather than a turned-over one.
        const RECT cell { x == 0 ? 0 : x + 1, y + 1, std::max(x + w - 1, x == 0 ? 0 : x + 1), std::max(y + h - 1, y + 1) };
        leaf.holder->SetRect(cell);
    });
}

void CDlgDesktop::OnPaint()
{
    CPaintDC paint(this);
    const HDC dc = paint.GetSafeHdc();
    bool owned = false;
    const HBRUSH background = BackgroundBrush(owned);
    ::FillRect(dc, &clientRect, background);
    if (owned) ::DeleteObject(background);
    if (!rootNode) return;
    if (rootNode->IsLeaf()) {
        ContentWindowHolder* holder = FindHolder(rootNode.get());
        if (!holder || !holder->GetWindow() || holder->GetWindowType().empty()) {
            RECT hint = clientRect;
            hint.top += 1;
            DrawEmptyCellHint(GetSafeHwnd(), hint);
            return;
        }
    }
    PaintBorders(dc, *rootNode);
}

void CDlgDesktop::PaintBorders(HDC dc, LayoutNode& root)
{
    const HPEN pen = ::CreatePen(PS_SOLID, 1, GetFrameColor(FrameColor::SeparatorLine));
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    std::vector<ContentWindowHolder*> repaint;
    ForEachLeaf(&root, [&](LayoutNode& leaf) {
        if ((leaf.state & NodePoppedOut) || leaf.width < 1 || leaf.height < 1) return;
        const int x = leaf.x, y = leaf.y, r = leaf.x + leaf.width - 1, b = leaf.y + leaf.height - 1;
        if (x != 0) {
            ::Rectangle(dc, x, y, x + leaf.width, y + leaf.height);
        } else {
            ::MoveToEx(dc, 0, y, nullptr);
            ::LineTo(dc, r + 1, y);
            ::MoveToEx(dc, 0, b, nullptr);
            ::LineTo(dc, r + 1, b);
            ::MoveToEx(dc, r, y, nullptr);
            ::LineTo(dc, r, b + 1);
        }
        if (leaf.holder) repaint.push_back(leaf.holder);
    });
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    for (ContentWindowHolder* holder : repaint) holder->Repaint();
}

LRESULT CDlgDesktop::OnFocusCellMsg(WPARAM wParam, LPARAM lParam)
{
    LayoutNode* node = nullptr;
    if (lParam != 0) {
        node = FindNodeByWindowHandle(HWND(static_cast<std::uint32_t>(lParam)));
    } else if (wParam != 0) {
        // Looked up by value only: a holder that no cell holds is never touched.
        node = FindNode(reinterpret_cast<const ContentWindowHolder*>(wParam));
    } else if (rootNode) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        node = LeafAtScreenPoint(*rootNode, cursor);
    }
    if (node) FocusCell(node);
    return 0;
}

void CDlgDesktop::FocusCell(LayoutNode* node)
{
    if (!node) return;
    WindowRegistry& registry = GetWindowRegistry();
    if (registersAsCurrent && registry.FindNamedWindow(L"CD") != GetSafeHwnd()) {
        registry.RegisterNamedWindow(L"CD", GetSafeHwnd());
        if (!inScreenWindow) registry.RegisterNamedWindow(L"CMD", GetSafeHwnd());
    }
    ContentWindowHolder* current = registry.FindFocusWindow(L"CFC");
    ContentWindowHolder* holder = FindHolder(node);
    if (!holder || holder == current) return;
    node->state |= NodeFocused;
    if (LayoutNode* previous = FindNode(current)) {
        previous->state &= ~NodeFocused;
        current->UpdateMaxButton(false, false);
    } else if (current) {
        // The previous holder belongs to another desktop: its cell loses the mark there.
        if (LayoutNode* other = current->GetNode()) {
            other->state &= ~NodeFocused;
            current->UpdateMaxButton(false, false);
        }
    }
    holder->SetFocusWindow();
    holder->UpdateMaxButton(false, false);
    focusedHolder = holder;
    registry.RegisterFocusWindow(L"CFC", holder);
}

LRESULT CDlgDesktop::OnSplitCell(WPARAM wParam, LPARAM lParam, int mode)
{
    layoutModified = true;
    LayoutNode* node = FindNode(reinterpret_cast<const ContentWindowHolder*>(lParam));
    if (!node) return 0;
    ShowUserGuide(L"Link");
    if (node->state & NodeMaximised) {
        node->state &= ~NodeMaximised;
        PropagateMaximised(*node, clientRect);
    }
    auto inner = std::make_unique<LayoutNode>();
    inner->mode = mode;
    inner->percent = node->percent;
    inner->state = node->state & ~NodeFocused;
    inner->x = node->x;
    inner->y = node->y;
    inner->width = node->width;
    inner->height = node->height;
    inner->fixHeight = node->fixHeight;
    inner->fixWidth = node->fixWidth;
    inner->defaultHeight = node->defaultHeight;
    inner->defaultWidth = node->defaultWidth;
    inner->host = GetSafeHwnd();
    auto leaf = std::make_unique<LayoutNode>();
    leaf->percent = 0.5f;
    leaf->state = NodeFocused;
    leaf->host = GetSafeHwnd();
    leaf->contentWins = Json::Value(Json::arrayValue);
    leaf->contentWins.append(DefaultContentEntry(naviPageId));
    node->state &= ~NodeFocused;
    node->percent = 0.5f;

    LayoutNode* const newLeaf = leaf.get();
    LayoutNode* const innerNode = inner.get();
    std::unique_ptr<LayoutNode>& slot = SlotOf(*node, rootNode);
    inner->parent = node->parent;
    std::unique_ptr<LayoutNode> old = std::move(slot);
    old->parent = leaf->parent = innerNode;
    if (wParam == 1) {
        inner->first = std::move(leaf);
        inner->second = std::move(old);
    } else {
        inner->first = std::move(old);
        inner->second = std::move(leaf);
    }
    slot = std::move(inner);
    // Splitting a cell that was not the focused one: that cell's mark goes, so that exactly one
    // cell of the page is saved as focused.
    ContentWindowHolder* previous = GetWindowRegistry().FindFocusWindow(L"CFC");
    BuildContentWindows(*newLeaf);
    if (ContentWindowHolder* holder = FindHolder(newLeaf)) {
        if (LayoutNode* marked = FindNode(previous); marked && marked != newLeaf) {
            marked->state &= ~NodeFocused;
            previous->UpdateMaxButton(false, false);
        }
        GetWindowRegistry().RegisterFocusWindow(L"CFC", holder);
        focusedHolder = holder;
    }
    LayoutAndPlace();
    UpdatePageRoot();
    Invalidate();
    return 0;
}

LRESULT CDlgDesktop::OnCloseCell(WPARAM, LPARAM lParam)
{
    layoutModified = true;
    auto* holder = reinterpret_cast<ContentWindowHolder*>(lParam);
    LayoutNode* node = FindNode(holder);
    if (!node) return 0;
    if (node->state & NodeMaximised) {
        node->state &= ~NodeMaximised;
        PropagateMaximised(*node, clientRect);
    }
    LayoutNode* parent = node->parent;
    if (!parent) return 0;
    const bool first = parent->first.get() == node;
    std::unique_ptr<LayoutNode> sibling = std::move(first ? parent->second : parent->first);
    std::unique_ptr<LayoutNode> closed = std::move(first ? parent->first : parent->second);
    if (!sibling) return 0;
    std::unique_ptr<LayoutNode>& parentSlot = SlotOf(*parent, rootNode);
    std::unique_ptr<LayoutNode> oldParent = std::move(parentSlot);
    if (oldParent->parent) {
        sibling->percent = oldParent->percent;
        if (sibling->defaultHeight > 0) sibling->defaultHeight = 0;
        if (sibling->defaultWidth > 0) sibling->defaultWidth = 0;
        sibling->parent = oldParent->parent;
        parentSlot = std::move(sibling);
    } else {
        sibling->percent = 1.0f;
        sibling->x = oldParent->x;
        sibling->y = oldParent->y;
        sibling->width = oldParent->width;
        sibling->height = oldParent->height;
        SetRoot(std::move(sibling));
    }
    FocusCell(FirstLeaf(rootNode.get()));
    holderOfNode.erase(closed.get());
    nodeOfHolder.erase(holder);
    if (const auto window = holder->GetWindow()) nodeOfWindow.erase(window.get());
    closed->holder = nullptr;
    delete holder;
    closed.reset();
    oldParent.reset();
    LayoutAndPlace();
    UpdatePageRoot();
    Invalidate();
    return 0;
}

LRESULT CDlgDesktop::OnMaximiseCell(WPARAM wParam, LPARAM lParam)
{
    auto* holder = reinterpret_cast<ContentWindowHolder*>(lParam);
    LayoutNode* node = FindNode(holder);
    // A holder that no cell holds is not ours to touch.
    if (!holder || !node) return 0;
    holder->SetMaximized(wParam != 0);
    if (node->state & NodePoppedOut) return 1;
    node->state ^= NodeMaximised;
    const bool maximised = (node->state & NodeMaximised) != 0;
    holder->UpdateMaxButton(false, false);
    const RECT r { clientRect.left + 1, clientRect.top + 1, clientRect.right - 2, clientRect.bottom - 2 };
    PropagateMaximised(*node, r);
    SetRootRect(r);
    LayoutAndPlace();
    Invalidate();
    // The flag, the state told to the window and the tip follow the cell's own bit.
    holder->SetMaximized(maximised);
    if (CSkinButton* button = holder->GetMaxButton()) button->SetTipMsg(maximised ? L"还原\r\n" : L"最大化\r\n");
    return 1;
}

void CDlgDesktop::SaveParams(LayoutNode* root)
{
    ForEachLeaf(root, [this](LayoutNode& leaf) {
        ContentWindowHolder* holder = FindHolder(&leaf);
        if (!holder) return;
        holder->DoCommand(L"SaveParam", {});
        Json::Value entry = holder->GetSavedEntry();
        if (!entry.isObject()) entry = Json::Value(Json::objectValue);
        if (!IsSystemPageId(naviPageId)) {
            Json::Value& data = entry[L"data"];
            if (!data.isObject()) data = Json::Value(Json::objectValue);
            data[L"System"] = false;
            if (!data.isMember(L"UserData")) data[L"UserData"] = Json::Value();
        }
        leaf.contentWins = Json::Value(Json::arrayValue);
        leaf.contentWins.append(entry);
    });
}

Json::Value CDlgDesktop::LayoutCfgOf(int pageId, LayoutNode* root)
{
    SaveParams(root);
    Json::Value cfg(Json::objectValue);
    cfg[L"Layout"] = SerializeLayoutNode(root, LayoutFormat::Page);
    cfg[L"LinkageState"] = linkageStates[pageId];
    cfg[L"SequenceLinkageTimerFlag"] = sequenceLinkageFlags[pageId];
    return cfg;
}

Json::Value CDlgDesktop::BuildPageConfig()
{
    Json::Value config(Json::objectValue);
    config[L"LayoutCfg"] = LayoutCfgOf(pageRecord.PageID, rootNode.get());
    return config;
}

void CDlgDesktop::SavePage(int pageId, LayoutNode* root)
{
    if (savedAsPageId != 0 && naviPageIdText.empty()) naviPageIdText = std::to_wstring(savedAsPageId);
    const Json::Value cfg = LayoutCfgOf(pageId, root);
    const std::wstring user = GetCurrentUserDataFolder();
    if (user.empty()) return;
    const std::wstring folder = platform::JoinPath(user, L"UICfg");
    if (!CreateDirectoryPath(folder)) return;
    GetLayoutCfgStore().UpdatePageCfg(pageId, cfg);
    WritePageFile(platform::JoinPath(folder, PageFileName(pageId)), cfg);
}

LRESULT CDlgDesktop::OnThemeChanged(WPARAM, LPARAM)
{
    std::vector<LayoutNode*> roots;
    for (const auto& entry : pageRoots) roots.push_back(entry.second);
    if (roots.empty()) roots.push_back(rootNode.get());
    for (LayoutNode* root : roots)
        ForEachLeaf(root, [](LayoutNode& leaf) {
            if (leaf.holder && !(leaf.state & NodePoppedOut)) leaf.holder->ReloadButtonImages();
        });
    Invalidate();
    return 0;
}

void CDlgDesktop::OnDestroy()
{
    notifyWindow = 0;
    CancelSends();
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    if (autoSave && !IsSystemPageId(pageRecord.PageID)) {
        SavePage(pageRecord.PageID, rootNode.get());
        layoutModified = false;
        savedAsPageId = 0;
    }
    CloseAllPopOuts(this);
    DestroyHolders();
    FreeLayoutTree(std::move(rootNode));
    UpdatePageRoot();
    if (splitterOverlay) {
        if (::IsWindow(splitterOverlay->GetSafeHwnd())) splitterOverlay->DestroyWindow();
        splitterOverlay.reset();
    }
    KillTimer(AutoSaveTimerId);
    KillTimer(HoverPollTimerId);
    DeleteCycleTimer();
    Default();
}
