#include "frame/panels/PanelTemplates.h"

#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace {

using platform::DialogTemplate;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Edit = Child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

DialogTemplate Make(int id, short cx, short cy, DWORD style)
{
    DialogTemplate t(id, cx, cy, style | DS_SETFONT);
    t.Font(L"宋体", 11);
    return t;
}

DialogTemplate About()
{
    // Borderless: the box draws its own frame.
    DialogTemplate t = Make(AboutTemplateId, 250, 149, WS_POPUP);
    t.Control(12021, L"Button", L"", Child | BS_OWNERDRAW, 230, 1, 14, 14);
    t.Control(12022, L"Button", L"确定", Child | WS_TABSTOP | BS_OWNERDRAW, 100, 128, 50, 16);
    return t;
}

DialogTemplate ChangePassword()
{
    DialogTemplate t = Make(ChangePwdTemplateId, 147, 157, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Caption(L"修改密码");
    t.Control(-1, L"Static", L"用户名：", Child, 10, 10, 80, 8);
    t.Control(2019, L"Edit", L"", Edit | ES_READONLY, 10, 21, 127, 14);
    t.Control(-1, L"Static", L"旧密码：", Child, 10, 40, 80, 8);
    t.Control(1001, L"Edit", L"", Edit | ES_PASSWORD, 10, 51, 127, 14);
    t.Control(-1, L"Static", L"新密码：(不能小于6位)", Child, 10, 70, 110, 8);
    t.Control(1003, L"Edit", L"", Edit | ES_PASSWORD, 10, 81, 127, 14);
    t.Control(-1, L"Static", L"确认密码：", Child, 10, 100, 80, 8);
    t.Control(1002, L"Edit", L"", Edit | ES_PASSWORD, 10, 111, 127, 14);
    t.Control(2020, L"Button", L"修改密码", Child | WS_TABSTOP | BS_PUSHBUTTON, 48, 134, 50, 15);
    return t;
}

DialogTemplate BlockTree() { return Make(BlockTreeTemplateId, 177, 280, WS_CHILD); }

}  // namespace

std::vector<DialogTemplate> PanelDialogTemplates() { return { About(), ChangePassword(), BlockTree() }; }
