#include "threads/StoppableThread.h"

#include "sdk/core/Exception.h"

namespace Veko::Login {

StoppableThread::~StoppableThread()
{
    if (m_joined) return;
    // The last handle goes only once run() has returned; on the thread itself this detaches.
    try {
        GetThreadControl().Join();
    } catch (...) {
    }
}

void StoppableThread::Join()
{
    std::lock_guard lock(m_joinLock);
    if (m_joined) return;
    Utility::ThreadControl control;
    try {
        control = GetThreadControl();
    } catch (const Utility::ThreadNotStartedException&) {
        return;
    }
    control.Join();
    m_joined = true;
}

}  // namespace Veko::Login
