// Classes (local, global, built-in), subclassing and hooks.
#include "window_fixture.h"

namespace {

using namespace wintest;
namespace hl = platform::headless;

using ClassTest = WindowTest;
using HookTest = WindowTest;

LRESULT ProcOne(HWND h, UINT m, WPARAM w, LPARAM l) { return m == WM_USER ? 1 : DefWindowProcW(h, m, w, l); }
LRESULT ProcTwo(HWND h, UINT m, WPARAM w, LPARAM l) { return m == WM_USER ? 2 : DefWindowProcW(h, m, w, l); }
LRESULT ProcGlobal(HWND h, UINT m, WPARAM w, LPARAM l) { return m == WM_USER ? 3 : DefWindowProcW(h, m, w, l); }

ATOM Register(const wchar_t* name, HINSTANCE module, WNDPROC proc, UINT style = 0)
{
    WNDCLASSEXW wc;
    wc.lpszClassName = name;
    wc.hInstance = module;
    wc.lpfnWndProc = proc;
    wc.style = style;
    return RegisterClassExW(&wc);
}

TEST_F(ClassTest, TwoModulesKeepTheirOwnLocalClassOfTheSameName)
{
    const HINSTANCE modA(0x1001u), modB(0x1002u), modC(0x1003u);
    ASSERT_NE(Register(L"X", modA, ProcOne), 0);
    ASSERT_NE(Register(L"X", modB, ProcTwo), 0);
    EXPECT_EQ(Register(L"x", modA, ProcTwo), 0) << "names compare without case";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    HWND a = CreateWindowExW(0, L"X", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), modA, nullptr);
    HWND b = CreateWindowExW(0, L"X", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), modB, nullptr);
    m_windows = { a, b };
    EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 1);
    EXPECT_EQ(SendMessageW(b, WM_USER, 0, 0), 2);
    EXPECT_FALSE(CreateWindowExW(0, L"X", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), modC, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    EXPECT_FALSE(UnregisterClassW(L"X", modA));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(a);
    DestroyWindow(b);
    EXPECT_TRUE(UnregisterClassW(L"X", modA));
    EXPECT_TRUE(UnregisterClassW(L"X", modB));
    EXPECT_FALSE(UnregisterClassW(L"X", modB));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(ClassTest, GlobalClassIsFoundFromAnyModuleAndLocalOneWins)
{
    const HINSTANCE owner(0x2001u), other(0x2002u);
    ASSERT_NE(Register(L"SharedThing", owner, ProcGlobal, CS_GLOBALCLASS), 0);
    ASSERT_NE(Register(L"SharedThing", other, ProcOne), 0);
    WNDCLASSEXW info;
    ASSERT_TRUE(GetClassInfoExW(HINSTANCE(0x9999u), L"SharedThing", &info));
    EXPECT_EQ(info.lpfnWndProc, ProcGlobal);
    ASSERT_TRUE(GetClassInfoExW(other, L"SharedThing", &info));
    EXPECT_EQ(info.lpfnWndProc, ProcOne);

    HWND g = Make(WS_POPUP, 0, 0, 10, 10, HWND(), L"SharedThing");
    ASSERT_TRUE(g);
    EXPECT_EQ(SendMessageW(g, WM_USER, 0, 0), 3);
    DestroyWindow(g);
    EXPECT_TRUE(UnregisterClassW(L"SharedThing", other));
    EXPECT_TRUE(UnregisterClassW(L"SharedThing", owner));
}

TEST_F(ClassTest, BuiltInClassesComeLastAndKeepTheirNames)
{
    // The standard controls own the real built-in names; this one is the test's own. A built-in
    // class stays for the process's life: a repeated run finds it registered by the first.
    static const ATOM probe = [] {
        WNDCLASSEXW wc;
        wc.lpszClassName = L"BuiltInProbe";
        wc.lpfnWndProc = ProcTwo;
        return platform::RegisterSystemClass(wc);
    }();
    ASSERT_NE(probe, 0);
    HWND h = Make(WS_POPUP, 0, 0, 10, 10, HWND(), L"builtinprobe");
    ASSERT_TRUE(h);
    wchar_t name[32];
    EXPECT_EQ(GetClassNameW(h, name, 32), 12);
    EXPECT_STREQ(name, L"BuiltInProbe");
    EXPECT_EQ(GetClassNameW(h, name, 4), 3);
    EXPECT_STREQ(name, L"Bui");
    EXPECT_EQ(SendMessageW(h, WM_USER, 0, 0), 2);
}

WNDPROC g_original = nullptr;
std::vector<std::string> g_trail;

LRESULT Subclass(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER + 1) g_trail.push_back("subclass");
    return CallWindowProcW(g_original, h, m, w, l);
}

