// EDIT: typing, paste over a selection, the limit, undo, scrolling, selection and the change
// notifications with Windows' rules.
#include "controls_fixture.h"
#include "platform/richedit.h"

namespace ctltest {
namespace {

// Checks the EDIT control: what keys, mouse, clipboard and messages do to its text and selection,
// how it scrolls, and what it tells its parent. Simple changes of text are rows of kCases, run
// through one parameterised body; longer behaviour has tests of its own. Typed keys go to the
// window with the focus, so a test gives the edit the focus before typing and pumps before reading
// the result. The clipboard outlives a test, so those that paste or copy put known text on it or
// compare what they copied.
class EditTest : public ControlTest {};

// What a case does once its text, limit and selection are in place. Undo first types the input, so
// that there is something to take back.
enum class Act { Type, Paste, Undo, Backspace, Delete, Cut };

// One row of the table. The edit is made with the style and initial text, then limit, selection
// and act are applied in that order. Positions count characters, with a line break as two, and the
// expected caret is the end of the selection that EM_GETSEL answers.
struct EditCase {
    const char* name;
    DWORD style;
    const wchar_t* initial;
    int selStart;
    int selEnd;
    int limit;  // 0 keeps the default
    Act act;
    const wchar_t* input;  // typed text, or the clipboard's text for a paste
    const wchar_t* expected;
    DWORD expectedCaret;
};

// In LimitCutsPaste two characters under a limit of 4 leave room for two of "12345", which gives
// "ab12" and caret 4. In BackspaceJoinsLines position 3 is just behind the line break, and both of
// its characters go at once, leaving the caret at 1. ES_NUMBER filters typed keys only, so pasted
// letters stay.
const EditCase kCases[] = {
    { "TypingAppends", ES_AUTOHSCROLL, L"", 0, 0, 0, Act::Type, L"abc", L"abc", 3 },
    { "TypingReplacesSelection", ES_AUTOHSCROLL, L"hello", 1, 4, 0, Act::Type, L"E", L"hEo", 2 },
    { "PasteReplacesSelection", ES_AUTOHSCROLL, L"hello", 1, 3, 0, Act::Paste, L"XY", L"hXYlo", 3 },
    { "PasteIntoSingleLineTakesFirstLine", ES_AUTOHSCROLL, L"", 0, 0, 0, Act::Paste, L"one\r\ntwo", L"one", 3 },
    { "PasteIntoMultiLineKeepsLines", ES_MULTILINE, L"", 0, 0, 0, Act::Paste, L"one\r\ntwo", L"one\r\ntwo", 8 },
    { "LimitStopsTyping", ES_AUTOHSCROLL, L"", 0, 0, 5, Act::Type, L"abcdefg", L"abcde", 5 },
    { "LimitCutsPaste", ES_AUTOHSCROLL, L"ab", 2, 2, 4, Act::Paste, L"12345", L"ab12", 4 },
    { "UndoRestoresTextBeforeTyping", ES_AUTOHSCROLL, L"ab", 2, 2, 0, Act::Undo, L"x", L"ab", 2 },
    { "NumberRefusesTypedLetters", ES_NUMBER | ES_AUTOHSCROLL, L"", 0, 0, 0, Act::Type, L"1a2-", L"12", 2 },
    { "NumberStillTakesPastedLetters", ES_NUMBER | ES_AUTOHSCROLL, L"", 0, 0, 0, Act::Paste, L"a1", L"a1", 2 },
    { "ReadOnlyRefusesTyping", ES_READONLY | ES_AUTOHSCROLL, L"keep", 4, 4, 0, Act::Type, L"x", L"keep", 4 },
    { "ReadOnlyRefusesPaste", ES_READONLY | ES_AUTOHSCROLL, L"keep", 0, 4, 0, Act::Paste, L"x", L"keep", 4 },
    { "BackspaceDeletesBeforeCaret", ES_AUTOHSCROLL, L"abc", 2, 2, 0, Act::Backspace, L"", L"ac", 1 },
    { "BackspaceJoinsLines", ES_MULTILINE, L"a\r\nb", 3, 3, 0, Act::Backspace, L"", L"ab", 1 },
    { "DeleteRemovesSelection", ES_AUTOHSCROLL, L"abcd", 1, 3, 0, Act::Delete, L"", L"ad", 1 },
    { "CutMovesSelectionToClipboard", ES_AUTOHSCROLL, L"abcd", 0, 2, 0, Act::Cut, L"", L"cd", 0 },
    { "UppercaseConvertsTyping", ES_UPPERCASE | ES_AUTOHSCROLL, L"", 0, 0, 0, Act::Type, L"ab", L"AB", 2 },
};

class EditCaseTest : public EditTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCaseTest, ChangesTextAsWindowsDoes)
{
    const EditCase& c = GetParam();
    HWND edit = Make(L"Edit", c.style, 7, 10, 10, 300, c.style & ES_MULTILINE ? 100 : 24, c.initial);
    ASSERT_TRUE(edit);
    // A limit of 0 must not be sent, because EM_LIMITTEXT takes it as lifting the limit, not as
    // keeping the default.
    if (c.limit) SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SetFocus(edit);
    // Set after the focus, so that whatever taking the focus does to the selection is overwritten.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
    switch (c.act) {
    case Act::Type: hl::TypeText(c.input); break;
    case Act::Paste: ASSERT_TRUE(platform::SetClipboardText(HWND(), c.input)); SendMessageW(edit, WM_PASTE, 0, 0); break;
    case Act::Undo:
        hl::TypeText(c.input);
        // The typed character must be in the text before undo is asked for: "ab" becomes "abx"
        // here and goes back to "ab".
        hl::PumpUntilIdle();
        EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        SendMessageW(edit, EM_UNDO, 0, 0);
        break;
    case Act::Backspace: hl::PressKey(VK_BACK); break;
    case Act::Delete: hl::PressKey(VK_DELETE); break;
    case Act::Cut: SendMessageW(edit, WM_CUT, 0, 0); break;
    }
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(edit), c.expected);
    // 99 is no row's expected caret, so a message that wrote nothing would fail the check instead
    // of passing by chance.
    DWORD start = 99, end = 99;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end, c.expectedCaret);
    // The one Cut row selects the first two characters of "abcd", hence the fixed clipboard text.
    if (c.act == Act::Cut) {
        EXPECT_EQ(platform::ClipboardText(), L"ab");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EditCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, ChangeNotificationsFollowWindowsRules)
{
    HWND single = Make(L"Edit", ES_AUTOHSCROLL, 1);
    HWND multi = Make(L"Edit", ES_MULTILINE, 2, 10, 40, 200, 60);
    Log().commands.clear();

    SetWindowTextW(single, L"text");
    SetWindowTextW(multi, L"text");
    EXPECT_EQ(Codes(1), (std::vector<WORD> { EN_UPDATE, EN_CHANGE })) << "WM_SETTEXT on a single-line edit";
    EXPECT_TRUE(Codes(2).empty()) << "WM_SETTEXT on a multi-line edit";

    SetFocus(single);
    Log().commands.clear();
    // Three kinds of selection change follow: by message, by arrow key, and by arrow key with
    // Shift held.
    SendMessageW(single, EM_SETSEL, 0, 2);
    hl::PressKey(VK_RIGHT);
    hl::KeyDown(VK_SHIFT);
    hl::PressKey(VK_LEFT);
    hl::KeyUp(VK_SHIFT);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Codes(1).empty()) << "a selection move changes no text";

    hl::TypeText(L"x");
    hl::PumpUntilIdle();
    EXPECT_EQ(Codes(1), (std::vector<WORD> { EN_UPDATE, EN_CHANGE }));

    Log().commands.clear();
    // Position 4 is the end of "text". The insertion notifies, although setting the whole text of
    // the same edit did not.
    SendMessageW(multi, EM_SETSEL, 4, 4);
    SendMessageW(multi, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"!"));
    EXPECT_EQ(Codes(2), (std::vector<WORD> { EN_UPDATE, EN_CHANGE })) << "every change of a multi-line edit's text";
    EXPECT_EQ(Text(multi), L"text!");
}

