// The theme notifier: a theme change that arrives on a worker of the normal centre reloads the
// frame theme and runs the reload hooks on the user-interface thread, then every registered
// window gets one refresh, in ascending handle order.
#include <gtest/gtest.h>

#include <thread>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "frame/common/CMsg.h"
#include "frame/theme/FrameTheme.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "ui/FakeTheme.h"

namespace {

using frametest::Handle;

// What one window saw at the moment its refresh arrived. The colour is read then and not later,
// which proves the theme was already reloaded when the message was handled.
struct Refresh {
    HWND window;
    std::thread::id thread;
    COLORREF background;
};
// A window procedure has no test object to write to, so the records are global and the fixture's
// constructor empties them.
std::vector<Refresh> g_refreshes;

// Records only the theme refresh; that message too goes on to the default procedure, like the
// rest.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ThemeRefreshMsg)
        g_refreshes.push_back({ window, std::this_thread::get_id(), GetFrameColor(FrameColor::FrameBackground) });
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow()
{
    // A window class name can be registered once per process, so the static runs the registration
    // on the first call and later calls reuse its result.
    static const bool registered = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = &RecordingProc;
        wc.lpszClassName = L"ThemeNotifierTestWindow";
        return ::RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return ::CreateWindowExW(0, L"ThemeNotifierTestWindow", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                             nullptr);
}

// Each test starts with the background 0x112233 loaded and a fresh notifier. Both the theme and
// the notifier outlive a test, so they are reset at each end.
class ThemeNotifier : public testing::Test {
protected:
    ThemeNotifier()
    {
        ResetFrameThemeForTesting();
        CMsg::GetInstance()->ResetForTesting();
        g_refreshes.clear();
        // The colour must be in the fake service before LoadFrameTheme reads it; the tests then
        // take 0x112233 as the sign that no reload has happened.
        SetBackground(0x112233);
        LoadFrameTheme();
    }
    ~ThemeNotifier() override
    {
        // Only handles in this list are destroyed here, so a test that destroys a window itself
        // keeps that handle out of it.
        for (const HWND window : windows) ::DestroyWindow(window);
        CMsg::GetInstance()->ResetForTesting();
        ResetFrameThemeForTesting();
    }

    void SetBackground(COLORREF colour)
    {
        // A COLORREF keeps red in its lowest byte, while the theme's text puts red first: 0x112233
        // has red 0x33, green 0x22 and blue 0x11 and is written "0x332211". This changes the
        // service's data only; the frame keeps its loaded colours until a reload.
        theme->items[L"Color"][L"框架背景色"] = { { L"Color", platform::FormatW(L"0x%02X%02X%02X", GetRValue(colour),
                                                                                GetGValue(colour), GetBValue(colour)) } };
    }
    // The theme service's announcement, delivered as the centre does: on a worker thread.
    void AnnounceOnAWorker(std::uint32_t msgId)
    {
        // Post only queues the message. Deliver then runs the handlers on the worker, and the join
        // makes sure they have finished before the test looks at the results.
        stage.kit.normal->Post(msgId, Json::Value(2), nullptr);
        std::thread worker([&] { stage.kit.normal->Deliver(); });
        worker.join();
    }

    // Declared before theme, whose initialiser adds the fake service to this stage.
    frametest::ShellStage stage;
    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
    std::vector<HWND> windows;
};

TEST_F(ThemeNotifier, EachRegisteredWindowGetsOneRefreshInHandleOrderOnTheInterfaceThreadInTheNewColours)
{
    for (int i = 0; i < 3; ++i) windows.push_back(MakeWindow());
    // The fixture has just reset the notifier, so this call sets it up on this test's centre
    // before anything is announced.
    CMsg* notifier = CMsg::GetInstance();
    // Registered out of order, one of them twice.
    for (const int i : { 2, 0, 1, 2 }) notifier->AddWindow(windows[static_cast<std::size_t>(i)]);
    std::vector<std::string> steps;
    // The hook notes two things about its own moment: whether the new colour is already loaded,
    // and whether a window has been refreshed yet. Either wrong order leaves a different text in
    // steps.
    notifier->AddThemeReloadHook([&] {
        steps.push_back(GetFrameColor(FrameColor::FrameBackground) == 0x445566 ? "hook after the reload" : "hook too early");
        steps.push_back(g_refreshes.empty() ? "before the refreshes" : "after a refresh");
    });

    SetBackground(0x445566);
    AnnounceOnAWorker(MsgThemeChanged);
    // The worker has ended but this thread has not pumped its messages yet, so the old colour must
    // still be in force and no window told.
    EXPECT_EQ(GetFrameColor(FrameColor::FrameBackground), 0x112233u) << "nothing is reloaded on the worker";
    EXPECT_TRUE(g_refreshes.empty());

    platform::headless::PumpUntilIdle();
    // Four AddWindow calls named three windows; the one added twice must not be refreshed twice.
    ASSERT_EQ(g_refreshes.size(), 3u);
    // Handles need not ascend in the order of creation, so the expected order is sorted from the
    // real values.
    std::vector<HWND> sorted = windows;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_refreshes[i].window, sorted[i]) << i;
        EXPECT_EQ(g_refreshes[i].thread, std::this_thread::get_id());
        EXPECT_EQ(g_refreshes[i].background, 0x445566u);
    }
    // Comparing the whole list also shows that the hook ran exactly once.
    EXPECT_EQ(steps, (std::vector<std::string> { "hook after the reload", "before the refreshes" }));
}

TEST_F(ThemeNotifier, RegistersOncePerCentreAndIgnoresOtherMessages)
{
    windows.push_back(MakeWindow());
    CMsg::GetInstance()->AddWindow(windows[0]);
    // Asking for the instance again must not add a second registration, which would run a reload
    // twice for one change.
    CMsg::GetInstance();
    EXPECT_EQ(stage.kit.normal->Registrations(MsgThemeChanged), 1u);

    // The new colour is in the service before the foreign message arrives, so a wrong reload would
    // show as 0x445566 below.
    SetBackground(0x445566);
    AnnounceOnAWorker(MsgThemeChanged + 1);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(g_refreshes.empty());
    EXPECT_EQ(GetFrameColor(FrameColor::FrameBackground), 0x112233u);
}

TEST_F(ThemeNotifier, ARefreshForAWindowThatIsGoneIsLostAndTheOthersStillGetTheirs)
{
    windows.push_back(MakeWindow());
    // Kept out of windows because the test destroys it itself; the fixture would otherwise destroy
    // the handle a second time.
    const HWND gone = MakeWindow();
    CMsg::GetInstance()->AddWindow(windows[0]);
    CMsg::GetInstance()->AddWindow(gone);
    ::DestroyWindow(gone);
    // Called directly, without a theme change, so only the sending to the registered handles is
    // tested here.
    CMsg::GetInstance()->BroadcastThemeRefresh();
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(g_refreshes.size(), 1u);
    EXPECT_EQ(g_refreshes[0].window, windows[0]);
    EXPECT_EQ(CMsg::GetInstance()->WindowsForTesting().size(), 2u) << "handles are never removed";
}

}  // namespace
