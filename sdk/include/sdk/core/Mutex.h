// Mutex: the plain lock. Not re-entrant: a thread that holds it must not take it again.
//
// Built on an error-checking mutex, so that re-entry and an unlock by a thread that does not
// hold it raise ThreadSyscallException (EDEADLK, EPERM) instead of being undefined.
#pragma once

#include <pthread.h>

#include "sdk/core/Noncopyable.h"

namespace Veko::Utility {

class Mutex : Veko::noncopyable {
public:
    Mutex();
    ~Mutex();

    void lock();
    void unlock();

private:
    pthread_mutex_t m_mutex;
};

}  // namespace Veko::Utility
