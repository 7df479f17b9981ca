// Runs test steps from inside a menu's tracking loop, one thread timer apart, so that each step
// sees what the one before did.
#pragma once

#include <functional>
#include <vector>

#include "platform/headless.h"
#include "platform/winuser.h"

namespace menutest {

inline void InLoopSteps(std::vector<std::function<void()>> steps)
{
    static std::vector<std::function<void()>> pending;
    pending = std::move(steps);
    static TIMERPROC next = [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(HWND(), id);
        if (pending.empty()) return;
        auto step = pending.front();
        pending.erase(pending.begin());
        if (!pending.empty()) SetTimer(HWND(), 0, 10, next);
        step();
        platform::headless::AdvanceClock(20);
    };
    SetTimer(HWND(), 0, 10, next);
    platform::headless::AdvanceClock(20);
}

}  // namespace menutest
