// The monitor list on the headless screen, and its watch thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "HeadlessEnvironment.h"
#include "frame/main/MonitorList.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

namespace hl = platform::headless;
using namespace std::chrono_literals;

// Runs the process-wide monitor list against a scripted headless screen, through direct calls and
// through its background watch thread. RebuildMonitorList makes the records from the display
// adapters, and RefreshWorkAreas then matches them to monitors and fills in handle, primary flag
// and work area. Moves and nearest-area lookups need both steps, in that order. The watch does the
// same work on its own thread, so those tests poll with a deadline instead of expecting a result
// at once. List and screen outlast a test, so the fixture resets them.
const hl::MonitorConfig Left { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 } };
// Work area and monitor area are equal here, as on a screen without a taskbar.
const hl::MonitorConfig Right { { 1920, 0, 3200, 1024 }, { 1920, 0, 3200, 1024 } };
// Lies to the left of the primary monitor, so its x coordinates are negative.
const hl::MonitorConfig Third { { -1280, 0, 0, 1024 }, { -1280, 0, 0, 984 } };

class MonitorList : public testing::Test {
protected:
    MonitorList()
    {
        EXPECT_TRUE(frame.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP, 100, 100, 300, 200, HWND(), HMENU()));
    }
    ~MonitorList() override
    {
        // The watch stops first: its thread must not rebuild the list while the screen is being
        // reset, nor post to a window about to be destroyed.
        StopMonitorWatch();
        hl::SetDisplayDevices({});
        hl::SetMonitors({});
        // Rebuilding after the reset keeps this test's records from reaching the next one.
        RebuildMonitorList();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
    }

    static void Build(const std::vector<hl::MonitorConfig>& monitors)
    {
        hl::SetMonitors(monitors);
        RebuildMonitorList();
        RefreshWorkAreas();
    }

    // The monitor changes posted to the frame so far, taken from its queue.
    int TakeChanges()
    {
        int count = 0;
        MSG message;
        // The equal lower and upper bounds take out this one message and leave others queued.
        // Counted messages are removed, so a caller that polls has to add up the results.
        while (::PeekMessageW(&message, frame.GetSafeHwnd(), MonitorsChangedMsg, MonitorsChangedMsg, PM_REMOVE)) {
            EXPECT_EQ(message.wParam, 0u);
            EXPECT_EQ(message.lParam, 0);
            ++count;
        }
        return count;
    }

    // Tests the condition before the clock, so one that already holds returns at once and the ten
    // seconds are spent only on a failure.
    template <class Condition>
    static bool WaitFor(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    CWnd frame;
};

TEST_F(MonitorList, ThePrimaryComesFirstAndMirrorsOrDetachedAdaptersGetNoRecord)
{
    hl::SetMonitors({ Left, Right });
    // Four adapters give two records: DISPLAYV1 is attached but mirrors, and DISPLAY3 is not
    // attached. DISPLAY1 is listed last and still becomes the first record because it is the
    // primary device.
    hl::SetDisplayDevices({ { L"\\\\.\\DISPLAY2", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP },
                            { L"\\\\.\\DISPLAYV1", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_MIRRORING_DRIVER },
                            { L"\\\\.\\DISPLAY3", 0 },
                            { L"\\\\.\\DISPLAY1", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE } });
    RebuildMonitorList();
    ASSERT_EQ(GetMonitorCount(), 2);
    MonitorRecord first = GetFirstMonitor();
    EXPECT_EQ(first.identifier, L"\\\\.\\DISPLAY1");
    EXPECT_FALSE(first.deviceKey.empty());
    EXPECT_FALSE(first.handle) << "no handle before the first refresh";
    EXPECT_FALSE(first.primary);

    // The return value reports a change to areas already known, so the first fill after a rebuild
    // answers false.
    EXPECT_FALSE(RefreshWorkAreas()) << "filling the records is no change";
    first = GetFirstMonitor();
    EXPECT_TRUE(first.primary);
    EXPECT_TRUE(first.handle);
    EXPECT_EQ(first.workArea, Left.rcWork);
}