TEST_F(EditTest, FocusChangesAreNotified)
{
    HWND a = Make(L"Edit", ES_AUTOHSCROLL, 1);
    HWND b = Make(L"Edit", ES_AUTOHSCROLL, 2, 10, 40);
    SetFocus(a);
    // Cleared once the first edit has the focus, or its own EN_SETFOCUS would head the list.
    Log().commands.clear();
    SetFocus(b);
    // The edit that loses the focus reports before the one that gains it.
    EXPECT_EQ(Log().commands, (std::vector<Note> { { 1, EN_KILLFOCUS }, { 2, EN_SETFOCUS } }));
}

TEST_F(EditTest, MultiLineScrollsByLinesAndToTheCaret)
{
    HWND edit = Make(L"Edit", ES_MULTILINE | ES_AUTOVSCROLL, 3, 10, 10, 200, 50);
    std::wstring text;
    // Ten lines of six characters with nine breaks between them make 10 * 6 + 9 * 2 = 78
    // characters. A break after the last line would make an eleventh, empty one.
    for (int i = 0; i < 10; ++i) text += L"line " + std::to_wstring(i) + (i < 9 ? L"\r\n" : L"");
    SetWindowTextW(edit, text.c_str());
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 10);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    EXPECT_TRUE(SendMessageW(edit, EM_LINESCROLL, 0, 4));
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    SendMessageW(edit, EM_LINESCROLL, 0, -100);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    const LRESULT first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 4);
    EXPECT_LE(first, 9);

    // Typing a new line at the end keeps the caret in view.
    SetFocus(edit);
    hl::PressKey(VK_RETURN);
    hl::TypeText(L"z");
    hl::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 11);
    // Enter adds one line below the last, and the view moves down by just that line.
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first + 1);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 10, 0), static_cast<LRESULT>(text.size() + 2));
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, text.size() + 2, 0), 1);

    // The scroll bar follows the lines, and moving its thumb scrolls them.
    HWND barred = Make(L"Edit", ES_MULTILINE | WS_VSCROLL, 12, 220, 10, 150, 50);
    SetWindowTextW(barred, text.c_str());
    SendMessageW(barred, EM_LINESCROLL, 0, 3);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(barred, SB_VERT, &si));
    // The bar counts lines: ten give a range of 0 to 9, and the position is the first visible
    // line.
    EXPECT_EQ(si.nMax, 9);
    EXPECT_EQ(si.nPos, 3);
    // The command is in the low word and the thumb's position in the high word. The lParam is 0,
    // as for a window's own bar rather than a separate control.
    SendMessageW(barred, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0);
    EXPECT_EQ(SendMessageW(barred, EM_GETFIRSTVISIBLELINE, 0, 0), 1);

    // With every line in view the bar stays, as a multi-line edit keeps it, disabled.
    SetWindowTextW(barred, L"one line");
    EXPECT_TRUE(GetWindowLongW(barred, GWL_STYLE) & WS_VSCROLL);

    // A single-line edit has nothing to scroll by lines.
    HWND single = Make(L"Edit", ES_AUTOHSCROLL, 4, 10, 80);
    EXPECT_FALSE(SendMessageW(single, EM_LINESCROLL, 0, 1));
}

