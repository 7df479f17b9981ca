// What the toolbar tests share: a toolbar configuration of the test's own, pictures for its
// buttons, the recording instruction, content-window and option services, the frame service
// with a main window, and toolbars made over a host window at the screen's origin.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/SkinButton.h"
#include "frame/bars/DlgToolBar.h"
#include "frame/common/CMsg.h"
#include "frame/panels/ToolbarCfg.h"
#include "frame/theme/FrameTheme.h"
#include "platform/headless.h"
#include "sdk/component/Do2I.h"
#include "support/PanelStage.h"

namespace frametest {

namespace hl = platform::headless;

// Control ids are 130 + the position among "SysCommandBtn", then the cycle records.
inline constexpr const char* ToolBarButtons = R"({
  "SysCommandBtn": [
    {"UID": 1, "Desc": "指令", "Call": "InstrA", "image": "a", "Param": {"X": "1", "N": 5}, "Location": 3},
    {"UID": 2, "Desc": "弹出窗口", "Call": "弹出", "image": "a", "Location": 3},
    {"UID": 3, "Desc": "周期变换", "Call": "周期变换", "image": "a", "Location": 3},
    {"UID": 4, "Desc": "自定义", "Call": "自定义周期", "image": "a", "Location": 3},
    {"UID": 5, "Desc": "45分钟", "Call": "", "image": "a", "cycleType": "143", "num": 45, "Location": 3},
    {"UID": 6, "Desc": "换指令", "Call": "Plain", "image": "a", "ToWnd": "1", "WndCount": "1",
     "Wnd0Name": "VekoKLine", "Wnd0Instruct": "KInstr", "Location": 3},
    {"UID": 7, "Desc": "分时", "Call": "Trend", "image": "a", "ButtonType": "VekoTrend", "Location": 3},
    {"UID": 8, "Desc": "关于", "Call": "About", "image": "f", "Location": 3},
    {"UID": 9, "Desc": "展开", "Call": "Expand", "image": "a", "Location": 3},
    {"UID": 10, "Desc": "弹出", "Call": "Pop", "image": "a", "Location": 3},
    {"UID": 505, "Desc": "射线", "Call": "Draw505", "image": "a", "Location": 3},
    {"UID": 645, "Desc": "其他画线", "Call": "Draw645", "image": "a", "Location": 3},
    {"UID": 1000, "Desc": "日线", "Call": "", "image": "a", "cycleType": "145", "num": 1, "Location": 1},
    {"UID": 11, "Desc": "副屏", "Call": "Sub", "image": "a", "Location": 2}
  ],
  "SysCycleList": [ {"Desc": "1分钟", "cycleType": "143", "num": 1}, {"Desc": "日线", "cycleType": "145", "num": 1} ],
  "FixButton": [ {"UID": 8, "Desc": "关于", "Call": "About", "image": "f"} ],
  "UserSelectedToolbarFuncs": { "MainScreen": [], "SubScreen": [] }
})";

inline constexpr int IdOfUid(int position) { return 130 + position; }
inline constexpr int InstrButton = IdOfUid(0);
inline constexpr int PopButton = IdOfUid(1);
inline constexpr int CycleMenuButton = IdOfUid(2);
inline constexpr int UserCycleMenuButton = IdOfUid(3);
inline constexpr int Cycle45Button = IdOfUid(4);
inline constexpr int ToWndButton = IdOfUid(5);
inline constexpr int TrendButton = IdOfUid(6);
inline constexpr int FixedButton = IdOfUid(7);
inline constexpr int DayButton = IdOfUid(12);

// A content window of a type, with a window of its own and the chart's cycle answer.
class TypedWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    TypedWindow(const std::wstring& type, HWND window) : m_window(window) { SetType(type); }
    Json::Value cycle;
    HWND GetHandle() const override { return m_window; }
    Json::Value Do(const Json::Value&) override { return cycle; }

private:
    HWND m_window;
};

// The clock holds still from the start (the first base): a timer armed before a test's first
// AdvanceClock would otherwise count from the real time, which a slow machine has moved on meanwhile.
class ToolBarStage : private platform::headless::HeldClock {
public:
    ToolBarStage()
    {
        ToolbarCfg::Release();
        ResetFrameThemeForTesting();
        CMsg::GetInstance()->ResetForTesting();
        panel.root.Write("Cfg/UICfg/Toolbar.json", ToolBarButtons);
        panel.AddSkin(L"工具栏", L"背景", 4, 20, 0xFF202020);
        panel.AddSkin(L"工具栏", L"a", 20, 20, 0xFF3060A0);
        panel.AddSkin(L"工具栏", L"f", 24, 20, 0xFFA06030);
        panel.AddSkin(L"工具栏", L"展开", 10, 20, 0xFF30A060);
        LoadFrameTheme();
        host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU(), HINSTANCE(),
                                 nullptr);
        frame->mainWnd = host;
    }
    ~ToolBarStage()
    {
        for (auto& bar : bars)
            if (bar->GetSafeHwnd()) bar->DestroyWindow();
        bars.clear();
        ::DestroyWindow(host);
        ToolbarCfg::Release();
        ResetFrameThemeForTesting();
    }

    // Chooses the main screen's buttons (UIDs) before the first toolbar is made.
    void Choose(const std::vector<int>& uids)
    {
        for (const int uid : uids) ToolbarCfg::Instance().ToggleUserTool(0, uid);
    }
    CDlgToolBar& Make(int width, int height, int screen = 0)
    {
        bars.push_back(std::make_unique<CDlgToolBar>());
        CDlgToolBar& bar = *bars.back();
        bar.SetScreen(screen);
        EXPECT_TRUE(bar.Create(ToolBarTemplate, CWnd::FromHandle(host)));
        bar.MoveWindow(0, 0, width, height);
        bar.ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return bar;
    }
    // The active content window, of that type, with a window of its own.
    Veko::Utility::Handle<TypedWindow> Activate(const std::wstring& type)
    {
        const HWND window = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 100, 50, 50, host, HMENU(),
                                              HINSTANCE(), nullptr);
        Veko::Utility::Handle<TypedWindow> typed(new TypedWindow(type, window));
        windows->active = typed;
        return typed;
    }
    static RECT Place(CWnd& window)
    {
        RECT rect;
        window.GetWindowRect(&rect);
        return rect;
    }
    static bool Visible(CWnd& window) { return (window.GetStyle() & WS_VISIBLE) != 0; }
    static void Press(CDlgToolBar& bar, int id)
    {
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }

    PanelStage panel { "toolbar" };
    Handle<RecordingInstructSvc> instructions { panel.stage.Add<RecordingInstructSvc>() };
    Handle<RecordingContentWindowSvc> windows { panel.stage.Add<RecordingContentWindowSvc>() };
    Handle<RecordingOptionSvc> options { panel.stage.Add<RecordingOptionSvc>() };
    Handle<FakeUIFrame> frame { panel.stage.Add<FakeUIFrame>() };
    HWND host;
    std::vector<std::unique_ptr<CDlgToolBar>> bars;
};

}  // namespace frametest
