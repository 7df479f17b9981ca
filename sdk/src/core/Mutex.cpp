#include "sdk/core/Mutex.h"

#include "sdk/core/Exception.h"

namespace Veko::Utility {

Mutex::Mutex()
{
    pthread_mutexattr_t attributes;
    int rc = pthread_mutexattr_init(&attributes);
    if (rc == 0) rc = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
    if (rc == 0) rc = pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (rc != 0) throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void Mutex::lock()
{
    if (const int rc = pthread_mutex_lock(&m_mutex); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
}

void Mutex::unlock()
{
    if (const int rc = pthread_mutex_unlock(&m_mutex); rc != 0)
        throw ThreadSyscallException(VEKO_WFILE, __LINE__, rc);
}

}  // namespace Veko::Utility
