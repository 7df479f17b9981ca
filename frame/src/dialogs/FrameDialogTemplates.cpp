#include "frame/dialogs/FrameDialogTemplates.h"

#include <map>
#include <mutex>
#include <vector>

#include "frame/bars/CWStatusBar.h"
#include "frame/bars/ToolBarTemplate.h"
#include "frame/panels/PanelTemplates.h"
#include "frame/screens/ScreenTemplates.h"
#include "platform/afx/afxres.h"
#include "platform/commctrl_listview.h"
#include "platform/commctrl_treeview.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace {

using platform::DialogTemplate;

constexpr wchar_t DialogFont[] = L"宋体";
constexpr int DialogFontSize = 11;
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Button = Child | WS_TABSTOP;
constexpr DWORD ModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Meaningful for icon views only; kept as the list's template gives it.
constexpr DWORD ListAlignLeft = 0x0800;

DialogTemplate Make(int id, short cx, short cy, DWORD style)
{
    DialogTemplate t(id, cx, cy, style);
    t.Font(DialogFont, DialogFontSize);
    return t;
}

DialogTemplate CycleManager()
{
    DialogTemplate t = Make(6005, 158, 150, ModalStyle);
    t.Caption(L"周期管理");
    t.Control(6006, WC_LISTVIEWW, L"", Button | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | ListAlignLeft, 5, 5,
              149, 125);
    t.Control(6007, L"Button", L"全部删除", Button | BS_PUSHBUTTON, 5, 133, 45, 14);
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 72, 133, 39, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Button | BS_PUSHBUTTON, 115, 133, 39, 14);
    return t;
}

DialogTemplate PoppedOutWindow()
{
    DialogTemplate t = Make(2008, 320, 200,
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_SETFONT);
    t.Caption(L"对话框");
    return t;
}

DialogTemplate UserInformation()
{
    DialogTemplate t = Make(20021, 184, 138, ModalStyle);
    t.Caption(L"用户信息");
    t.Control(2008, L"Static", L"", Child | SS_ICON, 13, 4, 20, 20);
    t.Control(2018, L"Static", L"Veko", Child, 37, 9, 113, 11);
    t.Control(-1, L"Static", L"", Child | SS_ETCHEDHORZ, 2, 26, 182, 1);
    t.Control(-1, L"Static", L"登录至", Child, 12, 33, 34, 8);
    t.Control(2014, L"Static", L"", Child, 52, 33, 122, 8);
    t.Control(-1, L"Static", L"用户名", Child, 12, 49, 34, 8);
    t.Control(2015, L"Static", L"", Child, 52, 49, 122, 8);
    t.Control(-1, L"Static", L"登录日", Child, 12, 65, 34, 8);
    t.Control(2017, L"Static", L"", Child, 52, 65, 122, 8);
    t.Control(-1, L"Static", L"到期日", Child, 12, 81, 34, 8);
    t.Control(2016, L"Static", L"", Child, 52, 81, 122, 8);
    t.Control(2021, L"Static", L"公司名", WS_CHILD, 12, 97, 34, 8);
    t.Control(2013, L"Static", L"", Child, 52, 97, 122, 8);
    t.Control(-1, L"Static", L"", WS_CHILD | SS_ETCHEDHORZ, 2, 113, 182, 1);
    t.Control(2012, L"Static", L"", Child, 12, 122, 128, 8);
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 143, 120, 37, 14);
    return t;
}

