// BUTTON and STATIC: clicks, check states, radio groups, owner drawing, icons and the class
// names the built-in classes answer.
#include <algorithm>

#include "controls_fixture.h"
#include "platform/windlg.h"

namespace ctltest {
namespace {

// Checks BUTTON and STATIC controls by what their parent sees, which is the notes and
// DRAWITEMSTRUCT copies that ParentProc puts in Log(), and by the state they answer to messages.
// Clicks come from the headless mouse and are pumped before a result is read. Tests that compare
// the log clear it after making their controls, so it holds only what the action under test sent.
// DarkestSum and Sum put captured pixels and system colours on one brightness scale for the
// disabled-text test, which makes a parent of its own class.
class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, BuiltInClassesAnswerWindowsNames)
{
    for (const wchar_t* name : { L"Button", L"Static", L"Edit", L"ListBox", L"ComboBox", L"ComboLBox", L"ScrollBar",
                                 L"msctls_updown32", L"msctls_progress32" }) {
        HWND h = Make(name, 0, 1);
        ASSERT_TRUE(h) << "class " << std::string(name, name + wcslen(name)).c_str();
        wchar_t buffer[64] {};
        GetClassNameW(h, buffer, 64);
        // This comparison minds case, so a class must answer the spelling listed above, although
        // the lookup after the loop ignores case.
        EXPECT_STREQ(buffer, name);
        DestroyWindow(h);
    }
    WNDCLASSEXW info;
    EXPECT_TRUE(GetClassInfoExW(HINSTANCE(), L"BUTTON", &info)) << "class names ignore case";
}

TEST_F(ButtonTest, ClickOnPushButtonSendsClickedToParent)
{
    HWND button = Make(L"Button", BS_PUSHBUTTON, 1005, 10, 10, 80, 24, L"确定");
    Log().commands.clear();
    ClickCentre(button);
    EXPECT_EQ(Log().commands, (std::vector<Note> { { 1005, BN_CLICKED } }));
    // The mouse click moves the focus as well as sending the note.
    EXPECT_EQ(GetFocus(), button);

    // Pressed inside but released outside: no click.
    Log().commands.clear();
    // (300, 200) is counted from the button's own corner, far outside its 80 by 24 pixels; in the
    // parent it is (310, 210).
    POINT inside { 5, 5 }, outside { 300, 200 };
    ClientToScreen(button, &inside);
    ClientToScreen(button, &outside);
    hl::MouseDown(inside.x, inside.y);
    hl::PumpUntilIdle();
    // Read between press and release, after a pump, because the pushed state lasts only while the
    // mouse is held on the button.
    EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    hl::MouseMove(outside.x, outside.y);
    hl::MouseUp(outside.x, outside.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Log().commands.empty());

    // Disabled buttons take no clicks; BM_CLICK clicks as the mouse does.
    EnableWindow(button, FALSE);
    ClickCentre(button);
    EXPECT_TRUE(Log().commands.empty());
    EnableWindow(button, TRUE);
    // The message is sent, not posted, so BN_CLICKED is in the log when the call returns and no
    // pump is needed.
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Log().commands, (std::vector<Note> { { 1005, BN_CLICKED } }));
    // A dialog reads these flags to tell the button that Enter presses from the other push
    // buttons.
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    HWND def = Make(L"Button", BS_DEFPUSHBUTTON, 1, 10, 40, 80, 24, L"OK");
    EXPECT_EQ(SendMessageW(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, CheckBoxesChangeStateOnlyWhenAutomatic)
{
    struct Case {
        DWORD style;
        // The check state expected after each click in turn, starting from unchecked.
        // BS_AUTO3STATE goes checked, indeterminate, unchecked, so its third click is back at the
        // start; BS_CHECKBOX never moves, because changing it is left to the parent.
        std::vector<WPARAM> afterClicks;
    };
    const Case cases[] = {
        { BS_AUTOCHECKBOX, { BST_CHECKED, BST_UNCHECKED, BST_CHECKED } },
        { BS_CHECKBOX, { BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED } },
        { BS_AUTO3STATE, { BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED } },
    };
    for (const Case& c : cases) {
        HWND box = Make(L"Button", c.style, 20, 10, 10, 120, 20, L"check");
        Log().commands.clear();
        for (WPARAM expected : c.afterClicks) {
            ClickCentre(box);
            EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected)) << "style " << c.style;
        }
        EXPECT_EQ(Codes(20).size(), c.afterClicks.size()) << "every click is told to the parent";
        // The next case makes its box at the same place with the same id, so this one has to go
        // before it could catch the clicks.
        DestroyWindow(box);
    }
    HWND plain = Make(L"Button", BS_CHECKBOX, 21, 10, 10, 120, 20);
    Log().commands.clear();
    SendMessageW(plain, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(Log().commands.empty()) << "BM_SETCHECK notifies nobody";
    HWND push = Make(L"Button", BS_PUSHBUTTON, 22, 10, 40, 80, 20);
    SendMessageW(push, BM_SETCHECK, BST_CHECKED, 0);
    // A push button has no check state, so BM_SETCHECK leaves it answering unchecked.
    EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// A group box made before the boxes it frames lies above them, yet clicks go through it.
TEST_F(ButtonTest, ClicksInsideAGroupBoxReachTheControlsItFrames)
{
    HWND group = Make(L"Button", BS_GROUPBOX, 25, 4, 4, 220, 60, L"快速隐藏设置");
    HWND box = Make(L"Button", BS_AUTOCHECKBOX, 26, 12, 24, 100, 20, L"快捷键");
    RECT r {};
    GetWindowRect(box, &r);
    EXPECT_EQ(WindowFromPoint(POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }), box);
    ClickCentre(box);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    GetWindowRect(group, &r);
    // The group box covers x 4 to 224 and y 4 to 64 of the parent, so this point is (220, 60)
    // there. The check box ends at (112, 44), which leaves only the group box itself to be looked
    // through.
    EXPECT_EQ(WindowFromPoint(POINT { r.right - 4, r.bottom - 4 }), m_parent) << "the box's own free area is the parent's";
}

TEST_F(ButtonTest, AutoRadioButtonsCheckOneOfTheirGroup)
{
    // WS_GROUP starts a group that runs up to the next control with that style: A, B and C form
    // one, D begins another.
    HWND a = Make(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 31, 10, 10, 100, 20, L"A");
    HWND b = Make(L"Button", BS_AUTORADIOBUTTON, 32, 10, 35, 100, 20, L"B");
    HWND c = Make(L"Button", BS_AUTORADIOBUTTON, 33, 10, 60, 100, 20, L"C");
    HWND other = Make(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 34, 10, 85, 100, 20, L"D");
    ClickCentre(a);
    ClickCentre(other);
    // A was checked first, so finding it unchecked below shows that the click on C cleared it. D
    // was checked in between and must not be touched.
    ClickCentre(c);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group keeps its choice";
    // The arguments are the first id, the last id and the one to check: of 31 to 33 only 32 ends
    // up checked, so C loses its mark.
    CheckRadioButton(m_parent, 31, 33, 32);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 32), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 33), BST_UNCHECKED);
}

