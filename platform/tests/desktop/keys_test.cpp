// Keys of the X keyboard as dialogs and top-level windows get them: Return and keypad Enter
// are both VK_RETURN (the default button answers), Escape cancels, Alt+F4 asks to close, and
// Alt let go of while another client held the keyboard does not stay held.
#include <X11/keysym.h>

#include "desktop_fixture.h"
#include "platform/windlg.h"

namespace keys_test {

using namespace desktoptest;

// The modal dialog's key, tapped once the dialog has the keyboard; its end after that.
struct DialogKey {
    XServer* x;
    unsigned long keysym;
    int ticks { 0 };
};

constexpr UINT_PTR KeyTimer = 1;

INT_PTR KeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* key = reinterpret_cast<DialogKey*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetTimer(dialog, KeyTimer, 20, nullptr);
        return TRUE;
    case WM_TIMER:
        // The key goes to the X window with the keyboard: once that is the dialog's, it is tapped.
        if (++key->ticks == 1) return TRUE;
        if (key->ticks < 400 && key->x->Focus() != platform::desktop::NativeWindowOf(dialog)) return TRUE;
        if (key->ticks < 1000) {
            key->x->Tap(key->keysym);
            key->ticks = 1000;
            return TRUE;
        }
        if (key->ticks > 1200) EndDialog(dialog, 99);  // nothing answered the key
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}

class DesktopKeysTest : public DesktopTest {
protected:
    // A top-level window of its own class, shown, active and with the X keyboard.
    HWND TopWithTheKeyboard(WNDPROC proc, const wchar_t* cls)
    {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = cls;
        RegisterClassExW(&wc);
        HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 200, 200, 300, 200, cls);
        EXPECT_TRUE(WaitShownAtItsRectangle(top));
        SetForegroundWindow(top);
        SetFocus(top);
        EXPECT_TRUE(PumpUntil([&] { return m_x.Focus() == platform::desktop::NativeWindowOf(top); }));
        return top;
    }
};

TEST_F(DesktopKeysTest, ReturnKeypadEnterAndEscapeAnswerAModalDialog)
{
    platform::DialogTemplate t(0, 160, 60, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    t.Caption(L"keys").Position(40, 40);
    t.Control(100, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 14);
    t.Control(IDOK, L"Button", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 35, 50, 14);
    t.Control(IDCANCEL, L"Button", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 70, 35, 50, 14);
    const struct {
        unsigned long keysym;
        INT_PTR answer;
    } cases[] = { { XK_Return, IDOK }, { XK_KP_Enter, IDOK }, { XK_Escape, IDCANCEL } };
    for (const auto& c : cases) {
        DialogKey key { &m_x, c.keysym };
        EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), &t, HWND(), KeyDialogProc, reinterpret_cast<LPARAM>(&key)),
                  c.answer)
            << "key " << std::hex << c.keysym;
    }
}

LRESULT CloseAskedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) {
        SetPropW(hwnd, L"closeAsked", HANDLE(1));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(DesktopKeysTest, AltF4AsksTheActiveTopLevelWindowToClose)
{
    HWND top = TopWithTheKeyboard(CloseAskedProc, L"DesktopKeysCloseAsked");
    ASSERT_FALSE(HasFailure());
    HWND child = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, top, HMENU(1), HINSTANCE(), nullptr);
    SetFocus(child);
    m_x.Chord(XK_Alt_L, XK_F4);
    EXPECT_TRUE(PumpUntil([&] { return GetPropW(top, L"closeAsked") != HANDLE(); }));
    EXPECT_TRUE(IsWindow(top));
}

LRESULT KeyKindProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && wp == VK_ESCAPE) SetPropW(hwnd, L"escape", HANDLE(msg));
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Alt let go of while another client held the keyboard (a window manager running its Alt+F4
// binding) never reaches the window: the next key, which says no Alt is held, is a plain key,
// not a system key, and Alt counts as released.
TEST_F(DesktopKeysTest, AltLetGoWhileAnotherClientHeldTheKeyboardLeavesTheNextKeyPlain)
{
    HWND top = TopWithTheKeyboard(KeyKindProc, L"DesktopKeysKind");
    ASSERT_FALSE(HasFailure());
    m_x.Key(XK_Alt_L, true);
    ASSERT_TRUE(PumpUntil([] { return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0; }));
    ASSERT_TRUE(m_x.GrabKeyboard());
    m_x.Key(XK_Alt_L, false);
    m_x.UngrabKeyboard();
    m_x.Tap(XK_Escape);
    ASSERT_TRUE(PumpUntil([&] { return GetPropW(top, L"escape") != HANDLE(); }));
    EXPECT_EQ(GetPropW(top, L"escape"), HANDLE(WM_KEYDOWN)) << "Escape came as a system key: Alt still counted as held";
    EXPECT_EQ(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
}

}  // namespace keys_test
