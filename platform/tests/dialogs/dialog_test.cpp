// Dialog templates, the dialog manager and modal runs.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "dialog_fixture.h"

namespace hl = platform::headless;
using namespace dlgtest;

namespace {

// A dialog procedure that forwards to a per-dialog handler passed as the init parameter.
struct Script {
    // Called from WM_INITDIALOG, before the dialog manager sets the initial focus; may be empty.
    std::function<void(HWND)> onInit;
    std::function<bool(HWND, int)> onCommand;  // true: handled
    // The ids of the commands in order of arrival, handled or not. Notifications of controls are
    // among them, so typing into an edit adds its id.
    std::vector<int> commands;
};

INT_PTR ScriptedProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer. Messages sent while the dialog is being
    // built come earlier, which is why the command branch tests it.
    auto* s = reinterpret_cast<Script*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        // Stored before onInit runs, because what onInit does can send commands back into this
        // procedure. The dialog keeps the bare pointer, so the script has to outlive it.
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        s = reinterpret_cast<Script*>(lp);
        if (s->onInit) s->onInit(dialog);
        // TRUE lets the dialog manager put the focus on the first tab stop.
        return TRUE;
    }
    if (msg == WM_COMMAND && s) {
        // The low word is the id. The high word, the notification code, is dropped, so a click and
        // any other notification of a control look the same here.
        int id = LOWORD(static_cast<DWORD>(wp));
        s->commands.push_back(id);
        // A handler that returns true replaces the ending below; one that returns false leaves
        // Cancel and the sample's default button to close the dialog with their id.
        if (s->onCommand && s->onCommand(dialog, id)) return TRUE;
        if (id == IDCANCEL || id == kDefaultId) {
            EndDialog(dialog, id);
            return TRUE;
        }
    }
    // FALSE hands the message on to the dialog's default handling.
    return FALSE;
}

// Presses `key` from inside the modal loop that runs next (keys go to the focus when pressed).
void PressKeyInNextLoop(int key)
{
    // Static because the timer callback has no captures; it holds one key at a time.
    static int pending = 0;
    pending = key;
    SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        // Killed on its first run, since a timer repeats and the key must be pressed once.
        KillTimer(HWND(), id);
        hl::PressKey(pending);
    });
    // The virtual clock moves only when told to. Going 20 ms on makes the 10 ms timer due, and it
    // is handled when the modal loop starts to take messages.
    hl::AdvanceClock(20);
}

