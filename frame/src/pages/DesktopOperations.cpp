// The desktop's messages and operations for the frame's instructions, the main frame, the screen
// windows and its cells' windows: pointer routing, hand-offs, navigation pages, full screen,
// maximising a cell, message transfer, chart switches across the page and the page queries.
#include <cstdlib>

#include "frame/app/FrameRoutines.h"
#include "frame/content/WindowLock.h"
#include "frame/dialogs/DlgContentWinPop.h"
#include "frame/main/LayoutTree.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DesktopPopOuts.h"
#include "frame/pages/DlgDesktop.h"
#include "controls/SkinButton.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "frame/app/UsageEvents.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

using Veko::Utility::Handle;

namespace {

constexpr std::int32_t PageShownEvent = 21;
constexpr std::int32_t FullScreenEvent = 50;

// The desktop in full screen, for every desktop's 30011.
HWND& FullScreenDesktop()
{
    static HWND window;
    return window;
}

Handle<Veko::Interface::InstructSvcI> DesktopOperationsInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

// The Multi chart types are not included, so operations that use this test leave such cells alone.
bool IsChartType(const std::wstring& type) { return type == L"VekoTrend" || type == L"VekoTick" || type == L"VekoKLine"; }

// The leaf's holder when it is in the desktop and its window exists and is not locked.
ContentWindowHolder* FreeCell(LayoutNode& leaf)
{
    if ((leaf.state & NodePoppedOut) || !leaf.holder) return nullptr;
    const auto window = leaf.holder->GetWindow();
    return window && !IsContentWindowLocked(window) ? leaf.holder : nullptr;
}

// Sends a function and its parameters to a window as one JSON object. Windows that do not offer
// the command interface are passed over silently.
void SendDo(const Handle<Veko::Interface::ContentWindowI>& window, const CDlgDesktop::TextMap& params,
            const std::wstring& function)
{
    const auto commands = Handle<Veko::Interface::Do2I>::DynamicCast(window);
    if (!commands) return;
    Json::Value input(Json::objectValue);
    for (const auto& [key, value] : params) input[key] = value;
    // Written after the parameters, so a parameter that is also called Function cannot replace it.
    input[L"Function"] = function;
    commands->Do(input);
}

// The type the saved layout names for the cell, taken from the first recorded window. It is empty
// when nothing is recorded, which IsPageModified compares with what the cell shows now.
std::wstring RecordedType(const LayoutNode& leaf)
{
    const Json::Value& wins = leaf.contentWins;
    const Json::Value& first = wins.isArray() && wins.size() > 0 ? wins[0u] : Json::Value::null;
    return JsonGetWString(first, L"moduleName", L"");
}

}  // namespace

// Offers mouse messages to the desktop's own handling before normal dispatch, first to pointer
// tracking and splitter dragging, then to the graph window, then to the cell. Other messages go
// straight to the base class. The first stage that handles a message ends the routing.
BOOL CDlgDesktop::PreTranslateMessage(MSG* msg)
{
    if (!msg) return FALSE;
    const UINT message = msg->message;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL: break;
    default: return CVekoDlg::PreTranslateMessage(msg);
    }
    // The message carries screen coordinates, while every later step works in the desktop's client
    // coordinates.
    POINT p = msg->pt;
    ScreenToClient(&p);
    bool handled = false;
    const HWND self = GetSafeHwnd();
    const bool inside = msg->hwnd && (msg->hwnd == self || ::IsChild(self, msg->hwnd));
    // Wheel messages go to the window with the focus, which need not be the one under the pointer,
    // so they skip this block and are routed by position below.
    if (message != WM_MOUSEWHEEL && inside) {
        if (message == WM_MOUSEMOVE && TrackPointer(static_cast<UINT>(msg->wParam), p)) return TRUE;
        if (message == WM_LBUTTONDOWN && BeginSplitterDrag(p)) return TRUE;
        if (message == WM_LBUTTONUP && EndSplitterDrag(p)) return TRUE;
        RouteToGraphWindow(msg, p, handled);
        if (handled) return TRUE;
        // Unhandled right clicks inside the desktop return here and are dispatched as usual,
        // without going through cell routing or the base class.
        if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return FALSE;
    }
    RouteToCell(msg, p, handled);
    if (handled) return TRUE;
    return CVekoDlg::PreTranslateMessage(msg);
}

