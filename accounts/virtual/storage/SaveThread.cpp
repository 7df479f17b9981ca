/*
 * Makes one Save call on the store for a save signal, on a thread of its own, until a stop is
 * signalled.
 */
#include "virtual/storage/SaveThread.h"

#include "platform/clock.h"
#include "virtual/storage/LocalAccountStorage.h"

namespace Veko::Account {

namespace {
thread_local SaveThread* t_current = nullptr;
}  // namespace

SaveThread* SaveThread::Current() { return t_current; }

void SaveThread::Wake()
{
    m_pending.store(true);
    ::SetEvent(m_saveEvent.GetHandle());
}

void SaveThread::Stop()
{
    ::SetEvent(m_stopEvent.GetHandle());
    m_running.store(false);
    GetThreadControl().Join();
}

void SaveThread::run()
{
    t_current = this;
    const HANDLE events[2] = { m_stopEvent.GetHandle(), m_saveEvent.GetHandle() };
    while (m_running.load()) {
        // When both events are signalled the lower index wins, so a stop goes ahead of a waiting
        // save.
        const DWORD result = ::WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (result != WAIT_OBJECT_0 + 1) continue;
        m_store->Save();
        m_lastSaveTime.store(::GetTickCount());
    }
}

}  // namespace Veko::Account