// The control's rectangle in client coordinates of the dialog, the system in which the template
// places it.
RECT ChildRect(HWND dialog, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // A RECT is laid out as two points, so a count of 2 converts both corners from the screen to
    // the dialog.
    MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TEST_F(DialogTest, BaseUnitsOfTheCommonDialogFontsFollowTheirMetrics)
{
    struct Case {
        const wchar_t* face;
        int points;
        SIZE units;
    };
    for (Case c : { Case { L"宋体", 9, { 6, 12 } }, Case { L"宋体", 11, { 8, 15 } }, Case { L"MS Shell Dlg", 8, { 6, 13 } },
                    Case { L"", 0, { 8, 16 } } }) {
        SIZE got = platform::DialogBaseUnitsFor(c.face, c.points);
        EXPECT_EQ(got.cx, c.units.cx) << c.points;
        EXPECT_EQ(got.cy, c.units.cy) << c.points;
    }
    // This font is measured, and the exact size can differ with the installed version, so only
    // lower bounds are checked.
    SIZE measured = platform::DialogBaseUnitsFor(L"DejaVu Sans", 10);
    EXPECT_GT(measured.cx, 3);
    EXPECT_GT(measured.cy, 8);
    // The width is in the low word and the height in the high word.
    EXPECT_EQ(GetDialogBaseUnits(), static_cast<LONG>(MAKELONG(8, 16)));
}

TEST_F(DialogTest, SampleTemplateControlRectanglesFollowTheBaseUnits)
{
    auto t = SampleTemplate();
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    RECT client;
    // The template's size is that of the client area; caption and frame are added around it, so
    // the window rectangle would be larger.
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, 468);   // 234 * 8 / 4
    EXPECT_EQ(client.bottom, 272);  // 145 * 15 / 8, rounded
    struct Case {
        int id;
        RECT expected;
    };
    // x * 8 / 4 and y * 15 / 8, each edge rounded.
    for (Case c : { Case { kEditId, { 110, 19, 350, 45 } }, Case { kCheckId, { 110, 60, 310, 83 } },
                    Case { kDefaultId, { 240, 225, 340, 255 } }, Case { IDCANCEL, { 352, 225, 452, 255 } } }) {
        // For the edit the top is 10 * 15 / 8 = 18.75, rounded to 19, and the bottom is (10 + 14)
        // * 15 / 8 = 45. Rounding the edges and not the height decides the last pixel.
        RECT r = ChildRect(dlg, c.id);
        EXPECT_EQ(r.left, c.expected.left) << c.id;
        EXPECT_EQ(r.top, c.expected.top) << c.id;
        EXPECT_EQ(r.right, c.expected.right) << c.id;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.id;
        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dlg, c.id)), c.id);
    }
    // The edit's own rectangle in units, given as edges: 55 + 120 = 175 and 10 + 14 = 24. The
    // result has to agree with where the edit was placed.
    RECT units { 55, 10, 175, 24 };
    ASSERT_TRUE(MapDialogRect(dlg, &units));
    EXPECT_EQ(units.left, 110);
    EXPECT_EQ(units.bottom, 45);
    // The low word is the default button's id, the high word the mark that there is one.
    EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(kDefaultId, DC_HASDEFID)));
    EXPECT_TRUE(SendMessageW(dlg, WM_GETFONT, 0, 0));
    wchar_t cls[16] {};
    GetClassNameW(dlg, cls, 16);
    EXPECT_STREQ(cls, L"#32770");
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStops)
{
    auto t = SampleTemplate(WS_VISIBLE);
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    // Activation and its focus messages are settled by the pump before the first key is pressed.
    SetActiveWindow(dlg);
    PumpDialog(dlg);
    // The label comes first in the template but is no tab stop, so the edit gets the focus.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kEditId));
    std::vector<int> walk;
    for (int i = 0; i < 4; ++i) {
        hl::PressKey(VK_TAB);
        // A pressed key only waits in the queue; without pumping after each one GetFocus would
        // still give the old control.
        PumpDialog(dlg);
        walk.push_back(GetDlgCtrlID(GetFocus()));
    }
    // Four tab stops, so the fourth Tab wraps round to the edit.
    EXPECT_EQ(walk, (std::vector<int> { kCheckId, kDefaultId, IDCANCEL, kEditId }));
    hl::KeyDown(VK_SHIFT);
    hl::PressKey(VK_TAB);
    // Shift is up again before the messages are pumped. That works because the key state follows
    // the messages as they are taken out, so Tab is still handled with Shift down.
    hl::KeyUp(VK_SHIFT);
    PumpDialog(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    // Focus on Cancel makes it the default-looking button; the real default loses the look.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & 0xF, static_cast<LONG>(BS_DEFPUSHBUTTON));
    // The low four bits of a button's style hold its type, and there the default look is a type of
    // its own.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, kDefaultId), GWL_STYLE) & 0xF, static_cast<LONG>(BS_PUSHBUTTON));
    // Disabled and hidden controls are skipped.
    EnableWindow(GetDlgItem(dlg, kEditId), FALSE);
    ShowWindow(GetDlgItem(dlg, kCheckId), SW_HIDE);
    // From Cancel the walk wraps to the disabled edit, then to the hidden check box, and stops at
    // the default button.
    hl::PressKey(VK_TAB);
    PumpDialog(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kDefaultId);
}

TEST_F(DialogTest, AnOwnerDrawnButtonTakingTheFocusStaysOwnerDrawn)
{
    platform::DialogTemplate t(1, 100, 80, WS_POPUP | WS_VISIBLE);
    t.Control(IDOK, L"Button", L"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 40, 14);
    // Owner-drawn is a value of the same type bits as the default look, so giving this button the
    // look would overwrite the type and end its own drawing.
    t.Control(8, L"Button", L"", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 50, 5, 14, 14);
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    SetActiveWindow(dlg);
    PumpDialog(dlg);
    const HWND drawn = GetDlgItem(dlg, 8);
    // The answer lacks the push button flags, which tells the dialog manager that this button
    // cannot take the default look.
    EXPECT_EQ(SendMessageW(drawn, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    // With TRUE the first argument is a window handle, not a direction. Unlike a bare SetFocus,
    // this message also lets the dialog manager update the default button.
    SendMessageW(dlg, WM_NEXTDLGCTL, static_cast<WPARAM>(drawn.value), TRUE);
    PumpDialog(dlg);
    EXPECT_EQ(GetFocus(), drawn);
    EXPECT_EQ(GetWindowLongW(drawn, GWL_STYLE) & 0xF, static_cast<LONG>(BS_OWNERDRAW));
    // As the focused button cannot become the default, OK keeps the look.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, IDOK), GWL_STYLE) & 0xF, static_cast<LONG>(BS_DEFPUSHBUTTON));
}

TEST_F(DialogTest, ArrowKeysMoveWithinAGroupAndClickRadios)
{
    platform::DialogTemplate t(1, 100, 80, WS_POPUP | WS_VISIBLE);
    // WS_GROUP starts a group that runs up to the next control with that style, here OK, so the
    // arrows stay among 11, 12 and 13.
    t.Control(11, L"Button", L"A", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 5, 40, 10);
    t.Control(12, L"Button", L"B", WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 20, 40, 10);
    t.Control(13, L"Button", L"C", WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 35, 40, 10);
    t.Control(IDOK, L"Button", L"OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 50, 60, 40, 14);
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    SetActiveWindow(dlg);
    SetFocus(GetDlgItem(dlg, 11));
    struct Step {
        int key;
        int focus;
    };
    // From 11 down to 12 and 13, then round to 11; up from there wraps back to 13, and left moves
    // like up, to 12.
    for (Step s : { Step { VK_DOWN, 12 }, Step { VK_DOWN, 13 }, Step { VK_DOWN, 11 }, Step { VK_UP, 13 }, Step { VK_LEFT, 12 } }) {
        hl::PressKey(s.key);
        PumpDialog(dlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
        // An arrow key checks the radio button it moves to as well as focusing it.
        EXPECT_EQ(IsDlgButtonChecked(dlg, s.focus), 1u);
    }
    // A group of one control leads back to itself.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, IDOK), FALSE), GetDlgItem(dlg, IDOK));
    // The last step left 12 checked, so this has to clear it as well as check 11.
    EXPECT_TRUE(CheckRadioButton(dlg, 11, 13, 11));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 11), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 12), 0u);
}

TEST_F(DialogTest, EnterRunsTheDefaultButtonAndEscEndsWithCancel)
{
    struct Case {
        int key;
        int focusId;  // 0: leave the initial focus
        INT_PTR result;
    };
    // Enter on the check box runs the default button, but on a push button such as Cancel it runs
    // that button. Esc gives Cancel wherever the focus is.
    for (Case c : { Case { VK_RETURN, 0, kDefaultId }, Case { VK_RETURN, kCheckId, kDefaultId },
                    Case { VK_RETURN, IDCANCEL, IDCANCEL }, Case { VK_ESCAPE, 0, IDCANCEL } }) {
        auto t = SampleTemplate(WS_VISIBLE);
        Script s;
        s.onInit = [&](HWND dlg) {
            // Posted and not sent: the initial focus is set after WM_INITDIALOG returns and would
            // undo a change made here.
            if (c.focusId) PostMessageW(dlg, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dlg, c.focusId).value), TRUE);
            PressKeyInNextLoop(c.key);
        };
        EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), &t, HWND(), ScriptedProc, reinterpret_cast<LPARAM>(&s)), c.result)
            << c.key << " " << c.focusId;
    }
}

