/*
 * Keeps two maps for the whole process, names to content window holders and screen ids to window
 * handles, in one registry that GetFrameRegistry makes on first use. Holders are only pointed to
 * and not freed here, while closing a screen also destroys its window. Entries leave the map
 * before their windows are destroyed, because a window that goes may call back into the registry.
 */
#include "frame/main/FrameRegistry.h"

#include <cstdint>
#include <memory>

#include "frame/main/WindowRegistry.h"
#include "platform/winuser.h"

namespace {

std::unique_ptr<FrameRegistry> g_registry;
ScreenStateSaver g_screenStateSaver = nullptr;

}  // namespace

ContentWindowHolder* NoHolderMarker() { return reinterpret_cast<ContentWindowHolder*>(~std::uintptr_t { 0 }); }

void FrameRegistry::SetNamedContentWindow(const std::wstring& name, ContentWindowHolder* holder)
{
    // The marker has all bits set, an address no holder has, and leaves the earlier entry in
    // place. A null holder is different: it is stored and replaces the entry.
    if (holder == NoHolderMarker()) return;
    m_named[name] = holder;
}

ContentWindowHolder* FrameRegistry::FindNamedContentWindow(const std::wstring& name) const
{
    const auto found = m_named.find(name);
    return found == m_named.end() ? nullptr : found->second;
}

NamedContentWindows FrameRegistry::ListNamedContentWindows() const { return m_named; }

void FrameRegistry::ClearNamedContentWindows() { m_named.clear(); }

void FrameRegistry::RegisterScreenWindow(const std::wstring& screenId, HWND window)
{
    // emplace keeps the first window registered for an id; a later one is ignored until the screen
    // is closed.
    m_screens.emplace(screenId, window);
}

HWND FrameRegistry::FindScreenWindow(const std::wstring& screenId) const
{
    const auto found = m_screens.find(screenId);
    return found == m_screens.end() ? HWND() : found->second;
}

void FrameRegistry::CloseScreenWindow(const std::wstring& screenId)
{
    const auto found = m_screens.find(screenId);
    if (found == m_screens.end()) return;
    const HWND window = found->second;
    m_screens.erase(found);
    DestroyOwnedWindow(window);
}

void FrameRegistry::ShowAllScreens(int showCommand) const
{
    for (const auto& [id, window] : m_screens) {
        if (::IsWindow(window)) ::ShowWindow(window, showCommand);
    }
}

void FrameRegistry::CloseAllScreens()
{
    m_named.clear();
    // Called while the map is still full and no window has been destroyed by this method yet.
    if (g_screenStateSaver) g_screenStateSaver(m_screens);
    // Taken out first: a screen that closes others while it goes finds an empty map.
    const ScreenWindows screens = std::move(m_screens);
    // A moved-from map need not be empty, so it is cleared explicitly.
    m_screens.clear();
    for (const auto& [id, window] : screens) {
        // Checked on each turn, since destroying one screen may have taken another with it.
        if (::IsWindow(window)) DestroyOwnedWindow(window);
    }
}

FrameRegistry& GetFrameRegistry()
{
    if (!g_registry) g_registry = std::make_unique<FrameRegistry>();
    return *g_registry;
}

void DestroyFrameRegistry() { g_registry.reset(); }

void SetScreenStateSaver(ScreenStateSaver saver) { g_screenStateSaver = saver; }
