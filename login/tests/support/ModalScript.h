// Plays the user of a modal dialog: steps run one per idle turn of the dialog's loop (the
// dialog's WM_KICKIDLE), each returning true when it is done; a step that waits returns false
// and is asked again. Input goes in through the headless backend at the controls' screen
// centres. Past the time limit the dialog is cancelled.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <thread>

#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace logintest {

using ModalStep = std::function<bool()>;

inline INT_PTR RunModalScript(CDialog& dialog, std::deque<ModalStep> steps, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || !dialog.GetSafeHwnd() || r.hwnd != dialog.GetSafeHwnd()) return;
        if (std::chrono::steady_clock::now() > until) {
            steps.clear();
            dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (steps.empty()) return;
        if (steps.front()()) steps.pop_front();
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Keeps the loop turning while steps wait.
        dialog.PostMessage(WM_APP, 0, 0);
    });
    const INT_PTR result = dialog.DoModal();
    platform::headless::RemoveMessageSpy(spy);
    return result;
}

// The centre of a window on the screen.
inline POINT CentreOf(HWND window)
{
    RECT r {};
    GetWindowRect(window, &r);
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

inline ModalStep ClickOn(std::function<HWND()> window)
{
    return [window] {
        const POINT p = CentreOf(window());
        platform::headless::Click(p.x, p.y);
        return true;
    };
}

inline ModalStep Type(std::wstring text)
{
    return [text] {
        platform::headless::TypeText(text);
        return true;
    };
}

inline ModalStep Press(int key)
{
    return [key] {
        platform::headless::PressKey(key);
        return true;
    };
}

inline ModalStep Do(std::function<void()> action)
{
    return [action] {
        action();
        return true;
    };
}

inline ModalStep WaitFor(std::function<bool()> condition) { return condition; }

}  // namespace logintest
