// The process-wide registry of the frame's own cells and of the screen windows:
//   named content windows  a cell's moduleName -> its holder ("ZRToolBar", "ZRStatusBar", ...);
//   screen windows         screen id text -> the screen window, owned here;
//   active screen          the screen window activated last, or none.
// Created on first use; the frame component's stop closes the screens and destroys it, and a
// later use creates it again. User-interface thread only; no lock.
#pragma once

#include <map>
#include <string>

#include "platform/wintypes.h"

class ContentWindowHolder;

using NamedContentWindows = std::map<std::wstring, ContentWindowHolder*>;
using ScreenWindows = std::map<std::wstring, HWND>;

// What a cell without a holder hands in: it changes nothing.
ContentWindowHolder* NoHolderMarker();

class FrameRegistry {
public:
    // Ignores the no-holder marker.
    void SetNamedContentWindow(const std::wstring& name, ContentWindowHolder* holder);
    ContentWindowHolder* FindNamedContentWindow(const std::wstring& name) const;
    NamedContentWindows ListNamedContentWindows() const;
    // The main frame's destruction empties the map.
    void ClearNamedContentWindows();

    // The first window registered for an identifier stays.
    void RegisterScreenWindow(const std::wstring& screenId, HWND window);
    HWND FindScreenWindow(const std::wstring& screenId) const;
    // Drops the entry, then destroys the window and deletes its window object.
    void CloseScreenWindow(const std::wstring& screenId);
    // ShowWindow with the command on every registered screen window that still exists.
    void ShowAllScreens(int showCommand) const;
    // Empties the named map, hands the screen map to the screen-state saver, destroys every
    // screen window that still exists (deleting its window object) and empties the screen map.
    void CloseAllScreens();

    void SetActiveScreen(HWND window) { m_activeScreen = window; }
    void ClearActiveScreen() { m_activeScreen = HWND(); }
    HWND GetActiveScreen() const { return m_activeScreen; }

private:
    NamedContentWindows m_named;
    ScreenWindows m_screens;
    HWND m_activeScreen;
};

FrameRegistry& GetFrameRegistry();
// Frees the registry (component stop); the next GetFrameRegistry makes a new one.
void DestroyFrameRegistry();

// Stores the screens' placements before CloseAllScreens destroys them; null for none. Set once
// by the code that keeps the screen records; it outlives every registry.
using ScreenStateSaver = void (*)(const ScreenWindows& screens);
void SetScreenStateSaver(ScreenStateSaver saver);
