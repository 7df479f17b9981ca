// ActiveWndMgr: the process-wide store behind the active desktop window service, a map from
// name (exact, letter case counts) to an opaque pointer-sized value that the caller gives and
// gets back. Made on first use and kept until the process ends, so entries outlive the
// service. Any thread; m_lock (recursive) guards m_windows for one map operation at a time and
// nothing is called under it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/core/RecMutex.h"

class ActiveWndMgr {
public:
    static ActiveWndMgr& Instance();

    // 0 when the name is not stored.
    std::uintptr_t Find(const std::wstring& name);
    void Remove(const std::wstring& name);
    void Store(const std::wstring& name, std::uintptr_t window);

private:
    Veko::Utility::RecMutex m_lock;
    std::map<std::wstring, std::uintptr_t> m_windows;
};
