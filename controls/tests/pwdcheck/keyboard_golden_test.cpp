// The re-check dialogs open and close their generation's keyboard when the password edit asks
// (40111, 5137); the keyboard types into the dialog's password edit and goes with the dialog.
// Goldens: both dialogs with their keyboard shown.
#include <algorithm>

#include "controls/VKUIFunctions.h"
#include "controls/VkDlgKeyBoard.h"
#include "inputs/KeyBoardKeys.h"
#include "inputs/KeyDeal.h"
#include "pwdcheck_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace keyboard_golden_test {

using namespace pwdtest;

namespace {

class DialogKeyBoards : public CheckStage {
protected:
    DialogKeyBoards() { zrctrls::SetKeySeedSourceForTesting([] { return 2024; }); }
    ~DialogKeyBoards() override { zrctrls::SetKeySeedSourceForTesting(nullptr); }

    static HWND KeyBoardWindow()
    {
        const HWND confirm = hl::FindWindowByText(L"确    认");
        return confirm ? ::GetParent(confirm) : HWND();
    }
    // The key showing `ch`, pressed.
    static void Press(HWND keyboard, wchar_t ch)
    {
        for (UINT id = zrctrls::keyboard::FirstDigitId; id <= zrctrls::keyboard::LastKeyId; ++id) {
            wchar_t text[4] {};
            ::GetDlgItemTextW(keyboard, static_cast<int>(id), text, 4);
            if (text[0] == ch && text[1] == 0) ::SendMessageW(keyboard, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        }
    }
    // The screen's picture of the dialog and the keyboard beside it.
    static platform::PixelBuffer Both(HWND dialog, HWND keyboard)
    {
        RECT a {}, b {}, both {};
        ::GetWindowRect(dialog, &a);
        ::GetWindowRect(keyboard, &b);
        ::UnionRect(&both, &a, &b);
        const platform::PixelBuffer screen = hl::CaptureScreen();
        platform::PixelBuffer part;
        part.width = both.right - both.left;
        part.height = both.bottom - both.top;
        for (int y = both.top; y < both.bottom; ++y)
            for (int x = both.left; x < both.right; ++x) part.pixels.push_back(screen.at(x, y));
        return part;
    }

    // Opens the keyboard from the dialog, types `typed` on it, captures both, hides it.
    template <class Dialog>
    void Exercise(Dialog& d, UINT showMessage, const std::wstring& golden, std::wstring& stored, bool& gone)
    {
        d.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        d.SendMessage(showMessage, 1, 9003);
        hl::PumpUntilIdle();
        const HWND keyboard = KeyBoardWindow();
        ASSERT_TRUE(keyboard && ::IsWindowVisible(keyboard));
        EXPECT_EQ(::GetWindow(keyboard, GW_OWNER), d.m_hWnd);
        for (wchar_t ch : std::wstring(L"12")) Press(keyboard, ch);
        hl::PumpUntilIdle();
        stored = passtest_text(d);
        ctltest::ExpectPictureLikeGolden(PWDCHECK_GOLDEN_DIR, Both(d.m_hWnd, keyboard),
                                         std::string(golden.begin(), golden.end()));
        d.SendMessage(showMessage, 0, 9003);
        gone = !::IsWindow(keyboard);
    }
    template <class Dialog>
    static std::wstring passtest_text(Dialog& d)
    {
        wchar_t text[64] {};
        d.m_editPwd.GetSafeText(text, 64);
        return text;
    }
};

}  // namespace

TEST_F(DialogKeyBoards, TheSecondGenerationOpensItsKeyboardBesideTheEdit)
{
    const Json::Value record = AddAccount(Options(L"UABRAA==", L"ab"));
    std::wstring stored;
    bool gone = false;
    Driver user({});
    user.atFirstIdle = [&](CDialog& d) {
        Exercise(dynamic_cast<CDlgCheckPwd2&>(d), CVkPassEdit2::WM_KEYBOARD_SHOW, L"check_pwd2_keyboard", stored, gone);
    };
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, false, 5));
    EXPECT_EQ(stored, L"12");
    EXPECT_TRUE(gone) << "the hide request destroys it";
}

TEST_F(DialogKeyBoards, TheFirstGenerationOpensItsKeyboardBesideTheEdit)
{
    const Json::Value record = AddAccount(Options(L"C20AD4D76FE97759AA27A0C99BFF6710"));  // MD5 of "12"
    std::wstring stored;
    bool gone = false;
    Driver user({});
    user.atFirstIdle = [&](CDialog& d) {
        Exercise(dynamic_cast<CDlgCheckPwd&>(d), CVkPassEdit::WM_KEYBOARD_SHOW, L"check_pwd1_keyboard", stored, gone);
    };
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade(record, 5));
    EXPECT_EQ(stored, L"12");
    EXPECT_TRUE(gone);
}

TEST_F(DialogKeyBoards, AKeyboardLeftOpenGoesWithItsDialogAndTheTypedPasswordPasses)
{
    const Json::Value record = AddAccount(Options(L"UABRAA==", L"ab"));
    HWND keyboard = HWND();
    Driver user({});
    user.atFirstIdle = [&](CDialog& d) {
        d.SendMessage(CVkPassEdit2::WM_KEYBOARD_SHOW, 1, 9003);
        keyboard = KeyBoardWindow();
        Press(keyboard, L'1');
        Press(keyboard, L'2');
        d.PostMessage(WM_COMMAND, IDOK, 0);
    };
    EXPECT_TRUE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(keyboard));

    // The library makes a new one for the next caller.
    CWnd host;
    host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU());
    EXPECT_TRUE(VKUI_KeyBoardShow2(host.m_hWnd, HWND(), nullptr, nullptr));
    EXPECT_TRUE(::IsWindowVisible(KeyBoardWindow()));
    VKUI_KeyBoardDestroy2();
    host.DestroyWindow();
}

}  // namespace keyboard_golden_test
