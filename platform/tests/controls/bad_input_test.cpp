// Bad input to the controls and the clipboard: destroyed controls, huge pastes, an empty
// clipboard.
#include <filesystem>

#include "controls_fixture.h"
#include "veko_scratch_folder.h"

namespace ctltest {
namespace {

// Gives the controls and the clipboard input they must survive: messages to destroyed handles, a
// paste of a megabyte, a clipboard that holds only a bitmap. ControlTest makes each control as a
// child of m_parent and logs the WM_COMMAND codes, which Codes() filters by control id. Tests that
// compare those codes clear the log after making the control, so nothing from its creation is in
// the list. The last test paints a window full of controls and compares sample pixels with a
// reference pixel.
class BadInputTest : public ControlTest {};

TEST_F(BadInputTest, MessagesToDestroyedControlsAnswerZero)
{
    const std::pair<const wchar_t*, std::vector<UINT>> cases[] = {
        { L"Edit", { EM_SETSEL, EM_REPLACESEL, WM_PASTE, EM_GETLINECOUNT, WM_GETTEXTLENGTH } },
        { L"Button", { BM_CLICK, BM_SETCHECK, BM_GETCHECK } },
        { L"ListBox", { LB_ADDSTRING, LB_GETCOUNT, LB_SETCURSEL } },
        { L"ComboBox", { CB_ADDSTRING, CB_SHOWDROPDOWN, CB_GETCOMBOBOXINFO } },
        { L"Static", { STM_SETICON, STM_GETICON } },
        { PROGRESS_CLASSW, { PBM_STEPIT } },
        { UPDOWN_CLASSW, { UDM_GETPOS32 } },
    };
    for (const auto& [cls, messages] : cases) {
        HWND h = Make(cls, 0, 1);
        ASSERT_TRUE(h);
        ASSERT_TRUE(DestroyWindow(h));
        // The handle is used after DestroyWindow, so it names no window and no control can answer.
        // The result must be a plain 0, not a control's own error value such as LB_ERR (-1).
        for (UINT msg : messages) EXPECT_EQ(SendMessageW(h, msg, 0, 0), 0) << hl::MessageName(msg);
    }
    EXPECT_FALSE(GetComboBoxInfo(HWND(0x1234u), nullptr));
    COMBOBOXINFO info;
    EXPECT_FALSE(GetComboBoxInfo(HWND(0x1234u), &info));
}

TEST_F(BadInputTest, MegabytePasteIsCutToTheLimit)
{
    // 1 << 20 is 1,048,576 characters, against the 0x7FFF (32,767) a single-line edit takes by
    // default.
    const std::wstring huge(1 << 20, L'数');
    ASSERT_TRUE(platform::SetClipboardText(HWND(), huge));
    HWND single = Make(L"Edit", ES_AUTOHSCROLL, 1);
    Log().commands.clear();
    SendMessageW(single, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextLengthW(single), 0x7FFF);
    // A paste that is cut still changes the text, so EN_UPDATE and EN_CHANGE come before
    // EN_MAXTEXT.
    EXPECT_EQ(Codes(1), (std::vector<WORD> { EN_UPDATE, EN_CHANGE, EN_MAXTEXT }));

    HWND multi = Make(L"Edit", ES_MULTILINE, 2, 10, 40, 200, 100);
    // EM_LIMITTEXT with 0 lifts the limit instead of allowing no text. It must come before the
    // paste, or the text would be cut.
    SendMessageW(multi, EM_LIMITTEXT, 0, 0);
    SendMessageW(multi, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextLengthW(multi), 1 << 20);
    SendMessageW(multi, EM_SETSEL, 0, -1);
    SendMessageW(multi, WM_CLEAR, 0, 0);
    EXPECT_EQ(GetWindowTextLengthW(multi), 0);
}

TEST_F(BadInputTest, ClipboardWithoutTextPastesNothing)
{
    ASSERT_TRUE(OpenClipboard(HWND()));
    ASSERT_TRUE(EmptyClipboard());
    HDC screen = GetDC(HWND());
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(HWND(), screen);
    // Once this succeeds the clipboard owns the bitmap, so the test must not delete it.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, HANDLE(bitmap.value)), HANDLE(bitmap.value));
    EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(GetClipboardData(CF_BITMAP)) << "reading needs an open clipboard";

    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 3, 10, 10, 100, 24, L"same");
    Log().commands.clear();
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The whole text is selected here, so a paste that took the missing text for an empty string
    // would delete "same". The unchanged text and the empty code list rule that out.
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), L"same");
    EXPECT_TRUE(Codes(3).empty());

    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, GlobalAlloc(GHND, 4))) << "writing needs an open clipboard";
    EXPECT_FALSE(CloseClipboard());
}

TEST_F(BadInputTest, HeadlessScreenshotOfControls)
{
    // The parent shrinks from the fixture's 400 by 300 to 360 by 240; the width check on the
    // capture relies on it.
    MoveWindow(m_parent, 100, 100, 360, 240, TRUE);
    Make(L"Button", BS_DEFPUSHBUTTON, 1, 250, 10, 90, 26, L"确定");
    Make(L"Button", BS_PUSHBUTTON, 2, 250, 44, 90, 26, L"取消");
    HWND check = Make(L"Button", BS_AUTOCHECKBOX, 3, 10, 10, 200, 20, L"保存密码");
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    Make(L"Button", BS_GROUPBOX, 4, 10, 40, 220, 60, L"周期");
    Make(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 5, 20, 60, 90, 20, L"日线");
    Make(L"Static", SS_RIGHT, 6, 10, 110, 60, 20, L"代码:");
    Make(L"Edit", ES_AUTOHSCROLL | WS_BORDER, 7, 80, 108, 150, 24, L"600000");
    HWND list = Make(L"ListBox", LBS_NOTIFY | WS_BORDER, 8, 10, 140, 120, 80);
    for (const wchar_t* s : { L"浦发银行", L"平安银行", L"万科A" }) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    HWND combo = Make(L"ComboBox", CBS_DROPDOWNLIST, 9, 140, 140, 100, 120);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"1分钟"));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    HWND progress = Make(PROGRESS_CLASSW, 0, 10, 140, 200, 200, 16);
    // 60 in the default range of 0 to 100 fills about 120 of the bar's 200 pixels. The sample at x
    // 145 is 5 pixels in from its left edge at 140.
    SendMessageW(progress, PBM_SETPOS, 60, 0);
    hl::PumpUntilIdle();

    const platform::PixelBuffer shot = hl::CaptureWindow(m_parent);
    ASSERT_EQ(shot.width, 360);
    // Pixels lie row by row: (12, 155) is index 155 * 360 + 12 = 55812. The mask drops the top
    // byte, so only the colour channels are compared.
    auto at = [&](int x, int y) { return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF; };
    const std::uint32_t face = at(300, 200);
    EXPECT_NE(at(12, 155), face) << "the list's selected row is highlighted";
    EXPECT_NE(at(145, 208), face) << "the progress bar is filled";
    EXPECT_NE(at(85, 118), face) << "the edit has a window-coloured field";
    const vekotest::ScratchFolder folder(std::filesystem::current_path(), "controls_screenshot");
    // With an empty path the file name below would be relative and the picture would land in the
    // current folder.
    ASSERT_FALSE(folder.Path().empty());
    const auto path = folder.Path() / "controls_screenshot.png";
    EXPECT_TRUE(hl::CaptureWindowToPng(m_parent, path.string()));
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace ctltest
