// The virtual screen: monitors, work areas, DPI, system metrics and system colours.
// Metrics are those of a 96-DPI Windows desktop; the DPI setting is reported, never applied.
#include "user_state.h"

#include <algorithm>

#include "platform/window_surface.h"

namespace platform::user {
namespace {

// Handles are the list index plus one, so that zero stays free as the null handle; MonitorOfLocked
// undoes the offset. A handle is only a position: after SetMonitors rebuilds the list, an old
// value names whichever monitor now sits at that index, or none.
HMONITOR MonitorHandle(size_t index) { return HMONITOR(static_cast<std::uint32_t>(index + 1)); }

// Index 0 gives "\\.\DISPLAY1". GetMonitorInfoW and the default adapter list both build names
// here, so szDevice can be matched against DeviceName as long as no test list replaces the
// adapters.
std::wstring MonitorName(size_t index) { return L"\\\\.\\DISPLAY" + std::to_wstring(index + 1); }

// The adapters as EnumDisplayDevicesW lists them: a test's list, else one per monitor.
std::vector<DisplayDevice> DisplayDevicesLocked()
{
    if (!State().displayDevices.empty()) return State().displayDevices;
    std::vector<DisplayDevice> devices;
    const auto& monitors = State().monitors;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const DWORD primary = monitors[i].primary ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0;
        devices.push_back({ MonitorName(i), DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | primary });
    }
    return devices;
}

// Copies at most room - 1 characters and then terminates, so 32 keeps 31 characters of a longer
// text. The room counts WCHARs, not bytes, and must be at least 1, since room - 1 would wrap
// around at 0.
void CopyText(const std::wstring& text, WCHAR* out, size_t room)
{
    const size_t n = std::min(text.size(), room - 1);
    std::copy_n(text.c_str(), n, out);
    out[n] = 0;
}

// The pointer leads into the shared list, so it may be used only while the caller still holds the
// lock; SetMonitors clears that list.
const Monitor* MonitorOfLocked(HMONITOR h)
{
    auto& m = State().monitors;
    // Valid values run from 1 to the monitor count; zero is the null handle and would underflow
    // the index below.
    if (!h || h.value > m.size()) return nullptr;
    return &m[h.value - 1];
}

long long Overlap(const RECT& a, const RECT& b)
{
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides are tested before multiplying, because two negative extents would give a positive
    // area: rectangles 10 apart both ways have w = -10 and h = -10, a product of 100. Rectangles
    // that merely touch count as 0.
    return (w > 0 && h > 0) ? w * h : 0;
}

// Squared distance from a point to the nearest pixel inside the rectangle, 0 when the point is
// inside. Right and bottom are exclusive, hence the + 1: with right = 1920, x = 1919 is inside and
// x = 1920 is 1 away.
long long DistanceSquared(const RECT& r, POINT p)
{
    const long long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
    const long long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// The monitor with the largest shared area wins, and the flags matter only when nothing overlaps.
// An empty rectangle overlaps nothing, so it is always settled by the flags.
HMONITOR FromRectLocked(const RECT& r, DWORD flags)
{
    auto& ms = State().monitors;
    long long best = 0;
    // The list size stands for "no overlap found".
    size_t bestIndex = ms.size();
    for (size_t i = 0; i < ms.size(); ++i) {
        const long long o = Overlap(r, ms[i].rcMonitor);
        // The strict comparison leaves a tie with the lower index.
        if (o > best) best = o, bestIndex = i;
    }
    if (bestIndex < ms.size()) return MonitorHandle(bestIndex);
    if (flags == MONITOR_DEFAULTTONULL) return HMONITOR();
    if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
    // Every other flag value ends here, with the monitor nearest to the rectangle's centre. With
    // monitors spanning x 0 to 1920 and 1920 to 3840, a centre at x = 4050 is 2131 from the first
    // and 211 from the second, so the second is chosen.
    const POINT centre { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    // Zero is a real distance, so -1 marks that nothing has been measured yet.
    long long nearest = -1;
    for (size_t i = 0; i < ms.size(); ++i) {
        const long long d = DistanceSquared(ms[i].rcMonitor, centre);
        if (nearest < 0 || d < nearest) nearest = d, bestIndex = i;
    }
    return MonitorHandle(bestIndex);
}

// Windows' default colours.
constexpr COLORREF kSysColors[] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240),
};

}  // namespace

