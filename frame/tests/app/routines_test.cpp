// The transient tip and the main window's caption, through the frame's services.
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "frame/app/FrameRoutines.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

using frametest::FakeUIFrame;
using frametest::Handle;
using frametest::InstructParams;
using frametest::RecordingInstructSvc;

class FrameRoutines : public testing::Test {
protected:
    FrameRoutines()
    {
        main.CreateEx(0, AfxDefaultWndClass(), L"汀澜大师 主窗口", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU());
        frame->mainWnd = main.GetSafeHwnd();
    }
    ~FrameRoutines() override
    {
        main.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    InstructParams Tip(const std::wstring& text, HWND window) const
    {
        return { { L"颜色", L"16777215" },
                 { L"内容", text },
                 { L"标题", L"提示" },
                 { L"窗口句柄", std::to_wstring(window.value) } };
    }

    frametest::ServiceStage stage;
    Handle<RecordingInstructSvc> instructions { stage.Add<RecordingInstructSvc>() };
    Handle<FakeUIFrame> frame { stage.Add<FakeUIFrame>() };
    CWnd main;
};

TEST_F(FrameRoutines, TheTipGoesOverTheGivenWindowOrTheMainWindow)
{
    ShowFlushMsgBox(HWND(), L"已保存");
    ShowFlushMsgBox(HWND(0xFFFFFFFFu), L"负数");
    ShowFlushMsgBox(HWND(5u), L"别处");
    ASSERT_EQ(instructions->executed.size(), 3u);
    EXPECT_EQ(instructions->executed[0].name, L"FlushMSGBox");
    EXPECT_EQ(instructions->executed[0].params, Tip(L"已保存", main.GetSafeHwnd()));
    EXPECT_TRUE(instructions->executed[0].extra.empty());
    EXPECT_EQ(instructions->executed[1].params, Tip(L"负数", main.GetSafeHwnd())) << "a negative handle is none";
    EXPECT_EQ(instructions->executed[2].params, Tip(L"别处", HWND(5u)));
}

TEST_F(FrameRoutines, NoTipWithoutEitherService)
{
    stage.Remove(frame);
    ShowFlushMsgBox(HWND(5u), L"x");
    stage.Remove(instructions);
    const auto frameAgain = stage.Add<FakeUIFrame>();
    ShowFlushMsgBox(HWND(5u), L"x");
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(FrameRoutines, TheTitleIsTheMainWindowsCaption)
{
    std::wstring title = L"kept";
    GetMainWindowTitle(title);
    EXPECT_EQ(title, L"汀澜大师 主窗口");

    frame->mainWnd = HWND();
    title = L"kept";
    GetMainWindowTitle(title);
    EXPECT_EQ(title, L"kept") << "no main window runs";

    stage.Remove(frame);
    EXPECT_THROW(GetMainWindowTitle(title), Veko::Utility::NullHandleException);
}

}  // namespace