void CDlgDesktop::OnMouseLeave()
{
    if (lastGraphHolder) {
        MSG leave {};
        leave.hwnd = GetSafeHwnd();
        leave.message = WM_MOUSELEAVE;
        ContentWindowHolder* holder = lastGraphHolder;
        // Cleared before the call, so anything that runs while the holder handles the leave
        // message no longer sees it as the last one.
        lastGraphHolder = nullptr;
        holder->PreTranslateMessage(&leave);
    }
    trackArmed = true;
    Default();
}

void CDlgDesktop::StopPageTiming()
{
    if (const auto behaviour = UserBehaviour()) behaviour->RecordFirstTime(PageShownEvent, naviPageIdText, true);
}

// Takes ownership of both arguments: wParam must be a block made with new and lParam either null
// or memory from malloc. Both are still valid during OnMsg and released right after it, so the
// window must neither keep nor free them. Even without a block or a window, the lParam memory is
// released.
LRESULT CDlgDesktop::HandOffToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::unique_ptr<ContentWindowHandOff> block(reinterpret_cast<ContentWindowHandOff*>(wParam));
    if (block && block->window) block->window->OnMsg(message, wParam, lParam);
    block.reset();
    std::free(reinterpret_cast<void*>(lParam));
    return 0;
}

// Owns the block in wParam and frees it on return. If the window belongs to no cell of this
// desktop, the desktop itself takes the focus.
LRESULT CDlgDesktop::OnFocusWindowMsg(WPARAM wParam, LPARAM)
{
    std::unique_ptr<ContentWindowHandOff> block(reinterpret_cast<ContentWindowHandOff*>(wParam));
    if (!block) return 0;
    if (LayoutNode* node = block->window ? FindNodeOfWindow(block->window.get()) : nullptr)
        FocusCell(node);
    else
        SetFocus();
    return 0;
}

LRESULT CDlgDesktop::OnNaviPageMsg(WPARAM, LPARAM lParam)
{
    // The sender gives up the list: it must be allocated with new and is deleted here on every
    // path.
    std::unique_ptr<Json::Value> pages(reinterpret_cast<Json::Value*>(lParam));
    // Without a first element there is no page to show.
    if (pages && pages->isArray() && pages->size() > 0) ShowNaviPage((*pages)[0u]);
    return 0;
}

// A page counts as modified if a cell is maximised or shows another type than the layout records,
// for example VekoTrend where VekoKLine was recorded. User edits to the split itself are not seen
// here; layoutModified covers them.
bool CDlgDesktop::IsPageModified() const
{
    bool modified = false;
    ForEachLeaf(rootNode.get(), [&](LayoutNode& leaf) {
        if (leaf.state & NodeMaximised) modified = true;
        if (leaf.holder && (leaf.holder->IsMaximized() || leaf.holder->GetWindowType() != RecordedType(leaf)))
            modified = true;
    });
    return modified;
}