RECT VirtualScreenLocked()
{
    auto& ms = State().monitors;
    // Starting from a real monitor keeps the origin out of the result unless a monitor covers it.
    // The list must not be empty here. Monitors { 0, 0, 1920, 1080 } and { -1280, 0, 0, 1024 }
    // give { -1280, 0, 1920, 1080 }.
    RECT r = ms.front().rcMonitor;
    for (auto& m : ms) {
        r.left = std::min(r.left, m.rcMonitor.left);
        r.top = std::min(r.top, m.rcMonitor.top);
        r.right = std::max(r.right, m.rcMonitor.right);
        r.bottom = std::max(r.bottom, m.rcMonitor.bottom);
    }
    return r;
}

// The primary is the first entry by position, which agrees with the flag because SetMonitors sets
// it on the first entry alone.
const Monitor& PrimaryMonitorLocked() { return State().monitors.front(); }

}  // namespace platform::user

using namespace platform::user;

int platform::GetScreenDpi()
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return State().dpi;
}

void platform::headless::SetScreenDpi(int dpi)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    State().dpi = dpi > 0 ? dpi : 96;
}

void platform::headless::SetMonitors(const std::vector<MonitorConfig>& monitors)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.monitors.clear();
    // The emptiness test is evaluated before the entry is added, so it is true for the first
    // monitor only.
    for (auto& m : monitors) s.monitors.push_back({ m.rcMonitor, m.rcWork, s.monitors.empty() });
    // An empty configuration falls back to one monitor, which keeps the list non-empty for the
    // front() calls above.
    if (s.monitors.empty()) s.monitors.push_back({ RECT { 0, 0, 1920, 1080 }, RECT { 0, 0, 1920, 1040 }, true });
    // The desktop window spans the virtual screen, so its rectangles are refreshed once the new
    // list is complete.
    if (Window* d = FindLocked(s.desktop)) d->rcWindow = d->rcClient = VirtualScreenLocked();
}

// Expects the caller to hold the state mutex, which is not recursive; GetSystemMetrics is the
// entry that takes it.
int platform::user::MetricLocked(int index)
{
    auto& s = State();
    const RECT primary = PrimaryMonitorLocked().rcMonitor;
    const RECT work = PrimaryMonitorLocked().rcWork;
    const RECT vs = VirtualScreenLocked();
    switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CYSMCAPTION: return 19;
    case SM_CXSIZE: case SM_CYSIZE: return 22;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // The work area less the caption height reported for SM_CYCAPTION: the fallback monitor gives
    // 1040 - 23 = 1017.
    case SM_CYFULLSCREEN: return work.bottom - work.top - 23;
    case SM_CXMIN: case SM_CXMINTRACK: return 136;
    case SM_CYMIN: case SM_CYMINTRACK: return 39;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXMAXIMIZED: return work.right - work.left + 8;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 8;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    // The origin is negative when a monitor lies left of or above the primary at 0, 0.
    case SM_XVIRTUALSCREEN: return vs.left;
    case SM_YVIRTUALSCREEN: return vs.top;
    case SM_CXVIRTUALSCREEN: return vs.right - vs.left;
    case SM_CYVIRTUALSCREEN: return vs.bottom - vs.top;
    case SM_CMONITORS: return static_cast<int>(s.monitors.size());
    case SM_CXPADDEDBORDER: return 0;
    // An unknown index yields 0 without setting an error, so callers cannot tell it from a metric
    // that is really 0.
    default: return 0;
    }
}

int GetSystemMetrics(int index)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return MetricLocked(index);
}