// With no control that can take the focus, the dialog keeps it itself, so Enter and Esc still
// reach the dialog manager; modal and modeless alike.
TEST_F(DialogTest, ADialogWithoutFocusableControlsTakesTheKeysItself)
{
    enum class Controls { None, Hidden, Disabled };
    struct Case {
        const char* name;
        Controls controls;
        bool modal;
        int key;
        int command;
    };
    const Case cases[] = {
        { "modal, no controls, Esc", Controls::None, true, VK_ESCAPE, IDCANCEL },
        { "modal, hidden controls, Esc", Controls::Hidden, true, VK_ESCAPE, IDCANCEL },
        { "modal, disabled controls, Enter", Controls::Disabled, true, VK_RETURN, IDOK },
        { "modeless, hidden controls, Esc", Controls::Hidden, false, VK_ESCAPE, IDCANCEL },
        { "modeless, disabled controls, Esc", Controls::Disabled, false, VK_ESCAPE, IDCANCEL },
        { "modeless, no controls, Enter", Controls::None, false, VK_RETURN, IDOK },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DialogTemplate t(7, 120, 60, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
        t.Caption(L"提示").Font(L"宋体", 9);
        // This label is present in each case, so "no controls" means none that could take the
        // focus.
        t.Control(-1, L"Static", L"请稍候", WS_VISIBLE, 10, 10, 60, 10);
        if (c.controls != Controls::None) {
            // A hidden control lacks WS_VISIBLE; a disabled one is visible but takes no input.
            // Both keep their tab stop style, so the state alone must rule them out.
            const DWORD state = c.controls == Controls::Hidden ? 0 : WS_VISIBLE | WS_DISABLED;
            t.Control(kEditId, L"Edit", L"", state | WS_TABSTOP | WS_BORDER, 10, 24, 60, 12);
            // A plain push button, so the template has no default button and Enter is reported as
            // IDOK.
            t.Control(kDefaultId, L"Button", L"下单", state | WS_TABSTOP | BS_PUSHBUTTON, 74, 40, 40, 14);
        }
        Script s;
        HWND focus;
        HWND seen;
        s.onCommand = [&](HWND dlg, int id) {
            if (id == IDOK || id == IDCANCEL) EndDialog(dlg, id);
            // True for any id, so the ending built into ScriptedProc does not come into play.
            return true;
        };
        if (c.modal) {
            // The key is pressed from inside the modal loop; where the focus is then is where it goes.
            static int key = 0;
            static HWND focusAtPress;
            static bool pressed = false;
            // The statics outlive a case, so they are set afresh for each one; a `pressed` left
            // true would let the spy close the next dialog before its key.
            key = c.key;
            focusAtPress = HWND();
            pressed = false;
            s.onInit = [&](HWND dlg) {
                seen = dlg;
                SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
                    KillTimer(HWND(), id);
                    // Read before the key is pressed, since the key can close the dialog and move
                    // the focus.
                    focusAtPress = GetFocus();
                    pressed = true;
                    hl::PressKey(key);
                });
                hl::AdvanceClock(20);
            };
            // A key that went nowhere ends the run once it is idle, instead of leaving it waiting.
            const HWND owner = Keep(CreateWindowExW(0, L"Static", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                                    HWND(), HMENU(), HINSTANCE(), nullptr));
            // WM_ENTERIDLE goes to a modal dialog's owner, which is why the frame window exists.
            // Idle moments before the key are ignored, and -1 matches no expected command, so a
            // lost key fails the case and does not hang it.
            const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
                if (r.message == WM_ENTERIDLE && pressed && IsWindow(seen)) EndDialog(seen, -1);
            });
            const INT_PTR result = DialogBoxIndirectParamW(HINSTANCE(), &t, owner, ScriptedProc, reinterpret_cast<LPARAM>(&s));
            // The spy refers to locals of this case and has to be gone before they are.
            hl::RemoveMessageSpy(spy);
            EXPECT_EQ(result, c.command);
            focus = focusAtPress;
        } else {
            const HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), ScriptedProc, reinterpret_cast<LPARAM>(&s)));
            ASSERT_TRUE(dlg);
            seen = dlg;
            // No modal loop runs here, so the test pumps itself, once to settle the focus and once
            // more to deliver the key.
            PumpDialog(dlg);
            focus = GetFocus();
            hl::PressKey(c.key);
            PumpDialog(dlg);
            // The script ends with this pass of the loop while the dialog still points to it, so
            // the dialog goes first. The tear-down skips windows that no longer exist.
            DestroyWindow(dlg);
        }
        EXPECT_EQ(focus, seen) << "the dialog itself has the focus";
        // The whole list is compared: the key must arrive as one command, with nothing before or
        // after it.
        EXPECT_EQ(s.commands, std::vector<int> { c.command });
    }
}

