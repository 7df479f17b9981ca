/*
 * Describes the property dialog and its pages in code and hands the templates out by id. The first
 * PropertyDialogTemplate call builds the whole map through MakePropertyTemplates; later calls just
 * look the id up. Templates are keyed by the same id they carry, and the pointer returned stays
 * valid while the program runs, because the static map is not changed after it is built.
 */
#include "drawing/property/PropertyTemplates.h"

#include <map>

#include "platform/commctrl_tab.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace Veko::LineKit {

namespace {

using platform::DialogTemplate;

constexpr DWORD PropertyChild = WS_CHILD | WS_VISIBLE;
// DS_CONTROL lets the keyboard move between the page's controls and those of the dialog around it.
// Pages have no WS_VISIBLE, so whoever creates one must show it.
constexpr DWORD PropertyChildDialog = WS_CHILD | DS_SETFONT | DS_CONTROL;

DialogTemplate MakePropertyTemplate(int id, short cx, short cy, DWORD style)
{
    DialogTemplate t(id, cx, cy, style);
    t.Font(L"宋体", 11);
    return t;
}

DialogTemplate DrawingPropertyDialog()
{
    DialogTemplate t = MakePropertyTemplate(3003, 287, 311, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    t.Caption(L"画线属性");
    t.Control(3133, L"Static", L"画线名称:", PropertyChild, 6, 3, 37, 8);
    t.Control(3132, L"Edit", L"", PropertyChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 52, 1, 93, 14);
    // The pages are the tab control's children: the dialog's keys (Tab, Enter, Esc) reach their
    // controls and come back from them through it.
    t.Control(3131, WC_TABCONTROLW, L"", PropertyChild | WS_TABSTOP | WS_CLIPCHILDREN, 6, 21, 273, 266, WS_EX_CONTROLPARENT);
    t.Control(IDOK, L"Button", L"确定", PropertyChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 173, 290, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", PropertyChild | WS_TABSTOP | BS_PUSHBUTTON, 229, 290, 50, 14);
    return t;
}

// A page: its editor's hidden placeholder under an etched line.
DialogTemplate PropertyPageTemplate(int id, short cx, short cy, int placeholder, short top, short width, short height)
{
    DialogTemplate t = MakePropertyTemplate(id, cx, cy, PropertyChildDialog);
    // The frame has no WS_VISIBLE and just marks the editor's rectangle. For page 3006 it starts
    // at y 17, right below the line at 16 with height 1.
    t.Control(placeholder, L"Static", L"", WS_CHILD | SS_BLACKFRAME, 7, top, width, height);
    t.Control(-1, L"Static", L"", PropertyChild | SS_ETCHEDHORZ, 7, 16, width, 1);
    return t;
}

std::map<int, DialogTemplate> MakePropertyTemplates()
{
    std::map<int, DialogTemplate> all;
    all.emplace(3003, DrawingPropertyDialog());
    all.emplace(3004, MakePropertyTemplate(3004, 250, 160, PropertyChildDialog));
    all.emplace(3006, PropertyPageTemplate(3006, 299, 272, 3129, 17, 288, 249));
    all.emplace(3007, PropertyPageTemplate(3007, 294, 270, 3130, 18, 280, 248));
    all.emplace(3201, MakePropertyTemplate(3201, 250, 160, PropertyChildDialog));
    return all;
}

}  // namespace

const platform::DialogTemplate* PropertyDialogTemplate(int id)
{
    static const std::map<int, DialogTemplate> all = MakePropertyTemplates();
    const auto found = all.find(id);
    // An unknown id gives null.
    return found == all.end() ? nullptr : &found->second;
}

}  // namespace Veko::LineKit
