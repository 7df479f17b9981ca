// One strategy message queued on the strategy platform's worker pool, and the pool itself.
//
// A task names the instance it is for; a worker runs it by looking the instance up in the
// process's manager and handing it the message, holding the instance while it handles it. A
// task whose instance (or manager) is gone does nothing. The pool is the message centres'
// pool with the strategy platform's settings: 5 workers at start, at most 30, growing only
// when none is idle, keeping no more than 5 idle.
#pragma once

#include <string>
#include <utility>

#include "sdk/component/StrategyI.h"
#include "sdk/core/ThreadPool.h"

namespace Veko::Strategy {

struct Task {
    std::wstring StgyId;
    TMsgParam Message;

    // On a worker thread; never lets an exception out (the instance ends the process first).
    void Run();
    void operator()() { Run(); }
};

inline constexpr Utility::ThreadPoolSettings StrategyPoolSettings { 15, 30, 1, 5 };

class StrategyPool : public Utility::ThreadPool<Task> {
public:
    explicit StrategyPool(StopSleep stopSleep = {}) : ThreadPool(std::move(stopSleep), StrategyPoolSettings) {}
};

}  // namespace Veko::Strategy
