/*
 * Describes two dialogs in code, the resizable screen window and the fixed-size dialog for merging
 * screens, and returns both by value. Nothing is registered or cached here, so each call builds
 * fresh templates. Most control ids come from the dialog class, which keeps the template and the
 * class in step.
 */
#include "frame/screens/ScreenTemplates.h"

#include "frame/screens/DlgFrameChild.h"
#include "frame/screens/DlgFrameChildMerge.h"
#include "platform/afx/afxres.h"
#include "platform/commctrl_listview.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace {

using platform::DialogTemplate;
using Merge = CDlgFrameChildMerge;

constexpr DWORD ScreenTemplatesChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD ScreenTemplatesButton = ScreenTemplatesChild | WS_TABSTOP;

DialogTemplate Make(int id, short cx, short cy, DWORD style)
{
    // DS_SETFONT says that the template carries a font. It is added here because the next line
    // sets one for every template made this way.
    DialogTemplate t(id, cx, cy, style | DS_SETFONT);
    t.Font(L"宋体", 11);
    return t;
}

// WS_THICKFRAME lets the user resize the window, and WS_CLIPCHILDREN keeps its own painting off
// the areas its child windows cover.
DialogTemplate ScreenWindow()
{
    // Shown by its creator once placed.
    DialogTemplate t = Make(CDlgFrameChild::TemplateId, 801, 400,
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                WS_CLIPCHILDREN);
    t.Caption(L"汀澜子窗口");
    return t;
}

DialogTemplate ScreenMerge()
{
    DialogTemplate t = Make(Merge::TemplateId, 417, 177, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Caption(L"合并屏幕选择及设置");
    // The hint below asks the user to tick rows, but list view check boxes are an extended style
    // set by message at run time, so they cannot be requested here.
    constexpr DWORD List = ScreenTemplatesButton | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    // The plain labels share the id -1, so code cannot tell them apart by id; a label that must
    // change at run time needs its own.
    t.Control(-1, L"Static", L"可选屏幕列表：", ScreenTemplatesChild, 7, 6, 120, 8);
    t.Control(Merge::IdScreens, WC_LISTVIEWW, L"", List, 7, 17, 170, 128);
    t.Control(-1, L"Static", L"可选功能页签列表：", ScreenTemplatesChild, 184, 6, 120, 8);
    t.Control(Merge::IdTabs, WC_LISTVIEWW, L"", List, 184, 17, 170, 128);
    t.Control(Merge::IdTabFirst, L"Button", L"页签置首", ScreenTemplatesButton | BS_PUSHBUTTON, 360, 17, 50, 14);
    t.Control(Merge::IdTabUp, L"Button", L"页签前移", ScreenTemplatesButton | BS_PUSHBUTTON, 360, 35, 50, 14);
    t.Control(Merge::IdTabDown, L"Button", L"页签后移", ScreenTemplatesButton | BS_PUSHBUTTON, 360, 53, 50, 14);
    t.Control(Merge::IdTabLast, L"Button", L"页签置尾", ScreenTemplatesButton | BS_PUSHBUTTON, 360, 71, 50, 14);
    t.Control(Merge::IdTabRename, L"Button", L"页签改名", ScreenTemplatesButton | BS_PUSHBUTTON, 360, 95, 50, 14);
    t.Control(-1, L"Static", L"新屏幕名称：", ScreenTemplatesChild, 7, 154, 50, 8);
    t.Control(Merge::IdName, L"Edit", L"", ScreenTemplatesButton | WS_BORDER | ES_AUTOHSCROLL, 58, 151, 100, 14);
    t.Control(Merge::IdOpenAfter, L"Button", L"合并完成后，立即打开新屏幕", ScreenTemplatesButton | BS_AUTOCHECKBOX, 165, 153, 125, 10);
    t.Control(Merge::IdMerge, L"Button", L"合并屏幕", ScreenTemplatesButton | BS_PUSHBUTTON, 300, 151, 50, 14);
    // Esc and the caption's close box also send IDCANCEL, so they take the same path as this
    // button.
    t.Control(IDCANCEL, L"Button", L"取消", ScreenTemplatesButton | BS_PUSHBUTTON, 360, 151, 50, 14);
    // Has its own id and no WS_VISIBLE: it stays hidden until code shows it.
    t.Control(Merge::IdHint, L"Static",
              L"操作提示：先勾选左侧屏幕，然后勾选右侧页签（可调序），在设置好新屏幕名称后，即可点击‘合并屏幕’按钮。",
              WS_CHILD, 7, 167, 403, 8);
    return t;
}

}  // namespace

std::vector<DialogTemplate> ScreenDialogTemplates() { return { ScreenWindow(), ScreenMerge() }; }
