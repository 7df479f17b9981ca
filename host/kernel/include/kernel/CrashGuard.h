// The guards around every call the message centres make into component code. Anything that
// escapes a handler or a recycler ends the process after a crash report; faults reach the
// process-wide signal handlers (CrashReport.h) on the thread's own alternate stack.
#pragma once

#include <utility>

#include "kernel/CrashReport.h"

namespace Veko::Kernel {

template <class Call>
void RunInCrashGuard(Call&& call) noexcept
{
    EnsureCrashStack();
    try {
        std::forward<Call>(call)();
    } catch (...) {
        MsgCenterCrashFilter();
    }
}

template <class Call>
void RunInRecyclerGuard(Call&& call) noexcept
{
    EnsureCrashStack();
    try {
        std::forward<Call>(call)();
    } catch (...) {
        RecyclerCrashFilter();
    }
}

}  // namespace Veko::Kernel