TEST_F(EditTest, MultiLineHorizontalBarSpansTheLongestLineAndLeavesWhileAllFit)
{
    HWND edit = Make(L"Edit", ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL, 13, 10, 10, 150, 80);
    // The edit turns the WS_HSCROLL bit of its style on and off with the bar, so the style tells
    // whether the bar shows.
    const auto hasBar = [&] { return (GetWindowLongW(edit, GWL_STYLE) & WS_HSCROLL) != 0; };
    const auto clientHeight = [&] {
        RECT c;
        GetClientRect(edit, &c);
        return static_cast<int>(c.bottom);
    };
    // The cast keeps the sign: a character 100 pixels off to the left is at -100, which the bare
    // low word would give as 65436.
    const auto lineX = [&](size_t pos) { return static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, pos, 0))); };
    const auto info = [&] {
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        EXPECT_TRUE(GetScrollInfo(edit, SB_HORZ, &si));
        return si;
    };
    EXPECT_FALSE(hasBar()) << "an empty edit has nothing to scroll sideways";
    // The height without a bar, which must shrink when the bar comes and be restored when it goes.
    const int tall = clientHeight();

    const std::wstring longLine(60, L'W');
    const std::wstring text = L"short\r\n" + longLine + L"\r\nend";
    SetWindowTextW(edit, text.c_str());
    ASSERT_TRUE(hasBar());
    EXPECT_EQ(clientHeight(), tall - GetSystemMetrics(SM_CYHSCROLL));
    RECT format;
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // "short" and its line break take 7 characters, so the long line runs from 7 to 67.
    const size_t longStart = 7, longEnd = longStart + longLine.size();
    // Scrolling moves both ends alike, so their distance is the line's width wherever the view
    // stands.
    const int longest = lineX(longEnd) - lineX(longStart);
    SCROLLINFO si = info();
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, longest - 1) << "the range is the longest line's width";
    EXPECT_EQ(si.nPage, static_cast<UINT>(format.right - format.left)) << "the page is the width in view";
    EXPECT_EQ(si.nPos, 0);

    // The bar's commands move the text, within the range, and the bar follows.
    const int start = lineX(longStart);
    SendMessageW(edit, WM_HSCROLL, SB_PAGERIGHT, 0);
    // A full page fits only because sixty wide letters are more than two pages; a shorter line
    // would stop at its last position. The text moves left by as much as the bar moves right.
    EXPECT_EQ(info().nPos, static_cast<int>(si.nPage));
    EXPECT_EQ(lineX(longStart), start - static_cast<int>(si.nPage));
    SendMessageW(edit, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(info().nPos, longest - static_cast<int>(si.nPage));
    EXPECT_EQ(lineX(longEnd), format.right) << "the end of the longest line at the right edge";
    SendMessageW(edit, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(info().nPos, longest - static_cast<int>(si.nPage)) << "no further than the range";
    SendMessageW(edit, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_LT(info().nPos, longest - static_cast<int>(si.nPage));
    SendMessageW(edit, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    EXPECT_EQ(info().nPos, 10);
    EXPECT_EQ(lineX(longStart), start - 10);
    SendMessageW(edit, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(lineX(longStart), start);

    // Lines that fit take the bar away again and give its room back to the lines.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The text is replaced through the selection, not with SetWindowTextW, so the bar must also
    // react to an edit of part of the text.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"a\r\nb"));
    EXPECT_FALSE(hasBar());
    EXPECT_EQ(clientHeight(), tall);
    // Typing a line longer than the view brings it back.
    SetFocus(edit);
    // The replacement left the caret behind "b", so the letters lengthen the last line.
    hl::TypeText(longLine);
    hl::PumpUntilIdle();
    EXPECT_TRUE(hasBar());
    EXPECT_GT(info().nPos, 0) << "the caret at the end of the line has scrolled the view";

    // Without WS_HSCROLL no bar comes, however long the line.
    HWND plain = Make(L"Edit", ES_MULTILINE | ES_AUTOHSCROLL, 14, 10, 100, 150, 50);
    SetWindowTextW(plain, text.c_str());
    EXPECT_FALSE(GetWindowLongW(plain, GWL_STYLE) & WS_HSCROLL);
}

// A single-line edit shows no scroll bar, whatever bars its style names: all of it stays the
// text's, which ES_AUTOHSCROLL scrolls to the caret instead. The rich edit built over it alike.
TEST_F(EditTest, SingleLineShowsNoScrollBars)
{
    struct Case {
        const char* name;
        const wchar_t* cls;
        DWORD style;
    };
    const Case cases[] = {
        { "auto scroll, horizontal bar", L"Edit", ES_AUTOHSCROLL | WS_HSCROLL },
        { "auto scroll, both bars", L"Edit", ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL },
        { "horizontal bar alone", L"Edit", WS_HSCROLL },
        { "rich edit, auto scroll, both bars", RICHEDIT_CLASSW, ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL },
    };
    const std::wstring longText(60, L'W');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = Make(c.cls, c.style, 15, 10, 10, 120, 40);
        ASSERT_TRUE(edit);
        SetWindowTextW(edit, longText.c_str());
        SetFocus(edit);
        // End takes the caret behind the sixtieth letter, so the view is tested when the text no
        // longer fits.
        hl::PressKey(VK_END);
        hl::PumpUntilIdle();
        RECT client;
        GetClientRect(edit, &client);
        EXPECT_EQ(client.right, 120);
        EXPECT_EQ(client.bottom, 40);
        // No arrow button's face where a bar would run, along the bottom and the right.
        const platform::PixelBuffer shot = hl::CaptureWindow(edit);
        const COLORREF btn = GetSysColor(COLOR_BTNFACE);
        // GetSysColor puts red in the low byte and a captured pixel puts blue there, so the
        // channels are reordered: RGB(1, 2, 3) is 0x030201 as a COLORREF and 0x010203 as a pixel.
        const std::uint32_t face = (GetRValue(btn) << 16) | (GetGValue(btn) << 8) | GetBValue(btn);
        // Half a bar's thickness in from the edge, which is the middle of where a bar would run.
        const int inBar = GetSystemMetrics(SM_CYHSCROLL) / 2;
        int faced = 0;
        for (int x = 0; x < shot.width; ++x) faced += (shot.at(x, shot.height - inBar) & 0xFFFFFF) == face;
        for (int y = 0; y < shot.height; ++y) faced += (shot.at(shot.width - inBar, y) & 0xFFFFFF) == face;
        EXPECT_EQ(faced, 0);
        EXPECT_EQ(SendMessageW(edit, WM_HSCROLL, SB_PAGERIGHT, 0), 0);
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, MouseDragAndShiftArrowsSelect)
{
    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 5, 10, 10, 300, 24, L"abcdefgh");
    RECT client;
    GetClientRect(edit, &client);
    // The drag starts left of the first letter and ends well past the last, so it must cover all
    // eight.
    POINT from { 1, client.bottom / 2 }, to { 250, client.bottom / 2 };
    ClientToScreen(edit, &from);
    ClientToScreen(edit, &to);
    hl::MouseDown(from.x, from.y);
    hl::MouseMove(to.x, to.y);
    hl::MouseUp(to.x, to.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 8u);

    // Home drops the drag's selection and puts the caret at 0; two steps right with Shift held
    // then select "ab".
    hl::PressKey(VK_HOME);
    hl::KeyDown(VK_SHIFT);
    hl::PressKey(VK_RIGHT);
    hl::PressKey(VK_RIGHT);
    hl::KeyUp(VK_SHIFT);
    hl::PumpUntilIdle();
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(platform::ClipboardText(), L"ab");
}

TEST_F(EditTest, DialogCodeLeavesEnterToTheDialogWithoutWantReturn)
{
    HWND single = Make(L"Edit", ES_AUTOHSCROLL, 1);
    HWND multi = Make(L"Edit", ES_MULTILINE, 2, 10, 40, 200, 60);
    HWND wantsReturn = Make(L"Edit", ES_MULTILINE | ES_WANTRETURN, 3, 10, 110, 200, 60);
    // Asks as a dialog does before it handles a key, with the key-down message in lParam. A result
    // other than 0 means that the edit takes the key itself.
    auto code = [](HWND h, int vk) {
        MSG msg;
        msg.hwnd = h;
        msg.message = WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(vk);
        return SendMessageW(h, WM_GETDLGCODE, static_cast<WPARAM>(vk), reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTALLKEYS;
    };
    EXPECT_FALSE(code(single, VK_RETURN));
    EXPECT_FALSE(code(multi, VK_RETURN));
    EXPECT_TRUE(code(wantsReturn, VK_RETURN));
    EXPECT_FALSE(code(wantsReturn, VK_TAB));
    EXPECT_FALSE(code(wantsReturn, VK_ESCAPE));
    // Down moves between the lines, so a multi-line edit wants it even where Enter is left to the
    // dialog.
    EXPECT_TRUE(code(multi, VK_DOWN));
    // This flag tells a dialog that it can select the edit's text when the focus arrives by Tab.
    EXPECT_TRUE(SendMessageW(single, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
}

TEST_F(EditTest, PasswordEditHidesTextAndRefusesCopy)
{
    HWND edit = Make(L"Edit", ES_PASSWORD | ES_AUTOHSCROLL, 6, 10, 10, 200, 24, L"secret");
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), L'*');
    // A known text goes on the clipboard first; finding it unchanged shows that the copy wrote
    // nothing, not even asterisks.
    platform::SetClipboardText(HWND(), L"before");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(platform::ClipboardText(), L"before");
}

TEST_F(EditTest, PaintAsksParentForColours)
{
    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 8);
    HWND readOnly = Make(L"Edit", ES_READONLY | ES_AUTOHSCROLL, 9, 10, 40);
    Log().ctlColors.clear();
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    InvalidateRect(readOnly, nullptr, TRUE);
    UpdateWindow(readOnly);
    // A read-only edit asks with the static's message. UpdateWindow paints at once, so the log
    // follows the order of the calls and holds one entry for each edit.
    EXPECT_EQ(Log().ctlColors, (std::vector<UINT> { WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC }));
}

// A parent that answers with a hollow brush and an opaque ground (as order fields do): a shorter
// text is drawn on that ground over the whole field, with no glyph of the longer one beside it.
TEST_F(EditTest, AHollowBrushWithAnOpaqueGroundLeavesNoGhostOfTheEarlierText)
{
    // ParentProc calls this with the edit's device context before the text is drawn. A hollow
    // brush fills nothing, so only the opaque ground of the text can cover the earlier glyphs.
    Log().editColours = [](HDC dc) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return static_cast<LRESULT>(HBRUSH(GetStockObject(HOLLOW_BRUSH)).value);
    };
    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 8, 10, 10, 160, 24);
    // Repaints the edit and counts dark pixels from the given column on, leaving out two pixels at
    // the edges for a frame. Dark means a channel sum below 384, an average under 128.
    const auto darkRightOf = [&](int from) {
        InvalidateRect(edit, nullptr, TRUE);
        UpdateWindow(edit);
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(edit);
        int dark = 0;
        for (int y = 2; y + 2 < shot.height; ++y)
            for (int x = from; x + 2 < shot.width; ++x) {
                const std::uint32_t p = shot.pixels[std::size_t(y) * shot.width + x];
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) ++dark;
            }
        return dark;
    };
    SetWindowTextW(edit, L"88888888888888");
    // Without this, the zero below would prove nothing, as the long text might never have reached
    // column 40.
    ASSERT_GT(darkRightOf(40), 0) << "the long text shows";
    SetWindowTextW(edit, L"1");
    EXPECT_EQ(darkRightOf(40), 0) << "a ghost of the earlier digits";
    Log().editColours = {};
}