// Switches the desktop to the page an element names. The old page is saved and taken down before
// the new identifier is stored, because the save needs the old number and the old tree. LoadPage
// then builds the new one.
void CDlgDesktop::ShowNaviPage(const Json::Value& element)
{
    const std::wstring idText = JsonGetWString(element, L"NaviPageID", L"");
    const int id = _wtoi(idText.c_str());
    const bool rebuild = IsSystemPageId(id) && (layoutModified || IsPageModified());
    // Asking for the page already on show does nothing, unless it is a system page that was
    // changed or some of its cells are popped out. Page "0" is always processed, since each
    // request may bring a different template.
    if (idText != L"0" && idText == naviPageIdText && !rebuild && PoppedIds().empty()) return;

    layoutModified = false;
    // The trees the list names are the desktop's own roots or gone: it owns none of them.
    pageRoots.clear();
    // Cleared before the holders are destroyed, so the pointer never refers to a deleted one.
    focusedHolder = nullptr;
    if (rootNode && naviPageId >= 1000) SavePage(naviPageId, rootNode.get());
    DestroyHolders();
    FreeLayoutTree(std::move(rootNode));
    naviPageIdText = idText;
    naviPageId = id;
    // LoadPage has no parameter for the request and looks for NaviPageID here, so it must be set
    // before that call. It is cleared again once the page is loaded.
    switchRequest = element;
    // Page "0" without a template is an empty desktop: there is nothing to load, only a repaint.
    if (idText == L"0" && !(element.isObject() && element.isMember(L"TemplateCfg"))) {
        Invalidate();
        return;
    }
    LoadPage(id, true, rebuild, JsonGetMember(element, L"TemplateCfg"));
    switchRequest = Json::Value();
}

// Closes the pop-outs, takes the old page down if asked to, and then describes the new page in a
// record. OnLoadPage and OnPageLoaded take no arguments, so that record has to be stored before
// they run.
void CDlgDesktop::LoadPage(int pageId, bool userPage, bool rebuild, const Json::Value& extraEntry)
{
    CloseAllPopOuts(this);
    if (rebuild) {
        // Holders go before the tree, the same order as in ShowNaviPage.
        DestroyHolders();
        FreeLayoutTree(std::move(rootNode));
    }
    pageContext = Json::Value();
    PageRecord record;
    record.PageID = pageId;
    record.name = titleText;
    record.ExtraSpec = extraEntry;
    const bool naviRequest = switchRequest.isObject() && switchRequest.isMember(L"NaviPageID");
    // A page opened through a navigation request, or loaded with userPage false as RestorePage
    // does, is of kind NaviPage; other loads leave the kind empty.
    record.kind = naviRequest || !userPage ? L"NaviPage" : L"";
    SetPageRecord(record);
    if (inScreenWindow) naviPageId = pageId;
    OnLoadPage();
    OnPageLoaded();
}

