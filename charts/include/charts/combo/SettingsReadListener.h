// SettingsReadListener: a listener of the UI property manager for a window that is no chart
// element: after each reread of the quote settings (the manager's 10044) it runs its callback.
// The combined and multi-stock windows take the information panel's side from the manager
// here, once it has read the new settings, not on their own delivery of the option change,
// which the normal centre runs in no fixed order beside the manager's.
//
// Threads: made, called and destroyed on the user-interface thread.
#pragma once

#include <functional>
#include <utility>

#include "charts/element/BaseUI.h"

class SettingsReadListener : public CBaseUI {
public:
    explicit SettingsReadListener(std::function<void()> onRead);
    ~SettingsReadListener() override;

    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> m_onRead;
};
