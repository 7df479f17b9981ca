// The docking container's layout loading, its frames' making and ending, and the pop-out
// windows of its panes.
#include <algorithm>
#include <cwchar>
#include <utility>

#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/dock/DockMessages.h"
#include "combopanel/dock/PopOutTable.h"
#include "combopanel/dock/VekoForm.h"
#include "sdk/component/ActiveWndSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace vktframe {

namespace {

// Style bits of a pop-out window: the framework's for every one, and the defaults of the ones
// a pane's "popupProperty" may replace.
constexpr DWORD PopOutBaseStyle = 0x80CB0000;
constexpr DWORD PopOutAddedStyle = 0x80880000;
constexpr DWORD PopOutCaptionStyle = 0x00C00000;

Json::Value EmptyEntries()
{
    Json::Value entries(Json::arrayValue);
    entries.append(EmptyContentEntry());
    return entries;
}

std::wstring FirstModuleName(const DockNode& pane)
{
    return JsonGetWString(FirstContentEntry(pane.contentWins), L"moduleName", L"");
}

// As "%x" reads it: the leading hexadecimal digits (after an optional "0x"), 0 for none.
DWORD HexStyle(const std::wstring& text, DWORD fallback)
{
    if (text.empty()) return fallback;
    return static_cast<DWORD>(std::wcstoul(text.c_str(), nullptr, 16));
}

void SendState(const wchar_t* operation, const std::wstring& window, const wchar_t* state)
{
    Json::Value body(Json::objectValue);
    body[L"Opt"] = operation;
    body[L"CW"] = window;
    body[L"State"] = state;
    SendJsonMsg(ContentWindowStateMsg, body);
}

}  // namespace

void CDlgDockBar::GiveFrame(DockNode& pane)
{
    if (pane.contentWins.isNull()) pane.contentWins = EmptyEntries();
    if (!pane.contentWins.isArray()) return;
    auto frame = std::make_unique<CVekoForm>(&pane, m_hWnd);
    frame->ShowContent();
    m_panes.push_back({ &pane, std::move(frame) });
}

void CDlgDockBar::DestroyFrame(std::unique_ptr<CVekoForm> frame)
{
    if (!frame) return;
    PopOutTable& popOuts = PopOutTable::Instance();
    popOuts.SetPoppedOut(frame.get(), false);
    popOuts.Close(frame.get());
    if (RegisteredActiveFrame() == reinterpret_cast<std::uintptr_t>(frame.get()))
        if (const auto registry = Veko::Kernel::GetNamedService<Veko::Interface::ActiveWndSvcI, L"DesktopActiveWndSvc">())
            registry->RemoveActiveWnd(ActiveFrameName());
    frame.reset();
}

