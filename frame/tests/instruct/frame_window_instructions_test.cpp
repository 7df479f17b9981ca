// The frame-window instructions against a real main frame: what reaches its queue for the
// frame-cell instructions, the full-screen exit first, the string table left empty, and the
// exit with and without confirmation through the frame service's main loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FrameFakes.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameLog.h"
#include "frame/component/ThisComponent.h"
#include "frame/component/ZRFrameInterface.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/DlgExitConfirm.h"
#include "frame/main/WindowRegistry.h"
#include "main/FrameFixture.h"
#include "platform/windlg.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace frame_window_instructions_test {

namespace {

using frametest::Cell;
using frametest::Handle;
using frametest::Split;
using Veko::Interface::InstructParams;
namespace hl = platform::headless;

constexpr const wchar_t* Relogin = L"jpath://KRLP/Veko/System/Parameters/Relogin";

struct Queued {
    HWND window;
    UINT message;
    WPARAM wParam;
    std::wstring body;
};

class FrameWindowInstructions : public frametest::MainFrameTest {
protected:
    FrameWindowInstructions()
    {
        WriteLayout(Split(1, Cell(L"ZRNavigationBar"), Split(2, Cell(L"VekoReport"), Cell(L"ZRStatusBar"))),
                    L"{\"Left\": 100, \"Top\": 50, \"Width\": 1000, \"Height\": 700}");
        SetFrameLoggerMgr(&log);
    }
    ~FrameWindowInstructions() override
    {
        SetFrameLoggerMgr(nullptr);
        GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
        hl::SetUnattended(true);
        Veko::Service::SetMainFrameMaker(previousMaker);
    }

