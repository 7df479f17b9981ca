// HeldSaveWakes: while one stands on a thread, the save threads that this thread's changes would
// wake are woken only when it ends (or at Release), each once, in the order of their first
// change. An order's own thread holds them across its send: the changes and their marks are made
// where they were and the save is marked pending at once, but the saver's wake (a system call
// for the waker, then a thread that takes the data lock and a core) comes after the request has
// gone. However the scope ends (its end, Release, an exception passing), the held wakes go, so
// no change is left without a save.
//
// Threads: a scope belongs to the thread that made it, and holds only that thread's changes.
// Scopes nest: a change is held by the innermost one not yet released.
#pragma once

#include <vector>

#include "sdk/core/Handle.h"

namespace Veko::Account {

class SaveThread;

class HeldSaveWakes {
public:
    HeldSaveWakes();
    ~HeldSaveWakes();
    HeldSaveWakes(const HeldSaveWakes&) = delete;
    HeldSaveWakes& operator=(const HeldSaveWakes&) = delete;

    // Wakes what is held; the thread's later changes are held by an outer scope or wake at once.
    void Release();

    // With a scope on the calling thread: marks `thread`'s save pending, holds its wake and
    // answers true. Without one: false, and the caller wakes it.
    static bool Hold(const Utility::Handle<SaveThread>& thread);

private:
    void WakeHeld();

    HeldSaveWakes* const m_outer;
    bool m_released { false };
    // In the order of their first change; the first apart, so that a scope over one account's
    // changes (an order's road) takes no block for it.
    Utility::Handle<SaveThread> m_first;
    std::vector<Utility::Handle<SaveThread>> m_more;
};

}  // namespace Veko::Account
