// Calls into script strategies and factories: under the GIL and the watchdog's limit, with a
// Python error reported (to the debugger output) and the caller's fallback answered instead.
// Without an interpreter the call simply runs.
#pragma once

#include <cstdint>
#include <functional>

namespace Veko::Strategy {

struct ScriptCallResult {
    std::int32_t value { 0 };
    // The watchdog's limit passed during the call.
    bool expired { false };
};

// `onExpiry` runs on the watchdog's thread once the limit passed (briefly, without the GIL).
ScriptCallResult CallScript(std::uint32_t limitMs, const std::function<std::int32_t()>& call, std::int32_t fallback,
                            std::function<void()> onExpiry = {});

// Stops every script call that is running now, as if its limit had passed.
void InterruptScriptCalls();

}  // namespace Veko::Strategy