TEST_F(EditTest, InputMethodCommitsCharactersUnlessDetached)
{
    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 10, 10, 10, 200, 24);
    SetFocus(edit);
    ASSERT_TRUE(ImmGetContext(edit));
    EXPECT_TRUE(platform::CommitImeText(L"中文"));
    EXPECT_EQ(Text(edit), L"中文");

    // A null context detaches the edit from the input method. The answer is the context it had,
    // which is needed to attach it again.
    const HIMC previous = ImmAssociateContext(edit, HIMC());
    EXPECT_TRUE(previous);
    EXPECT_FALSE(ImmGetContext(edit));
    EXPECT_FALSE(platform::CommitImeText(L"字"));
    hl::TypeText(L"7");
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(edit), L"中文7") << "keys reach a detached window directly";

    ImmAssociateContext(edit, previous);
    EXPECT_TRUE(platform::CommitImeText(L"字"));
    EXPECT_EQ(Text(edit), L"中文7字");
}

TEST_F(EditTest, LimitAndRectMessagesAnswer)
{
    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 11, 10, 10, 200, 24);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFF);
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    // Setting 0 raises the limit to the largest value instead of forbidding text.
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    // A formatting rectangle is taken by a multiline edit only; a single-line edit keeps its
    // own, so its text stays where it was.
    RECT own {};
    // Read before the loop, because this is what the single-line edit must still answer after each
    // attempt to change it.
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&own));
    HWND multi = Make(L"Edit", ES_MULTILINE, 12, 10, 40, 200, 60);
    for (const UINT message : { EM_SETRECTNP, EM_SETRECT }) {
        RECT r { 5, 2, 100, 20 };
        SendMessageW(edit, message, 0, reinterpret_cast<LPARAM>(&r));
        SendMessageW(multi, message, 0, reinterpret_cast<LPARAM>(&r));
        RECT back {};
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
        EXPECT_EQ(back, own);
        SendMessageW(multi, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
        EXPECT_EQ(back, r);
    }
    EDITBALLOONTIP tip;
    tip.pszText = L"只能输入数字";
    EXPECT_TRUE(SendMessageW(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)));
}

}  // namespace
// Presses `keys` from inside the next menu loop.
void KeysInNextLoop(std::vector<int> keys)
{
    // Static because SetTimer takes a plain function pointer, so the lambda can capture nothing.
    // Each call replaces the keys of the one before.
    static std::vector<int> pending;
    pending = std::move(keys);
    SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        // A timer repeats until it is killed, so it goes before the keys are pressed. Without a
        // window the system picks the id, and the callback learns it only from its argument.
        KillTimer(HWND(), id);
        for (int k : pending) hl::PressKey(k);
    });
    // 20 ms take the clock past the timer's 10, so it is due once the next message loop runs.
    hl::AdvanceClock(20);
}