TEST_F(MonitorList, ARecordNoMonitorCarriesStaysWithoutHandleAndArea)
{
    hl::SetMonitors({ Left });
    // Two adapters are attached but there is one monitor, so DISPLAY9 gets a record that the
    // refresh cannot match.
    hl::SetDisplayDevices({ { L"\\\\.\\DISPLAY1", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE },
                            { L"\\\\.\\DISPLAY9", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP } });
    RebuildMonitorList();
    RefreshWorkAreas();
    ASSERT_EQ(GetMonitorCount(), 2);
    const HWND window = frame.GetSafeHwnd();
    MoveWindowToMonitor(window, 1);
    RECT placed;
    ::GetWindowRect(window, &placed);
    EXPECT_EQ(placed, (RECT { 100, 100, 400, 300 })) << "a record without a monitor moves nothing";
    MoveWindowToMonitor(window, 0);
    ::GetWindowRect(window, &placed);
    EXPECT_EQ(placed, Left.rcWork);
}

TEST_F(MonitorList, WindowsMoveOnlyToMonitorsThatStillExist)
{
    Build({ Left, Right });
    const HWND window = frame.GetSafeHwnd();
    MoveWindowToMonitor(window, 1);
    RECT placed;
    ::GetWindowRect(window, &placed);
    EXPECT_EQ(placed, Right.rcWork);
    // With two records the valid indexes are 0 and 1, so 2 and -1 are the nearest ones outside on
    // either side.
    MoveWindowToMonitor(window, 2);
    MoveWindowToMonitor(window, -1);
    ::GetWindowRect(window, &placed);
    EXPECT_EQ(placed, Right.rcWork) << "an index beyond the records";

    // The list is deliberately not rebuilt, so record 1 still describes a monitor the screen no
    // longer has.
    hl::SetMonitors({ Left });
    MoveWindowToMonitor(window, 1);
    ::GetWindowRect(window, &placed);
    EXPECT_EQ(placed, Right.rcWork) << "the record stays until the count is seen to change, but its monitor is gone";
}

TEST_F(MonitorList, AnEmptyListAnswersAnEmptyRecordAndMovesNothing)
{
    // The only adapter is not attached, which leaves the list with no records at all.
    hl::SetDisplayDevices({ { L"\\\\.\\DISPLAY1", 0 } });
    RebuildMonitorList();
    EXPECT_EQ(GetMonitorCount(), 0);
    const MonitorRecord first = GetFirstMonitor();
    EXPECT_EQ(first.identifier, L"");
    EXPECT_EQ(first.workArea, (RECT {}));
    EXPECT_FALSE(first.handle);
    MoveWindowToMonitor(frame.GetSafeHwnd(), 0);
    RECT placed;
    ::GetWindowRect(frame.GetSafeHwnd(), &placed);
    EXPECT_EQ(placed, (RECT { 100, 100, 400, 300 }));
}

TEST_F(MonitorList, ACentreOnTheRightEdgeOfTheOnlyWorkAreaLiesOutside)
{
    Build({ Left });
    RECT inside { 1000, 100, 1838, 200 };  // centre x 1419
    EXPECT_FALSE(FitRectToMonitors(frame.GetSafeHwnd(), inside));
    EXPECT_EQ(inside, (RECT { 1000, 100, 1838, 200 }));
    // The centre is (1820 + 2020) / 2 = 1920, equal to the work area's right edge. That edge is
    // exclusive, so the last centre inside would be 1919.
    RECT onEdge { 1820, 100, 2020, 200 };  // centre x 1920
    EXPECT_TRUE(FitRectToMonitors(frame.GetSafeHwnd(), onEdge));
    EXPECT_EQ(onEdge, Left.rcWork) << "replaced by the work area of the window's monitor";
    // INT_MIN + INT_MAX is -1, which integer division by 2 turns into 0, whereas the width, right
    // minus left, would not fit in an int.
    RECT huge { INT_MIN, INT_MIN, INT_MAX, INT_MAX };  // centre (0, 0) without overflow
    EXPECT_FALSE(FitRectToMonitors(frame.GetSafeHwnd(), huge));
}

TEST_F(MonitorList, TheNearestWorkAreaNeedsAMatchedRecord)
{
    hl::SetMonitors({ Left, Right });
    // Only the rebuild has run at this point. The window lies over the right monitor, but no
    // record has a handle to match it with.
    RebuildMonitorList();
    ::MoveWindow(frame.GetSafeHwnd(), 2000, 100, 300, 200, FALSE);
    EXPECT_EQ(GetNearestMonitorWorkArea(frame.GetSafeHwnd()), (RECT {})) << "no handles yet";
    RefreshWorkAreas();
    EXPECT_EQ(GetNearestMonitorWorkArea(frame.GetSafeHwnd()), Right.rcWork);
}

