#include "sdk/matrix/CCSLock.h"

namespace Veko::Matrix {

CCSLock::CCSLock() { ::InitializeCriticalSection(&m_section); }

CCSLock::~CCSLock() { ::DeleteCriticalSection(&m_section); }

void CCSLock::Enter()
{
    ::EnterCriticalSection(&m_section);
    // Nested entries live in the counter alone: the section stays held once.
    if (++m_depth > 1) ::LeaveCriticalSection(&m_section);
}

void CCSLock::Leave()
{
    if (--m_depth == 0) ::LeaveCriticalSection(&m_section);
}

CAutoLock::CAutoLock(CCSLock& lock) : m_lock(lock)
{
    m_lock.Enter();
    ++m_entries;
}

CAutoLock::~CAutoLock()
{
    for (; m_entries > 0; --m_entries) m_lock.Leave();
}

}  // namespace Veko::Matrix
