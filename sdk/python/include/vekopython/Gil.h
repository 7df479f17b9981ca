// The GIL rule: every native path that touches a Python object holds the interpreter's lock
// for the whole touch. GilGuard takes it on any thread (guards nest) and gives it back on
// every exit; GilRelease lets a thread that holds it, however deeply, wait for others without
// it. Both do nothing while no interpreter runs, so code that may meet scripts also runs in
// programs without one.
#pragma once

namespace Veko::Python {

class GilGuard {
public:
    GilGuard();
    ~GilGuard();
    GilGuard(const GilGuard&) = delete;
    GilGuard& operator=(const GilGuard&) = delete;

private:
    bool m_taken { false };
    int m_state { 0 };
};

class GilRelease {
public:
    GilRelease();
    ~GilRelease();
    GilRelease(const GilRelease&) = delete;
    GilRelease& operator=(const GilRelease&) = delete;

private:
    void* m_thread { nullptr };
};

// True when an interpreter runs and the calling thread holds its lock.
bool HoldsGil();
// True when an interpreter runs in the process.
bool InterpreterRuns();

}  // namespace Veko::Python
