// The embedded interpreter, started once per process (a module built on Boost.Python does
// not survive a second start). Start leaves the main thread holding the interpreter lock,
// Release gives it to the components' threads, and Finalize takes it back and ends the
// interpreter at shut-down. The test panel's later starts only take the lock again.
//
// Threads: the main thread.
#pragma once

namespace Veko::Host {

class HostPython {
public:
    // Initialises the interpreter, or takes its lock when it runs already.
    static void Start();
    // Releases the lock that Start left with the main thread; nothing when it holds none.
    static void Release();
    // When the interpreter runs: takes the lock and finalises it.
    static void Finalize();
};

}  // namespace Veko::Host
