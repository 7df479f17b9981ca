// Plays the user of a modal dialog: steps run one per idle turn of the dialog's loop (the
// dialog's WM_KICKIDLE), each returning true when it is done; a step that waits returns false
// and is asked again. Input goes in through the headless backend at the controls' screen
// centres. Past the time limit the dialog is cancelled.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace logintest {

using ModalStep = std::function<bool()>;

// Plays the steps on the idle turns of the dialog that `isDialog` picks, whoever runs it (a
// program's own start-up included); the spy's id, for platform::headless::RemoveMessageSpy.
inline int PlayModalScript(std::function<bool(HWND)> isDialog, std::deque<ModalStep> steps,
                           std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    auto left = std::make_shared<std::deque<ModalStep>>(std::move(steps));
    return platform::headless::AddMessageSpy([=](const platform::headless::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || !isDialog(r.hwnd)) return;
        if (std::chrono::steady_clock::now() > until) {
            left->clear();
            ::PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (left->empty()) return;
        if (left->front()()) left->pop_front();
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Keeps the loop turning while steps wait.
        ::PostMessageW(r.hwnd, WM_APP, 0, 0);
    });
}

inline INT_PTR RunModalScript(CDialog& dialog, std::deque<ModalStep> steps, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const int spy = PlayModalScript([&](HWND window) { return window == dialog.GetSafeHwnd(); }, std::move(steps), limit);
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
