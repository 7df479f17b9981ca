// Unattended headless runs: message boxes and modal dialogs without a scripted answer take
// their default answer at once and say what they showed on standard error.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/windlg.h"

namespace {

// The answer queue and the unattended flag are process-wide, so the fixture resets both around
// each test. An answer left over from an earlier test would be used before the default button and
// change the result.
class UnattendedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ClearDialogAnswers();
        platform::headless::SetUnattended(true);
    }
    void TearDown() override
    {
        platform::headless::SetUnattended(false);
        platform::ClearDialogAnswers();
    }
};

TEST_F(UnattendedTest, MessageBoxesTakeTheirDefaultButtonAndSaySo)
{
    // The default button follows the MB_DEFBUTTON flag: with MB_YESNO | MB_DEFBUTTON2 it is the
    // second button, so the result is IDNO and the report ends in that button's caption.
    const struct {
        UINT type;
        int result;
        const char* button;
    } cases[] = {
        { MB_OK, IDOK, "确定" },
        { MB_OKCANCEL | MB_ICONQUESTION, IDOK, "确定" },
        { MB_YESNO | MB_DEFBUTTON2, IDNO, "否(&N)" },
        { MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "取消" },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxW(HWND(), L"第一行\n第二行", L"提示", c.type), c.result) << c.type;
        const std::string said = testing::internal::GetCapturedStderr();
        // The report fits on one line, so the newline in the text comes out as a space. Searching
        // for a substring leaves room for a prefix or a line end.
        EXPECT_NE(said.find(std::string("[提示] 第一行 第二行 -> ") + c.button), std::string::npos) << said;
    }
}

TEST_F(UnattendedTest, ScriptedAnswersStillComeFirst)
{
    // IDCANCEL is not the default of MB_OKCANCEL, so getting it back shows that the script was
    // used. Nothing is reported for a scripted box.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(HWND(), L"保存?", L"提示", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Ends the dialog only for the button with id 7. The result 70 differs from that id and from
// IDCANCEL, so the test can tell that this EndDialog call supplied it.
INT_PTR EndsOnOk(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == 7) {
        EndDialog(dialog, 70);
        return TRUE;
    }
    return FALSE;
}

// Claims WM_COMMAND as handled but never calls EndDialog, so pressing the default button has no
// effect.
INT_PTR IgnoresEverything(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG || msg == WM_COMMAND; }

TEST_F(UnattendedTest, ModalDialogsRunTheirDefaultButtonOrEndWithCancel)
{
    platform::DialogTemplate t(0, 120, 50, WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    t.Caption(L"导出").Font(L"宋体", 9);
    t.Control(-1, L"Static", L"导出全部数据?", WS_VISIBLE, 7, 7, 100, 8);
    // Id 7 is what EndsOnOk waits for, and the default style bit makes this the button an
    // unattended run presses.
    t.Control(7, L"Button", L"导出", WS_VISIBLE | WS_TABSTOP | 0x1 /* BS_DEFPUSHBUTTON */, 7, 25, 40, 14);
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), &t, HWND(), EndsOnOk, 0), 70);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[导出] 导出全部数据? -> 导出"), std::string::npos);

    // A dialog deaf to its buttons still ends, with IDCANCEL, instead of waiting forever.
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), &t, HWND(), IgnoresEverything, 0), IDCANCEL);
}

// SetUp has already turned the flag on, so the first check reads its work; TearDown just turns it
// off a second time.
TEST_F(UnattendedTest, OnlyHeadlessRunsThatAskForItAreUnattended)
{
    EXPECT_TRUE(platform::headless::IsUnattended());
    platform::headless::SetUnattended(false);
    EXPECT_FALSE(platform::headless::IsUnattended());
}

}  // namespace
