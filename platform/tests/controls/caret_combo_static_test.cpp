// The edit's caret follows its text; the combo box's dropped width and button state; statics
// that end their text with an ellipsis instead of wrapping it.
#include "controls_fixture.h"

namespace {

using ctltest::ControlTest;
namespace hl = platform::headless;

// Checks where an edit's caret stands, how wide a combo box's list drops, and whether a static
// wraps or cuts its text. The tests act through messages and headless input, pump, then read back
// positions, COMBOBOXINFO or captured pixels. The caret is compared with EM_POSFROMCHAR, and
// InkedRows measures drawn text by counting the pixel rows that hold ink.
TEST_F(ControlTest, CaretOfAFocusedEditStandsRightOfTheTypedText)
{
    HWND edit = Make(L"Edit", WS_BORDER | ES_AUTOHSCROLL, 11);
    SetFocus(edit);
    hl::PumpUntilIdle();
    EXPECT_EQ(platform::CaretWindow(), edit);
    hl::TypeText(L"ab");
    hl::PumpUntilIdle();
    POINT caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    const LRESULT afterA = SendMessageW(edit, EM_POSFROMCHAR, 1, 0);
    // Index 2 is one past the last character of "ab", which is where the caret must stand. The
    // answer packs x in the low word and y in the high word.
    const LRESULT afterB = SendMessageW(edit, EM_POSFROMCHAR, 2, 0);
    EXPECT_GT(caret.x, GET_X_LPARAM(afterA));
    EXPECT_EQ(caret.x, GET_X_LPARAM(afterB));
    EXPECT_EQ(caret.y, GET_Y_LPARAM(afterB));

    SetFocus(m_parent);
    hl::PumpUntilIdle();
    EXPECT_FALSE(GetCaretPos(&caret)) << "the edit gives its caret up with the focus";
}

TEST_F(ControlTest, ComboListTakesTheDroppedWidthAndInfoTellsTheButtonState)
{
    HWND combo = Make(L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 12, 10, 10, 80, 100);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"一"));
    EXPECT_EQ(SendMessageW(combo, CB_SETDROPPEDWIDTH, 150, 0), 150);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), 150);
    // The message answers the width now in force, not the one asked for, so 20 comes back as the
    // box's own 80.
    EXPECT_EQ(SendMessageW(combo, CB_SETDROPPEDWIDTH, 20, 0), 80) << "never narrower than the box";
    EXPECT_EQ(SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(-5), 0), CB_ERR);
    // The request for 20 replaced the earlier 150, so it is set again for the list window measured
    // below.
    SendMessageW(combo, CB_SETDROPPEDWIDTH, 150, 0);
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    EXPECT_EQ(info.stateButton, 0u);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    hl::PumpUntilIdle();
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    EXPECT_EQ(info.stateButton, STATE_SYSTEM_PRESSED);
    RECT list;
    GetWindowRect(info.hwndList, &list);
    EXPECT_EQ(list.right - list.left, 150);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);

    HWND simple = Make(L"ComboBox", CBS_SIMPLE, 13, 10, 40, 80, 100);
    ASSERT_TRUE(GetComboBoxInfo(simple, &info));
    // A CBS_SIMPLE box shows its list all the time and has no drop button to press.
    EXPECT_EQ(info.stateButton, STATE_SYSTEM_INVISIBLE);
}

// Rows of the static's client area that hold any dark pixel.
int InkedRows(HWND hwnd)
{
    const auto shot = hl::CaptureWindow(GetParent(hwnd));
    RECT r;
    GetWindowRect(hwnd, &r);
    RECT pr;
    GetWindowRect(GetParent(hwnd), &pr);
    int rows = 0;
    // The capture is of the parent, while both rectangles are in screen coordinates, so the
    // parent's origin is subtracted to index it.
    for (int y = r.top - pr.top; y < r.bottom - pr.top; ++y) {
        bool ink = false;
        // Only the low byte is tested, which is enough for dark text on a light ground. The scan
        // of a row stops at its first ink.
        for (int x = r.left - pr.left; x < r.right - pr.left && !ink; ++x) ink = (shot.at(x, y) & 0xFF) < 0x60;
        rows += ink;
    }
    return rows;
}

TEST_F(ControlTest, EndEllipsisStaticKeepsItsTextOnOneLine)
{
    const wchar_t* text = L"一段很长很长的说明文字，放不下一行，需要省略";
    HWND wrapping = Make(L"Static", SS_LEFT, 14, 10, 10, 90, 60, text);
    HWND cut = Make(L"Static", SS_LEFT | SS_ENDELLIPSIS, 15, 10, 80, 90, 60, text);
    hl::PumpUntilIdle();
    const int oneLine = InkedRows(cut);
    EXPECT_GT(oneLine, 0);
    EXPECT_LE(oneLine, 14);
    // If the cut text inks 12 rows, the wrapped one must ink more than 22, which a single line
    // can't reach.
    EXPECT_GT(InkedRows(wrapping), 2 * oneLine - 2) << "the plain static wraps onto more lines";
}

}  // namespace
