// The input method sees keys only for a focus window with an input context: what it commits
// arrives as WM_IME_CHAR (typed characters for an EDIT), the keys it takes as VK_PROCESSKEY.
#include <X11/keysym.h>

#include <vector>

#include "desktop_fixture.h"
#include "platform/codec.h"
#include "platform/winuser_controls.h"

namespace {

using namespace desktoptest;

class DesktopInputMethodTest : public DesktopEditTest {
protected:
    void SetUp() override
    {
        // GTK's own input method, whatever the machine has configured.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
        DesktopEditTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        MakeEdit(300, 300);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitShownAtItsRectangle(m_top));
        SetForegroundWindow(m_top);
        SetFocus(m_edit);
        // Keys of the X test extension go where the pointer is when nobody has the focus.
        m_x.Move(400, 350);
    }
};

TEST_F(DesktopInputMethodTest, CommitReachesTheFocusedEditAsCharacters)
{
    ASSERT_TRUE(platform::desktop::EmitInputMethodCommit(m_top, "中文"));
    EXPECT_TRUE(PumpUntil([&] { return EditText() == L"中文"; })) << platform::WideToUtf8(EditText());
}

TEST_F(DesktopInputMethodTest, KeysTheInputMethodTakesArriveAsProcessKeyWithTheirRealKey)
{
    std::vector<UINT> realKeys;
    const HWND edit = m_edit;
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.hwnd == edit && r.message == WM_KEYDOWN && r.wParam == VK_PROCESSKEY) realKeys.push_back(ImmGetVirtualKey(edit));
    });
    // Ctrl+Shift+U starts a code-point entry of GTK's input method: "4e2d" and space give 中.
    m_x.Key(XK_Control_L, true);
    m_x.Key(XK_Shift_L, true);
    m_x.Tap(XK_u);
    m_x.Key(XK_Shift_L, false);
    m_x.Key(XK_Control_L, false);
    for (unsigned long k : { XK_4, XK_e, XK_2, XK_d, XK_space }) m_x.Tap(k);
    EXPECT_TRUE(PumpUntil([&] { return EditText() == L"中"; })) << platform::WideToUtf8(EditText());
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_EQ(realKeys, (std::vector<UINT> { 'U', '4', 'E', '2', 'D', VK_SPACE }));
}

TEST_F(DesktopInputMethodTest, WithoutAnInputContextKeysReachTheEditDirectly)
{
    ImmAssociateContext(m_edit, HIMC());
    platform::headless::MessageRecorder recorder;
    m_x.Tap(XK_a);
    m_x.Tap(XK_b);
    EXPECT_TRUE(PumpUntil([&] { return EditText() == L"ab"; })) << platform::WideToUtf8(EditText());
    std::vector<WPARAM> downs;
    for (auto& r : recorder.Records())
        if (r.hwnd == m_edit && r.message == WM_KEYDOWN) downs.push_back(r.wParam);
    EXPECT_EQ(downs, (std::vector<WPARAM> { 'A', 'B' }));
    // With no input context a commit has nowhere to go.
    ASSERT_TRUE(platform::desktop::EmitInputMethodCommit(m_top, "中"));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(EditText(), L"ab");
}

}  // namespace