void CDlgDesktop::RestorePage()
{
    bool shown = false;
    ForEachLeaf(rootNode.get(), [&](LayoutNode& leaf) {
        if (leaf.holder && leaf.holder->GetWindow() && !leaf.holder->GetWindowType().empty()) shown = true;
    });
    // With no cell showing a typed window there is nothing to restore. The text depends on whether
    // savedAsPageId is set, and the page stays as it was.
    if (!shown) {
        ::MessageBoxW(GetSafeHwnd(),
                      savedAsPageId != 0 ? L"当前新建页面尚未引入窗口内容并保存，无法执行起始页设置操作！"
                                         : L"当前页面为空，无法执行起始页设置操作！",
                      L"提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    layoutModified = false;
    savedAsPageId = 0;
    // Copied first, because LoadPage replaces the page record.
    const int id = pageRecord.PageID;
    std::erase_if(pageRoots, [id](const auto& entry) { return entry.first != id; });
    LoadPage(id, false, true, Json::Value());
    // The rebuild has freed the old tree, so the entry for this page must be pointed at the new
    // root.
    pageRoots[id] = rootNode.get();
}

void CDlgDesktop::EnterFullScreen()
{
    // A second entry would overwrite the saved placement with the full-screen one, and leaving
    // could then not bring the old size back.
    if (fullScreen) return;
    const HWND self = GetSafeHwnd();
    ::GetWindowPlacement(self, &savedPlacement);
    // Remembered before SetParent detaches the window, and only the first time, so later rounds
    // return to the same parent.
    if (!fullScreenParent) fullScreenParent = ::GetParent(self);
    ModifyStyle(WS_CHILD, WS_POPUP);
    ::SetParent(self, HWND());
    if (fullScreenParent) ::ShowWindow(fullScreenParent, SW_HIDE);
    ::SetWindowPos(self, HWND_TOP, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    fullScreen = true;
    FullScreenDesktop() = self;
}

// Undoes EnterFullScreen: the old parent first, then the child style, then the placement saved
// under that parent. With showParent false the parent stays hidden.
void CDlgDesktop::LeaveFullScreen(bool showParent)
{
    if (!fullScreen) return;
    const HWND self = GetSafeHwnd();
    if (fullScreenParent) {
        if (showParent) ::ShowWindow(fullScreenParent, SW_SHOW);
        ::SetParent(self, fullScreenParent);
    }
    ModifyStyle(WS_POPUP, WS_CHILD);
    ::SetWindowPlacement(self, &savedPlacement);
    fullScreen = false;
    // Another desktop's full screen must not be forgotten, so the shared handle is cleared only
    // when it names this window.
    if (FullScreenDesktop() == self) FullScreenDesktop() = HWND();
}

LRESULT CDlgDesktop::OnFullScreenMsg(WPARAM, LPARAM)
{
    if (FullScreenDesktop()) {
        // The desktop in full screen leaves it, whichever desktop was asked.
        if (CDlgDesktop* shown = FromWindow(FullScreenDesktop()))
            shown->LeaveFullScreen(true);
        // Also needed when no desktop was found for the handle; a stale value would otherwise turn
        // every later request into a leave.
        FullScreenDesktop() = HWND();
        return 0;
    }
    CountUsageEvent(FullScreenEvent);
    EnterFullScreen();
    ShowFrameTip(GetSafeHwnd(), FullScreenTipText);
    return 0;
}

LRESULT CDlgDesktop::OnMaxOrRestoreMsg(WPARAM wParam, LPARAM)
{
    const auto* text = reinterpret_cast<const wchar_t*>(wParam);
    LayoutNode* node = FindTargetCell();
    ContentWindowHolder* holder = node ? FindHolder(node) : nullptr;
    if (!text || !holder) return 0;
    const std::wstring asked(text);
    const bool maximise = asked == L"MAX";
    // Only a real change goes on: MAX on a cell that is already maximised, Normal on one that is
    // not, and any other text are ignored.
    if (!(maximise && !holder->IsMaximized()) && !(asked == L"Normal" && holder->IsMaximized())) return 0;
    holder->SetMaximized(maximise);
    if (CSkinButton* button = holder->GetMaxButton()) button->SetTipMsg(maximise ? L"还原\r\n" : L"最大化\r\n");
    // The flag and the button's tip change at once, while the layout work waits for the posted
    // message; its wParam is 1 to maximise and 0 to restore.
    PostMessage(DesktopMaximiseCell, maximise ? 1 : 0, reinterpret_cast<LPARAM>(holder));
    return 0;
}

// Writes its answer as one byte through lParam. The byte is left untouched if the text is not MAX
// or no cell is found, so the sender has to set a default beforehand.
LRESULT CDlgDesktop::OnAskMaximisedMsg(WPARAM wParam, LPARAM lParam)
{
    const auto* text = reinterpret_cast<const wchar_t*>(wParam);
    auto* answer = reinterpret_cast<unsigned char*>(lParam);
    if (!text || !answer || std::wstring(text) != L"MAX") return 0;
    LayoutNode* node = FindTargetCell();
    if (ContentWindowHolder* holder = node ? FindHolder(node) : nullptr) *answer = holder->IsMaximized() ? 1 : 0;
    return 0;
}

LRESULT CDlgDesktop::OnTransferMsg(WPARAM wParam, LPARAM lParam)
{
    if (IsSystemPageId(naviPageId)) return 0;
    // Both values travel as unsigned decimal text, so in a 64-bit build an lParam of -1 arrives as
    // 18446744073709551615.
    const TextMap params { { L"WPARAM", std::to_wstring(static_cast<std::uint64_t>(wParam)) },
                           { L"LPARAM", std::to_wstring(static_cast<std::make_unsigned_t<LPARAM>>(lParam)) } };
    ForEachLeaf(rootNode.get(), [&](LayoutNode& leaf) {
        if (leaf.holder && leaf.holder->GetWindow()) leaf.holder->DoCommand(L"TransferMsg", params);
    });
    return 0;
}

LRESULT CDlgDesktop::OnSwitchChartMsg(WPARAM, LPARAM)
{
    if (!focusedHolder || !focusedHolder->GetWindow()) return 0;
    const std::wstring type = focusedHolder->GetWindowType();
    // Swaps line and trend charts within the single and the Multi family. Any other type, VekoTick
    // included, becomes VekoTrend.
    const std::wstring next = type == L"VekoKLine"        ? L"VekoTrend"
                              : type == L"VekoTrend"      ? L"VekoKLine"
                              : type == L"MultiVekoKLine" ? L"MultiVekoTrend"
                              : type == L"MultiVekoTrend" ? L"MultiVekoKLine"
                                                          : L"VekoTrend";
    focusedHolder->ChangeCW(next, {});
    return 0;
}

void CDlgDesktop::UpdateState(bool active, LayoutNode* subtree)
{
    const TextMap params { { L"State", active ? L"Active" : L"Silent" } };
    ForEachLeaf(subtree, [&](LayoutNode& leaf) {
        if (leaf.holder && leaf.holder->GetWindow()) leaf.holder->DoCommand(L"UpdateState", params);
    });
}

// Hides the pop-outs and shrinks them without closing them. Their records stay, so the cells still
// count as popped out.
void CDlgDesktop::HidePopups()
{
    for (const std::wstring& id : PoppedIds()) {
        const PopOutRecord* record = FindPopOutRecord(id);
        if (!record || !record->window || !::IsWindow(record->window->GetSafeHwnd())) continue;
        record->window->ShowWindow(SW_HIDE);
        record->window->MoveWindow(0, 0, 10, 10);
    }
}

void CDlgDesktop::SaveAllParams()
{
    ForEachLeaf(rootNode.get(), [](LayoutNode& leaf) {
        if (leaf.holder && leaf.holder->GetWindow()) leaf.holder->DoCommand(L"SaveParam", {});
    });
}

void CDlgDesktop::SaveIfUserPage()
{
    if (IsSystemPageId(pageRecord.PageID)) return;
    SavePage(pageRecord.PageID, rootNode.get());
    layoutModified = false;
    savedAsPageId = 0;
}

void CDlgDesktop::SaveIfUserSubPage()
{
    // Only numbers above 1000 are saved here, so 1001 is and 1000 is not.
    if (pageRecord.PageID <= 1000) return;
    SavePage(pageRecord.PageID, rootNode.get());
    layoutModified = false;
    savedAsPageId = 0;
}

void CDlgDesktop::SetFocusContentWindow()
{
    if (!focusedHolder) return;
    focusedHolder->SetFocusWindow();
    // This registration is what the context menu's commands look up, so it has to follow the focus
    // to the same holder.
    GetWindowRegistry().RegisterFocusWindow(L"CFC", focusedHolder);
}

bool CDlgDesktop::TestLinkageState(int bit) const
{
    if (pageRecord.PageID < 0) return false;
    // Uses find so that a query never creates an entry. With a stored state of 10, bits 2 and 8
    // test true and bit 4 false.
    const auto found = linkageStates.find(pageRecord.PageID);
    return found != linkageStates.end() && (found->second & bit) != 0;
}

void CDlgDesktop::ApplyFunction(LayoutNode* subtree, const TextMap& params, const std::wstring& function)
{
    ForEachLeaf(subtree, [&](LayoutNode& leaf) {
        ContentWindowHolder* holder = FreeCell(leaf);
        if (!holder) return;
        const std::wstring type = holder->GetWindowType();
        // A cycle applies to line charts, so trend and tick cells are turned into one first. The
        // window is fetched again afterwards, so the function goes to the one now in the cell.
        if (function == L"ChangeCycle" && (type == L"VekoTrend" || type == L"VekoTick")) holder->ChangeCW(L"VekoKLine", params);
        SendDo(holder->GetWindow(), params, function);
    });
}

// Popped-out and locked cells keep their type, as do cells that show no chart.
void CDlgDesktop::ChangeChartsType(LayoutNode* subtree, const std::wstring& type, const TextMap& params)
{
    ForEachLeaf(subtree, [&](LayoutNode& leaf) {
        ContentWindowHolder* holder = FreeCell(leaf);
        if (holder && IsChartType(holder->GetWindowType())) holder->ChangeCW(type, params);
    });
}

void CDlgDesktop::ApplyFunctionToCharts(LayoutNode* subtree, const std::wstring& function)
{
    ForEachLeaf(subtree, [&](LayoutNode& leaf) {
        ContentWindowHolder* holder = FreeCell(leaf);
        if (!holder) return;
        const std::wstring type = holder->GetWindowType();
        if (type == L"VekoTrend" || type == L"VekoKLine") {
            SendDo(holder->GetWindow(), {}, function);
        } else if (type == L"VekoTick") {
            // A tick cell is only switched to a trend chart; the function itself is not sent to
            // it.
            TextMap params { { L"NewType", L"VekoTrend" } };
            holder->GetWindow()->ChangeWindow(L"VekoTrend", &params);
        }
    });
}

// Locked cells count here, unlike in FreeCell; popped-out ones do not.
bool CDlgDesktop::HasChartCell(LayoutNode* subtree) const
{
    bool found = false;
    ForEachLeaf(subtree, [&](LayoutNode& leaf) {
        if (!(leaf.state & NodePoppedOut) && leaf.holder && IsChartType(leaf.holder->GetWindowType())) found = true;
    });
    return found;
}

// With a chart on the page the change goes to its cells. Otherwise the current window is first
// turned into a line chart by instruction, and the active window is asked for only after that, so
// that the function reaches the new chart.
void CDlgDesktop::ChangeCycle(const TextMap& params)
{
    if (HasChartCell(rootNode.get())) {
        ApplyFunction(rootNode.get(), params, L"ChangeCycle");
        return;
    }
    const auto instructions = DesktopOperationsInstructions();
    if (!instructions) return;
    instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoKLine" } }, {});
    if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">())
        SendDo(service->GetActiveWindow(), params, L"ChangeCycle");
}

// Decides by the active window alone: if that is a line or trend chart, all free cells of the page
// get the function. Otherwise the current window becomes a line chart and only that one receives
// it. Without an active window nothing happens.
void CDlgDesktop::ChangeTechIndex(const TextMap& params)
{
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto active = service ? service->GetActiveWindow() : Handle<Veko::Interface::ContentWindowI>();
    if (!active) return;
    const std::wstring type = active->GetType();
    if (type == L"VekoKLine" || type == L"VekoTrend") {
        ApplyFunction(rootNode.get(), params, L"ChangeTechIndex");
        return;
    }
    const auto instructions = DesktopOperationsInstructions();
    if (!instructions) return;
    instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoKLine" } }, {});
    // The handle held in `active` dates from before the change, so the active window is asked for
    // again.
    SendDo(service->GetActiveWindow(), params, L"ChangeTechIndex");
}

// Every visible line-chart cell gets the message, even after one has handled it, and the result
// tells whether at least one did. Cells with no width or height are skipped.
bool CDlgDesktop::RouteToKLineCells(LayoutNode* subtree, MSG* msg)
{
    bool handled = false;
    ForEachLeaf(subtree, [&](LayoutNode& leaf) {
        if ((leaf.state & NodePoppedOut) || leaf.width < 1 || leaf.height < 1 || !leaf.holder) return;
        if (leaf.holder->GetWindowType() == L"VekoKLine" && leaf.holder->PreTranslateMessage(msg)) handled = true;
    });
    return handled;
}
