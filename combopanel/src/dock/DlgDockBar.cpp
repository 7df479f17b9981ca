// The docking container's life, its messages and notifications and its pane commands. Loading
// and pop-out windows are in DockLoading.cpp, painting and the mouse in DockMouse.cpp.
#include "combopanel/dock/DlgDockBar.h"

#include <algorithm>
#include <utility>

#include "combopanel/dock/DockMessages.h"
#include "combopanel/dock/DockTemplates.h"
#include "combopanel/dock/PopOutTable.h"
#include "combopanel/dock/VekoForm.h"
#include "sdk/component/ActiveWndSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"

namespace vktframe {

namespace {

using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

// Looked up at each use and not kept; the handle may be empty, so callers test it.
Handle<Interface::ActiveWndSvcI> ActiveWindows()
{
    return Veko::Kernel::GetNamedService<Interface::ActiveWndSvcI, L"DesktopActiveWndSvc">();
}

Handle<Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

// The numbers the container registers, in this order.
constexpr std::uint32_t CentreMessages[] = { Interface::MsgThemeChanged, Interface::MsgGlobalOptionChanged,
                                             TradeMainShowMsg, FrameBkColorMsg, ContentWindowStateMsg };

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDockBar, CDialogEx)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_PARENTNOTIFY, OnParentNotify)
    ON_MESSAGE(DockTogglePopupMsg, OnTogglePopup)
    ON_MESSAGE(DockSplitStackedMsg, OnSplitStacked)
    ON_MESSAGE(DockSplitSideBySideMsg, OnSplitSideBySide)
    ON_MESSAGE(DockToggleMaximiseMsg, OnToggleMaximise)
    ON_MESSAGE(DockToggleFoldMsg, OnToggleFold)
    ON_MESSAGE(DockClosePaneMsg, OnClosePane)
    ON_MESSAGE(DockFrameBackMsg, OnFrameBack)
    ON_MESSAGE(DockFrameForwardMsg, OnFrameForward)
    ON_MESSAGE(DockReloadColorsMsg, OnReloadColors)
    ON_MESSAGE(DockActivatePaneMsg, OnActivatePane)
    ON_MESSAGE(DockChangeLayoutMsg, OnChangeLayout)
    ON_MESSAGE(DockLoadLayoutMsg, OnLoadLayout)
    ON_MESSAGE(DockFrameBkColorPost, OnFrameBkColor)
END_MESSAGE_MAP()

CDlgDockBar::CDlgDockBar(UINT templateId) : CDialogEx(templateId), m_templateId(templateId)
{
    m_lpDialogTemplate = DockDialogTemplate(templateId);
}

