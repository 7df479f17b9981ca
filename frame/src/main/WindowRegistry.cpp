#include "frame/main/WindowRegistry.h"

#include <algorithm>
#include <mutex>

#include "platform/afx/afxwin.h"
#include "platform/winuser.h"

namespace {

using WindowRegistryGuard = std::lock_guard<Veko::Utility::RecMutex>;

template <class Value>
Value FindIn(const std::map<std::wstring, Value>& map, const std::wstring& key)
{
    const auto found = map.find(key);
    return found == map.end() ? Value {} : found->second;
}

}  // namespace

void DestroyOwnedWindow(HWND window)
{
    // The object is looked up first: the window leaves the handle map when it is destroyed.
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (::IsWindow(window)) ::DestroyWindow(window);
    delete object;
}

void WindowRegistry::RegisterNamedWindow(const std::wstring& name, HWND window)
{
    WindowRegistryGuard guard(m_lock);
    m_namedWindows[name] = window;
    if (::IsWindow(window)) ::ShowWindow(window, SW_SHOW);
}

HWND WindowRegistry::FindNamedWindow(const std::wstring& name)
{
    WindowRegistryGuard guard(m_lock);
    return FindIn(m_namedWindows, name);
}

void WindowRegistry::AddPageDesktop(const std::wstring& pageId, HWND window)
{
    WindowRegistryGuard guard(m_lock);
    m_pageDesktops.emplace(pageId, window);
}

HWND WindowRegistry::FindPageDesktop(const std::wstring& pageId)
{
    WindowRegistryGuard guard(m_lock);
    return FindIn(m_pageDesktops, pageId);
}

void WindowRegistry::DestroyPageDesktop(const std::wstring& pageId)
{
    WindowRegistryGuard guard(m_lock);
    const auto found = m_pageDesktops.find(pageId);
    if (found == m_pageDesktops.end()) return;
    // Dropped first, so that the window's own destruction never finds itself here.
    const HWND window = found->second;
    m_pageDesktops.erase(found);
    DestroyOwnedWindow(window);
}

void WindowRegistry::DestroyAllPageDesktops()
{
    std::vector<HWND> windows;
    {
        WindowRegistryGuard guard(m_lock);
        for (const auto& [id, window] : m_pageDesktops) windows.push_back(window);
        m_pageDesktops.clear();
        for (auto& [name, window] : m_namedWindows)
            if (std::find(windows.begin(), windows.end(), window) != windows.end()) window = HWND();
    }
    for (const HWND window : windows) DestroyOwnedWindow(window);
}

void WindowRegistry::RegisterFocusWindow(const std::wstring& name, ContentWindowHolder* holder)
{
    WindowRegistryGuard guard(m_lock);
    m_focusObjects[name] = holder;
}

ContentWindowHolder* WindowRegistry::FindFocusWindow(const std::wstring& name)
{
    WindowRegistryGuard guard(m_lock);
    return FindIn(m_focusObjects, name);
}

void WindowRegistry::UnregisterFocusWindow(const std::wstring& name)
{
    WindowRegistryGuard guard(m_lock);
    m_focusObjects.erase(name);
}

WindowRegistry& GetWindowRegistry()
{
    // Never deleted: windows may look it up while static objects go.
    static WindowRegistry* const registry = new WindowRegistry;
    return *registry;
}
