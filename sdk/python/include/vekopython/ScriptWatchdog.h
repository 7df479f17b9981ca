// The watchdog of calls into scripts: a guard around one call, on any thread, with the
// caller's limit in milliseconds (0: none). Once the limit passed, the guard's expiry callback
// runs (on the watchdog's own thread, briefly, without the GIL) and the calling thread gets
// TimeoutError (a subclass whose text names it: "TimeoutError: the script ran past its time
// limit") at its next Python instruction. A guard inside another on the same thread
// keeps the outer deadline. A call that ends first leaves nothing pending, even when the limit
// passes as it ends. A script blocked in a C call is not interrupted before it returns.
//
// Threads: guards are made and ended by the thread that calls the script, holding the GIL;
// the watchdog's thread takes the GIL only to hand a thread its TimeoutError. Each library
// that links this has its own watchdog.
#pragma once

#include <cstdint>
#include <functional>

namespace Veko::Python {

class ScriptCallGuard {
public:
    ScriptCallGuard(std::uint32_t limitMs, std::function<void()> onExpiry = {});
    ~ScriptCallGuard();
    ScriptCallGuard(const ScriptCallGuard&) = delete;
    ScriptCallGuard& operator=(const ScriptCallGuard&) = delete;

    // The limit passed (or every call was stopped) while this guard stood.
    bool Expired() const;

private:
    std::uint64_t m_id { 0 };  // 0: a nested guard, which leaves the call to the outer one
};

// Stops every guarded call now, as if its limit had passed.
void InterruptAllScriptCalls();

}  // namespace Veko::Python
