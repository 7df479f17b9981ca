// Templates and calls that Windows answers with failures, not crashes.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

// Counts the top-level windows of class #32770, which dialogs and message boxes share. Taking the
// number before and after a failed create shows whether a half-built dialog was left behind.
int CountDialogs()
{
    int n = 0;
    EnumWindows(
        [](HWND h, LPARAM lp) {
            wchar_t cls[16] {};
            GetClassNameW(h, cls, 16);
            if (std::wstring(cls) == L"#32770") ++*reinterpret_cast<int*>(lp);
            // TRUE keeps the enumeration going; FALSE would end the count at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

}  // namespace

TEST_F(DialogTest, UnknownControlClassFailsTheDialog)
{
    int before = CountDialogs();
    platform::DialogTemplate t(1, 100, 50);
    t.Control(IDOK, L"Button", L"OK", WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14);
    t.Control(7, L"NoSuchControl", L"", WS_VISIBLE, 5, 25, 40, 14);
    // Cleared first, so that the code read after the failed create cannot be one left by an
    // earlier call.
    SetLastError(0);
    EXPECT_FALSE(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // The modal call reports a failed create as -1, which no button id equals; the null template
    // further down gives the same result.
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0), -1);
    EXPECT_EQ(CountDialogs(), before);
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), nullptr, HWND(), nullptr, 0), -1);

    // DS_NOFAILCREATE leaves the unknown control out.
    t.style |= DS_NOFAILCREATE;
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(GetDlgItem(dlg, IDOK));
    EXPECT_FALSE(GetDlgItem(dlg, 7));
}

TEST_F(DialogTest, OverlappingIdsFindTheFirstControl)
{
    platform::DialogTemplate t(1, 100, 50);
    t.Control(5, L"Edit", L"first", WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14);
    t.Control(5, L"Edit", L"second", WS_VISIBLE | WS_TABSTOP, 5, 25, 40, 14);
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    wchar_t text[16] {};
    GetDlgItemTextW(dlg, 5, text, 16);
    EXPECT_STREQ(text, L"first");
    // GetDlgItem finds the first control with the id again, so the second one is reached through
    // the tab order.
    HWND second = GetNextDlgTabItem(dlg, GetDlgItem(dlg, 5), FALSE);
    EXPECT_NE(second, GetDlgItem(dlg, 5));
    EXPECT_EQ(GetDlgCtrlID(second), 5);
}

TEST_F(DialogTest, CallsOnADestroyedDialogFail)
{
    auto t = SampleTemplate();
    HWND dlg = CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0);
    ASSERT_TRUE(dlg);
    DestroyWindow(dlg);
    RECT r { 1, 1, 2, 2 };
    EXPECT_FALSE(MapDialogRect(dlg, &r));
    EXPECT_FALSE(EndDialog(dlg, 1));
    EXPECT_EQ(SendDlgItemMessageW(dlg, kCheckId, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), 0);
    EXPECT_FALSE(SetDlgItemTextW(dlg, kEditId, L"x"));
    // Filled beforehand, so the check on the first character proves that the failed call still
    // ends the buffer with an empty string.
    wchar_t buffer[4] = L"abc";
    EXPECT_EQ(GetDlgItemTextW(dlg, kEditId, buffer, 4), 0u);
    EXPECT_EQ(buffer[0], 0);
    // Starts as TRUE, so a call that left it alone would fail the check.
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(dlg, kEditId, &ok, TRUE), 0u);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(CheckDlgButton(dlg, kCheckId, 1));
    MSG msg {};
    msg.hwnd = dlg;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    EXPECT_FALSE(IsDialogMessageW(dlg, &msg));
    EXPECT_FALSE(GetNextDlgTabItem(dlg, HWND(), FALSE));
    EXPECT_FALSE(MapDialogRect(dlg, nullptr));
}