TEST_F(HookTest, SubclassSeesMessagesFirstAndPassesThemOn)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    g_trail.clear();
    CurrentHandler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER + 1) return false;
        g_trail.push_back("class");
        r = 5;
        return true;
    };
    g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(g_original, TestProc);
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 5);
    PostMessageW(w, WM_USER + 1, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_trail, (std::vector<std::string> { "subclass", "class", "subclass", "class" }));
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
}

TEST_F(HookTest, WindowDataAndStylesChangeLate)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 1234);
    std::vector<UINT> seen;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_STYLECHANGING || m == WM_STYLECHANGED) seen.push_back(m);
        return false;
    };
    const LONG old = GetWindowLongW(w, GWL_STYLE);
    EXPECT_EQ(SetWindowLongW(w, GWL_STYLE, old | WS_BORDER), old);
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE) & WS_BORDER, static_cast<LONG>(WS_BORDER));
    SetWindowLongW(w, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(seen, (std::vector<UINT> { WM_STYLECHANGING, WM_STYLECHANGED, WM_STYLECHANGING, WM_STYLECHANGED }));
    EXPECT_EQ(GetWindowLongPtrW(w, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
}

LRESULT RewriteHook(int code, WPARAM wp, LPARAM lp)
{
    auto* msg = reinterpret_cast<MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE && msg->message == WM_USER + 40) msg->message = WM_USER + 41;
    return CallNextHookEx(HHOOK(), code, wp, lp);
}

TEST_F(HookTest, GetMessageHookCanChangeTheMessage)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    std::vector<UINT> got;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m >= WM_USER) got.push_back(m);
        return false;
    };
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, RewriteHook, HINSTANCE(), 0);
    ASSERT_TRUE(hook);
    PostMessageW(w, WM_USER + 40, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(got, std::vector<UINT> { WM_USER + 41 });
}

LRESULT SwallowKeys(int code, WPARAM wp, LPARAM) { return code == HC_ACTION && wp == 'Q' ? 1 : 0; }

TEST_F(HookTest, KeyboardHookReturningOneSwallowsTheKey)
{
    HWND w = MakeActivePopup(0, 0, 50, 50);
    ASSERT_EQ(GetFocus(), w);
    std::vector<WPARAM> keys;
    CurrentHandler() = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_KEYDOWN) keys.push_back(wp);
        return false;
    };
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD, SwallowKeys, HINSTANCE(), 0);
    hl::PressKey('Q');
    hl::PressKey('W');
    hl::PumpUntilIdle();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(keys, std::vector<WPARAM> { 'W' });
}

std::vector<std::string> g_chain;
HHOOK g_first, g_second;
LRESULT FirstHook(int code, WPARAM wp, LPARAM lp)
{
    g_chain.push_back("first");
    return CallNextHookEx(g_first, code, wp, lp);
}
LRESULT SecondHook(int code, WPARAM wp, LPARAM lp)
{
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (cwp->message == WM_USER + 50) g_chain.push_back("second");
    return CallNextHookEx(g_second, code, wp, lp);
}
LRESULT RetHook(int, WPARAM, LPARAM lp)
{
    const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (ret->message == WM_USER + 50) g_chain.push_back("ret=" + std::to_string(ret->lResult));
    return 0;
}

TEST_F(HookTest, CallWndProcHooksChainNewestFirst)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    CurrentHandler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER + 50) return false;
        g_chain.push_back("proc");
        r = 9;
        return true;
    };
    g_chain.clear();
    g_second = SetWindowsHookExW(WH_CALLWNDPROC, SecondHook, HINSTANCE(), 0);
    g_first = SetWindowsHookExW(WH_CALLWNDPROC, FirstHook, HINSTANCE(), 0);
    HHOOK ret = SetWindowsHookExW(WH_CALLWNDPROCRET, RetHook, HINSTANCE(), 0);
    SendMessageW(w, WM_USER + 50, 0, 0);
    UnhookWindowsHookEx(g_first);
    UnhookWindowsHookEx(g_second);
    UnhookWindowsHookEx(ret);
    EXPECT_EQ(g_chain, (std::vector<std::string> { "first", "second", "proc", "ret=9" }));
}