TEST_F(MonitorList, TheWatchRebuildsSilentlyAndPostsOnceForAChangedWorkArea)
{
    hl::SetMonitors({ Left, Right });
    const HWND window = frame.GetSafeHwnd();
    // The handle is captured by value, so the callback does not reach into the fixture when the
    // watch asks for the window.
    StartMonitorWatch([window] { return window; }, 20ms);
    ASSERT_TRUE(WaitFor([] { return GetMonitorCount() == 2; }));
    // Count and handle are awaited separately because a record exists before the refresh gives it
    // a handle.
    ASSERT_TRUE(WaitFor([] { return bool(GetFirstMonitor().handle); }));

    hl::SetMonitors({ Left, Right, Third });
    ASSERT_TRUE(WaitFor([] { return GetMonitorCount() == 3; }));
    // Several 20 ms passes fit into this pause, enough for an unwanted message to show up.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(TakeChanges(), 0) << "a new monitor rebuilds the list without a message";

    hl::MonitorConfig lowered = Right;
    // The bottom of the work area goes from 1024 to 984 while the monitor itself and the count
    // stay the same, so this is purely a work-area change.
    lowered.rcWork.bottom -= 40;  // a taskbar moved onto it
    hl::SetMonitors({ Left, lowered, Third });
    int changes = 0;
    // Each poll empties the queue, so the counts are summed. After the first message the test
    // waits about ten more passes, and the total must still be one.
    ASSERT_TRUE(WaitFor([&] { return (changes += TakeChanges()) > 0; }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(changes + TakeChanges(), 1);
    StopMonitorWatch();
}

TEST_F(MonitorList, NoFrameWindowNoMessage)
{
    hl::SetMonitors({ Left });
    StartMonitorWatch({}, 20ms);
    ASSERT_TRUE(WaitFor([] { return bool(GetFirstMonitor().handle); }));
    // The bottom edge drops from 1040 to 1000, the kind of change that is posted when there is a
    // window. Waiting for the new value proves that the watch noticed it.
    hl::SetMonitors({ { Left.rcMonitor, { 0, 0, 1920, 1000 } } });
    ASSERT_TRUE(WaitFor([] { return GetFirstMonitor().workArea.bottom == 1000; }));
    StopMonitorWatch();
    EXPECT_EQ(TakeChanges(), 0);
}

// On Linux each thread of the process has one entry in this directory, so counting the entries
// counts the threads.
std::size_t ThreadCount()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                  std::filesystem::directory_iterator()));
}

TEST_F(MonitorList, StoppingWakesTheSleepingThreadAndJoinsIt)
{
    hl::SetMonitors({ Left });
    // Taken before the start, so the watch thread shows up as exactly one more.
    const std::size_t before = ThreadCount();
    // With a period of a minute, a handle that appears within the ten-second wait must come from a
    // first pass that did not wait for the period.
    StartMonitorWatch([] { return HWND(); }, 60s);
    ASSERT_TRUE(WaitFor([] { return bool(GetFirstMonitor().handle); })) << "the first pass comes at once";
    EXPECT_EQ(ThreadCount(), before + 1);
    const auto start = std::chrono::steady_clock::now();
    StopMonitorWatch();
    const auto took = std::chrono::steady_clock::now() - start;
    // The thread sleeps for a minute; only a wake-up ends it this soon (the bound allows for a
    // loaded machine; it returns within a few milliseconds).
    EXPECT_LT(took, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    // A joined thread leaves the process's count a moment after the join returns.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == before; })) << "no thread left: " << ThreadCount();
    // Stopping again with no thread running must simply return.
    StopMonitorWatch();

    StartMonitorWatch([] { return HWND(); }, 60s);
    EXPECT_EQ(ThreadCount(), before + 1) << "started again after a stop";
    StartMonitorWatch([] { return HWND(); }, 60s);
    EXPECT_EQ(ThreadCount(), before + 1) << "a second start while it runs changes nothing";
    // One stop is enough after two starts, since the second start added no thread.
    StopMonitorWatch();
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == before; })) << ThreadCount();
}

}  // namespace
