// The process-wide list of the monitors attached to the desktop, with their work areas: one
// record per display adapter that is attached to the desktop and no mirroring driver, the
// primary one first. The frame places and maximises its windows by it.
//
// Threads: the monitor-watch thread keeps the list up to date; the user-interface thread reads
// it. One lock guards the list; every operation holds it for its whole work, and those that
// answer records answer copies. The watch thread reaches the frame only by posting
// MonitorsChangedMsg. StartMonitorWatch and StopMonitorWatch belong to the frame component's
// start and stop (one thread).
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/wintypes.h"

// Posted to the main frame when a known monitor's work area changed; wParam and lParam 0.
constexpr UINT MonitorsChangedMsg = 0x400 + 2;

struct MonitorRecord {
    std::wstring identifier;  // the adapter's device name, also the frame's screen name
    std::wstring deviceKey;
    bool primary { false };
    RECT workArea;  // virtual-screen coordinates
    HMONITOR handle;  // none until a refresh matched the record
};

// Replaces the list from the display adapters; the records have no handles yet.
void RebuildMonitorList();
// Matches the system's monitors to the records by device name and updates work areas and
// handles; true when a monitor already matched before changed its work area.
bool RefreshWorkAreas();
int GetMonitorCount();
// A copy of the first record, or an empty one.
MonitorRecord GetFirstMonitor();
// Moves the window onto the work area of the record at `index` while the system still has
// that monitor.
void MoveWindowToMonitor(HWND window, int index);
// False when the rectangle's centre lies in a record's work area (right and bottom edges
// excluded); otherwise the rectangle becomes GetNearestMonitorWorkArea(window): true.
bool FitRectToMonitors(HWND window, RECT& rect);
// The work area of the record whose monitor is nearest to the window; empty when no record
// has that monitor.
RECT GetNearestMonitorWorkArea(HWND window);

// Starts the watch thread: a pass at once, then one per period. Each pass rebuilds the list
// when the number of monitors changed, then refreshes the work areas, and posts
// MonitorsChangedMsg to `mainFrame()` (when it is a window) on a change. Nothing when the
// thread runs already.
void StartMonitorWatch(std::function<HWND()> mainFrame, std::chrono::milliseconds period = std::chrono::milliseconds(3000));
// Wakes the thread and waits for its end, so that nothing of the library runs on it after
// this returns. Nothing when it does not run.
void StopMonitorWatch();
