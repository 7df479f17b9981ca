#include "dialogs/LockWindowMail.h"

#include "platform/afx/afxdlgs.h"
#include "platform/sync.h"

namespace zrctrls {

namespace {

constexpr wchar_t ShowMember[] = L"Show";
constexpr wchar_t WindowsMember[] = L"Windows";

}  // namespace

bool LockWindowMail::PostSwitch(HWND lockWindow, std::uint32_t msgId, int showCommand, const std::vector<HWND>& windows)
{
    msg_item_s item { msgId, Json::Value(Json::objectValue) };
    item.value[ShowMember] = showCommand;
    Json::Value& list = item.value[WindowsMember] = Json::Value(Json::arrayValue);
    for (const HWND window : windows) list.append(static_cast<Json::UInt>(window.value));
    return PostToWindow(lockWindow, Message, m_pool, std::move(item));
}

bool LockWindowMail::PostNotice(HWND lockWindow, std::uint32_t msgId)
{
    return PostToWindow(lockWindow, Message, m_pool, msg_item_s { msgId, Json::Value() });
}

bool LockWindowMail::Take(WPARAM wParam, LPARAM lParam, msg_item_s& item)
{
    if (wParam != reinterpret_cast<WPARAM>(&m_pool)) return false;
    return m_pool.Take(static_cast<std::int32_t>(lParam), item);
}

void SwitchLockWindows(HWND lockWindow, int showCommand, const std::vector<HWND>& windows)
{
    for (const HWND window : windows)
        if (window) ::ShowWindow(window, showCommand);
    if (lockWindow) ::ShowWindow(lockWindow, showCommand == 0 ? SW_SHOWNORMAL : SW_HIDE);
}

void ApplyLockSwitch(HWND lockWindow, const msg_item_s& item)
{
    if (!item.value.isObject()) return;
    std::vector<HWND> windows;
    const Json::Value& list = item.value[WindowsMember];
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i)
        windows.push_back(HWND(static_cast<std::uint32_t>(list[i].asUInt())));
    SwitchLockWindows(lockWindow, item.value[ShowMember].asInt(), windows);
}

void DestroyLockWindow(CDialog* window, LockWindowMail& mail)
{
    if (!window) return;
    const HWND handle = window->GetSafeHwnd();
    if (handle && ::IsWindow(handle)) {
        if (::GetWindowThreadProcessId(handle, nullptr) != ::GetCurrentThreadId()) {
            // The window deletes itself when it is destroyed; should that have happened
            // meanwhile, it is this thread's to delete. When its thread takes no more
            // messages, the window and its object stay.
            if (mail.OwnerLetGo()) {
                delete window;
                return;
            }
            ::PostMessageW(handle, LockWindowMail::DestroyMessage, 0, 0);
            return;
        }
        window->DestroyWindow();
    }
    delete window;
}

}  // namespace zrctrls