CDlgDockBar::~CDlgDockBar()
{
    DetachHandler();
    // Destroying the window here lets OnDestroy save and free while m_panes and m_tree still
    // exist; in a base class destructor they would already be gone.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgDockBar::Create(CWnd* parent) { return CreateIndirect(DockDialogTemplate(m_templateId), parent); }

void CDlgDockBar::SetOwner(Handle<Interface::ContentWindowI> owner) { m_owner = std::move(owner); }

// Afterwards OnChangeLayout finds no owner to ask and does nothing.
void CDlgDockBar::ReleaseOwner() { m_owner = {}; }

// For the delivering thread, which must not read m_hWnd itself. The lock covers the copy only and
// is not held while the caller posts. The answer is null again once OnDestroy has cleared it.
HWND CDlgDockBar::WindowForPosting() const
{
    std::lock_guard lock(m_windowLock);
    return m_window;
}

int CDlgDockBar::OnCreate(LPCREATESTRUCT)
{
    // A -1 from the default handling aborts the creation before any message number is registered.
    if (static_cast<int>(Default()) == -1) return -1;
    {
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    // The handle is published above before the numbers are registered, so even the first
    // notification finds a window to post to.
    AttachHandler();
    if (m_msgHandler)
        for (const std::uint32_t id : CentreMessages) m_msgHandler->AddMsg(id);
    if (!m_guide.GetSafeHwnd()) m_guide.CreateGuide(this);
    return 0;
}

BOOL CDlgDockBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The client area comes before the colours, because LoadThemeColors ends by laying out the
    // panes.
    RefreshClientArea();
    LoadThemeColors();
    return TRUE;
}

void CDlgDockBar::OnDestroy()
{
    EndDrag();
    // Records of this container's pop-outs would name its frames once they are freed: the panes
    // come home and the records go first.
    for (CVekoForm* frame : PopOutTable::Instance().FramesOf(m_hWnd))
        if (KnownFrame(reinterpret_cast<LPARAM>(frame))) PushIn(*frame, PaneOf(frame));
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    {
        std::lock_guard lock(m_windowLock);
        m_window = HWND();
    }
    // The frames' parameters are stored in their nodes while the frames still live.
    for (Pane& pane : m_panes) {
        pane.node->contentWins = Json::Value(Json::arrayValue);
        pane.node->contentWins.append(pane.frame->GetSavedParams());
    }
    // The list is emptied before the frames go, so a message handled during DestroyFrame finds no
    // entry here, and PaneOf and ActiveFrame answer null for it.
    std::vector<Pane> panes = std::move(m_panes);
    m_panes.clear();
    for (Pane& pane : panes) {
        pane.node->state &= ~StatePoppedOut;
        DestroyFrame(std::move(pane.frame));
    }
    // The nodes outlive the frames, since a frame's last save reads its node.
    DockLayoutTree::Free(std::move(m_tree.root));
    if (m_guide.GetSafeHwnd()) m_guide.DestroyWindow();
    // The registry name is derived from the window handle, so the entry is removed while that
    // handle is still at hand.
    if (const auto registry = ActiveWindows()) registry->RemoveActiveWnd(ActiveFrameName());
    Default();
}

void CDlgDockBar::RefreshClientArea()
{
    RECT client {};
    GetClientRect(&client);
    m_client = PaneArea(client);
}

void CDlgDockBar::OnSize(UINT, int, int)
{
    RefreshClientArea();
    LayOut();
}

void CDlgDockBar::LoadThemeColors()
{
    GetThemeColor(m_outlineColour, L"主框架窗口非激活状态边框颜色");
    GetThemeColor(m_hintTextColour, L"新建切分窗口背景颜色");
    GetThemeColor(m_hintOutlineColour, L"新建切分窗口提示文字区域外框颜色");
    ResolveBorderColours();
    for (Pane& pane : m_panes) pane.frame->ApplyTheme();
    LayOut();
    Invalidate(TRUE);
}

void CDlgDockBar::ResolveBorderColours()
{
    for (auto& [name, colour] : m_tree.borderColours) GetThemeColor(colour, name);
}

// ---- Frames and the active pane ----

CVekoForm* CDlgDockBar::FrameOf(const DockNode* pane) const
{
    for (const Pane& entry : m_panes)
        if (entry.node == pane) return entry.frame.get();
    return nullptr;
}

// Null gives null, which lets callers chain it with KnownFrame or ActiveFrame and test only the
// pane.
DockNode* CDlgDockBar::PaneOf(const CVekoForm* frame) const
{
    for (const Pane& entry : m_panes)
        if (entry.frame.get() == frame) return entry.node;
    return nullptr;
}

std::vector<CVekoForm*> CDlgDockBar::Frames() const
{
    std::vector<CVekoForm*> frames;
    for (const Pane& entry : m_panes) frames.push_back(entry.frame.get());
    return frames;
}

// Checks a frame pointer that came in a message. The value is only compared with the frames in
// m_panes and this window's pop-outs, never dereferenced, so a late message naming a frame that
// has since been freed yields null.
CVekoForm* CDlgDockBar::KnownFrame(LPARAM value) const
{
    if (!value) return nullptr;
    for (const Pane& entry : m_panes)
        if (reinterpret_cast<LPARAM>(entry.frame.get()) == value) return entry.frame.get();
    for (CVekoForm* frame : PopOutTable::Instance().FramesOf(m_hWnd))
        if (reinterpret_cast<LPARAM>(frame) == value) return frame;
    return nullptr;
}

std::wstring CDlgDockBar::ActiveFrameName() const
{
    // Each container has its own entry: handle value 0x50A12 gives the prefix followed by
    // "330258". The cast keeps the low 32 bits as a signed number, so a set top bit gives a minus
    // sign.
    return ActiveFrameNamePrefix + std::to_wstring(static_cast<std::int32_t>(m_hWnd.value));
}

std::uintptr_t CDlgDockBar::RegisteredActiveFrame() const
{
    const auto registry = ActiveWindows();
    return registry ? registry->GetActiveWnd(ActiveFrameName()) : 0;
}

// The registry's value counts only if it matches a frame in m_panes; a stale address, a 0 or a
// missing registry gives null.
CVekoForm* CDlgDockBar::ActiveFrame() const
{
    const std::uintptr_t value = RegisteredActiveFrame();
    for (const Pane& entry : m_panes)
        if (reinterpret_cast<std::uintptr_t>(entry.frame.get()) == value) return entry.frame.get();
    return nullptr;
}

void CDlgDockBar::SetActiveFrame(CVekoForm* frame)
{
    if (const auto registry = ActiveWindows()) registry->SetActiveWnd(ActiveFrameName(), reinterpret_cast<std::uintptr_t>(frame));
}

void CDlgDockBar::FocusFrame(CVekoForm* frame)
{
    if (!frame) return;
    if (frame->ContentWindow())
        frame->ContentWindow()->Reserved0();
    else
        ::SetFocus(frame->HostWindow());
}

void CDlgDockBar::ActivatePane(DockNode* pane)
{
    CVekoForm* const frame = FrameOf(pane);
    if (!frame) return;
    // Read before SetActiveFrame overwrites the registry, or the old pane could no longer be found
    // to lose its state and be repainted.
    CVekoForm* const previous = ActiveFrame();
    // One pane of a layout is the active one, and the registry names its frame.
    pane->state |= StateActive;
    if (frame != previous) {
        if (DockNode* old = PaneOf(previous)) old->state &= ~StateActive;
        SetActiveFrame(frame);
        if (previous) previous->PaintEmpty();
        frame->PaintEmpty();
    }
    // Runs even when the pane was already active, so activating it again brings the focus back.
    FocusFrame(frame);
}

LRESULT CDlgDockBar::OnActivatePane(WPARAM, LPARAM lParam)
{
    // With a frame in lParam, that pane is activated and an unknown frame is ignored. With 0 the
    // request only ensures that some frame is active: of three panes whose second has StateActive,
    // the second is registered; if none has it, the first is.
    if (lParam) {
        if (CVekoForm* frame = KnownFrame(lParam)) ActivatePane(PaneOf(frame));
        return 1;
    }
    if (ActiveFrame() || m_panes.empty()) return 1;
    const auto active = std::find_if(m_panes.begin(), m_panes.end(), [](const Pane& p) { return p.node->Has(StateActive); });
    CVekoForm* const frame = (active != m_panes.end() ? *active : m_panes.front()).frame.get();
    SetActiveFrame(frame);
    FocusFrame(frame);
    return 1;
}

// ---- Commands ----

void CDlgDockBar::SplitActivePane(int mode)
{
    CVekoForm* const active = ActiveFrame();
    DockNode* const pane = PaneOf(active);
    if (!pane) return;
    DockNode* const fresh = m_tree.SplitPane(*pane, mode);
    // The frame must exist before the steps below: ActivatePane returns at once for a pane without
    // one.
    GiveFrame(*fresh);
    LayOut();
    // The new pane is the active one, as its state says.
    ActivatePane(fresh);
    Invalidate(TRUE);
}

LRESULT CDlgDockBar::OnSplitStacked(WPARAM, LPARAM)
{
    SplitActivePane(SplitStacked);
    return 1;
}

LRESULT CDlgDockBar::OnSplitSideBySide(WPARAM, LPARAM)
{
    SplitActivePane(SplitSideBySide);
    return 1;
}

LRESULT CDlgDockBar::OnToggleMaximise(WPARAM, LPARAM lParam)
{
    CVekoForm* const frame = KnownFrame(lParam);
    DockNode* const pane = PaneOf(frame);
    if (!pane) return 1;
    ActivatePane(pane);
    // A popped-out pane is activated but not maximised, as it is not shown within this container's
    // area.
    if (pane->Has(StatePoppedOut)) return 1;
    pane->state ^= StateMaximised;
    DockLayoutTree::PropagateMaximised(*pane, m_client);
    LayOut();
    Invalidate(TRUE);
    return 1;
}

LRESULT CDlgDockBar::OnToggleFold(WPARAM, LPARAM lParam)
{
    DockNode* const pane = PaneOf(KnownFrame(lParam));
    // The request names one pane but folds or unfolds the other child of the same split. A pane
    // without a sibling has nothing to fold.
    DockNode* const sibling = pane ? pane->Sibling() : nullptr;
    if (!sibling) return 1;
    sibling->state ^= StateFolded;
    LayOut();
    Invalidate(TRUE);
    return 1;
}

LRESULT CDlgDockBar::OnClosePane(WPARAM, LPARAM)
{
    // Closes the active pane, whatever the message's parameters say. The result is 1 only when no
    // active frame is registered, else 0, whether or not a pane was closed.
    if (!RegisteredActiveFrame()) return 1;
    CVekoForm* const active = ActiveFrame();
    DockNode* const pane = PaneOf(active);
    if (!pane) return 0;
    // Done before the check for a sibling, so a maximised pane that is the only one stays open but
    // loses its maximised state.
    if (pane->Has(StateMaximised)) {
        pane->state &= ~StateMaximised;
        DockLayoutTree::PropagateMaximised(*pane, m_client);
    }
    if (!pane->parent || !pane->Sibling()) return 0;
    // The frame goes before its node does: its last save reads the node.
    const auto entry = std::find_if(m_panes.begin(), m_panes.end(), [&](const Pane& p) { return p.node == pane; });
    std::unique_ptr<CVekoForm> frame = std::move(entry->frame);
    m_panes.erase(entry);
    DestroyFrame(std::move(frame));
    m_tree.RemovePane(*pane);
    // Even if the registry still holds the closed frame's address, ActiveFrame finds no match in
    // m_panes, so ActivatePane takes it as no previous frame and does not touch freed memory.
    ActivatePane(DockLayoutTree::FirstPane(m_tree.root.get()));
    LayOut();
    Invalidate(TRUE);
    return 0;
}

LRESULT CDlgDockBar::OnFrameBack(WPARAM, LPARAM)
{
    FrameBack({});
    return 1;
}

LRESULT CDlgDockBar::OnFrameForward(WPARAM, LPARAM)
{
    FrameForward({});
    return 1;
}

Json::Value CDlgDockBar::FrameBack(const TextMap& params)
{
    CVekoForm* const active = ActiveFrame();
    return active ? active->NavigateBack(params) : Json::Value();
}

Json::Value CDlgDockBar::FrameForward(const TextMap& params)
{
    CVekoForm* const active = ActiveFrame();
    return active ? active->NavigateForward(params) : Json::Value();
}

LRESULT CDlgDockBar::OnReloadColors(WPARAM, LPARAM)
{
    LoadThemeColors();
    return 1;
}

LRESULT CDlgDockBar::OnChangeLayout(WPARAM, LPARAM lParam)
{
    // The owner takes layout commands only if it also implements Do2I; otherwise the request is
    // dropped.
    auto* commands = dynamic_cast<Interface::Do2I*>(m_owner.get());
    if (!commands) return 1;
    Json::Value request(Json::objectValue);
    request[L"Function"] = L"ChangeLayout";
    // lParam points to the sender's text, which must stay valid until it is copied here. With 0
    // the tag is left out, and the owner moves to the next layout.
    if (lParam) request[L"LayoutTag"] = std::wstring(reinterpret_cast<const wchar_t*>(lParam));
    commands->Do(request);
    return 1;
}

LRESULT CDlgDockBar::OnLoadLayout(WPARAM, LPARAM lParam)
{
    // The JSON is read through the sender's pointer, so it must live until LoadLayout returns.
    // OnVekoNotify posts 0, which asks for a load without a given layout.
    LoadLayout(lParam ? reinterpret_cast<const Json::Value*>(lParam) : nullptr, lParam != 0);
    return 1;
}

// Brings the nodes up to date from the live frames, then saves the tree; each pane's "contentWins"
// is replaced by an array of one entry. Null without a tree.
Json::Value CDlgDockBar::Save()
{
    if (!m_tree.root) return Json::Value();
    for (Pane& pane : m_panes) {
        pane.node->contentWins = Json::Value(Json::arrayValue);
        pane.node->contentWins.append(pane.frame->GetSavedParams());
    }
    return DockLayoutTree::Save(m_tree.root.get());
}

Json::Value CDlgDockBar::Do(const Json::Value& params)
{
    if (JsonGetWString(params, L"Function", L"") != L"ChangeActiveView") return Json::Value();
    // The panes are asked in order until one gives an answer that is not null. That answer only
    // ends the search; the caller gets null either way.
    for (Pane& pane : m_panes)
        if (!pane.frame->DoJson(params).isNull()) break;
    return Json::Value();
}

BOOL CDlgDockBar::PreTranslateMessage(MSG* msg)
{
    const UINT message = msg->message;
    const bool key = message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    // Function keys are left to the caller, even if the active pane would want them: F5 (0x74)
    // lies within 0x70 to 0x7B. The key test comes first because wParam means something else in
    // mouse messages.
    if (key && msg->wParam >= VK_F1 && msg->wParam <= VK_F12) return FALSE;
    if (message == WM_LBUTTONDOWN) {
        // A click is offered to each pane until one consumes it, active or not, whereas keys and
        // the wheel below go to the active frame alone.
        for (Pane& pane : m_panes)
            if (pane.frame->FilterButtonClick(msg)) return TRUE;
        return FALSE;
    }
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_MOUSEWHEEL) {
        CVekoForm* const active = ActiveFrame();
        return active && active->PreTranslateMessage(msg) ? TRUE : FALSE;
    }
    return FALSE;
}