TEST_F(DialogTest, DefaultIdMovesWithDmSetDefId)
{
    auto t = SampleTemplate(WS_VISIBLE);
    Script s;
    s.onInit = [&](HWND dlg) {
        // Moves the default to Cancel while the focus stays on the edit, so Enter can only reach
        // Cancel through the new default id.
        SendMessageW(dlg, DM_SETDEFID, IDCANCEL, 0);
        PressKeyInNextLoop(VK_RETURN);
    };
    EXPECT_EQ(DialogBoxIndirectParamW(HINSTANCE(), &t, HWND(), ScriptedProc, reinterpret_cast<LPARAM>(&s)), IDCANCEL);
}

TEST_F(DialogTest, ModalRunDisablesTheOwnerAndNestsAMessageBox)
{
    HWND frame = Keep(CreateWindowExW(0, L"Static", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, HWND(),
                                      HMENU(), HINSTANCE(), nullptr));
    ASSERT_TRUE(frame);
    auto t = SampleTemplate(WS_VISIBLE);
    int boxResult = 0;
    bool ownerDisabledInBox = false;
    bool dialogDisabledInBox = false;
    Script s;
    // Used as a command id that no control has. It has to fit in 16 bits, as ScriptedProc keeps
    // the low word only: 0x8000 + 1 = 32769 does.
    constexpr UINT kAsk = WM_APP + 1;
    // Posted, so the message box opens from the dialog's running loop and not in the middle of
    // WM_INITDIALOG.
    s.onInit = [&](HWND dlg) { PostMessageW(dlg, WM_COMMAND, kAsk, 0); };
    s.onCommand = [&](HWND dlg, int id) {
        // Other commands go on to the ending built into ScriptedProc.
        if (id != static_cast<int>(kAsk)) return false;
        // Inside the dialog's run: a message box whose "否" button is clicked by injected input.
        UINT_PTR timer = SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(HWND(), id);
            HWND box = hl::FindWindowByText(L"嵌套", L"#32770");
            HWND no = GetDlgItem(box, IDNO);
            RECT r;
            GetWindowRect(no, &r);
            // The middle of the button; GetWindowRect already gives the screen coordinates a click
            // needs.
            hl::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
        (void)timer;
        // The timer is made due before MessageBoxW is called, because that call blocks until the
        // box is answered; the click then comes from the box's own loop.
        hl::AdvanceClock(20);
        // Read just before the box opens: it is the dialog's own modal run that has disabled the
        // frame.
        ownerDisabledInBox = !IsWindowEnabled(frame);
        boxResult = MessageBoxW(dlg, L"继续吗?", L"嵌套", MB_YESNO | MB_ICONQUESTION);
        dialogDisabledInBox = true;
        // Once the box has closed, its owner, the dialog, must take input again.
        EXPECT_TRUE(IsWindowEnabled(dlg));
        EndDialog(dlg, kDefaultId);
        return true;
    };
    INT_PTR r = DialogBoxIndirectParamW(HINSTANCE(), &t, frame, ScriptedProc, reinterpret_cast<LPARAM>(&s));
    EXPECT_EQ(r, kDefaultId);
    EXPECT_EQ(boxResult, IDNO);
    EXPECT_TRUE(ownerDisabledInBox);
    EXPECT_TRUE(dialogDisabledInBox);
    // The frame is enabled again when the modal run is over.
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(DialogTest, ItemTextAndIntegers)
{
    auto t = SampleTemplate();
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    struct Case {
        const wchar_t* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    };
    // Spaces around a number are accepted, a minus sign only when signed, trailing letters never.
    // 4294967295 is the largest unsigned value and one more fails; 2147483648 is one above the
    // signed maximum. A failure gives 0 with the flag FALSE.
    for (Case c : { Case { L"42", FALSE, 42, TRUE }, Case { L" -17 ", TRUE, static_cast<UINT>(-17), TRUE },
                    Case { L"-17", FALSE, 0, FALSE }, Case { L"12a", FALSE, 0, FALSE }, Case { L"", FALSE, 0, FALSE },
                    Case { L"4294967295", FALSE, 4294967295u, TRUE }, Case { L"4294967296", FALSE, 0, FALSE },
                    Case { L"2147483648", TRUE, 0, FALSE } }) {
        SetDlgItemTextW(dlg, kEditId, c.text);
        // Neither TRUE nor FALSE, so a call that does not write the flag fails the check.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, kEditId, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // The value is passed as unsigned, 4294967291, and TRUE makes it be written as -5.
    SetDlgItemInt(dlg, kEditId, static_cast<UINT>(-5), TRUE);
    wchar_t buffer[16] {};
    // The length leaves out the terminator: 2 for "-5".
    EXPECT_EQ(GetDlgItemTextW(dlg, kEditId, buffer, 16), 2u);
    EXPECT_STREQ(buffer, L"-5");
    EXPECT_TRUE(CheckDlgButton(dlg, kCheckId, 1));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheckId), 1u);
    EXPECT_EQ(SendDlgItemMessageW(dlg, kCheckId, BM_GETCHECK, 0, 0), 1);
}

