#include "frame/main/MonitorList.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/winuser.h"

namespace {

using Guard = std::lock_guard<std::mutex>;

std::mutex& ListLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<MonitorRecord>& Records()
{
    static std::vector<MonitorRecord> records;
    return records;
}

void RebuildLocked()
{
    std::vector<MonitorRecord>& records = Records();
    records.clear();
    for (DWORD number = 0;; ++number) {
        DISPLAY_DEVICEW device;
        if (!::EnumDisplayDevicesW(nullptr, number, &device, 0)) break;
        if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) || (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER))
            continue;
        MonitorRecord record;
        record.identifier = device.DeviceName;
        record.deviceKey = device.DeviceKey;
        if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) {
            records.insert(records.begin(), std::move(record));
        } else {
            records.push_back(std::move(record));
        }
    }
}

BOOL MatchMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    bool& changed = *reinterpret_cast<bool*>(data);
    MONITORINFOEXW info;
    if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
    for (MonitorRecord& record : Records()) {
        if (record.handle == monitor) {
            if (record.workArea != info.rcWork) {
                record.workArea = info.rcWork;
                changed = true;
            }
            continue;
        }
        if (record.identifier == info.szDevice) {
            record.primary = info.dwFlags == MONITORINFOF_PRIMARY;
            record.workArea = info.rcWork;
            record.handle = monitor;
            break;
        }
    }
    return TRUE;
}

bool RefreshLocked()
{
    bool changed = false;
    ::EnumDisplayMonitors(HDC(), nullptr, &MatchMonitor, reinterpret_cast<LPARAM>(&changed));
    return changed;
}

bool MonitorStillExists(HMONITOR monitor)
{
    struct Search {
        HMONITOR wanted;
        bool found { false };
    } search { monitor };
    ::EnumDisplayMonitors(HDC(), nullptr, [](HMONITOR each, HDC, LPRECT, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        if (each == s.wanted) s.found = true;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RECT NearestWorkAreaLocked(HWND window)
{
    const HMONITOR nearest = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    for (const MonitorRecord& record : Records()) {
        if (record.handle && record.handle == nearest) return record.workArea;
    }
    return RECT {};
}

// The watch thread and what it waits on. The thread is joined before the list and its lock
// can go: a thread left running after the library is unloaded would wake in unmapped code.
class MonitorWatch {
public:
    ~MonitorWatch() { Stop(); }

    void Start(std::function<HWND()> mainFrame, std::chrono::milliseconds period)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_thread.joinable()) return;
        m_running = true;
        m_thread = std::thread([this, mainFrame = std::move(mainFrame), period] { Run(mainFrame, period); });
    }

    void Stop()
    {
        std::thread thread;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_running = false;
            thread = std::move(m_thread);
        }
        m_wake.notify_all();
        if (thread.joinable()) thread.join();
    }

private:
    void Run(const std::function<HWND()>& mainFrame, std::chrono::milliseconds period)
    {
        std::unique_lock<std::mutex> waiting(m_lock);
        while (m_running) {
            waiting.unlock();
            Pass(mainFrame);
            waiting.lock();
            m_wake.wait_for(waiting, period, [this] { return !m_running; });
        }
    }

    static void Pass(const std::function<HWND()>& mainFrame)
    {
        const int count = ::GetSystemMetrics(SM_CMONITORS);
        bool changed = false;
        {
            Guard guard(ListLock());
            if (count != static_cast<int>(Records().size())) RebuildLocked();
            changed = RefreshLocked();
        }
        if (!changed || !mainFrame) return;
        const HWND frame = mainFrame();
        if (::IsWindow(frame)) ::PostMessageW(frame, MonitorsChangedMsg, 0, 0);
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_running { false };
    std::thread m_thread;
};

// Made after the list and its lock, so destroyed before them.
MonitorWatch& Watch()
{
    ListLock();
    Records();
    static MonitorWatch watch;
    return watch;
}

}  // namespace

void RebuildMonitorList()
{
    Guard guard(ListLock());
    RebuildLocked();
}

bool RefreshWorkAreas()
{
    Guard guard(ListLock());
    return RefreshLocked();
}

int GetMonitorCount()
{
    Guard guard(ListLock());
    return static_cast<int>(Records().size());
}

MonitorRecord GetFirstMonitor()
{
    Guard guard(ListLock());
    return Records().empty() ? MonitorRecord {} : Records().front();
}

void MoveWindowToMonitor(HWND window, int index)
{
    RECT area;
    {
        Guard guard(ListLock());
        if (index < 0 || index >= static_cast<int>(Records().size())) return;
        const MonitorRecord& record = Records()[static_cast<size_t>(index)];
        if (!record.handle || !MonitorStillExists(record.handle)) return;
        area = record.workArea;
    }
    // Moved outside the lock: the window's handlers may read the list.
    if (!::IsWindow(window)) return;
    ::MoveWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

bool FitRectToMonitors(HWND window, RECT& rect)
{
    Guard guard(ListLock());
    const POINT centre { static_cast<LONG>((static_cast<long long>(rect.left) + rect.right) / 2),
                         static_cast<LONG>((static_cast<long long>(rect.top) + rect.bottom) / 2) };
    for (const MonitorRecord& record : Records()) {
        if (::PtInRect(&record.workArea, centre)) return false;
    }
    rect = NearestWorkAreaLocked(window);
    return true;
}

RECT GetNearestMonitorWorkArea(HWND window)
{
    Guard guard(ListLock());
    return NearestWorkAreaLocked(window);
}

void StartMonitorWatch(std::function<HWND()> mainFrame, std::chrono::milliseconds period)
{
    Watch().Start(std::move(mainFrame), period);
}

void StopMonitorWatch() { Watch().Stop(); }