// ---- The message centre's notifications (its delivering thread) ----

void CDlgDockBar::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // Frames and panes belong to the window's thread, so the work on them is posted from here.
    // Only RunTradeMainShow runs on the delivering thread, as it uses services and no pane.
    const HWND window = WindowForPosting();
    if (msgId == Interface::MsgThemeChanged) {
        if (window) ::PostMessageW(window, DockReloadColorsMsg, 0, 0);
    } else if (msgId == TradeMainShowMsg) {
        RunTradeMainShow();
    } else if (msgId == FrameBkColorMsg) {
        // A posted message carries only numbers, so the payload waits in m_jsonPool and
        // OnFrameBkColor collects it by the number in lParam.
        PostToWindow(window, DockFrameBkColorPost, m_jsonPool, payload);
    } else if (msgId == ContentWindowStateMsg) {
        if (m_layoutPending && JsonGetWString(payload, L"CW", L"") == L"ReportChartSimple" && window)
            ::PostMessageW(window, DockLoadLayoutMsg, 0, 0);
    }
}

LRESULT CDlgDockBar::OnFrameBkColor(WPARAM, LPARAM lParam)
{
    Json::Value payload;
    // A number with no payload waiting in the pool ends the handling before any frame is told.
    if (!m_jsonPool.Take(static_cast<std::int32_t>(lParam), payload)) return 0;
    for (Pane& pane : m_panes) pane.frame->OnNotify(FrameBkColorMsg, payload);
    return 0;
}