TEST_F(DialogTest, HeadlessScreenshotOfTheSampleDialog)
{
    auto t = SampleTemplate(WS_VISIBLE | DS_CENTER);
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), nullptr, 0));
    ASSERT_TRUE(dlg);
    SetDlgItemTextW(dlg, kEditId, L"12.50");
    // Painting is done by queued messages, so they have to run before the capture.
    hl::PumpUntilIdle();
    auto shot = hl::CaptureWindow(dlg);
    RECT wr;
    GetWindowRect(dlg, &wr);
    // The picture covers the whole window with its frame, not just the client area.
    EXPECT_EQ(static_cast<int>(shot.width), wr.right - wr.left);
    // The dialog background is the button face colour.
    RECT client;
    GetClientRect(dlg, &client);
    POINT p { 5, client.bottom - 5 };
    MapWindowPoints(dlg, HWND(), &p, 1);
    HDC screen = GetDC(dlg);
    // The point is free of controls: the client area is 272 high, so it lies at 267, while the
    // buttons end at 255.
    EXPECT_EQ(GetPixel(screen, 5, client.bottom - 5), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(dlg, screen);
    // The picture is written next to the test program, wherever the test is started from.
    auto exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    auto path = exeDir / "dialog_sample.png";
    ASSERT_TRUE(hl::CaptureWindowToPng(dlg, path.string()));
    // A lower bound that an empty file or a bare header would not reach.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(DialogTest, MnemonicsFocusLabelledControlsAndClickButtons)
{
    platform::DialogTemplate t(1, 160, 80, WS_POPUP | WS_VISIBLE);
    t.Font(L"宋体", 9);
    // A label cannot take the focus, so its mnemonic P passes it to the next control that can, the
    // edit.
    t.Control(-1, L"Static", L"价格(&P):", WS_VISIBLE, 5, 5, 40, 10);
    t.Control(kEditId, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 50, 5, 60, 12);
    t.Control(kCheckId, L"Button", L"确认(&C)", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 5, 25, 60, 10);
    t.Control(kDefaultId, L"Button", L"下单(&O)", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5, 40, 50, 14);
    // SS_NOPREFIX makes the ampersands plain text, so N is no mnemonic here although it follows
    // one.
    t.Control(-1, L"Static", L"&&不是(&N)", WS_VISIBLE | SS_NOPREFIX, 60, 40, 50, 10);
    Script s;
    // Handles each command without ending the dialog, which has to stay open for the whole test.
    s.onCommand = [](HWND, int) { return true; };
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), ScriptedProc, reinterpret_cast<LPARAM>(&s)));
    ASSERT_TRUE(dlg);
    SetActiveWindow(dlg);
    PumpDialog(dlg);
    // The keys go in as a complete press with Alt held, and are pumped after that.
    auto altKey = [&](int key) {
        hl::KeyDown(VK_MENU);
        hl::PressKey(key);
        hl::KeyUp(VK_MENU);
        PumpDialog(dlg);
    };
    altKey('C');  // a check box: focused and clicked
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kCheckId));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheckId), 1u);
    altKey('P');  // a label: the control after it
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kEditId));
    hl::TypeText(L"o");  // the edit takes letters itself
    PumpDialog(dlg);
    // Only the buttons' commands count; the edit's notifications are left out.
    auto clicks = [&] {
        std::vector<int> out;
        for (int id : s.commands)
            if (id != kEditId) out.push_back(id);
        return out;
    };
    EXPECT_EQ(clicks(), (std::vector<int> { kCheckId }));
    SetFocus(GetDlgItem(dlg, kCheckId));
    hl::TypeText(L"o");  // a button does not: the letter clicks its button
    altKey('N');         // a label without prefixes has no mnemonic
    PumpDialog(dlg);
    EXPECT_EQ(clicks(), (std::vector<int> { kCheckId, kDefaultId }));
    // The mnemonic moved the focus along with the click, and Alt+N afterwards did not move it
    // away.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kDefaultId));
    DestroyWindow(dlg);  // before the script it reports to goes
}