TEST_F(EditTest, RightClickOpensTheEditsOwnMenu)
{
    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 7, 10, 10, 200, 24, L"600000");
    SendMessageW(edit, EM_SETSEL, 2, 4);
    platform::SetClipboardText(HWND(), L"");
    RECT r;
    GetWindowRect(edit, &r);
    // 复制 by its letter: the selection goes to the clipboard.
    KeysInNextLoop({ 'C' });
    hl::Click(r.left + 20, r.top + 10, 1);
    hl::PumpUntilIdle();
    // Positions 2 to 4 of "600000" hold "00".
    EXPECT_EQ(platform::ClipboardText(), L"00");
    // The context-menu key opens it too; 全选 then 删除 empty the field.
    SetFocus(edit);
    KeysInNextLoop({ 'A' });
    hl::PressKey(VK_APPS);
    hl::PumpUntilIdle();
    // Choosing an item closes the menu, so the deletion needs a second opening.
    KeysInNextLoop({ 'D' });
    hl::PressKey(VK_APPS);
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(edit), L"");
    // Undo is offered again and brings the text back.
    KeysInNextLoop({ 'U' });
    hl::PressKey(VK_APPS);
    hl::PumpUntilIdle();
    EXPECT_EQ(Text(edit), L"600000");
}

}  // namespace ctltest

namespace ctltest {
namespace {

// Windows keeps the mode an edit was created in: ES_MULTILINE added afterwards shows in the
// style, yet Enter inserts no line and scrolling by lines does nothing.
TEST_F(EditTest, MultiLineStyleAddedLaterKeepsSingleLineMode)
{
    HWND edit = Make(L"Edit", ES_AUTOHSCROLL, 7, 10, 10, 300, 24, L"12");
    ASSERT_TRUE(edit);
    SetWindowLongPtrW(edit, GWL_STYLE, GetWindowLongPtrW(edit, GWL_STYLE) | ES_MULTILINE | ES_WANTRETURN);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_MULTILINE);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 2, 2);
    // WM_CHAR goes straight to the edit, so nothing else can take Enter first. An accepted line
    // break would give "12", a break and "3" instead of "123".
    SendMessageW(edit, WM_CHAR, L'\r', 0);
    SendMessageW(edit, WM_CHAR, L'3', 0);
    EXPECT_EQ(Text(edit), L"123");
    EXPECT_FALSE(SendMessageW(edit, EM_LINESCROLL, 0, 1));
}

}  // namespace
}  // namespace ctltest