void CDlgDockBar::LoadLayout(const Json::Value* layout, bool waits)
{
    // A drag over the panes of the old tree ends with it.
    EndDrag();
    Json::Value source;
    if (layout) {
        const Json::Value& root = JsonGetValue(*layout, L"WinInfo", Json::Value());
        if (waits && root.isObject() && !JsonGetWString(root, L"WaitForOtherCW", L"").empty()) {
            m_pendingLayout = *layout;
            m_layoutPending = true;
            return;
        }
        source = *layout;
    } else {
        if (m_pendingLayout.isNull() || m_pendingLayout.empty()) return;
        source = m_pendingLayout;
    }

    std::unique_ptr<DockNode> oldRoot = std::move(m_tree.root);
    std::vector<Pane> oldPanes = std::move(m_panes);
    m_panes.clear();
    m_tree.root = m_tree.Parse(source);
    ResolveBorderColours();

    ForEachPane(m_tree.root.get(), [&](DockNode& pane) {
        if (pane.contentWins.isNull()) pane.contentWins = EmptyEntries();
        if (!pane.contentWins.isArray()) return;
        const std::wstring moduleName = FirstModuleName(pane);
        const auto carried = std::find_if(oldPanes.begin(), oldPanes.end(), [&](const Pane& old) {
            return old.frame && FirstModuleName(*old.node) == moduleName;
        });
        if (carried == oldPanes.end()) {
            GiveFrame(pane);
            return;
        }
        pane.state = (pane.state & ~StatePoppedOut) | (carried->node->state & StatePoppedOut);
        std::unique_ptr<CVekoForm> frame = std::move(carried->frame);
        frame->SetNode(&pane);
        frame->UpdateWindowData();
        m_panes.push_back({ &pane, std::move(frame) });
    });

    // Pop-outs of any container whose frame is not in this layout go home to their containers.
    PopOutTable& popOuts = PopOutTable::Instance();
    for (CVekoForm* frame : popOuts.AllFrames()) {
        if (FrameOf(PaneOf(frame)) == frame) continue;
        const PopOutRecord* record = popOuts.Find(frame);
        if (record && ::IsWindow(record->owner))
            ::SendMessageW(record->owner, DockTogglePopupMsg, 0, reinterpret_cast<LPARAM>(frame));
    }

    for (Pane& old : oldPanes) {
        if (!old.frame) continue;
        old.node->state &= ~StatePoppedOut;
        DestroyFrame(std::move(old.frame));
    }
    DockLayoutTree::Free(std::move(oldRoot));

    for (Pane& entry : m_panes) {
        if (!entry.node->Has(StatePoppedOut) || popOuts.Find(entry.frame.get())) continue;
        entry.node->state &= ~StatePoppedOut;
        TogglePopup(entry.frame.get(), entry.node);
    }

    LayOut();
    Json::Value loaded(Json::objectValue);
    loaded[L"AllWindowLoaded"] = true;
    PostJsonMsgMove(AllWindowLoadedMsg, std::move(loaded), m_msgHandler.get());
    ::PostMessageW(m_hWnd, DockActivatePaneMsg, 0, 0);
    m_pendingLayout = Json::Value();
    m_layoutPending = false;
}

void CDlgDockBar::LayOut()
{
    if (!m_tree.root) return;
    m_tree.SetRootRect(m_client);
    ForEachPane(m_tree.root.get(), [&](DockNode& pane) {
        CVekoForm* const frame = FrameOf(&pane);
        if (!frame || pane.Has(StatePoppedOut)) return;
        const RECT cell = PaneFrameRect(pane);
        frame->SetRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    });
}

// ---- Pop-out windows ----

