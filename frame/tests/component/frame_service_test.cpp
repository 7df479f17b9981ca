// The user-interface frame service: the main loop with a small dialog in the main frame's
// place, deferred calls, the screen count, the focused window and the registered windows.
#include <gtest/gtest.h>

#include <thread>

#include "ComponentStage.h"
#include "TestMainFrame.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/component/ThisComponent.h"
#include "frame/component/ZRFrameInterface.h"
#include "frame/main/MonitorList.h"
#include "sdk/component/SoundServiceI.h"

namespace {

using frametest::Handle;
using frametest::TestMainFrame;
using Veko::Service::ZRFrameInterface;

// The stage is a base and therefore built before the service member, so the container and the test
// dialog's maker are in place when the service is made.
class FrameService : public testing::Test, protected frametest::MainFrameStage {
protected:
    ~FrameService() override
    {
        // An empty list takes the test's monitors away. The frame keeps its own copy, so it must
        // be rebuilt after the change, here as in the test.
        platform::headless::SetMonitors({});
        RebuildMonitorList();
    }

    Handle<ZRFrameInterface> service { new ZRFrameInterface() };
};

// A content window that counts its PreDestroy calls.
class ClosingWindow : public Veko::Kernel::ContentWindow {
public:
    explicit ClosingWindow(const wchar_t* type) { SetType(type); }
    int preDestroyed { 0 };
    // Lets a test run code in the middle of a close, such as a call back into the service.
    std::function<void()> onPreDestroy;
    // Only counts and calls the hook; the base is not called, so the window can be closed
    // repeatedly and each call is seen.
    void PreDestroy(const Veko::Interface::ContentWindowI::TextMap&) override
    {
        ++preDestroyed;
        if (onPreDestroy) onPreDestroy();
    }
};

// RunMainFrame blocks until the dialog ends, so whatever holds only during the loop is checked or
// saved inside the step.
TEST_F(FrameService, TheMainLoopRunsTheMakersDialogAsTheMainWindow)
{
    EXPECT_FALSE(service->GetMainWnd());
    service->PostDeferredCall(3);  // nothing runs: dropped

    HWND during {};
    CWnd* frameDuring = nullptr;
    // Set before the run, because the dialog fetches the step from inside its loop and clears it
    // as it does so.
    TestMainFrame::NextStep() = [&](TestMainFrame& dialog) {
        during = service->GetMainWnd();
        frameDuring = component->GetMainFrame();
        EXPECT_EQ(during, dialog.GetSafeHwnd());
        // No screen window is active: the main window is the active frame.
        EXPECT_EQ(service->GetActiveFrameWnd(), dialog.GetSafeHwnd());
        // The join puts the deferred call into the queue before the dialog posts its own end
        // message, so it is handled before the loop ends. It also shows that posting does not wait
        // for the interface thread, which is blocked in the join.
        std::thread([&] { service->PostDeferredCall(7); }).join();
    };
    service->RunMainFrame({ { L"Ignored", L"1" } });

    EXPECT_TRUE(during);
    EXPECT_NE(frameDuring, nullptr);
    // Exactly one message: the call with 7. The call with 3 was made while no main window existed
    // and was not kept for later.
    ASSERT_EQ(TestMainFrame::Received().size(), 1u);
    EXPECT_EQ(TestMainFrame::Received()[0].message, Veko::Service::DeferredCallMsg);
    EXPECT_EQ(TestMainFrame::Received()[0].wParam, 7u);
    // After the loop the service, the component and the application must all have let go of the
    // dialog, which no longer exists.
    EXPECT_FALSE(service->GetMainWnd());
    EXPECT_EQ(component->GetMainFrame(), nullptr);
    EXPECT_EQ(GetFrameApp()->m_pMainWnd, nullptr);
}

TEST_F(FrameService, WithoutAMakerThereIsNoMainWindowToRun)
{
    // The stage's destructor puts back the maker that was there before it, so this does not reach
    // other tests.
    Veko::Service::SetMainFrameMaker(nullptr);
    service->RunMainFrame({});
    EXPECT_FALSE(service->GetMainWnd());
    EXPECT_EQ(component->GetMainFrame(), nullptr);
}

TEST_F(FrameService, TheScreenSettingCountsUnlessTheActualCountIsAsked)
{
    const RECT left { 0, 0, 1920, 1080 };
    const RECT right { 1920, 0, 3840, 1080 };
    // Two monitors side by side, each with equal monitor and work areas. The count comes from the
    // rebuilt list, so setting them alone is not enough.
    platform::headless::SetMonitors({ { left, left }, { right, right } });
    RebuildMonitorList();
    struct Case {
        const wchar_t* setting;
        int counted;
    };
    // 单屏 forces one screen although two are present. 三屏 does not give three: like the other texts
    // here it yields the actual count, 2.
    for (const Case& c : { Case { L"单屏", 1 }, Case { L"多屏", 2 }, Case { L"自动识别", 2 }, Case { L"三屏", 2 } }) {
        FrameOptions::Values().screenCount = c.setting;
        EXPECT_EQ(service->GetScreenCount(false), c.counted) << platform::WideToUtf8(c.setting);
        // Asking for the actual count passes over the setting, so even 单屏 gives 2.
        EXPECT_EQ(service->GetScreenCount(true), 2);
    }
}

TEST_F(FrameService, TheFocusedWindowIsTheContentWindowServicesActiveOne)
{
    // Without a content window service there is no focused window, and the call returns an empty
    // handle.
    EXPECT_FALSE(service->GetFocusContentWindow(0));
    const auto windows = stage.Add<frametest::FakeContentWindowSvc>();
    windows->active = Handle<Veko::Interface::ContentWindowI>(new ClosingWindow(L"Quote"));
    EXPECT_EQ(service->GetFocusContentWindow(0).get(), windows->active.get());
    // No screen "0" is open.
    EXPECT_FALSE(service->GetFocusContentWindow(1));
}

// A null handle belongs to no desktop: the queries answer zero, false or no window and do not
// fail.
TEST_F(FrameService, UnknownDesktopsHaveNoLinkageAndNoWindowIsActive)
{
    EXPECT_EQ(service->GetLinkageState(HWND()), 0);
    EXPECT_FALSE(service->GetSequenceLinkageTimerFlag(HWND()));
    EXPECT_FALSE(service->GetActiveFrameWnd());
    EXPECT_FALSE(service->GetCurrentDesktopWnd());
}

// Records the sounds asked for.
class RecordingSoundService : public Veko::Kernel::ServiceInterface, public Veko::Interface::SoundServiceI {
public:
    // Registers under the name and version by which the frame looks up the sound service.
    RecordingSoundService() : ServiceInterface(L"Veko.Platform.Service.SoundService", 1) {}
    std::vector<Json::Value> played;
    void PlaySound(const Json::Value& request) override { played.push_back(request); }
};

TEST_F(FrameService, SoundsGoToTheSoundServiceUnchanged)
{
    Json::Value sound(Json::objectValue);
    sound[L"SoundId"] = 3;
    service->PlaySound(sound);  // no sound service: nothing
    const auto sounds = stage.Add<RecordingSoundService>();
    service->PlaySound(sound);
    // One entry only: the request made before the service existed was dropped and not played
    // later.
    EXPECT_EQ(sounds->played, std::vector<Json::Value> { sound });
}

TEST_F(FrameService, RegisteredWindowsAreClosedAndFoundByNameAndHandle)
{
    // The test holds its own handles, so the counters can still be read after the service has let
    // the windows go.
    const Handle<ClosingWindow> quote(new ClosingWindow(L"Quote"));
    const Handle<ClosingWindow> chart(new ClosingWindow(L"Chart"));
    const Handle<Veko::Interface::ContentWindowI> quoteHandle(quote.get());
    // An empty handle must be accepted without effect; the later searches and closes would
    // otherwise run into it.
    service->RegisterWindow({});
    service->RegisterWindow(quoteHandle);
    // The same window registered twice must count once, which the single PreDestroy below shows.
    service->RegisterWindow(quoteHandle);
    service->RegisterWindow(Handle<Veko::Interface::ContentWindowI>(chart.get()));

    service->CloseRegisteredWindowByHandle(quoteHandle);
    EXPECT_EQ(quote->preDestroyed, 1);
    // Closing by handle runs PreDestroy but leaves the entry in place, so the window is still
    // found by name.
    EXPECT_EQ(service->FindRegisteredWindow(L"Quote").get(), quoteHandle.get());
    // Names are compared with their case.
    EXPECT_FALSE(service->FindRegisteredWindow(L"quote"));

    service->CloseRegisteredWindow(L"Chart");
    // Closing by name also removes the entry, so the second call finds nothing and the count stays
    // at one.
    service->CloseRegisteredWindow(L"Chart");
    EXPECT_EQ(chart->preDestroyed, 1);
    EXPECT_FALSE(service->FindRegisteredWindow(L"Chart"));

    // A window closing may call the service back on the same thread.
    quote->onPreDestroy = [&] { service->FindRegisteredWindow(L"Quote"); };
    service->CloseAllRegisteredWindows();
    // One call came from the close by handle and one from closing all; the chart was already
    // removed and stays at one.
    EXPECT_EQ(quote->preDestroyed, 2);
    EXPECT_FALSE(service->FindRegisteredWindow(L"Quote"));
}

}  // namespace