    void Run(const std::wstring& name, const InstructParams& params = {}) { provider->Execute(name, params, {}); }
    // The main frame made and registered as the component's.
    void MakeRegisteredFrame()
    {
        MakeFrame();
        component->SetMainFrame(frame.get());
    }
    // Takes what waits in the queue for the frame's cells and the window, with the bodies.
    std::vector<Queued> TakeQueued(HWND other = HWND())
    {
        std::vector<Queued> queued;
        MSG msg;
        while (::PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
            const bool cell = msg.hwnd == frame->GetSafeHwnd() && msg.message >= 20000 && msg.message <= 20010;
            if (cell) {
                queued.push_back({ msg.hwnd, msg.message, msg.wParam, CDlgFrame::TakeParameterText(msg.lParam) });
                continue;
            }
            if (other && msg.hwnd == other) {
                queued.push_back({ msg.hwnd, msg.message, msg.wParam, {} });
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        return queued;
    }
    Queued Single(const std::wstring& name, const InstructParams& params)
    {
        Run(name, params);
        std::vector<Queued> queued = TakeQueued();
        EXPECT_EQ(queued.size(), 1u) << platform::WideToUtf8(name);
        return queued.empty() ? Queued {} : queued[0];
    }
    WPARAM HolderParam(const wchar_t* name)
    {
        return reinterpret_cast<WPARAM>(GetFrameRegistry().FindNamedContentWindow(name));
    }
    std::vector<std::wstring> LogTexts() const
    {
        std::vector<std::wstring> texts;
        for (const frametest::LogLine& line : log.lines) {
            // The frame's bars trace at debug level while the frame runs.
            if (line.level == FrameLogDebug) continue;
            EXPECT_EQ(line.id, 1000);
            EXPECT_EQ(line.level, 10);
            EXPECT_EQ(line.tag, 12);
            EXPECT_EQ(line.module, L"行情框架组件");
            texts.push_back(line.text);
        }
        return texts;
    }
    int Sent(std::uint32_t msgId) const
    {
        int count = 0;
        for (const auto& message : stage.kit.normal->log) count += message.operation == "Send" && message.msgId == msgId;
        return count;
    }
    // Runs the real main frame through the frame service; `step` runs at its loop's first idle
    // turn. True when the loop ended.
    bool RunMainFrame(std::function<void()> step)
    {
        previousMaker = Veko::Service::SetMainFrameMaker(&MakeMainFrame);
        hl::SetUnattended(false);
        auto done = std::make_shared<bool>(false);
        const int spy = hl::AddMessageSpy([step, done](const hl::SpyRecord& r) {
            if (r.message != WM_KICKIDLE || *done) return;
            if (!dynamic_cast<CDlgFrame*>(CWnd::FromHandlePermanent(r.hwnd))) return;
            *done = true;
            step();
        });
        // A frame that never closes would hang the test: end it after a while.
        frametest::TimerHand guard;
        guard.CreateEx(0, AfxDefaultWndClass(), L"guard", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU());
        bool timedOut = false;
        guard.tick = [&] {
            timedOut = true;
            if (const HWND main = component->GetMainFrameWindow()) ::PostMessageW(main, WM_CLOSE, 0, 0);
            return true;
        };
        guard.SetTimer(1, 5000, nullptr);
        Veko::Service::ZRFrameInterface().RunMainFrame({});
        hl::RemoveMessageSpy(spy);
        guard.DestroyWindow();
        return *done && !timedOut;
    }
    // Answers the exit confirmation with the button once it is up; `meanwhile` runs first.
    void AnswerConfirmation(int button, std::function<void()> meanwhile = {})
    {
        hl::SetUnattended(false);
        auto done = std::make_shared<bool>(false);
        confirmSpy = hl::AddMessageSpy([this, button, meanwhile, done](const hl::SpyRecord& r) {
            if (r.message != WM_KICKIDLE || *done) return;
            if (!dynamic_cast<CDlgExitConfirm*>(CWnd::FromHandlePermanent(r.hwnd))) return;
            *done = true;
            ++confirmations;
            if (meanwhile) meanwhile();
            ::PostMessageW(r.hwnd, WM_COMMAND, button, 0);
        });
    }

    CZRFrameApp app;
    frametest::RecordingLoggerMgr log;
    Handle<zrframe::ThisComponent> component {
        new zrframe::ThisComponent(Handle<Veko::Interface::ContainerI>(stage.kit.container.get()))
    };
    Handle<ZRFrameInstruct> provider { new ZRFrameInstruct() };
    Veko::Service::MainFrameMaker previousMaker { nullptr };
    int confirmSpy { 0 };
    int confirmations { 0 };
};

TEST_F(FrameWindowInstructions, EachCellInstructionPostsItsMessageAndBody)
{
    MakeRegisteredFrame();
    const InstructParams place { { L"FrameCW", L"ZRStatusBar" }, { L"Top", L"1" }, { L"Left", L"2" }, { L"Width", L"3" } };
    InstructParams full = place;
    full[L"Height"] = L"4";
    struct Case {
        const wchar_t* name;
        InstructParams params;
        UINT message;
        std::wstring body;
    } cases[] = {
        { L"ShowFrameCW", place, 20000, L"null" },
        { L"HideFrameCW", { { L"FrameCW", L"ZRStatusBar" }, { L"DontRedraw", L"True" } }, 20001, L"null" },
        { L"HideFrameCW", { { L"FrameCW", L"ZRStatusBar" }, { L"DontRedraw", L"true" } }, 20001, L"\"DontRedraw\"" },
        { L"MinimizeFrameCW", place, 20002, L"null" },
        { L"MaximizeFrameCW", place, 20003, L"null" },
        { L"PopupFrameCW", place, 20004, L"null" },
        { L"PopupFrameCW", full, 20004, L"{\"Height\":\"4\",\"Left\":\"2\",\"Top\":\"1\",\"Width\":\"3\"}" },
        { L"PushInFrameCW", place, 20005, L"null" },
        { L"CloseFrameCW", place, 20006, L"null" },
        { L"ResizeFrameCW", place, 20007, L"{\"Height\":\"\",\"Left\":\"2\",\"Top\":\"1\",\"Width\":\"3\"}" },
        { L"RestoreFrameCW", place, 20008, L"null" },
        { L"SetFixHeight", { { L"FrameCW", L"ZRStatusBar" }, { L"FixHeight", L"24" } }, 20009, L"{\"FixHeight\":\"24\"}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.name));
        const Queued queued = Single(c.name, c.params);
        EXPECT_EQ(queued.message, c.message);
        EXPECT_EQ(queued.wParam, HolderParam(L"ZRStatusBar"));
        EXPECT_EQ(queued.body, c.body + L"\n");
    }
    EXPECT_TRUE(stage.kit.container->strings.empty());
}

TEST_F(FrameWindowInstructions, ShowHideListsAreSplitWithQuotesHonoured)
{
    MakeRegisteredFrame();
    Queued queued = Single(L"ShowHideFrameCWs", { { L"ShowCWs", L"'a,b',c" }, { L"HideCWs", L"ZRStatusBar" } });
    EXPECT_EQ(queued.message, 20010u);
    EXPECT_EQ(queued.wParam, 0u);
    EXPECT_EQ(queued.body, L"{\"HideCWs\":[\"ZRStatusBar\"],\"ShowCWs\":[\"a,b\",\"c\"]}\n");
    queued = Single(L"ShowHideFrameCWs", {});
    EXPECT_EQ(queued.body, L"null\n");
}

TEST_F(FrameWindowInstructions, UnknownCellsOrNoFrameGiveNothing)
{
    Run(L"ShowFrameCW", { { L"FrameCW", L"ZRStatusBar" } });
    Run(L"ShowHideFrameCWs", { { L"ShowCWs", L"a" } });
    Run(L"Exit", { { L"NoAsk", L"true" } });
    EXPECT_EQ(Sent(10000570), 0) << "without a main frame the exit does nothing";
    MakeRegisteredFrame();
    TakeQueued();
    for (const wchar_t* cell : { L"", L"NoSuchBar", L"zrstatusbar" }) Run(L"HideFrameCW", { { L"FrameCW", cell } });
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_TRUE(stage.kit.container->strings.empty());
}

TEST_F(FrameWindowInstructions, InFullScreenTheDesktopLeavesItFirst)
{
    MakeRegisteredFrame();
    frametest::TimerHand desktop;
    desktop.CreateEx(0, AfxDefaultWndClass(), L"desktop", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU());
    GetWindowRegistry().RegisterNamedWindow(L"CD", desktop.GetSafeHwnd());
    TakeQueued();
    app.m_bFullScreen = true;
    for (const wchar_t* cell : { L"ZRStatusBar", L"NoSuchBar" }) Run(L"ShowFrameCW", { { L"FrameCW", cell } });
    const std::vector<Queued> queued = TakeQueued(desktop.GetSafeHwnd());
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].window, desktop.GetSafeHwnd());
    EXPECT_EQ(queued[0].message, 30011u);
    EXPECT_EQ(queued[1].message, 20000u);
    EXPECT_EQ(queued[2].window, desktop.GetSafeHwnd()) << "also for a cell that is not there";
    GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
    desktop.DestroyWindow();
}

TEST_F(FrameWindowInstructions, AHundredCommandsLeaveTheStringTableEmpty)
{
    MakeRegisteredFrame();
    for (int i = 0; i < 100; ++i) {
        Run(i % 2 ? L"ResizeFrameCW" : L"SetFixHeight", { { L"FrameCW", L"VekoReport" }, { L"FixHeight", L"10" } });
        if (i % 10 == 0) Pump();
    }
    Pump();
    EXPECT_TRUE(stage.kit.container->strings.empty());
}

TEST_F(FrameWindowInstructions, ASilentExitTellsTheBoxesFirstAndEndsTheMainLoop)
{
    bool visibleWhenSent = false;
    bool frameHidden = false;
    EXPECT_TRUE(RunMainFrame([&] {
        const HWND main = component->GetMainFrameWindow();
        Run(L"Exit", { { L"NoAsk", L"TRUE" } });
        visibleWhenSent = Sent(10000570) == 1;
        frameHidden = !::IsWindowVisible(main);
    }));
    EXPECT_TRUE(visibleWhenSent);
    EXPECT_TRUE(frameHidden);
    EXPECT_EQ(Sent(10000570), 1);
    EXPECT_EQ(LogTexts(), (std::vector<std::wstring> { L"退出交易|静默关闭|" }));
    EXPECT_FALSE(stage.JPath(Relogin).asBool());
    EXPECT_EQ(Sent(10000862), 0);
}

TEST_F(FrameWindowInstructions, ASilentRestartSetsTheReloginFlag)
{
    EXPECT_TRUE(RunMainFrame([&] { Run(L"Exit", { { L"NoAsk", L"true" }, { L"Restart", L"TRUE" } }); }));
    EXPECT_EQ(LogTexts(), (std::vector<std::wstring> { L"退出系统|用户重启软件2|" }));
    EXPECT_EQ(stage.JPath(Relogin), Json::Value(true));
}

TEST_F(FrameWindowInstructions, TheConfirmationsRestartAnswerSetsTheReloginFlag)
{
    AnswerConfirmation(CDlgExitConfirm::IdRelogin);
    EXPECT_TRUE(RunMainFrame([&] { Run(L"Exit", { { L"NoAsk", L"1" }, { L"Restart", L"true" } }); }));
    hl::RemoveMessageSpy(confirmSpy);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(stage.JPath(Relogin), Json::Value(true)) << "before the main loop returned";
    EXPECT_EQ(LogTexts(), (std::vector<std::wstring> { L"退出系统|用户重启软件|" }));
    EXPECT_EQ(Sent(10000862), 1);
    EXPECT_EQ(behaviour->appExits, 1);
    EXPECT_EQ(Sent(10000570), 0);
}

TEST_F(FrameWindowInstructions, CancellingOnlyLogsAndASecondExitMeanwhileDoesNothing)
{
    MakeRegisteredFrame();
    AnswerConfirmation(IDCANCEL, [&] { Run(L"Exit"); });
    Run(L"Exit", { { L"Restart", L"true" } });
    hl::RemoveMessageSpy(confirmSpy);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(LogTexts(), (std::vector<std::wstring> { L"退出系统|用户取消确认|" }));
    EXPECT_TRUE(::IsWindowVisible(frame->GetSafeHwnd()));
    EXPECT_EQ(Sent(10000862), 0);
    EXPECT_FALSE(stage.JPath(Relogin).asBool());

    // Asked again once the dialog has gone.
    AnswerConfirmation(IDCANCEL);
    Run(L"Exit");
    hl::RemoveMessageSpy(confirmSpy);
    EXPECT_EQ(confirmations, 2);
}

TEST_F(FrameWindowInstructions, WithoutTheConfirmOptionTheExitCloses)
{
    FrameOptions::Values().confirmExit = false;
    options->SetQuoteOption(L"系统.退出确认", false);
    stage.Remove(behaviour);
    EXPECT_TRUE(RunMainFrame([&] { Run(L"Exit"); }));
    EXPECT_EQ(confirmations, 0);
    EXPECT_EQ(LogTexts(), (std::vector<std::wstring> { L"退出系统|用户关闭进程|" }));
    EXPECT_EQ(Sent(10000862), 0) << "only with the user-behaviour service";
}

}  // namespace

}  // namespace frame_window_instructions_test
