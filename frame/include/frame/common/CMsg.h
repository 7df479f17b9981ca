// The frame's theme notifier: keeps the handles of the frame's windows and, after every theme
// change (MsgThemeChanged from the theme service), reloads the frame theme, runs the reload
// hooks of other frame parts (the toolbar's images) and posts ThemeRefreshMsg to each window.
//
// Threads: GetInstance, AddWindow, AddThemeReloadHook and BroadcastThemeRefresh belong to the
// user-interface thread; the first GetInstance makes the notifier's hidden window there.
// OnVekoNotify comes on a worker of the normal centre and only posts to that window, so the
// reload never runs while a window paints with the theme: it runs, and the refresh is posted,
// on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Interface {
class MsgCenterI;
}

inline constexpr std::uint32_t MsgThemeChanged = 10000705;
// Posted to every registered window after a theme change, wParam and lParam 0.
inline constexpr UINT ThemeRefreshMsg = 21000;

class CMsg : public Veko::Kernel::MsgReceiver {
public:
    // The notifier of this library, made on first use and kept for the process; registered for
    // MsgThemeChanged at the normal centre whenever that centre is new to it.
    static CMsg* GetInstance();

    // Handles are added and never removed; a refresh posted to a window that is gone is lost.
    void AddWindow(HWND window);
    // Runs on the user-interface thread after the frame theme was reloaded, before the refresh
    // is posted, in the order added.
    void AddThemeReloadHook(std::function<void()> hook);
    // ThemeRefreshMsg to every handle, in ascending handle order.
    void BroadcastThemeRefresh();

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    std::vector<HWND> WindowsForTesting() const;
    // Forgets the windows and hooks; for tests.
    void ResetForTesting();

private:
    CMsg();
    void RegisterAtCentre();
    // The user-interface side of a theme change.
    void ReloadTheme();
    static LRESULT HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hidden;
    std::set<HWND> m_windows;
    std::vector<std::function<void()>> m_reloadHooks;
    Veko::Utility::Handle<Veko::Interface::MsgCenterI> m_registeredCentre;
};
