// The main frame's cell operations: show, hide, minimise, maximise, restore, close, show and
// hide by lists, and popping a cell's window out into its popup and back in.
#include "frame/main/DlgFrame.h"

#include <exception>

#include "frame/main/DlgPopup.h"
#include "frame/main/FrameRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

constexpr DWORD CaptionedPopupStyles = 0x80CF0000;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | both boxes
constexpr DWORD PlainPopupStyles = 0x80880000;      // WS_POPUP | WS_BORDER | WS_SYSMENU
constexpr const wchar_t* NavigationBarStatusAddress = L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus";
constexpr int CellHidden = 16;

// Just a cast. Each cell operation first looks for the holder's node with FindNodeOfHolder and
// returns when there is none, before it uses the holder itself.
ContentWindowHolder* HolderOf(WPARAM wParam) { return reinterpret_cast<ContentWindowHolder*>(wParam); }

// Null for a text that is not JSON.
Json::Value ParseParameters(const std::wstring& text)
{
    Json::Value value;
    try {
        // Empty text, bad JSON and a reader that throws all end in the same null value, which
        // callers treat as no parameters.
        if (text.empty() || !Json::Reader().parse(text, value)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return value;
}

// A popup found here does not mean the cell is out: pushing a cell in hides its popup and keeps
// the entry for next time. Only NodePoppedOut tells where the cell is.
CDlgPopup* PopupOf(const ContentWindowHolder& holder)
{
    const PopupEntry* entry = FindPopupEntry(holder.GetWindowHwnd());
    return entry ? entry->popup : nullptr;
}

void ShowContent(const ContentWindowHolder& holder, bool show)
{
    if (const auto window = holder.GetWindow()) window->Show(show);
}

// The member when it is an array, else an empty one.
Json::Value ListOf(const Json::Value& lists, const wchar_t* key)
{
    Json::Value list = JsonGetValue(lists, key, Json::Value());
    return list.isArray() ? list : Json::Value(Json::arrayValue);
}

// A hidden cell is no longer the frame's maximised one.
void ShowDockedCell(const ContentWindowHolder& holder, LayoutNode& node, bool show, LayoutNode*& maximised)
{
    ShowContent(holder, show);
    if (show) {
        node.state &= ~NodeHidden;
        return;
    }
    node.state |= NodeHidden;
    if (&node == maximised) {
        node.state &= ~NodeMaximised;
        maximised = nullptr;
    }
}

// Right and bottom lie just outside the cell: x 100 with width 50 gives right 150.
RECT CellOf(const LayoutNode& node) { return RECT { node.x, node.y, node.x + node.width, node.y + node.height }; }

}  // namespace

void CDlgFrame::AnnounceFrameCW(const std::wstring& operation, const std::wstring& name, const std::wstring& state)
{
    Json::Value body(Json::objectValue);
    body[L"Opt"] = operation;
    body[L"CW"] = name;
    body[L"State"] = state;
    SendJsonMsg(MsgFrameCWChanged, body);
}

void CDlgFrame::ShowHideCell(ContentWindowHolder* holder, bool show, bool layOut)
{
    LayoutNode* node = FindNodeOfHolder(holder);
    if (!node) return;
    if (node->state & NodePoppedOut) {
        if (CDlgPopup* popup = PopupOf(*holder)) {
            popup->ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
            // A popped out cell takes no room in the frame, so its popup is shown or hidden and no
            // layout follows.
            node->state = show ? node->state & ~NodeHidden : node->state | NodeHidden;
        }
    } else {
        ShowDockedCell(*holder, *node, show, m_maximisedNode);
        // Without layOut the cell's flag changes but its neighbours keep their places until the
        // next LayOutFrame. SetRect has to come after the layout, which may change the node's
        // rectangle.
        if (layOut) {
            LayOutFrame();
            holder->SetRect(CellOf(*node));
        }
    }
    // Read back from the node, not from show: a popped out cell without a popup has kept its old
    // flag, and that is what gets announced.
    AnnounceFrameCW((node->state & NodeHidden) ? L"HideFrameCW" : L"ShowFrameCW", node->moduleName, L"");
}

void CDlgFrame::MinMaxCell(ContentWindowHolder* holder, bool maximise)
{
    LayoutNode* node = FindNodeOfHolder(holder);
    if (!node) return;
    if (node->state & NodePoppedOut) {
        CDlgPopup* popup = PopupOf(*holder);
        if (!popup) return;
        // Out of the frame, the popup window itself is maximised or minimised; m_maximisedNode and
        // the layout stay untouched.
        popup->ShowWindow(maximise ? SW_SHOWMAXIMIZED : SW_MINIMIZE);
        AnnounceFrameCW(maximise ? L"MaximizeFrameCW" : L"MinimizeFrameCW", node->moduleName, L"");
        return;
    }
    if (maximise) {
        m_maximisedNode = node;
        node->state |= NodeMaximised;
    } else {
        // For a docked cell, minimising only undoes its maximising. Any other docked cell is left
        // as it is.
        if (node != m_maximisedNode) return;
        m_maximisedNode = nullptr;
        node->state &= ~NodeMaximised;
    }
    holder->Repaint();
    LayOutFrame();
    // RDW_UPDATENOW paints before the call returns, so the new layout does not wait for the next
    // paint message.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgFrame::PopCell(ContentWindowHolder* holder, bool out, const Json::Value& position)
{
    LayoutNode* node = FindNodeOfHolder(holder);
    if (!node || !holder->GetWindow()) return;
    const bool poppedOut = (node->state & NodePoppedOut) != 0;
    // A cell already on the asked side is left alone, so a repeated message neither moves windows
    // nor announces anything.
    if (poppedOut == out) return;
    const auto window = holder->GetWindow();
    const HWND content = holder->GetWindowHwnd();
    if (out) {
        // The last docked window never leaves the frame.
        if (!m_root || CountDockedContentWindows(*m_root) < 2 || !content) return;
        RECT r {};
        ::GetWindowRect(content, &r);
        const int frame = 2 * ::GetSystemMetrics(SM_CXFRAME);
        const int caption = ::GetSystemMetrics(SM_CYSMCAPTION);
        PopupEntry* entry = FindPopupEntry(content);
        // A cell that has been out before gets its old popup back. Otherwise CreateCellPopup must
        // have registered an entry by the time of the second lookup, since entry is used straight
        // after it.
        if (!entry) {
            if (!CreateCellPopup(*holder, *node)) return;
            entry = FindPopupEntry(content);
        }
        // Set on reuse too: entries are found by window handle, and several holders can stand for
        // the same window.
        entry->holder = holder;
        CDlgPopup* popup = entry->popup;
        window->SetParent(popup->GetSafeHwnd());
        RECT outer = PopupOuterRect(position, r, frame, caption);
        if (node->moduleName == L"CWVKTFrame") {
            // Four zeros mean that no rectangle has been kept yet. The first pop-out stores its
            // own, and later ones use the stored rectangle in place of the one worked out from
            // position.
            if (m_tradeRect.left == 0 && m_tradeRect.top == 0 && m_tradeRect.right == 0 && m_tradeRect.bottom == 0)
                m_tradeRect = outer;
            outer = m_tradeRect;
        }
        popup->MoveWindow(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, TRUE);
        popup->ShowWindow(SW_SHOW);
        m_poppedOut.insert(holder);
        node->state |= NodePoppedOut;
        PropagatePopped(*node);
        holder->NotifyPopState(1);
    } else {
        m_poppedOut.erase(holder);
        // The popup styles give way to WS_CHILD before SetParent, the order Windows asks for when
        // a top-level window becomes a child.
        holder->ModifyWindowStyle(node->withCaption ? CaptionedPopupStyles : PlainPopupStyles, WS_CHILD);
        window->SetParent(GetSafeHwnd());
        window->Show(true);
        holder->NotifyPopState(0);
        // Done after the content has moved back to the frame; hiding the popup earlier would have
        // hidden the content inside it. The popup is only put away, ready for the next pop-out.
        if (CDlgPopup* popup = PopupOf(*holder)) {
            popup->ShowWindow(SW_HIDE);
            popup->MoveWindow(0, 0, 10, 10, TRUE);
        }
        node->state &= ~NodePoppedOut;
        PropagatePopped(*node);
    }
    // A maximised cell loses that state in either direction. The restore is announced before the
    // popup or push-in message, so listeners see the two changes in that order.
    if (node->state & NodeMaximised) {
        node->state &= ~NodeMaximised;
        if (node == m_maximisedNode) m_maximisedNode = nullptr;
        AnnounceFrameCW(L"RestoreFrameCW", node->moduleName, L"");
    }
    if (out)
        AnnounceFrameCW(L"PopupFrameCW", node->moduleName, L"Popup");
    else
        AnnounceFrameCW(L"PushInFrameCW", node->moduleName, L"Pushin");
    // Comes last, when all flags are settled, so that the other cells fill the gap or make room in
    // one pass.
    LayOutFrame();
}

void CDlgFrame::CloseCell(ContentWindowHolder* holder)
{
    LayoutNode* node = FindNodeOfHolder(holder);
    // Goes on only when the cell's window is not visible, which is also so while a parent is
    // hidden. The cell is then shown and laid out again; a visible one is left alone.
    if (!node || ::IsWindowVisible(holder->GetWindowHwnd())) return;
    ShowContent(*holder, true);
    node->state &= ~NodeHidden;
    LayOutFrame();
    Invalidate(TRUE);
}

void CDlgFrame::RestoreCell(ContentWindowHolder* holder)
{
    LayoutNode* node = FindNodeOfHolder(holder);
    if (!node) return;
    if (node->state & NodePoppedOut) {
        CDlgPopup* popup = PopupOf(*holder);
        if (!popup) return;
        popup->ShowWindow(SW_RESTORE);
        // A popup minimised while maximised comes back maximised from SW_RESTORE, so the popup is
        // asked for its state before the announcement.
        AnnounceFrameCW(popup->IsZoomed() ? L"MaximizeFrameCW" : L"RestoreFrameCW", node->moduleName, L"");
        return;
    }
    node->state &= ~NodeMaximised;
    LayOutFrame();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgFrame::ShowHideCells(const Json::Value& lists)
{
    if (lists.isNull()) return;
    const auto engine = GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    // Needed only for CWMiniMoneyBar below, which is not shown without an active account. Hiding
    // it needs no account.
    const bool hasAccount = engine && !engine->GetActiveAccount(nullptr).isNull();
    // With this set, treat ignores its show argument and flips each cell, so it no longer matters
    // which list a name is in.
    const bool reverse = JsonGetBool(lists, L"ReverseOperation", false);
    bool relayout = false;

    // Every registered holder whose window is that name's window.
    const auto treat = [&](const std::wstring& name, bool show) {
        ContentWindowHolder* named = GetFrameRegistry().FindNamedContentWindow(name);
        const HWND handle = named ? named->GetWindowHwnd() : HWND();
        if (!handle) return;
        // The list is a copy, so a change to the registry during the loop does not upset the
        // iteration.
        for (const auto& [registered, holder] : GetFrameRegistry().ListNamedContentWindows()) {
            if (!holder || holder->GetWindowHwnd() != handle) continue;
            LayoutNode* node = FindNodeOfHolder(holder);
            if (!node) continue;
            if (node->state & NodePoppedOut) {
                CDlgPopup* popup = PopupOf(*holder);
                if (!popup) continue;
                if (reverse) {
                    const bool visible = popup->IsWindowVisible() != FALSE;
                    ShowContent(*holder, !visible);
                    node->state = visible ? node->state | NodeHidden : node->state & ~NodeHidden;
                } else {
                    popup->ShowWindow(show ? SW_SHOW : SW_HIDE);
                    node->state = show ? node->state & ~NodeHidden : node->state | NodeHidden;
                    ShowContent(*holder, show);
                }
            } else {
                if (reverse) {
                    const bool wasHidden = (node->state & NodeHidden) != 0;
                    ShowContent(*holder, wasHidden);
                    node->state ^= NodeHidden;
                } else {
                    ShowDockedCell(*holder, *node, show, m_maximisedNode);
                }
                // Only noted here: however many docked cells change, the frame is laid out once,
                // after both lists.
                relayout = true;
            }
            AnnounceFrameCW((node->state & NodeHidden) ? L"HideFrameCW" : L"ShowFrameCW", node->moduleName, L"");
        }
    };
    for (const Json::Value& name : ListOf(lists, L"ShowCWs")) {
        if (!name.isString()) continue;
        if (!hasAccount && name.asString() == L"CWMiniMoneyBar") continue;
        treat(name.asString(), true);
    }
    // The hide list runs second, so a name in both lists ends up hidden. With ReverseOperation a
    // docked cell is flipped twice and ends where it began.
    for (const Json::Value& name : ListOf(lists, L"HideCWs"))
        if (name.isString()) treat(name.asString(), false);
    if (relayout) LayOutFrame();
}

void CDlgFrame::ApplyNavigationBarShowStatus()
{
    const auto instructions = GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    // With the option off, the bar is hidden and the stored status is not touched.
    if (!FrameOptions::Values().navigationBarAlwaysShown) {
        if (instructions) instructions->Execute(L"HideNavigationBar", {}, {});
        return;
    }
    if (!instructions) return;
    if (GetJPathInt(NavigationBarStatusAddress, 0) == CellHidden) {
        if (const auto behaviour = GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">())
            behaviour->SetProperty(58, L"1");
        instructions->Execute(L"ShowFrameCW", { { L"FrameCW", L"ZRNavigationBar" } }, {});
        // Clears the stored status so that the next option change does not open and announce the
        // bar again.
        SetJPathInt(NavigationBarStatusAddress, 0);
        Json::Value body(Json::objectValue);
        body[L"State"] = L"Open";
        PostJsonMsgMove(MsgNavigationBarOpened, std::move(body), m_msgHandler.get());
    }
    // Reaches OnCollapseShowMsg with 1, which shows the collapse button, whether or not the bar
    // had to be opened first.
    PostMessage(FrameCollapseShowMsg, 1, 0);
}

LRESULT CDlgFrame::OnShowCellMsg(WPARAM holder, LPARAM text)
{
    // The result is not used, but the call is needed: it is how each of these handlers collects
    // the text that came with its message.
    TakeParameterText(text);
    ShowHideCell(HolderOf(holder), true, true);
    return 1;
}

LRESULT CDlgFrame::OnHideCellMsg(WPARAM holder, LPARAM text)
{
    const std::wstring parameters = TakeParameterText(text);
    // A plain search: DontRedraw anywhere in the text leaves out the layout, and the text need not
    // be JSON.
    ShowHideCell(HolderOf(holder), false, parameters.find(L"DontRedraw") == std::wstring::npos);
    return 1;
}

LRESULT CDlgFrame::OnMinimiseCellMsg(WPARAM holder, LPARAM text)
{
    TakeParameterText(text);
    MinMaxCell(HolderOf(holder), false);
    return 1;
}

LRESULT CDlgFrame::OnMaximiseCellMsg(WPARAM holder, LPARAM text)
{
    TakeParameterText(text);
    MinMaxCell(HolderOf(holder), true);
    return 1;
}

LRESULT CDlgFrame::OnPopOutCellMsg(WPARAM holder, LPARAM text)
{
    // Text that is not JSON gives a null position, and the cell is popped out all the same.
    PopCell(HolderOf(holder), true, ParseParameters(TakeParameterText(text)));
    return 1;
}

LRESULT CDlgFrame::OnPushInCellMsg(WPARAM holder, LPARAM text)
{
    TakeParameterText(text);
    PopCell(HolderOf(holder), false, Json::Value());
    return 1;
}

LRESULT CDlgFrame::OnCloseCellMsg(WPARAM holder, LPARAM text)
{
    TakeParameterText(text);
    CloseCell(HolderOf(holder));
    return 1;
}

LRESULT CDlgFrame::OnRestoreCellMsg(WPARAM holder, LPARAM text)
{
    TakeParameterText(text);
    RestoreCell(HolderOf(holder));
    return 1;
}

LRESULT CDlgFrame::OnShowHideCellsMsg(WPARAM, LPARAM text)
{
    ShowHideCells(ParseParameters(TakeParameterText(text)));
    return 1;
}
