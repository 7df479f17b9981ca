// Steps run inside the staged frame's message loop: one step a timer tick, a few idle ticks
// between them so that posted work arrives, and the frame closed after the last one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "TestWindowKit.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/core/Handle.h"

namespace framepagestaged {

struct FrameScript {
    std::vector<std::function<void()>> steps;
    std::size_t next { 0 };
    int idle { 0 };
    Veko::Utility::Handle<Veko::Interface::UIFrameI> frame;
};

inline FrameScript& CurrentFrameScript()
{
    static FrameScript script;
    return script;
}

inline void RunFrameStep(HWND, UINT, UINT_PTR id, DWORD)
{
    FrameScript& script = CurrentFrameScript();
    const HWND main = script.frame ? script.frame->GetMainWnd() : HWND();
    if (!main || ++script.idle < 4) {
        if (script.idle > 400) ::KillTimer(HWND(), id);
        return;
    }
    script.idle = 0;
    if (script.next < script.steps.size()) {
        script.steps[script.next++]();
        return;
    }
    ::KillTimer(HWND(), id);
    ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 1);
}

// Runs the frame's main loop through `steps`; answers how many ran.
inline std::size_t RunFrame(const Veko::Utility::Handle<Veko::Interface::UIFrameI>& frame,
                            std::vector<std::function<void()>> steps)
{
    FrameScript& script = CurrentFrameScript();
    script = {};
    script.frame = frame;
    script.steps = std::move(steps);
    const bool unattended = platform::headless::IsUnattended();
    platform::headless::SetUnattended(false);
    ::SetTimer(HWND(), 0, 20, &RunFrameStep);
    frame->RunMainFrame({});
    platform::headless::SetUnattended(unattended);
    const std::size_t ran = script.next;
    script = {};
    return ran;
}

// The calls of one kit window, by operation.
inline int CountCalls(const std::vector<frametest::WindowCall>& calls, const std::wstring& window,
                      const std::wstring& operation)
{
    int count = 0;
    for (const auto& call : calls) count += call.window.rfind(window, 0) == 0 && call.operation == operation;
    return count;
}

}  // namespace framepagestaged
