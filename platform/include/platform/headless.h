// The headless backend's test API: a virtual screen without a display.
//
// Input is injected at screen points as the hardware would deliver it (hit-testing, capture,
// low-level hooks and double-click detection apply); it is queued for the windows' threads and
// handled when those threads pump. Call from the UI thread unless noted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/winuser.h"

namespace platform::headless {

// False when a desktop backend drives a real display.
bool IsHeadless();

// ---- Unattended runs ----
// Headless with VEKO_HEADLESS set, nobody answers the dialogs: a message box or modal dialog
// then takes its default answer as soon as its loop has nothing else to do (scripted answers
// and posted input come first) and writes its caption, texts and answer on standard error.
// A program that plays the user switches this off; without VEKO_HEADLESS it is off until set.
void SetUnattended(bool unattended);
bool IsUnattended();

// ---- Input at screen points ----
void MouseMove(int x, int y);
void MouseDown(int x, int y, int button = 0);  // 0 left, 1 right, 2 middle
void MouseUp(int x, int y, int button = 0);
void Click(int x, int y, int button = 0);
void DoubleClick(int x, int y);
void MouseWheel(int x, int y, int delta);
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
void PressKey(int virtualKey);
// Types each character through the US keymap (shift pressed where needed).
void TypeText(const std::wstring& text);

// ---- Pumping and time ----
// Retrieves, translates and dispatches the calling thread's messages until none is left.
// Returns how many were dispatched; stops after `limit` (a window that never validates).
int PumpUntilIdle(int limit = 100000);
// Moves the virtual clock (switching it on if needed) so that due timers and hovers fire.
void AdvanceClock(std::uint64_t ms);

// Holds the virtual clock still from its construction to its destruction, starting at the real
// time. A fixture declares it first (its first base or member): a timer or hover armed before the
// first AdvanceClock would otherwise count from the real clock, and a slow machine's delay
// between the two steps would count as waiting. Lets the clock go only if it switched it on.
class HeldClock {
public:
    HeldClock();
    ~HeldClock();
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

private:
    bool m_switchedOn { false };
};

// ---- Captures ----
PixelBuffer CaptureWindow(HWND hwnd);  // the whole window, as composed on its top-level surface
PixelBuffer CaptureScreen();           // every visible top-level window, layered ones blended
bool CaptureWindowToPng(HWND hwnd, const std::string& utf8Path);
bool CaptureScreenToPng(const std::string& utf8Path);

// ---- Finding and dumping ----
// Depth-first from `under` (the desktop when null); null class or text matches any.
HWND FindWindowByText(const wchar_t* text, const wchar_t* className = nullptr, HWND under = HWND());
// One line per window: handle, class, text, window rectangle on screen, styles, visibility.
std::string DumpTree(HWND root = HWND());

// ---- Message spying (any thread may install; records come on the delivering thread) ----
struct SpyRecord {
    HWND hwnd;
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    bool sent { false };  // sent, not dispatched from the queue
};
int AddMessageSpy(std::function<void(const SpyRecord&)> spy);
void RemoveMessageSpy(int id);

// Records every delivered message while it lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<SpyRecord> Records() const;
    // The messages delivered to any of `windows`, in order, leaving out `ignore`.
    std::vector<UINT> MessagesFor(std::vector<HWND> windows, std::vector<UINT> ignore = {}) const;
    void Clear();

private:
    struct Impl;
    Impl* m_impl { nullptr };
};

// Readable message names for failure output ("WM_CREATE", or the number in hex).
std::string MessageName(UINT message);

// ---- Screens ----
struct MonitorConfig {
    RECT rcMonitor;
    RECT rcWork;
};
// The first monitor is the primary one. An empty list restores one 1920x1080 monitor.
void SetMonitors(const std::vector<MonitorConfig>& monitors);
// The display adapters EnumDisplayDevicesW lists, in this order, in place of one attached
// adapter per monitor; `name` is a monitor's name as GetMonitorInfoW gives it ("\\.\DISPLAY1")
// or any other. Lets a test order them otherwise and add mirroring drivers or adapters that are
// not attached to the desktop. SetMonitors keeps the list; an empty list goes back to the default.
struct DisplayDeviceConfig {
    std::wstring name;
    DWORD stateFlags { DISPLAY_DEVICE_ATTACHED_TO_DESKTOP };
};
void SetDisplayDevices(const std::vector<DisplayDeviceConfig>& devices);
void SetScreenDpi(int dpi);

}  // namespace platform::headless
