// The frame's owner-drawn menus with the frame's keyboard: only the open menu's window gets
// keys, and the screen-capture key of the user's shortcuts still runs "ScreenCapture".
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "charts/menu/MenuKeyboard.h"
#include "charts/menu/MenuWnd.h"
#include "frame/menus/FrameMenuKeyboard.h"
#include "frame/panels/ScreenCaptureKey.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

namespace hl = platform::headless;

constexpr std::int32_t AltF12 = 0x1007B;

bool AnyKeyMessage(const hl::MessageRecorder& recorder, HWND hwnd)
{
    const std::vector<UINT> got = recorder.MessagesFor({ hwnd });
    return std::any_of(got.begin(), got.end(), [](UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; });
}

bool Got(const hl::MessageRecorder& recorder, HWND hwnd, UINT message, WPARAM key)
{
    for (const hl::SpyRecord& r : recorder.Records())
        if (r.hwnd == hwnd && r.message == message && r.wParam == key) return true;
    return false;
}

class FrameMenuKeys : public testing::Test {
protected:
    void SetUp() override
    {
        hl::SetMonitors({});
        ResetScreenCaptureKeyForTesting();
        InstallFrameMenuKeyboard();
        Veko::Interface::ShortcutItem capture;
        capture.KeyCode = AltF12;
        capture.Instruct = L"ScreenCapture";
        shortcuts->keys = { capture };
        SetUpScreenCaptureKey();
        ASSERT_EQ(GetScreenCaptureKey(), AltF12);
        ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 600, 400,
                                   300, HWND(), HMENU()));
        ASSERT_TRUE(field.CreateEx(0, AfxDefaultWndClass(), L"field", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20,
                                   owner.GetSafeHwnd(), HMENU()));
        ::SetFocus(field.GetSafeHwnd());
        menu.AppendItem(0, L"画线分析", 1, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr);
        menu.AppendItem(0, L"周期", 2, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr);
        menu.SetCallbacks(nullptr, [this](int id, int, HWND) { chosen.push_back(id); }, nullptr);
        menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
        hl::PumpUntilIdle();
        ASSERT_EQ(::GetFocus(), menu.GetSafeHwnd());
    }
    void TearDown() override
    {
        CMenuWnd::CloseActiveMenu();
        owner.DestroyWindow();
        hl::PumpUntilIdle();
        ResetScreenCaptureKeyForTesting();
    }

    // The cursor over the menu, so that moving the focus away does not close it.
    void FocusFieldWithTheCursorOnTheMenu()
    {
        RECT r;
        ::GetWindowRect(menu.GetSafeHwnd(), &r);
        hl::MouseMove((r.left + r.right) / 2, r.top + 12);
        hl::PumpUntilIdle();
        ::SetFocus(field.GetSafeHwnd());
        hl::PumpUntilIdle();
        ASSERT_EQ(::GetFocus(), field.GetSafeHwnd());
        ASSERT_EQ(CMenuWnd::GetActiveMenu(), &menu);
    }
    void PressAltF12()
    {
        hl::KeyDown(VK_MENU);
        hl::PressKey(VK_F12);
        hl::KeyUp(VK_MENU);
        hl::PumpUntilIdle();
    }

    frametest::ServiceStage stage;
    Veko::Utility::Handle<frametest::RecordingShortcutSvc> shortcuts { stage.Add<frametest::RecordingShortcutSvc>() };
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };
    CWnd owner;
    CWnd field;
    CMenuWnd menu;
    std::vector<int> chosen;
};

TEST_F(FrameMenuKeys, OnlyTheOpenMenusWindowGetsKeys)
{
    {
        hl::MessageRecorder recorder;
        hl::PressKey('A');
        hl::PressKey(VK_ESCAPE);
        hl::PumpUntilIdle();
        EXPECT_TRUE(Got(recorder, menu.GetSafeHwnd(), WM_KEYDOWN, 'A'));
        EXPECT_TRUE(Got(recorder, menu.GetSafeHwnd(), WM_KEYUP, VK_ESCAPE));
        EXPECT_FALSE(AnyKeyMessage(recorder, field.GetSafeHwnd()));
        EXPECT_FALSE(AnyKeyMessage(recorder, owner.GetSafeHwnd()));
    }
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu) << "keys never close the menu";
    EXPECT_TRUE(chosen.empty());

    FocusFieldWithTheCursorOnTheMenu();
    hl::MessageRecorder recorder;
    hl::PressKey('B');
    hl::PumpUntilIdle();
    EXPECT_FALSE(AnyKeyMessage(recorder, field.GetSafeHwnd())) << "held back from the focused field";
    EXPECT_TRUE(instructions->Named(L"ScreenCapture").empty());
}

TEST_F(FrameMenuKeys, TheScreenCaptureKeyStillReachesItsCallback)
{
    PressAltF12();
    ASSERT_EQ(instructions->Named(L"ScreenCapture").size(), 1u);
    EXPECT_TRUE(instructions->Named(L"ScreenCapture")[0].params.empty());
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), &menu);

    hl::PressKey(VK_F12);  // without Alt it is another key
    hl::PumpUntilIdle();
    EXPECT_EQ(instructions->Named(L"ScreenCapture").size(), 1u);

    // Elsewhere the key passes to the focused window; only its release in a menu window runs
    // the callback.
    FocusFieldWithTheCursorOnTheMenu();
    hl::MessageRecorder recorder;
    PressAltF12();
    EXPECT_TRUE(Got(recorder, field.GetSafeHwnd(), WM_SYSKEYDOWN, VK_F12));
    EXPECT_EQ(instructions->Named(L"ScreenCapture").size(), 1u);
}

TEST_F(FrameMenuKeys, WithoutAScreenCaptureShortcutEveryOtherKeyIsHeldBack)
{
    ResetScreenCaptureKeyForTesting();
    FocusFieldWithTheCursorOnTheMenu();
    hl::MessageRecorder recorder;
    PressAltF12();
    EXPECT_FALSE(AnyKeyMessage(recorder, field.GetSafeHwnd()));
    EXPECT_TRUE(instructions->Named(L"ScreenCapture").empty());
}

}  // namespace
