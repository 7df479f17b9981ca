// The frame component's user-interface frame service, "Veko.Platform.Service.UIFrame". The
// slot order is shared by every library: never reorder. The window queries belong to the
// user-interface thread; the registered-window operations may come from any thread.
//
// Only the first two slots are pure: the later ones answer "nothing there" by default, so that
// a stand-in frame (tests, the host's probe) implements only what it plays.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/ContentWindowI.h"

namespace Veko::Interface {

// The cloud account's sign-in state, from the normal centre: an object whose "State" is "Open"
// or "Close".
inline constexpr std::uint32_t MsgCloudSignInState = 10000603;

class UIFrameI : public virtual ServiceInterfaceI {
public:
    // Runs the main window modally on the main thread; returns once it has closed.
    virtual void RunMainFrame(const std::map<std::wstring, std::wstring>& parameters) = 0;
    // Any thread: while the main window runs, posts window message 1027 with the id to it,
    // and the window has the instruction service run that deferred call; otherwise nothing.
    virtual void PostDeferredCall(std::uint32_t id) = 0;
    // The application's main window, or null when none runs.
    virtual HWND GetMainWnd() { return nullptr; }
    // With `actual` false the screen setting decides ("单屏" 1, "多屏" 2); else the monitors.
    virtual int GetScreenCount(bool actual) { (void)actual; return 1; }
    // Mode 1: the focused window of screen "0"'s page desktop; else the content-window
    // service's active window. Empty when there is none.
    virtual Utility::Handle<ContentWindowI> GetFocusContentWindow(int mode)
    {
        (void)mode;
        return {};
    }
    // The active screen window, else the main window, else null.
    virtual HWND GetActiveFrameWnd() { return GetMainWnd(); }
    // The window registered as "CD" (the current page desktop), or null.
    virtual HWND GetCurrentDesktopWnd() { return nullptr; }
    // The linkage group of the desktop's current tab; 0 when unknown.
    virtual int GetLinkageState(HWND desktop) { (void)desktop; return 0; }
    virtual bool GetSequenceLinkageTimerFlag(HWND desktop) { (void)desktop; return false; }
    // Passed on to the sound service ({SoundPath} or {SoundId}); nothing without it.
    virtual void PlaySound(const Json::Value& sound) { (void)sound; }
    // Named content windows opened outside the page desktops, in order of registration.
    virtual void CloseRegisteredWindow(const std::wstring& name) { (void)name; }
    virtual void CloseRegisteredWindowByHandle(Utility::Handle<ContentWindowI> window) { (void)window; }
    virtual void RegisterWindow(Utility::Handle<ContentWindowI> window) { (void)window; }
    virtual void CloseAllRegisteredWindows() {}
    virtual Utility::Handle<ContentWindowI> FindRegisteredWindow(const std::wstring& name)
    {
        (void)name;
        return {};
    }
};

}  // namespace Veko::Interface
