#include "sdk/core/RecMutex.h"

#include <cerrno>

#include "sdk/core/Exception.h"

namespace Veko::Utility {

RecMutex::RecMutex()
{
    if (const int rc = pthread_mutex_init(&m_mutex, nullptr); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
}

RecMutex::~RecMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void RecMutex::LockFirst(pthread_t self)
{
    if (const int rc = pthread_mutex_lock(&m_mutex); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
    m_owner.store(self, std::memory_order_relaxed);
    m_count = 1;
}

bool RecMutex::tryLock()
{
    const pthread_t self = pthread_self();
    if (IsOwner(self)) {
        ++m_count;
        return true;
    }
    const int rc = pthread_mutex_trylock(&m_mutex);
    if (rc == EBUSY) return false;
    if (rc != 0) throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
    m_owner.store(self, std::memory_order_relaxed);
    m_count = 1;
    return true;
}

void RecMutex::UnlockLast()
{
    m_owner.store(0, std::memory_order_relaxed);
    if (const int rc = pthread_mutex_unlock(&m_mutex); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
}

void RecMutex::ThrowNotOwner()
{
    throw ThreadSyscallException(VEKO_WFILE, __LINE__, EPERM);
}

std::int32_t RecMutex::ReleaseAll()
{
    if (!IsOwner(pthread_self())) ThrowNotOwner();
    const std::int32_t count = m_count;
    m_count = 0;
    UnlockLast();
    return count;
}

void RecMutex::Reacquire(std::int32_t count)
{
    LockFirst(pthread_self());
    m_count = count;
}

}  // namespace Veko::Utility
