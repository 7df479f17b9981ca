// The process-wide registry through which the frame's windows find the page desktops and the
// focused content-window holder without holding pointers to one another:
//   named windows   name -> window ("CD" the current page desktop, "CMD" the main frame's);
//   page desktops   page id text -> the desktop window, owned here;
//   focus objects   name -> holder ("CFC" the focused holder), not owned.
// Created on first use, it lives until the process ends. Callers are on the user-interface
// thread; every operation still holds the registry's recursive lock for its whole duration,
// also while it shows or destroys a window.
#pragma once

#include <map>
#include <string>

#include "platform/wintypes.h"
#include "sdk/core/RecMutex.h"

class ContentWindowHolder;

class WindowRegistry {
public:
    // Replaces the name's window and shows a live one (SW_SHOW); an empty handle keeps the
    // name with no window.
    void RegisterNamedWindow(const std::wstring& name, HWND window);
    // None when the name is missing or holds no window.
    HWND FindNamedWindow(const std::wstring& name);

    // The first window registered for an identifier stays.
    void AddPageDesktop(const std::wstring& pageId, HWND window);
    HWND FindPageDesktop(const std::wstring& pageId);
    // Destroys the window, deletes its window object and drops the entry; nothing for an
    // identifier that is not registered.
    void DestroyPageDesktop(const std::wstring& pageId);
    // The same for every registered page desktop, when the frame ends; the names that held one
    // hold none afterwards.
    void DestroyAllPageDesktops();

    void RegisterFocusWindow(const std::wstring& name, ContentWindowHolder* holder);
    ContentWindowHolder* FindFocusWindow(const std::wstring& name);
    void UnregisterFocusWindow(const std::wstring& name);

private:
    Veko::Utility::RecMutex m_lock;
    std::map<std::wstring, HWND> m_namedWindows;
    std::map<std::wstring, HWND> m_pageDesktops;
    std::map<std::wstring, ContentWindowHolder*> m_focusObjects;
};

WindowRegistry& GetWindowRegistry();

// Destroys a window the frame's registries own, then deletes its framework window object.
void DestroyOwnedWindow(HWND window);
