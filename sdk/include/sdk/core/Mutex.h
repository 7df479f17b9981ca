// Mutex: the plain lock. Not re-entrant: a thread that holds it must not take it again.
//
// It remembers its owner, so that re-entry raises ThreadSyscallException with EDEADLK and an
// unlock by a thread that does not hold it raises it with EPERM, instead of being undefined.
// m_owner is written only by the thread that holds m_mutex.
#pragma once

#include <pthread.h>

#include <atomic>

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
    std::atomic<pthread_t> m_owner { 0 };
};

}  // namespace Veko::Utility
