#include "frame/activity/ActiveWndMgr.h"

#include "sdk/core/Lock.h"

namespace {

using Lock = Veko::Utility::LockT<Veko::Utility::RecMutex>;

}  // namespace

ActiveWndMgr& ActiveWndMgr::Instance()
{
    // Never freed: the store lives as long as the process, past every static of the library.
    static ActiveWndMgr* const store = new ActiveWndMgr;
    return *store;
}

std::uintptr_t ActiveWndMgr::Find(const std::wstring& name)
{
    Lock lock(m_lock);
    const auto found = m_windows.find(name);
    return found == m_windows.end() ? 0 : found->second;
}

void ActiveWndMgr::Remove(const std::wstring& name)
{
    Lock lock(m_lock);
    m_windows.erase(name);
}

void ActiveWndMgr::Store(const std::wstring& name, std::uintptr_t window)
{
    Lock lock(m_lock);
    m_windows[name] = window;
}
