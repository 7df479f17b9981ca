#include "sdk/core/Mutex.h"

#include <cerrno>

#include "sdk/core/Exception.h"

namespace Veko::Utility {

namespace {

bool HeldBy(const std::atomic<pthread_t>& owner, pthread_t self)
{
    return pthread_equal(owner.load(std::memory_order_relaxed), self) != 0;
}

}  // namespace

Mutex::Mutex()
{
    if (const int rc = pthread_mutex_init(&m_mutex, nullptr); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void Mutex::lock()
{
    const pthread_t self = pthread_self();
    if (HeldBy(m_owner, self)) throw ThreadSyscallException(VEKO_WFILE, __LINE__, EDEADLK);
    if (const int rc = pthread_mutex_lock(&m_mutex); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
    m_owner.store(self, std::memory_order_relaxed);
}

void Mutex::unlock()
{
    if (!HeldBy(m_owner, pthread_self())) throw ThreadSyscallException(VEKO_WFILE, __LINE__, EPERM);
    m_owner.store(0, std::memory_order_relaxed);
    if (const int rc = pthread_mutex_unlock(&m_mutex); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
}

}  // namespace Veko::Utility