// Swaps the trade panel and the mini money bar according to the engine's "TradeMainShow", where 1
// means the panel is hidden. With 1 the bar takes its place, or both are hidden if the
// configuration hides the bar; with any other value the panel shows and the bar hides.
void CDlgDockBar::RunTradeMainShow()
{
    const auto instructions = Instructions();
    if (!instructions) return;
    // Without the trade engine there is no trading to show.
    const auto engine = Veko::Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return;
    const auto configuration = Veko::Kernel::GetNamedService<Interface::VKTConfigI, L"VKTConfig">();
    // Without a configuration the bar counts as not hidden, so a hidden panel is still replaced by
    // it.
    const bool moneyBarHidden = configuration && configuration->IsMoneyBarHidden(Json::Value());
    // Starts at 0, so the panel is shown unless the engine writes 1.
    int hidden = 0;
    engine->GetProperty(L"TradeMainShow", &hidden);
    Interface::InstructParams params;
    if (hidden == 1 && moneyBarHidden) {
        params = { { L"ShowCWs", L"" }, { L"HideCWs", L"CWVKTFrame,CWMiniMoneyBar" } };
    } else if (hidden == 1) {
        params = { { L"ShowCWs", L"CWMiniMoneyBar" }, { L"HideCWs", L"CWVKTFrame" } };
    } else {
        params = { { L"ShowCWs", L"CWVKTFrame" }, { L"HideCWs", L"CWMiniMoneyBar" } };
    }
    instructions->Execute(L"ShowHideFrameCWs", params, {});
}

}  // namespace vktframe