LRESULT CDlgDockBar::OnTogglePopup(WPARAM wParam, LPARAM lParam)
{
    CVekoForm* frame = nullptr;
    DockNode* pane = nullptr;
    if (lParam) {
        frame = KnownFrame(lParam);
        if (!frame) return 1;
        pane = PaneOf(frame);
    } else if (wParam) {
        const HWND inside(static_cast<std::uint32_t>(wParam));
        if (!::IsWindow(inside)) return 1;
        RECT rect {};
        ::GetWindowRect(inside, &rect);
        POINT centre { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
        ScreenToClient(&centre);
        pane = m_tree.PaneAt(centre, [&](const DockNode& candidate) { return FrameOf(&candidate) != nullptr; });
        frame = FrameOf(pane);
        if (!frame) return 1;
    } else {
        return 1;
    }
    return TogglePopup(frame, pane);
}

LRESULT CDlgDockBar::TogglePopup(CVekoForm* frame, DockNode* pane)
{
    if (!pane || PopOutTable::Instance().IsPoppedOut(frame)) {
        PushIn(*frame, pane);
        AfterToggle(pane);
        return 0;
    }
    if (PopOut(*frame, *pane) != 0) return 1;
    AfterToggle(pane);
    return 0;
}

LRESULT CDlgDockBar::PopOut(CVekoForm& frame, DockNode& pane)
{
    if (pane.Has(StateMaximised)) {
        pane.state &= ~StateMaximised;
        DockLayoutTree::PropagateMaximised(pane, m_client);
    }
    if (m_tree.DockedPaneCount([&](const DockNode& candidate) { return FrameOf(&candidate) != nullptr; }) < 2) return 1;

    RECT rect { pane.x, pane.y, pane.x + pane.width, pane.y + pane.height };
    const bool inside = rect.left >= m_client.left && rect.top >= m_client.top && rect.right <= m_client.right &&
                        rect.bottom <= m_client.bottom;
    if (inside) {
        POINT topLeft { rect.left, rect.top };
        ClientToScreen(&topLeft);
        ::OffsetRect(&rect, topLeft.x - rect.left, topLeft.y - rect.top);
    }
    const int f = 2 * ::GetSystemMetrics(SM_CXFRAME), c = ::GetSystemMetrics(SM_CYSMCAPTION);
    const RECT window { rect.left - f / 2, rect.top - f / 2 - c, rect.right + f - f / 2, rect.bottom + f - f / 2 };

    PopOutTable& popOuts = PopOutTable::Instance();
    PopOutRecord* record = popOuts.Find(&frame);
    if (!record) {
        auto popup = std::make_unique<CPopupDialogEx>(&frame, this);
        if (!popup->Create(this)) return 1;
        const HWND handle = popup->GetSafeHwnd();
        popup->ModifyStyle(WS_VISIBLE, PopOutBaseStyle);
        const Json::Value& property = pane.popupProperty;
        const Json::Value& style = JsonGetValue(property, L"style", Json::Value());
        const DWORD added = HexStyle(JsonGetWString(style, L"addStyle", L""),
                                     PopOutAddedStyle | (pane.withCaption ? PopOutCaptionStyle : 0));
        const DWORD removed = HexStyle(JsonGetWString(style, L"removeStyle", L""), 0);
        popup->ModifyStyle(removed, added, SWP_FRAMECHANGED);
        popup->SetWindowText(JsonGetWString(property, L"caption", L"").c_str());
        PopOutRecord made;
        made.frame = &frame;
        made.owner = m_hWnd;
        made.previousProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDlgDockBar::PopOutProc)));
        made.window = std::move(popup);
        record = &popOuts.Add(std::move(made));
    }
    frame.SetHostWindow(record->window->GetSafeHwnd());
    record->window->MoveWindow(window.left, window.top, window.right - window.left, window.bottom - window.top);
    record->window->ShowWindow(SW_SHOW);
    popOuts.SetPoppedOut(&frame, true);
    pane.state |= StatePoppedOut;
    DockLayoutTree::PropagatePoppedOut(pane);
    frame.LayoutButtons();
    return 0;
}

void CDlgDockBar::PushIn(CVekoForm& frame, DockNode* pane)
{
    PopOutTable& popOuts = PopOutTable::Instance();
    popOuts.SetPoppedOut(&frame, false);
    frame.SetHostWindow(m_hWnd);
    if (const auto& content = frame.ContentWindow()) {
        content->SetParent(m_hWnd);
        content->Show(true);
    }
    popOuts.Close(&frame);
    if (pane) {
        pane->state &= ~StatePoppedOut;
        DockLayoutTree::PropagatePoppedOut(*pane);
    }
    frame.LayoutButtons();
}

void CDlgDockBar::AfterToggle(DockNode* pane)
{
    if (pane && !pane->contentWins.empty()) {
        const std::wstring moduleName = FirstModuleName(*pane);
        if (pane->Has(StateMaximised)) {
            pane->state &= ~StateMaximised;
            SendState(L"RestoreFrameCW", moduleName, L"");
        }
        const bool out = pane->Has(StatePoppedOut);
        SendState(out ? L"PopupFrameCW" : L"PushInFrameCW", moduleName, out ? L"Popup" : L"Pushin");
    }
    LayOut();
    Invalidate(TRUE);
}

LRESULT CDlgDockBar::PopOutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PopOutRecord* record = PopOutTable::Instance().FindWindow(window);
    if (!record) return 1;
    if (message == WM_SIZE) {
        record->frame->SetRect(0, 0, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
    } else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        ::PostMessageW(record->owner, DockTogglePopupMsg, 0, reinterpret_cast<LPARAM>(record->frame));
        return 1;
    }
    return ::CallWindowProcW(record->previousProc, window, message, wParam, lParam);
}

}  // namespace vktframe
