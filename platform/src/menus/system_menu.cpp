// Each window's copy of the system menu.
#include <mutex>
#include <unordered_map>

#include "menu_state.h"

namespace {

struct SystemMenus {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, HMENU> copies;  // window -> its copy
};

SystemMenus& Copies()
{
    static SystemMenus s;
    return s;
}

// The default entries, as a Chinese system names them, kept to what the styles allow.
HMENU MakeDefault(DWORD style)
{
    HMENU menu = CreatePopupMenu();
    bool minBox = (style & WS_MINIMIZEBOX) != 0;
    bool maxBox = (style & WS_MAXIMIZEBOX) != 0;
    if (minBox || maxBox) AppendMenuW(menu, MF_STRING, SC_RESTORE, L"还原(&R)");
    AppendMenuW(menu, MF_STRING, SC_MOVE, L"移动(&M)");
    if (style & WS_THICKFRAME) AppendMenuW(menu, MF_STRING, SC_SIZE, L"大小(&S)");
    if (minBox) AppendMenuW(menu, MF_STRING, SC_MINIMIZE, L"最小化(&N)");
    if (maxBox) AppendMenuW(menu, MF_STRING, SC_MAXIMIZE, L"最大化(&X)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, SC_CLOSE, L"关闭(&C)\tAlt+F4");
    return menu;
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd)) {
        SetLastError(1400 /* ERROR_INVALID_WINDOW_HANDLE */);
        return HMENU();
    }
    auto& s = Copies();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Copies of windows that are gone go with the next call.
    for (auto it = s.copies.begin(); it != s.copies.end();) {
        if (!IsWindow(HWND(it->first))) {
            DestroyMenu(it->second);
            it = s.copies.erase(it);
        } else {
            ++it;
        }
    }
    auto it = s.copies.find(hwnd.value);
    if (revert) {
        if (it != s.copies.end()) {
            DestroyMenu(it->second);
            s.copies.erase(it);
        }
        return HMENU();
    }
    if (it != s.copies.end() && IsMenu(it->second)) return it->second;
    HMENU menu = MakeDefault(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)));
    s.copies[hwnd.value] = menu;
    return menu;
}
