// The class-wide registry and hooks: installed with the first protected window, removed with
// the last, one set per class; windows of other kinds registered by InstallDaemon.
#include <gtest/gtest.h>

#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "pass_edit_fixture.h"

namespace {

using passtest::Host;

struct Hooks2 : CVkPassEdit2 {
    static bool Installed() { return static_cast<bool>(m_hHookKeyboardProcLL); }
    static int Registered() { return m_lstInsts.GetCount(); }
    static bool JournalIsNull() { return !m_hHookJournalRecordProc && !m_hHookJournalPlaybackProc && !m_hHookSysMsgProc; }
    static bool ThreadHooksSet() { return m_hHookKeyboardProc && m_hHookCallWndProc && m_hHookGetMsgProc && m_hHookMouseProc; }
};

struct Hooks1 : CVkPassEdit {
    static bool Installed() { return static_cast<bool>(m_hHookKeyboardProcLL); }
    static int Registered() { return m_lstInsts.GetCount(); }
};

// A window that takes captured keys by message, as the design lets other windows do.
class KeyTaker : public CWnd {
public:
    std::vector<UINT> keys;

protected:
    LRESULT OnKey(WPARAM wParam, LPARAM)
    {
        keys.push_back(reinterpret_cast<const tagKBDEVENT*>(wParam)->vkCode);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyTaker, CWnd)
ON_MESSAGE(CVkPassEdit2::WM_KEYBOARD_EVENT, OnKey)
END_MESSAGE_MAP()

}  // namespace

TEST(PassEditHooks, TheLastWindowOfAClassTakesItsHooks)
{
    Host host;
    ASSERT_FALSE(Hooks2::Installed());
    ASSERT_FALSE(Hooks1::Installed());
    CVkPassEdit2 a, b;
    CVkPassEdit v1a, v1b;
    passtest::Attach(a, host, { 10, 10, 100, 30 }, WS_BORDER, 1);
    passtest::Attach(b, host, { 10, 40, 100, 60 }, WS_BORDER, 2);
    EXPECT_TRUE(Hooks2::Installed());
    EXPECT_FALSE(Hooks1::Installed()) << "the version-1 class hooks on its own";
    EXPECT_TRUE(Hooks2::JournalIsNull());
    EXPECT_TRUE(Hooks2::ThreadHooksSet());
    passtest::Attach(v1a, host, { 110, 10, 200, 30 }, WS_BORDER, 3);
    passtest::Attach(v1b, host, { 110, 40, 200, 60 }, WS_BORDER, 4);
    EXPECT_EQ(Hooks2::Registered(), 2);
    EXPECT_EQ(Hooks1::Registered(), 2);

    a.DestroyWindow();
    EXPECT_TRUE(Hooks2::Installed());
    v1a.DestroyWindow();
    v1b.DestroyWindow();
    EXPECT_FALSE(Hooks1::Installed());
    EXPECT_TRUE(Hooks2::Installed()) << "closing the version-1 edits leaves the version-2 hooks";
    b.DestroyWindow();
    EXPECT_FALSE(Hooks2::Installed());
    EXPECT_EQ(Hooks2::Registered(), 0);
}

TEST(PassEditHooks, PlainModeRegistersNothingAndKeysTakeTheNormalPath)
{
    Host host;
    CVkPassEdit2 edit;
    edit.SetHook(0);
    passtest::Attach(edit, host);
    EXPECT_FALSE(Hooks2::Installed());
    edit.SetFocus();
    passtest::Press(VK_OEM_1);
    EXPECT_EQ(passtest::TextOf(edit), L";");
    edit.SetSafeText(L"plain");
    EXPECT_EQ(passtest::WindowTextOf(edit), L"plain");
}

TEST(PassEditHooks, OtherRegisteredWindowsGetKeysByMessage)
{
    struct Daemon : CVkPassEdit2 {
        using CVkPassEdit2::UninstallDaemon;
    };
    Host host;
    Daemon edit;
    passtest::Attach(edit, host);
    KeyTaker taker;
    taker.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 220, 10, 40, 20, host.m_hWnd, HMENU(7));
    EXPECT_EQ(edit.InstallDaemon(HWND(), 0), 0);
    EXPECT_EQ(edit.InstallDaemon(taker.m_hWnd, 0), 1);
    EXPECT_EQ(Hooks2::Registered(), 2);
    taker.SetFocus();
    passtest::Press('K');
    ASSERT_EQ(taker.keys.size(), 2u) << "press and release";
    EXPECT_EQ(taker.keys[0], static_cast<UINT>('K'));

    EXPECT_EQ(edit.InstallDaemon(taker.m_hWnd, 1), 1) << "reinstalls, registers once";
    EXPECT_EQ(Hooks2::Registered(), 2);
    edit.ForceUninstallHook();
    EXPECT_EQ(Hooks2::Registered(), 1);
    EXPECT_TRUE(Hooks2::Installed()) << "the taker is still protected";
    edit.UninstallDaemon(taker.m_hWnd);
    EXPECT_FALSE(Hooks2::Installed());
}

TEST(PassEditHooks, VersionOneInstallDaemonNeedsSafeMode)
{
    Host host;
    CVkPassEdit edit;
    edit.SetEnableHook(false);
    passtest::Attach(edit, host);
    EXPECT_EQ(edit.InstallDaemon(edit.m_hWnd, 0), 0);
    EXPECT_FALSE(Hooks1::Installed());
}