DialogTemplate NoticeWindow()
{
    // Every control starts hidden; the window shows the ones of the list layout.
    constexpr DWORD Hidden = WS_CHILD | WS_TABSTOP;
    DialogTemplate t = Make(9007, 589, 258, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT);
    t.Caption(L" 公告通知");
    t.Control(1174, L"Button", L"确定", Hidden | BS_DEFPUSHBUTTON, 266, 241, 47, 14);
    t.Control(IDOK, L"Button", L"确定", Hidden | BS_DEFPUSHBUTTON, 539, 241, 47, 14);
    t.Control(1173, L"Button", L"上一条", Hidden | BS_PUSHBUTTON, 439, 241, 47, 14);
    t.Control(9006, L"Button", L"下一条", Hidden | BS_PUSHBUTTON, 489, 241, 47, 14);
    t.Control(1178, L"Button", L"删除公告", Hidden | BS_DEFPUSHBUTTON, 0, 241, 47, 14);
    t.Control(9005, L"ListBox", L"", Hidden | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 17, 125,
              221);
    t.Control(9010, L"Edit", L"", Hidden | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 127,
              17, 461, 221);
    t.Control(9009, L"Static", L"消息来源：", WS_CHILD, 1, 3, 40, 10);
    t.Control(9008, L"Static", L"", WS_CHILD, 42, 3, 316, 10);
    t.Control(9007, L"Static", L"", WS_CHILD | SS_RIGHT, 439, 3, 143, 10);
    return t;
}

DialogTemplate ProductSelection()
{
    DialogTemplate t = Make(3003, 272, 231, ModalStyle);
    t.Caption(L"添加品种到全景图页签");
    t.Control(-1, L"Static", L"可选品种:", Child, 7, 7, 60, 8);
    t.Control(3004, WC_TREEVIEWW, L"",
              Button | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS, 7, 18,
              110, 185);
    t.Control(-1, L"Static", L"已选品种:", Child, 155, 7, 60, 8);
    t.Control(3010, L"ListBox", L"", Button | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 155, 18,
              110, 185);
    t.Control(3006, L"Button", L"添加->", Button | BS_PUSHBUTTON, 120, 60, 32, 14);
    t.Control(3007, L"Button", L"<-删除", Button | BS_PUSHBUTTON, 120, 80, 32, 14);
    t.Control(3008, L"Button", L"前移", Button | BS_PUSHBUTTON, 120, 110, 32, 14);
    t.Control(3009, L"Button", L"后移", Button | BS_PUSHBUTTON, 120, 130, 32, 14);
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 155, 210, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Button | BS_PUSHBUTTON, 215, 210, 50, 14);
    return t;
}

DialogTemplate Switcher()
{
    DialogTemplate t = Make(20018, 96, 75, WS_POPUP | DS_SETFONT);
    t.Control(2002, L"ListBox", L"",
              Child | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 2, 2, 92, 71);
    return t;
}

DialogTemplate Naming()
{
    DialogTemplate t = Make(102, 145, 60, ModalStyle);
    t.Control(-1, L"Static", L"请输入名称：", Child, 7, 12, 50, 8);
    t.Control(1000, L"Edit", L"", Button | WS_BORDER | ES_AUTOHSCROLL, 58, 9, 80, 14);
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 30, 38, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Button | BS_PUSHBUTTON, 88, 38, 50, 14);
    return t;
}

std::map<UINT, DialogTemplate>& Templates()
{
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

}  // namespace

void RegisterFrameDialogTemplates()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        std::vector<DialogTemplate> all { CycleManager(), PoppedOutWindow(), UserInformation(), NoticeWindow(),
                                          ProductSelection(), Switcher(), Naming() };
        for (DialogTemplate& panel : PanelDialogTemplates()) all.push_back(std::move(panel));
        all.push_back(ToolBarDialogTemplate());
        for (DialogTemplate& screen : ScreenDialogTemplates()) all.push_back(std::move(screen));
        all.push_back(StatusBarDialogTemplate());
        for (const DialogTemplate& t : all) {
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
            Templates().emplace(static_cast<UINT>(t.id), t);
        }
    });
}

const platform::DialogTemplate* FrameDialogTemplate(UINT id)
{
    RegisterFrameDialogTemplates();
    const auto found = Templates().find(id);
    return found == Templates().end() ? nullptr : &found->second;
}
