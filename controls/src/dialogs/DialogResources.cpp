/*
 * Builds the library's dialog templates in code instead of reading them from a resource script.
 * Make sets the number, size, style and shared font, and one builder per dialog adds the caption
 * and controls. RegisterDialogResources enters them once into the library's resource table, and
 * LibraryDialogTemplate triggers that before it looks up a number. The frameless message box stays
 * outside the table and is handed out by its own function.
 */
#include "dialogs/DialogResources.h"

#include <mutex>

#include "platform/afx/afxres.h"
#include "platform/winuser_controls.h"

namespace zrctrls {
namespace {

constexpr wchar_t DialogFont[] = L"宋体";
constexpr int DialogFontSize = 9;
// Base style of the buttons that start visible; the notice dialog's buttons do not use it.
constexpr DWORD Button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD HostStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT;

platform::DialogTemplate Make(int id, short cx, short cy, DWORD style)
{
    platform::DialogTemplate t(id, cx, cy, style);
    // The font takes effect only with DS_SETFONT, which each style passed in contains. Positions
    // and sizes are dialog units derived from this font, so changing it resizes every dialog here.
    t.Font(DialogFont, DialogFontSize);
    return t;
}

platform::DialogTemplate MessageBox(DWORD style)
{
    // The style comes from the caller because the same controls serve a captioned and a frameless
    // box.
    platform::DialogTemplate t = Make(9008, 309, 177, style);
    t.Caption(L"Dialog");
    // Seven buttons in three rows, one row for each family of answers. All start visible, so the
    // dialog has to hide those its question does not use.
    t.Control(9015, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 80, 145, 50, 13);
    t.Control(9016, L"Button", L"取消", Button | BS_PUSHBUTTON, 144, 145, 50, 13);
    t.Control(9017, L"Button", L"是", Button | BS_PUSHBUTTON, 80, 116, 50, 13);
    t.Control(9018, L"Button", L"否", Button | BS_PUSHBUTTON, 144, 116, 50, 13);
    t.Control(9019, L"Button", L"终止", Button | BS_PUSHBUTTON, 80, 91, 50, 13);
    t.Control(9020, L"Button", L"重试", Button | BS_PUSHBUTTON, 144, 91, 50, 13);
    t.Control(9021, L"Button", L"忽略", Button | BS_PUSHBUTTON, 209, 91, 50, 13);
    t.Control(9023, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_ICON, 7, 12, 20, 20);
    return t;
}

platform::DialogTemplate NoticeDialog()
{
    // Every control starts hidden: the dialog shows those of its mode.
    constexpr DWORD Child = WS_CHILD | WS_TABSTOP;
    platform::DialogTemplate t = Make(9007, 589, 258, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT);
    t.Caption(L" 消息通知");
    t.Control(1174, L"Button", L"确定", Child | BS_DEFPUSHBUTTON, 266, 241, 47, 14);
    // A second confirm button: this one sits at the right beside the previous and next buttons,
    // the one above near the middle.
    t.Control(IDOK, L"Button", L"确定", Child | BS_DEFPUSHBUTTON, 539, 241, 47, 14);
    t.Control(1173, L"Button", L"上一条", Child | BS_PUSHBUTTON, 439, 241, 47, 14);
    t.Control(9006, L"Button", L"下一条", Child | BS_PUSHBUTTON, 489, 241, 47, 14);
    t.Control(9005, L"ListBox", L"", Child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 17, 125, 221);
    // Starts two units right of the list, which ends at 125, and reaches 588 of the dialog's 589
    // units.
    t.Control(9010, L"Edit", L"", Child | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 127, 17, 461, 221);
    t.Control(9009, L"Static", L"消息来源：", WS_CHILD, 1, 3, 40, 10);
    // Control numbers count only within their dialog, so 9008 can be this label and also the
    // number of the message box template.
    t.Control(9008, L"Static", L"", WS_CHILD, 42, 3, 316, 10);
    t.Control(9007, L"Static", L"本公告将于2010年12月30日后不再显示", WS_CHILD | SS_RIGHT, 439, 3, 143, 10);
    return t;
}

platform::DialogTemplate FunctionHost(int id, short cx, short cy)
{
    // Two hosts differ only in number and size; the shared style gives both a caption and a sizing
    // border.
    platform::DialogTemplate t = Make(id, cx, cy, HostStyle);
    t.Caption(L"弹出窗口");
    return t;
}

platform::DialogTemplate Notice()
{
    return Make(9012, 307, 92, WS_POPUP | DS_SETFONT);
}

platform::DialogTemplate FunctionHost2()
{
    // A frameless pop-up of the first host's size: the caption dialog draws title and border.
    // The library's dialogs paint their whole client: their children are clipped out.
    platform::DialogTemplate t = Make(9013, 655, 224, WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN | DS_SETFONT);
    t.Caption(L"弹出窗口");
    return t;
}

platform::DialogTemplate LimitDialog()
{
    // DS_CONTROL lets the parent dialog's Tab navigation pass through this child's controls.
    return Make(9014, 200, 100, WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT);
}

// The trade lock windows: borderless children with nothing but, in the second generation, the
// "点击登录" link.
platform::DialogTemplate LockWindow()
{
    return Make(9011, 309, 177, WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT);
}

platform::DialogTemplate LockWindow2()
{
    platform::DialogTemplate t = Make(9061, 309, 177, WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT);
    t.Control(9013, L"Button", L"点击登录", Button | BS_PUSHBUTTON, 163, 71, 50, 14);
    return t;
}

platform::DialogTemplate PasswordCheck()
{
    // No caption bar: the second generation draws its own strip, the first has none.
    platform::DialogTemplate t = Make(9005, 313, 86, WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME | DS_SETFONT);
    // The text has two lines, separated by an explicit line break; the control is 24 units high to
    // hold both.
    t.Control(9055, L"Static",
              L"您启用了“每次交易校验密码”，需输入交易密码，校验通过后才能进行交易！\r\n"
              L"（您可在“参数设置”->“公共参数设置”->“安全设置”中重新设定此开关。）",
              WS_CHILD | WS_VISIBLE | SS_LEFT, 9, 20, 301, 24);
    t.Control(9004, L"Static", L"交易密码：", WS_CHILD | WS_VISIBLE | SS_LEFT, 26, 49, 43, 8);
    t.Control(9003, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 72,
              47, 94, 14);
    // As the default button it also answers Enter in the password field; IDCANCEL below answers
    // Escape.
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 178, 48, 50, 13);
    t.Control(IDCANCEL, L"Button", L"取消", Button | BS_PUSHBUTTON, 232, 48, 50, 13);
    t.Control(9012, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 31, 71, 244, 14);
    return t;
}

platform::DialogTemplate KeyBoard()
{
    // Keys are 16 units wide, but the steps between them vary from 17 to 19, so the positions are
    // listed rather than calculated.
    constexpr short KeyX[] = { 0, 17, 35, 53, 71, 89, 107, 125, 143, 162 };
    constexpr short SymbolX[] = { 180, 198, 216, 234, 252, 270 };
    // The three symbol tables differ by a unit in places, so they cannot stand in for one another.
    constexpr short LowSymbolX[] = { 179, 198, 216, 234, 252, 270 };
    constexpr short BottomSymbolX[] = { 179, 197, 215, 233, 251, 269 };
    const auto key = [](platform::DialogTemplate& t, int id, short x, short y) {
        // Keys are created without a caption, so their faces have to be set at run time.
        t.Control(id, L"Button", L"", Button | BS_PUSHBUTTON, x, y, 16, 16);
    };
    platform::DialogTemplate t = Make(9006, 286, 88, WS_POPUP | DS_SETFONT);
    for (int i = 0; i < 10; ++i) {
        key(t, 1175 + i, KeyX[i], 0);   // digits
        // Two rows of ten plus the six keys at y = 54 make the 26 letters, numbered 1185 to 1210
        // without a gap.
        key(t, 1185 + i, KeyX[i], 18);  // letters
        key(t, 1195 + i, KeyX[i], 36);
    }
    for (int i = 0; i < 6; ++i) {
        key(t, 1205 + i, KeyX[i], 54);
        key(t, 1213 + i, SymbolX[i], 0);
        key(t, 1220 + i, SymbolX[i], 18);
        key(t, 1227 + i, SymbolX[i], 36);
        key(t, 1237 + i, BottomSymbolX[i], 71);
    }
    // These numbers fill the gaps left by the loop above: with them the thirty symbol keys run
    // from 1213 to 1242. They are listed because they do not follow one another.
    const int lowSymbols[] = { 1219, 1226, 1233, 1234, 1235, 1236 };
    for (int i = 0; i < 6; ++i) key(t, lowSymbols[i], LowSymbolX[i], 54);
    // Takes the space after the six letters of this row: the last one ends at 105, this key covers
    // 108 to 178, and the symbols begin at 179.
    t.Control(1211, L"Button", L"退   格", Button | BS_PUSHBUTTON, 108, 54, 70, 16);
    t.Control(1212, L"Button", L"大     写", Button | BS_PUSHBUTTON, 0, 72, 59, 16);
    // The closing key carries IDOK, while the confirm key has a number of its own, 1243; a handler
    // for IDOK therefore closes here.
    t.Control(IDOK, L"Button", L"关     闭", Button | BS_PUSHBUTTON, 62, 72, 56, 16);
    t.Control(1243, L"Button", L"确    认", Button | BS_PUSHBUTTON, 120, 72, 56, 16);
    return t;
}

}  // namespace

