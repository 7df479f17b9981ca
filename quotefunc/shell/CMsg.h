// The library's notifier: after the theme or the global options changed it reloads the theme
// values or re-reads the quote options, then tells every registered content window (through
// its page window) and every registered dialog with window message QuoteNoticeMsg.
//
// Threads: GetInstance, AddWindow, RemoveWindow and AddWindowHandle belong to the
// user-interface thread; the first GetInstance makes the notifier's hidden window there.
// OnVekoNotify comes on a worker of the normal centre and only posts to that window, so the
// values change, and the notices go, on the user-interface thread, never while a window paints
// with them. A mutex guards the registrations all the same.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Interface {
class ContentWindowI;
}

namespace zrfunc {

// The notice to content windows (lParam {code, 0, 0}) and dialogs (wParam the code).
inline constexpr UINT QuoteNoticeMsg = 11026;
inline constexpr std::int32_t NoticeOptionsChanged = 3;
inline constexpr std::int32_t NoticeThemeChanged = 4;

class CMsg : public Veko::Kernel::MsgReceiver {
public:
    // The notifier, made on first use and kept for the process. Every call registers it for
    // the theme and the option change at the normal centre (a centre ignores a repeat).
    static CMsg* GetInstance();

    // Keeps the window's identity only, never a counted handle, so the entry must go
    // (RemoveWindow) before the window does. A window already present keeps its first page.
    void AddWindow(HWND pageWindow, const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window);
    void RemoveWindow(const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window);
    // A dialog's handle stays until it is removed; a notice to a closed one is lost.
    void AddWindowHandle(HWND window);
    void RemoveWindowHandle(HWND window);

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    std::vector<HWND> DialogsForTesting() const;
    std::size_t WindowCountForTesting() const;
    // Forgets every registration; for tests.
    void ResetForTesting();

private:
    CMsg();
    // The user-interface side of a change: the values first, then the notices.
    void ApplyChange(std::int32_t code);
    void Notify(std::int32_t code);
    static LRESULT HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hidden { nullptr };
    mutable std::mutex m_lock;
    std::map<const Veko::Interface::ContentWindowI*, HWND> m_windows;  // guarded by m_lock
    std::set<HWND> m_dialogs;                                          // guarded by m_lock
};

}  // namespace zrfunc
