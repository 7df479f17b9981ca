// Hot keys are grabbed on the display: they arrive as one WM_HOTKEY each whether or not one of
// our windows has the keyboard, and stop arriving once unregistered.
#include <X11/keysym.h>

#include <vector>

#include "desktop_fixture.h"

namespace {

using namespace desktoptest;

class DesktopHotKeyTest : public DesktopTest {
protected:
    void TearDown() override
    {
        UnregisterHotKey(HWND(), 7);
        for (HWND h : m_windows) UnregisterHotKey(h, 3);
        DesktopTest::TearDown();
    }

    // The WM_HOTKEY messages of this thread that arrive within `ms` (all of them, not just the first).
    std::vector<MSG> HotKeysWithin(int ms)
    {
        std::vector<MSG> got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
                if (msg.message == WM_HOTKEY) got.push_back(msg);
                else DispatchMessageW(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }

    // Not Ctrl+Alt+F1..F12: the X server keeps those to switch terminals.
    void CtrlShift(unsigned long keysym)
    {
        m_x.Key(XK_Control_L, true);
        m_x.Key(XK_Shift_L, true);
        m_x.Tap(keysym);
        m_x.Key(XK_Shift_L, false);
        m_x.Key(XK_Control_L, false);
    }
};

TEST_F(DesktopHotKeyTest, ArrivesWhileNoWindowOfOursHasTheKeyboard)
{
    // No window of ours: the pointer rests on the bare root window, where keys go.
    m_x.Move(5, 5);
    ASSERT_TRUE(RegisterHotKey(HWND(), 7, MOD_CONTROL | MOD_SHIFT, VK_F9));
    HotKeysWithin(200);  // the grab is made at the next wait
    CtrlShift(XK_F9);
    const auto got = HotKeysWithin(1500);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, HWND());
    EXPECT_EQ(got[0].wParam, 7u);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(MOD_CONTROL | MOD_SHIFT, VK_F9));

    // Unregistered, the key is given back.
    ASSERT_TRUE(UnregisterHotKey(HWND(), 7));
    HotKeysWithin(200);
    CtrlShift(XK_F9);
    EXPECT_TRUE(HotKeysWithin(800).empty());
}

TEST_F(DesktopHotKeyTest, ReachesItsWindowOnceWhenOurWindowHasTheKeyboard)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 300, 300, 200, 100);
    ASSERT_TRUE(WaitShownAtItsRectangle(top));
    SetForegroundWindow(top);
    m_x.Move(400, 350);
    ASSERT_TRUE(RegisterHotKey(top, 3, MOD_CONTROL | MOD_ALT, 'K'));
    HotKeysWithin(200);
    m_x.Key(XK_Control_L, true);
    m_x.Key(XK_Alt_L, true);
    m_x.Tap(XK_k);
    m_x.Key(XK_Alt_L, false);
    m_x.Key(XK_Control_L, false);
    const auto got = HotKeysWithin(1500);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, top);
    EXPECT_EQ(got[0].wParam, 3u);
}

}  // namespace