void RegisterDialogResources()
{
    static std::once_flag once;
    // Callers arriving together wait until the first has finished, so none looks into a
    // half-filled table. If the function throws, the next call tries again.
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        const platform::DialogTemplate templates[] = {
            NoticeDialog(),
            MessageBox(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME | DS_SETFONT),
            FunctionHost(9009, 379, 195),
            FunctionHost(9010, 655, 224),
            Notice(),
            FunctionHost2(),
            LimitDialog(),
            LockWindow(),
            LockWindow2(),
            PasswordCheck(),
            KeyBoard(),
        };
        // The number is the key in the table, so each template in this array needs a different
        // one.
        for (const platform::DialogTemplate& t : templates)
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
    });
}

const platform::DialogTemplate* LibraryDialogTemplate(UINT id)
{
    // Registration happens on demand, so callers need no set-up step of their own.
    RegisterDialogResources();
    return AfxGetStaticResources().Find<platform::DialogTemplate>(AfxResourceKind::Dialog, MAKEINTRESOURCEW(id));
}

const platform::DialogTemplate* FramelessMessageBoxTemplate()
{
    // Shares number 9008 with the captioned box, which is why it is not put into the table. It is
    // built on the first call and lives until the program ends, so callers may keep the pointer
    // but must not delete it.
    static const platform::DialogTemplate frameless = MessageBox(WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN | DS_SETFONT);
    return &frameless;
}

}  // namespace zrctrls