TEST_F(ButtonTest, OwnerDrawnButtonDrawsThroughParentWithItsState)
{
    HWND button = Make(L"Button", BS_OWNERDRAW, 40, 10, 10, 80, 30);
    Log().drawn.clear();
    POINT pt { 10, 10 };
    ClientToScreen(button, &pt);
    hl::MouseDown(pt.x, pt.y);
    hl::PumpUntilIdle();
    ASSERT_FALSE(Log().drawn.empty());
    // Copied, because later drawings add to the vector and could move its elements. The last entry
    // is the latest drawing, which is the one with the button down.
    const DRAWITEMSTRUCT pressed = Log().drawn.back();
    EXPECT_EQ(pressed.CtlType, ODT_BUTTON);
    EXPECT_EQ(pressed.CtlID, 40u);
    EXPECT_EQ(pressed.hwndItem, button);
    EXPECT_EQ(pressed.rcItem, (RECT { 0, 0, 80, 30 }));
    EXPECT_TRUE(pressed.itemState & ODS_SELECTED);
    EXPECT_TRUE(pressed.itemState & ODS_FOCUS);
    EXPECT_EQ(pressed.itemAction, ODA_SELECT) << "the pushed state changed";
    hl::MouseUp(pt.x, pt.y);
    hl::PumpUntilIdle();
    EXPECT_FALSE(Log().drawn.back().itemState & ODS_SELECTED);
    EnableWindow(button, FALSE);
    hl::PumpUntilIdle();
    // Disabling must cause a redraw by itself; nothing here invalidates the button.
    EXPECT_TRUE(Log().drawn.back().itemState & ODS_DISABLED);
}

