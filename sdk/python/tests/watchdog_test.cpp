// The watchdog of calls into scripts: its limit, nesting, races with calls that end, threads
// with limits of their own, and the interruption of every call at once.
#include "PythonTestKit.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "vekopython/Gil.h"
#include "vekopython/ScriptWatchdog.h"

namespace vekopythontest {

namespace {

using Clock = std::chrono::steady_clock;
using Veko::Python::GilGuard;
using Veko::Python::ScriptCallGuard;

struct Outcome {
    std::string error;
    long long ms { 0 };
    bool expired { false };
};

Outcome RunUnder(const char* code, std::uint32_t limitMs, std::uint32_t innerLimitMs = 0)
{
    GilGuard gil;
    ScriptCallGuard guard(limitMs);
    const auto begin = Clock::now();
    PyObject* globals = nullptr;
    if (innerLimitMs == 0) {
        globals = RunModuleCode(code);
    } else {
        ScriptCallGuard inner(innerLimitMs);
        globals = RunModuleCode(code);
    }
    Outcome outcome;
    outcome.ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
    outcome.error = TakeErrorType();
    outcome.expired = guard.Expired();
    Py_XDECREF(globals);
    return outcome;
}

constexpr const char* Forever = "while True: pass\n";

TEST(ScriptWatchdog, InterruptsALoopingScriptOnceItsLimitPassed)
{
    const Outcome outcome = RunUnder(Forever, 100);
    EXPECT_EQ(outcome.error, "TimeoutError");
    EXPECT_GE(outcome.ms, 100) << "never before its limit";
    EXPECT_TRUE(outcome.expired);

    const Outcome quick = RunUnder("x = sum(range(1000))\n", 100);
    EXPECT_EQ(quick.error, "");
    EXPECT_FALSE(quick.expired);
}

TEST(ScriptWatchdog, ANestedGuardKeepsTheOuterDeadline)
{
    const Outcome outcome = RunUnder(Forever, 300, 50);
    EXPECT_EQ(outcome.error, "TimeoutError");
    EXPECT_GE(outcome.ms, 300);
}

TEST(ScriptWatchdog, CallsThatEndAsTheirLimitPassesLeaveNothingPending)
{
    // Each call ends just inside its limit; the guard then stands a while longer with the GIL
    // let go (as native code that converts a result may), so the watchdog's TimeoutError
    // meets a call that is over.
    constexpr const char* JustInside =
        "import time\n"
        "end = time.monotonic() + 0.0009\n"
        "while time.monotonic() < end: pass\n";
    int late = 0;
    for (int i = 0; i < 1000; ++i) {
        GilGuard gil;
        {
            ScriptCallGuard guard(1);
            PyObject* globals = RunModuleCode(JustInside);
            TakeErrorType();
            Py_XDECREF(globals);
            Veko::Python::GilRelease release;
            std::this_thread::sleep_for(std::chrono::microseconds(500 * (i % 5)));
            if (guard.Expired()) ++late;
        }
        PyObject* after = RunModuleCode("x = 0\nfor i in range(2000): x += i\n");
        ASSERT_TRUE(after) << "call " << i << " left " << TakeErrorType() << " pending";
        Py_DECREF(after);
    }
    EXPECT_GT(late, 0) << "no deadline met a call that was over";
}

TEST(ScriptWatchdog, EachThreadStopsAtItsOwnLimit)
{
    // Limits far apart: on a loaded machine the shorter call waits for the GIL well past its
    // own limit, but never as long as the other's.
    Outcome shorter, longer;
    std::thread first([&] { shorter = RunUnder(Forever, 100); });
    std::thread second([&] { longer = RunUnder(Forever, 3000); });
    first.join();
    second.join();
    EXPECT_EQ(shorter.error, "TimeoutError");
    EXPECT_EQ(longer.error, "TimeoutError");
    EXPECT_GE(shorter.ms, 100);
    EXPECT_GE(longer.ms, 3000);
    EXPECT_LT(shorter.ms, longer.ms);
}

TEST(ScriptWatchdog, OneCallStopsEveryGuardedCall)
{
    std::atomic<int> entered { 0 };
    Outcome outcomes[2];
    std::vector<std::thread> threads;
    for (Outcome& outcome : outcomes) {
        threads.emplace_back([&] {
            GilGuard gil;
            ScriptCallGuard guard(0);
            ++entered;
            PyObject* globals = RunModuleCode(Forever);
            outcome.error = TakeErrorType();
            outcome.expired = guard.Expired();
            Py_XDECREF(globals);
        });
    }
    while (entered.load() < 2) std::this_thread::yield();
    Veko::Python::InterruptAllScriptCalls();
    for (std::thread& thread : threads) thread.join();
    for (const Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.error, "TimeoutError");
        EXPECT_TRUE(outcome.expired);
    }
}

TEST(ScriptWatchdog, RunsTheExpiryCallbackOnce)
{
    std::atomic<int> expiries { 0 };
    {
        GilGuard gil;
        ScriptCallGuard guard(50, [&] { ++expiries; });
        PyObject* globals = RunModuleCode(Forever);
        EXPECT_EQ(TakeErrorType(), "TimeoutError");
        Py_XDECREF(globals);
        Veko::Python::InterruptAllScriptCalls();
    }
    EXPECT_EQ(expiries.load(), 1);
}

}  // namespace

}  // namespace vekopythontest