LRESULT NeverCalled(int, WPARAM, LPARAM)
{
    ADD_FAILURE() << "hook kind that is never called was called";
    return 0;
}
LRESULT SwallowClicks(int code, WPARAM wp, LPARAM) { return code == HC_ACTION && wp == WM_LBUTTONDOWN; }

TEST_F(HookTest, HookKindsFollowWindowsRules)
{
    const DWORD me = GetWindowThreadProcessId(Make(WS_POPUP, 0, 0, 10, 10), nullptr);
    for (int kind : { WH_JOURNALRECORD, WH_JOURNALPLAYBACK, WH_SYSMSGFILTER, WH_KEYBOARD_LL, WH_MOUSE_LL }) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(SetWindowsHookExW(kind, NeverCalled, HINSTANCE(), me));
        EXPECT_EQ(GetLastError(), ERROR_GLOBAL_ONLY_HOOK);
    }
    EXPECT_FALSE(SetWindowsHookExW(99, NeverCalled, HINSTANCE(), 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_FILTER);

    HHOOK cbt = SetWindowsHookExW(WH_CBT, NeverCalled, HINSTANCE(), me);
    HHOOK shell = SetWindowsHookExW(WH_SHELL, NeverCalled, HINSTANCE(), 0);
    HHOOK ll = SetWindowsHookExW(WH_MOUSE_LL, SwallowClicks, HINSTANCE(), 0);
    EXPECT_TRUE(cbt);
    EXPECT_TRUE(shell);
    HWND w = MakeActivePopup(100, 100, 50, 50);
    std::vector<UINT> seen;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) seen.push_back(m);
        return false;
    };
    hl::Click(120, 120);
    Make(WS_POPUP | WS_VISIBLE, 300, 300, 10, 10);
    hl::PumpUntilIdle();
    EXPECT_EQ(seen, std::vector<UINT> { WM_LBUTTONUP });
    (void)w;
    UnhookWindowsHookEx(cbt);
    UnhookWindowsHookEx(shell);
    UnhookWindowsHookEx(ll);
}

}  // namespace

namespace {

std::vector<std::string> g_inputHooks;
LRESULT MouseHook(int code, WPARAM wp, LPARAM lp)
{
    const auto* mh = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && wp == WM_LBUTTONUP) {
        g_inputHooks.push_back("mouse-up at " + std::to_string(mh->pt.x));
        return 1;
    }
    return 0;
}
LRESULT KeyboardLowLevel(int code, WPARAM wp, LPARAM lp)
{
    const auto* kb = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && wp == WM_KEYDOWN && kb->vkCode == 'Z') {
        g_inputHooks.push_back("ll-key");
        return 1;
    }
    return 0;
}
LRESULT MessageFilter(int code, WPARAM, LPARAM lp)
{
    const auto* msg = reinterpret_cast<const MSG*>(lp);
    g_inputHooks.push_back("filter " + std::to_string(code) + " " + std::to_string(msg->message));
    return msg->message == WM_USER + 60;
}

TEST_F(HookTest, MouseLowLevelKeyboardAndMessageFilterHooks)
{
    HWND w = MakeActivePopup(100, 100, 50, 50);
    std::vector<UINT> seen;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_KEYDOWN) seen.push_back(m);
        return false;
    };
    g_inputHooks.clear();
    HHOOK mouse = SetWindowsHookExW(WH_MOUSE, MouseHook, HINSTANCE(), GetWindowThreadProcessId(w, nullptr));
    HHOOK ll = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardLowLevel, HINSTANCE(), 0);
    HHOOK filter = SetWindowsHookExW(WH_MSGFILTER, MessageFilter, HINSTANCE(), 0);
    hl::Click(110, 120);
    hl::PressKey('Z');
    hl::PressKey('Y');
    hl::PumpUntilIdle();
    MSG msg {};
    msg.message = WM_USER + 60;
    EXPECT_TRUE(CallMsgFilterW(&msg, MSGF_DIALOGBOX));
    msg.message = WM_USER + 61;
    EXPECT_FALSE(CallMsgFilterW(&msg, MSGF_MENU));
    UnhookWindowsHookEx(mouse);
    UnhookWindowsHookEx(ll);
    UnhookWindowsHookEx(filter);
    EXPECT_EQ(seen, (std::vector<UINT> { WM_LBUTTONDOWN, WM_KEYDOWN }));
    EXPECT_EQ(g_inputHooks, (std::vector<std::string> { "ll-key", "mouse-up at 110", "filter 0 1084", "filter 2 1085" }));
}

}  // namespace
