// Popping a cell's content window out into a window of its own and putting it back.
#include <cwctype>
#include <map>
#include <set>
#include <vector>

#include "frame/dialogs/DlgContentWinPop.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/main/LayoutTree.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DesktopPopOuts.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/afx/afxgdi.h"
#include "platform/module.h"
#include "platform/winuser.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

constexpr const wchar_t* PoppedTitleTail = L" 窗口已弹出，关闭后还原为内嵌模式";

std::set<std::wstring>& PoppedSet()
{
    static std::set<std::wstring> popped;
    return popped;
}

std::map<std::wstring, PopOutRecord>& PopOutRecords()
{
    static std::map<std::wstring, PopOutRecord> records;
    return records;
}

// A style text is hexadecimal ("40000", "0x40000"); anything else counts as 0.
DWORD ParseStyle(const Json::Value& style, const wchar_t* name)
{
    std::wstring text = JsonGetWString(style, name, L"");
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) text = text.substr(2);
    if (text.empty() || text.size() > 8) return 0;
    DWORD value = 0;
    for (const wchar_t c : text) {
        if (!std::iswxdigit(c)) return 0;
        value = value * 16 + static_cast<DWORD>(c <= L'9' ? c - L'0' : (std::towlower(c) - L'a' + 10));
    }
    return value;
}

// Leaves that are in.
int CountEmbedded(const LayoutNode* node)
{
    if (!node) return 0;
    if (node->IsLeaf()) return (node->state & NodePoppedOut) ? 0 : 1;
    return CountEmbedded(node->first.get()) + CountEmbedded(node->second.get());
}

}  // namespace

bool IsPoppedOut(const std::wstring& contentWindowId) { return PoppedSet().count(contentWindowId) != 0; }

std::vector<std::wstring> PoppedIds() { return { PoppedSet().begin(), PoppedSet().end() }; }

const PopOutRecord* FindPopOutRecord(const std::wstring& contentWindowId)
{
    const auto found = PopOutRecords().find(contentWindowId);
    return found == PopOutRecords().end() ? nullptr : &found->second;
}

int CountPopOutRecords() { return static_cast<int>(PopOutRecords().size()); }

LRESULT PopOutHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (const auto& [id, record] : PopOutRecords()) {
        if (!record.window || record.window->GetSafeHwnd() != window) continue;
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            ::PostMessageW(record.desktop->GetSafeHwnd(), DesktopPopOut, 0, reinterpret_cast<LPARAM>(record.holder));
            return 1;
        }
        return ::CallWindowProcW(record.previousProc, window, message, wParam, lParam);
    }
    return 1;
}

void CloseAllPopOuts(CDlgDesktop* desktop)
{
    std::vector<std::wstring> mine;
    for (const auto& [id, record] : PopOutRecords())
        if (record.desktop == desktop) mine.push_back(id);
    for (const std::wstring& id : mine) {
        PopOutRecord& record = PopOutRecords()[id];
        if (PoppedSet().erase(id) && record.content) {
            record.content->SetParent(desktop->GetSafeHwnd());
            record.content->Show(false);
            if (LayoutNode* node = desktop->FindNode(record.holder)) {
                node->state &= ~NodePoppedOut;
                PropagatePopped(*node);
            }
        }
        if (record.window) {
            if (::IsWindow(record.window->GetSafeHwnd())) record.window->DestroyWindow();
            delete record.window;
        }
        PopOutRecords().erase(id);
    }
}

int CDlgDesktop::CountEmbeddedCells() const { return CountEmbedded(rootNode.get()); }

LRESULT CDlgDesktop::OnPopOut(WPARAM, LPARAM lParam)
{
    TogglePopOut(reinterpret_cast<ContentWindowHolder*>(lParam));
    return 0;
}

void CDlgDesktop::TogglePopOut(ContentWindowHolder* holder)
{
    LayoutNode* node = FindNode(holder);
    if (!node || !holder->GetWindow()) return;
    if (node->state & NodePoppedOut) {
        PutBack(*node, *holder);
    } else {
        if (node->state & NodeMaximised) {
            node->state &= ~NodeMaximised;
            PropagateMaximised(*node, clientRect);
        }
        if (!rootNode || CountEmbeddedCells() < 2) return;
        PopOut(*node, *holder);
    }
    Relayout();
    UpdatePageRoot();
    Invalidate();
}

void CDlgDesktop::PopOut(LayoutNode& node, ContentWindowHolder& holder)
{
    const auto window = holder.GetWindow();
    RECT rect = window->GetRect();
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        ::GetWindowRect(window->GetHandle(), &rect);
        ScreenToClient(&rect);
    }
    const int b = 2 * ::GetSystemMetrics(SM_CXFRAME);
    const int c = ::GetSystemMetrics(SM_CYSMCAPTION);
    const std::wstring id = window->GetCWID();

    auto found = PopOutRecords().find(id);
    if (found == PopOutRecords().end()) {
        PopOutRecord record;
        record.holder = &holder;
        record.desktop = this;
        record.content = window;
        found = PopOutRecords().emplace(id, record).first;
        auto* popOut = new CDlgContentWinPop(nullptr);
        popOut->SetContentWindow(&found->second.content);
        if (!popOut->Create(CDlgContentWinPop::TemplateId, nullptr)) {
            delete popOut;
            PopOutRecords().erase(found);
            return;
        }
        if (const HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId)))
            popOut->SetIcon(icon, TRUE);
        const Json::Value& property = node.popupProperty;
        if (property.isObject() && property.isMember(L"style")) {
            const Json::Value& style = property[L"style"];
            popOut->ModifyStyle(ParseStyle(style, L"removeStyle"), ParseStyle(style, L"addStyle"));
        }
        const std::wstring caption = JsonGetWString(property, L"caption", L"");
        popOut->SetWindowText((caption + PoppedTitleTail).c_str());
        found->second.window = popOut;
        found->second.previousProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(popOut->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopOutHook)));
    }
    PopOutRecord& record = found->second;
    // The cell may have been rebuilt since the window first went out.
    record.holder = &holder;
    record.content = window;
    window->SetParent(record.window->GetSafeHwnd());
    POINT origin { rect.left - b / 2, rect.top - b / 2 - c };
    ClientToScreen(&origin);
    record.window->MoveWindow(origin.x, origin.y, rect.right - rect.left + 2 * b, rect.bottom - rect.top + 2 * b + c, TRUE);
    window->Move(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    window->Redraw();
    record.window->ShowWindow(SW_SHOW);
    PoppedSet().insert(id);

    node.state |= NodePoppedOut;
    holder.UpdateMaxButton(false, false);
    holder.DoCommand(L"PopWindow", {});
    PropagatePopped(node);
}

void CDlgDesktop::PutBack(LayoutNode& node, ContentWindowHolder& holder)
{
    const auto window = holder.GetWindow();
    const std::wstring id = window->GetCWID();
    PoppedSet().erase(id);
    window->SetParent(GetSafeHwnd());
    window->Show(true);
    holder.NotifyPopState(0);
    if (const auto found = PopOutRecords().find(id); found != PopOutRecords().end() && found->second.window) {
        found->second.window->ShowWindow(SW_HIDE);
        found->second.window->MoveWindow(0, 0, 10, 10, TRUE);
    }
    node.state &= ~NodePoppedOut;
    holder.UpdateMaxButton(false, false);
    holder.DoCommand(L"EmbedWindow", {});
    PropagatePopped(node);
}
