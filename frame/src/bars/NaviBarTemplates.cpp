/*
 * Builds the templates of two dialogs in code and hands them out by id. The first call of
 * NaviBarDialogTemplate makes both and registers them as dialog resources; later calls just return
 * a pointer. An id other than these two gives null.
 */
#include "frame/bars/NaviBarTemplates.h"

#include <mutex>

#include "frame/pages/MyListBox.h"
#include "platform/afx/afxres.h"
#include "platform/commctrl_treeview.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace {

using platform::DialogTemplate;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD ListStyle = Child | WS_VSCROLL | MyListBoxStyle;
// TVS_SHOWSELALWAYS keeps the selected item marked when the focus leaves the tree.
constexpr DWORD TreeStyle = Child | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// Sizes and positions are dialog units, which follow the font, so another font here resizes both
// dialogs.
DialogTemplate Make(int id, short cx, short cy)
{
    DialogTemplate t(id, cx, cy, WS_CHILD | DS_SETFONT);
    t.Font(L"宋体", 11);
    return t;
}

DialogTemplate NavigationBar()
{
    DialogTemplate t = Make(NaviBarTemplate, 127, 272);
    t.Control(2001, L"ListBox", L"", ListStyle, 0, 0, 127, 200);
    t.Control(2010, L"ListBox", L"", ListStyle, 0, 200, 127, 72);
    return t;
}

// The list and the three trees share one rectangle below a strip 16 units high (16 + 256 = 272).
// They cover each other, so one at a time can be of use.
DialogTemplate FunctionTree()
{
    DialogTemplate t = Make(FunctionTreeTemplate, 416, 272);
    t.Control(2001, L"ListBox", L"", ListStyle, 0, 16, 416, 256);
    // Has no WS_VISIBLE, unlike the other controls, so it starts hidden.
    t.Control(2002, L"Button", L"btn", WS_CHILD | BS_PUSHBUTTON, 2, 2, 40, 12);
    t.Control(2005, L"SysTreeView32", L"", TreeStyle, 0, 16, 416, 256);
    t.Control(2006, L"SysTreeView32", L"", TreeStyle, 0, 16, 416, 256);
    t.Control(2007, L"SysTreeView32", L"", TreeStyle, 0, 16, 416, 256);
    t.Control(1174, L"Button", L"X", Child | BS_PUSHBUTTON, 400, 2, 12, 12);
    return t;
}

}  // namespace

const platform::DialogTemplate* NaviBarDialogTemplate(UINT id)
{
    // Function statics are built once, even with several threads calling, and live until the
    // program ends, so the returned pointers stay valid.
    static const DialogTemplate navigationBar = NavigationBar();
    static const DialogTemplate functionTree = FunctionTree();
    // Also in the library's resources, where Create(id) looks.
    static std::once_flag once;
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        for (const DialogTemplate* t : { &navigationBar, &functionTree })
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t->id), *t);
    });
    if (id == NaviBarTemplate) return &navigationBar;
    if (id == FunctionTreeTemplate) return &functionTree;
    return nullptr;
}