TEST_F(ButtonTest, StaticNotifiesClicksOnlyWithNotifyStyle)
{
    HWND quiet = Make(L"Static", SS_LEFT, 50, 10, 10, 100, 20, L"quiet");
    HWND loud = Make(L"Static", SS_CENTER | SS_NOTIFY, 51, 10, 40, 100, 20, L"loud");
    Log().commands.clear();
    ClickCentre(quiet);
    ClickCentre(loud);
    EXPECT_EQ(Log().commands, (std::vector<Note> { { 51, STN_CLICKED } }));
    EXPECT_EQ(SendMessageW(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ButtonTest, StaticHoldsIconsAndBitmaps)
{
    HWND icon = Make(L"Static", SS_ICON, 60, 10, 10, 32, 32);
    HICON info = LoadIconW(HINSTANCE(), IDI_INFORMATION);
    HICON warning = LoadIconW(HINSTANCE(), IDI_WARNING);
    ASSERT_TRUE(info);
    EXPECT_FALSE(SendMessageW(icon, STM_SETICON, static_cast<WPARAM>(info.value), 0));
    // STM_SETICON answers the icon it replaces: nothing the first time, the information icon the
    // second. Both are shared system icons, so the test destroys neither.
    EXPECT_EQ(SendMessageW(icon, STM_SETICON, static_cast<WPARAM>(warning.value), 0), static_cast<LRESULT>(info.value));
    EXPECT_EQ(SendMessageW(icon, STM_GETICON, 0, 0), static_cast<LRESULT>(warning.value));

    HWND picture = Make(L"Static", SS_BITMAP, 61, 50, 10, 40, 40);
    HDC screen = GetDC(HWND());
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(HWND(), screen);
    EXPECT_FALSE(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(bitmap.value)));
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(bitmap.value));
    UpdateWindow(picture);
    // The control goes first because it still shows the bitmap. The bitmap stays the test's own
    // and is deleted after it.
    DestroyWindow(picture);
    DeleteObject(bitmap);
}

// The darkest pixel of a window's capture, as the sum of its three channels.
int DarkestSum(HWND hwnd)
{
    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    // 765 is the sum for white, the highest there is, so a capture without pixels answers 765 too.
    int darkest = 3 * 255;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.at(x, y);
            // The shift binds tighter than the mask, so each term is one channel: 0x102030 gives
            // 16 + 32 + 48 = 96.
            darkest = std::min(darkest, int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF));
        }
    return darkest;
}

// A COLORREF keeps red in its low byte and a captured pixel keeps it in the third, but a sum
// doesn't depend on the order, so the result compares directly with DarkestSum.
int Sum(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

TEST_F(ButtonTest, UnderADefaultParentTextIsInWindowTextAndGreyWhenDisabled)
{
    // The default procedure sets the window-text colour; a disabled control still shows grey.
    static const bool registered = [] {
        WNDCLASSEXW wc;
        // ParentProc would answer the WM_CTLCOLOR messages with 0; this class leaves them to the
        // default procedure, whose colours are what the test is about.
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"ControlsTestDefaultParent";
        return RegisterClassExW(&wc) != 0;
    }();
    // The static registers the class once in the process. A second registration under the same
    // name would fail if the test were repeated.
    ASSERT_TRUE(registered);
    const HWND host = CreateWindowExW(0, L"ControlsTestDefaultParent", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, m_parent,
                                      HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(host);
    const auto make = [&](const wchar_t* cls, DWORD style, int y) {
        return CreateWindowExW(0, cls, L"WWW", WS_CHILD | WS_VISIBLE | style, 10, y, 80, 20, host, HMENU(), HINSTANCE(),
                               nullptr);
    };
    const HWND label = make(L"Static", SS_LEFT, 10), greyLabel = make(L"Static", SS_LEFT | WS_DISABLED, 40);
    const HWND edit = make(L"Edit", 0, 70), greyEdit = make(L"Edit", WS_DISABLED, 100);
    hl::PumpUntilIdle();
    const int grey = Sum(GetSysColor(COLOR_GRAYTEXT));
    // With a grey of RGB(109, 109, 109) the sum is 327: enabled text must have a pixel below 163,
    // and disabled text may have none below 315.
    for (HWND enabled : { label, edit }) EXPECT_LT(DarkestSum(enabled), grey / 2);
    for (HWND disabled : { greyLabel, greyEdit }) {
        const int darkest = DarkestSum(disabled);
        EXPECT_GE(darkest, grey - 12);
        // The lower bound alone would also pass a control that drew no text, so the darkest pixel
        // must be clearly darker than the button face as well.
        EXPECT_LT(darkest, Sum(GetSysColor(COLOR_BTNFACE)) - 60) << "the text shows";
    }
    DestroyWindow(host);
}

}  // namespace
}  // namespace ctltest
