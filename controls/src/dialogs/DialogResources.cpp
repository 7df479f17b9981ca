#include "dialogs/DialogResources.h"

#include <mutex>

#include "platform/afx/afxres.h"
#include "platform/winuser_controls.h"

namespace zrctrls {
namespace {

constexpr wchar_t DialogFont[] = L"宋体";
constexpr int DialogFontSize = 9;
constexpr DWORD Button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD HostStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT;

platform::DialogTemplate Make(int id, short cx, short cy, DWORD style)
{
    platform::DialogTemplate t(id, cx, cy, style);
    t.Font(DialogFont, DialogFontSize);
    return t;
}

platform::DialogTemplate MessageBox(DWORD style)
{
    platform::DialogTemplate t = Make(9008, 309, 177, style);
    t.Caption(L"Dialog");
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
    t.Control(IDOK, L"Button", L"确定", Child | BS_DEFPUSHBUTTON, 539, 241, 47, 14);
    t.Control(1173, L"Button", L"上一条", Child | BS_PUSHBUTTON, 439, 241, 47, 14);
    t.Control(9006, L"Button", L"下一条", Child | BS_PUSHBUTTON, 489, 241, 47, 14);
    t.Control(9005, L"ListBox", L"", Child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 17, 125, 221);
    t.Control(9010, L"Edit", L"", Child | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 127, 17, 461, 221);
    t.Control(9009, L"Static", L"消息来源：", WS_CHILD, 1, 3, 40, 10);
    t.Control(9008, L"Static", L"", WS_CHILD, 42, 3, 316, 10);
    t.Control(9007, L"Static", L"本公告将于2010年12月30日后不再显示", WS_CHILD | SS_RIGHT, 439, 3, 143, 10);
    return t;
}

platform::DialogTemplate FunctionHost(int id, short cx, short cy)
{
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

}  // namespace

void RegisterDialogResources()
{
    static std::once_flag once;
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
        };
        for (const platform::DialogTemplate& t : templates)
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
    });
}

const platform::DialogTemplate* LibraryDialogTemplate(UINT id)
{
    RegisterDialogResources();
    return AfxGetStaticResources().Find<platform::DialogTemplate>(AfxResourceKind::Dialog, MAKEINTRESOURCEW(id));
}

const platform::DialogTemplate* FramelessMessageBoxTemplate()
{
    static const platform::DialogTemplate frameless = MessageBox(WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN | DS_SETFONT);
    return &frameless;
}

}  // namespace zrctrls
