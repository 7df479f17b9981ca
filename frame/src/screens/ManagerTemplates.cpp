/*
 * Describes two manager dialogs in code, one for screens and one for pages, each a list with a
 * column of buttons beside it. The first lookup through ManagerDialogTemplate builds both, adds
 * them to the static module resources and keeps a copy in a map. Later lookups only search that
 * map by template id.
 */
#include "frame/screens/ManagerTemplates.h"

#include <map>
#include <mutex>

#include "platform/afx/afxres.h"
#include "platform/commctrl_listview.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace {

using platform::DialogTemplate;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Button = Child | WS_TABSTOP | BS_PUSHBUTTON;
// Lacks WS_VISIBLE, so a button with this style stays hidden until code shows it.
constexpr DWORD HiddenButton = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD ModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// LVS_SHOWSELALWAYS keeps the chosen row marked when focus moves to a button, so the user still
// sees which row the button will act on.
constexpr DWORD ReportList = Child | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

DialogTemplate Make(int id, const wchar_t* caption)
{
    // Sizes are dialog units, which scale with the font set below. The list ends at 3 + 248 = 251
    // and the buttons run from 255 to 315, so a wider button needs a wider dialog.
    DialogTemplate t(id, 319, 239, ModalStyle);
    t.Font(L"宋体", 11);
    t.Caption(caption);
    return t;
}

DialogTemplate ScreenManager()
{
    DialogTemplate t = Make(ScreenManagerTemplateId, L"屏幕管理");
    t.Control(2003, WC_LISTVIEWW, L"", ReportList, 3, 3, 248, 233);
    t.Control(17002, L"Button", L"打开屏幕", Button, 255, 3, 60, 14);
    t.Control(12021, L"Button", L"关闭屏幕", Button, 255, 18, 60, 14);
    t.Control(20021, L"Button", L"隐藏屏幕", Button, 255, 33, 60, 14);
    t.Control(20032, L"Button", L"屏幕改名", Button, 255, 52, 60, 14);
    t.Control(20034, L"Button", L"合并屏幕", Button, 255, 67, 60, 14);
    t.Control(20031, L"Button", L"删除屏幕", Button, 255, 82, 60, 14);
    t.Control(20029, L"Button", L"导入屏幕", HiddenButton, 255, 101, 60, 14);
    t.Control(20020, L"Button", L"导出屏幕", HiddenButton, 255, 116, 60, 14);
    t.Control(IDOK, L"Button", L"关闭", Child | WS_TABSTOP | BS_DEFPUSHBUTTON, 255, 218, 60, 18);
    return t;
}

DialogTemplate PageManager()
{
    // Several button ids, such as 20031 and 20032, are also used in the screen manager with
    // another caption, so an id alone does not tell which dialog a command came from.
    DialogTemplate t = Make(PageManagerTemplateId, L"页面管理");
    t.Control(20033, WC_LISTVIEWW, L"", ReportList, 3, 3, 248, 233);
    t.Control(20029, L"Button", L"导入页面", Button, 255, 3, 60, 14);
    t.Control(20020, L"Button", L"导出页面", Button, 255, 18, 60, 14);
    t.Control(20031, L"Button", L"删除页面", Button, 255, 33, 60, 14);
    t.Control(6007, L"Button", L"全部删除", Button, 255, 48, 60, 14);
    t.Control(20021, L"Button", L"隐藏页面", Button, 255, 63, 60, 14);
    t.Control(20032, L"Button", L"页面改名", Button, 255, 78, 60, 14);
    t.Control(20016, L"Button", L"页面置首", Button, 255, 97, 60, 14);
    t.Control(20017, L"Button", L"页面前移", Button, 255, 112, 60, 14);
    t.Control(20018, L"Button", L"页面后移", Button, 255, 127, 60, 14);
    t.Control(20019, L"Button", L"页面置尾", Button, 255, 142, 60, 14);
    t.Control(20022, L"Button", L"设为初始页面", Button, 255, 162, 60, 14);
    t.Control(20023, L"Button", L"取消初始页面", Button, 255, 177, 60, 14);
    t.Control(17002, L"Button", L"打开页面", Button, 255, 196, 60, 14);
    // Drawn by the control library's colour button.
    t.Control(IDOK, L"Button", L"保存", Child | WS_TABSTOP | BS_OWNERDRAW, 255, 218, 60, 18);
    t.Control(17003, L"Button", L"生成屏幕", HiddenButton, 183, 225, 60, 14);
    return t;
}

std::map<UINT, DialogTemplate>& Templates()
{
    // Created on first use, so it does not depend on the initialization order of other source
    // files' globals.
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

}  // namespace

const platform::DialogTemplate* ManagerDialogTemplate(UINT id)
{
    static std::once_flag once;
    // Callers arriving during the build wait for it to end, so none searches a half-filled map. If
    // the build throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        for (const DialogTemplate& t : { ScreenManager(), PageManager() }) {
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
            Templates().emplace(static_cast<UINT>(t.id), t);
        }
    });
    const auto found = Templates().find(id);
    // The map gets no entries after the build, so the returned pointer stays valid until the map
    // is destroyed at exit. An unknown id gives null.
    return found == Templates().end() ? nullptr : &found->second;
}
