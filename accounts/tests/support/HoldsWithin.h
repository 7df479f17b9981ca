#pragma once
// Waits on a condition with a deadline, for the tests where the real components meet.
#include <chrono>
#include <functional>
#include <thread>

namespace accounttest {

// True once the condition holds, false when the time ran out first.
inline bool HoldsWithin(const std::function<bool()>& condition,
    std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace accounttest