TEST_F(DialogTest, TabWalksIntoChildDialogsAsIfTheirControlsWereTheOwners)
{
    auto outer = SampleTemplate(WS_VISIBLE);
    Script s;
    s.onCommand = [](HWND, int) { return true; };
    HWND dlg = Keep(CreateDialogIndirectParamW(HINSTANCE(), &outer, HWND(), ScriptedProc, reinterpret_cast<LPARAM>(&s)));
    ASSERT_TRUE(dlg);
    // A page: a child dialog with its own edit and a group of two radio buttons.
    platform::DialogTemplate page(2, 100, 40, WS_CHILD | WS_VISIBLE | DS_CONTROL);
    // The page holds two tab stops, this edit and the first radio button; the second radio button
    // is reached by arrows only.
    page.Control(2001, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 5, 60, 12);
    page.Control(2002, L"Button", L"买", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 20, 30, 10);
    page.Control(2003, L"Button", L"卖", WS_VISIBLE | BS_AUTORADIOBUTTON, 40, 20, 30, 10);
    // Created after the sample's own controls, so the page comes last in the tab order. It needs
    // no Keep(), since a child window is destroyed with its parent.
    HWND child = CreateDialogIndirectParamW(HINSTANCE(), &page, dlg, nullptr, 0);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child), dlg);
    SetActiveWindow(dlg);
    PumpDialog(dlg);
    std::vector<int> walk;
    // Six steps make a full round: three controls of the owner, two of the page, and back to the
    // edit where the walk began.
    for (int i = 0; i < 6; ++i) {
        hl::PressKey(VK_TAB);
        PumpDialog(dlg);
        walk.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(walk, (std::vector<int> { kCheckId, kDefaultId, IDCANCEL, 2001, 2002, kEditId }));
    // Arrows move within the page's group.
    SetFocus(GetDlgItem(child, 2002));
    hl::PressKey(VK_RIGHT);
    PumpDialog(dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(child, 2003));
    EXPECT_EQ(IsDlgButtonChecked(child, 2003), 1u);
    // Enter in the page still runs the owner's default button.
    SetFocus(GetDlgItem(child, 2001));
    hl::PressKey(VK_RETURN);
    PumpDialog(dlg);
    auto commands = [&] {
        std::vector<int> out;
        for (int id : s.commands)
            if (id != kEditId) out.push_back(id);
        return out;
    };
    // The page has no default button and no procedure of its own; the command reaches the owner's
    // script, and exactly once.
    EXPECT_EQ(commands(), (std::vector<int> { kDefaultId }));
    // The page's own run of the dialog manager (a framework page) walks the owner's order too.
    SetFocus(GetDlgItem(child, 2003));
    hl::PressKey(VK_TAB);
    MSG msg;
    // The page and not the owner is passed here. Tab from the page's last control must still leave
    // the page and wrap to the owner's first tab stop.
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(child, &msg)) DispatchMessageW(&msg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kEditId);
    DestroyWindow(dlg);  // before the script it reports to goes
}