BOOL SystemParametersInfoW(UINT action, UINT, void* data, UINT)
{
    // Each supported action writes through data, as a RECT or a UINT depending on the action, so
    // null is refused up front.
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(State().mutex);
    switch (action) {
    case SPI_GETWORKAREA: *static_cast<RECT*>(data) = PrimaryMonitorLocked().rcWork; return TRUE;
    case SPI_GETWHEELSCROLLLINES: *static_cast<UINT*>(data) = 3; return TRUE;
    case SPI_GETMOUSEHOVERTIME: *static_cast<UINT*>(data) = 400; return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}

DWORD GetSysColor(int index)
{
    // An index outside the table gives 0, which is also the value of black. The table is constant,
    // so no lock is needed.
    if (index < 0 || index >= static_cast<int>(std::size(kSysColors))) return 0;
    return kSysColors[index];
}

BOOL EnumDisplayMonitors(HDC, const RECT* clip, MONITORENUMPROC proc, LPARAM data)
{
    if (!proc) return FALSE;
    // The monitors are collected under the lock and reported after it is released, so the callback
    // may itself call functions that take the mutex, such as GetMonitorInfoW.
    std::vector<std::pair<HMONITOR, RECT>> list;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        auto& ms = State().monitors;
        for (size_t i = 0; i < ms.size(); ++i) {
            RECT r = ms[i].rcMonitor;
            // The callback receives the clipped part, not the whole monitor: a clip of { 1800, 0,
            // 2000, 100 } on a 1920x1080 monitor reports { 1800, 0, 1920, 100 }. Monitors outside
            // the clip are skipped.
            if (clip && !IntersectRect(&r, &r, clip)) continue;
            list.emplace_back(MonitorHandle(i), r);
        }
    }
    for (auto& [h, r] : list)
        if (!proc(h, HDC(), &r, data)) return FALSE;
    return TRUE;
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info)
{
    // The caller must fill in cbSize first; it tells which of the two structures was passed and so
    // whether there is room for the device name.
    if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(State().mutex);
    const Monitor* m = MonitorOfLocked(monitor);
    if (!m) {
        SetLastError(ERROR_INVALID_MONITOR_HANDLE);
        return FALSE;
    }
    info->rcMonitor = m->rcMonitor;
    info->rcWork = m->rcWork;
    info->dwFlags = m->primary ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEXW)) {
        const std::wstring name = MonitorName(monitor.value - 1);
        auto* ex = static_cast<MONITORINFOEXW*>(info);
        // The + 1 copies the terminator along with the name.
        std::copy_n(name.c_str(), std::min<size_t>(name.size() + 1, 32), ex->szDevice);
    }
    return TRUE;
}

void platform::headless::SetDisplayDevices(const std::vector<DisplayDeviceConfig>& devices)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Passing an empty list brings back the default of one adapter per monitor.
    s.displayDevices.clear();
    for (const auto& device : devices) s.displayDevices.push_back({ device.name, device.stateFlags });
}

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* info, DWORD)
{
    if (!info || info->cb < sizeof(DISPLAY_DEVICEW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(State().mutex);
    const std::vector<DisplayDevice> devices = DisplayDevicesLocked();
    // Without a device name the index picks an adapter, and callers count up until FALSE.
    size_t adapter = index;
    if (device) {
        // The monitors of one attached adapter: its only one, "\\.\DISPLAYn\Monitor0".
        const std::wstring name(device);
        // The list size marks "not found"; an adapter that is listed but not attached to the
        // desktop stays unfound as well.
        adapter = devices.size();
        for (size_t i = 0; i < devices.size(); ++i)
            if (name == devices[i].name && (devices[i].stateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) adapter = i;
        if (adapter >= devices.size() || index != 0) return FALSE;
        CopyText(name + L"\\Monitor0", info->DeviceName, 32);
        CopyText(L"Generic PnP Monitor", info->DeviceString, 128);
        info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
        CopyText(L"MONITOR\\Default_Monitor", info->DeviceID, 128);
        CopyText(L"\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Class\\Monitor\\" + std::to_wstring(adapter),
                 info->DeviceKey, 128);
        return TRUE;
    }
    if (adapter >= devices.size()) return FALSE;
    CopyText(devices[adapter].name, info->DeviceName, 32);
    CopyText(L"Veko Display Adapter", info->DeviceString, 128);
    info->StateFlags = devices[adapter].stateFlags;
    CopyText(L"VEKO\\DISPLAY", info->DeviceID, 128);
    CopyText(L"\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Video\\" + std::to_wstring(adapter),
             info->DeviceKey, 128);
    return TRUE;
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags)
{
    if (!rect) return HMONITOR();
    std::lock_guard<std::mutex> guard(State().mutex);
    return FromRectLocked(*rect, flags);
}

HMONITOR MonitorFromPoint(POINT p, DWORD flags)
{
    // A one-pixel rectangle, because an empty one would overlap no monitor. The lock is left to
    // MonitorFromRect, as taking it here too would deadlock.
    const RECT r { p.x, p.y, p.x + 1, p.y + 1 };
    return MonitorFromRect(&r, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    // An unknown window gives the primary monitor even when the nearest one was asked for, since
    // there is no rectangle to measure from.
    if (!w) return flags == MONITOR_DEFAULTTONULL ? HMONITOR() : MonitorHandle(0);
    // For a window under a minimized root, the root's rcNormal decides, not the window's current
    // rectangle.
    if (Window* root = FindLocked(RootLocked(*w)); root && (root->style & WS_MINIMIZE))
        return FromRectLocked(root->rcNormal, flags);
    return FromRectLocked(WindowRectOnScreenLocked(*w), flags);
}
