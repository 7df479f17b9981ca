// What the docking container's tests share: the platform services' stage (message centres that
// deliver on the test's thread), the platform's own content-window service with the frame
// tests' window kit loaded like a component, the frame's activity manager and active-window
// registry, a recording instruction service, a frame service whose main window holds the
// containers, and a theme with one picture per fold-button name; on the headless screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "TestWindowsLibrary.h"
#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/dock/DockMessages.h"
#include "combopanel/dock/PopOutTable.h"
#include "combopanel/dock/VekoForm.h"
#include "contentwin/ContentWindowSvc.h"
#include "dock/DockTestKit.h"
#include "pages/HolderFixture.h"
#include "frame/activity/ActivityMgrSvc.h"
#include "frame/activity/DesktopActiveWndSvc.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "support/RecordingServices.h"
#include "ui/FakeTheme.h"

namespace docktest {

using frametest::Handle;
using holdertest::AddPicture;
using frametest::RecordedWindowI;
using frametest::TestWindowsLibrary;
using frametest::WindowCall;
using frametest::WindowScript;
using vktframe::CDlgDockBar;
using vktframe::CVekoForm;
namespace hl = platform::headless;

// A pane's stored form showing `type` ("" for none), with more members of its "WinInfo".
inline std::wstring PaneOf(const std::wstring& type, const std::wstring& info = L"", const std::wstring& data = L"null")
{
    return L"{\"WinInfo\": {" + info + (info.empty() ? L"" : L", ") + L"\"contentWins\": [{\"moduleName\": \"" + type +
           L"\", \"data\": " + data + L"}]}}";
}

inline std::wstring SplitOf(int mode, const std::wstring& first, const std::wstring& second, const std::wstring& info = L"")
{
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(mode) + (info.empty() ? L"" : L", ") + info +
           L"}, \"WinChild1\": " + first + L", \"WinChild2\": " + second + L"}";
}

// The fold buttons' pictures: one colour each, so a capture tells which one a button shows.
inline const std::vector<std::pair<std::wstring, COLORREF>>& FoldPictures()
{
    static const std::vector<std::pair<std::wstring, COLORREF>> pictures { { L"向上折叠按钮", RGB(200, 0, 0) },
                                                                           { L"向下折叠按钮", RGB(0, 200, 0) },
                                                                           { L"向左折叠按钮", RGB(0, 0, 200) },
                                                                           { L"向右折叠按钮", RGB(200, 200, 0) } };
    return pictures;
}

class DockTest : public testing::Test {
protected:
    DockTest()
    {
        activities->OnStart();
        windows->RegisterProvider(kit.GetProvider());
        for (const auto& [name, colour] : FoldPictures())
            AddPicture(*theme, L"系统公共", name, 24, 24, Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 700, HWND(),
                      HMENU());
        frame->mainWnd = main.GetSafeHwnd();
        dock = MakeDock();
        hl::PumpUntilIdle();
    }
    ~DockTest() override
    {
        docks.clear();
        main.DestroyWindow();
        hl::PumpUntilIdle();
        windows->UnregisterProvider(kit.GetProvider());
        activities->OnStop();
    }

    // A container 600 x 600 at the main window's top left (or to its right).
    CDlgDockBar* MakeDock(int left = 0)
    {
        docks.push_back(std::make_unique<CDlgDockBar>());
        CDlgDockBar* made = docks.back().get();
        EXPECT_TRUE(made->Create(&main));
        made->MoveWindow(left, 0, 600, 600);
        made->ShowWindow(SW_SHOW);
        return made;
    }

    void Load(CDlgDockBar& into, const std::wstring& layout)
    {
        Json::Value value = Parse(layout);
        into.SendMessage(vktframe::DockLoadLayoutMsg, 0, reinterpret_cast<LPARAM>(&value));
        hl::PumpUntilIdle();
    }
    void Load(const std::wstring& layout) { Load(*dock, layout); }

    CVekoForm* FrameShowing(CDlgDockBar& in, const std::wstring& windowName)
    {
        for (CVekoForm* frame : in.Frames())
            if (RecordedWindowI* window = TestWindowsLibrary::Recorded(frame->ContentWindow()); window && window->GetName() == windowName)
                return frame;
        return nullptr;
    }
    CVekoForm* FrameShowing(const std::wstring& windowName) { return FrameShowing(*dock, windowName); }

    LRESULT Toggle(CDlgDockBar& in, CVekoForm* frame)
    {
        const LRESULT result = in.SendMessage(vktframe::DockTogglePopupMsg, 0, reinterpret_cast<LPARAM>(frame));
        hl::PumpUntilIdle();
        return result;
    }

    // The content-window state notices sent so far: "Opt:CW:State" each.
    std::vector<std::string> StateNotices() const
    {
        std::vector<std::string> notices;
        for (const shellkit::Message& message : stage.kit.normal->log)
            if (message.operation == "Send" && message.msgId == vktframe::ContentWindowStateMsg)
                notices.push_back(platform::WideToUtf8(message.payload[L"Opt"].asString() + L":" + message.payload[L"CW"].asString() +
                                                       L":" + message.payload[L"State"].asString()));
        return notices;
    }

    frametest::ShellStage stage;
    Handle<Veko::Platform::ContentWindowSvc> windows { stage.Add<Veko::Platform::ContentWindowSvc>() };
    Handle<Veko::Service::CActivityMgrSvc> activities { stage.Add<Veko::Service::CActivityMgrSvc>() };
    Handle<DesktopActiveWndSvc> registry { stage.Add<DesktopActiveWndSvc>() };
    Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };
    Handle<frametest::RecordingOptionSvc> options { stage.Add<frametest::RecordingOptionSvc>() };
    Handle<frametest::FakeUIFrame> frame { stage.Add<frametest::FakeUIFrame>() };
    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
    TestWindowsLibrary library { *stage.kit.container };
    frametest::TestWindowKitI& kit { library.Kit() };
    CWnd main;
    std::vector<std::unique_ptr<CDlgDockBar>> docks;
    CDlgDockBar* dock { nullptr };
};

}  // namespace docktest
