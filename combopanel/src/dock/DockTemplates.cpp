#include "combopanel/dock/DockTemplates.h"

#include "combopanel/dock/PopupDialogEx.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"

namespace vktframe {

namespace {

using platform::DialogTemplate;

DialogTemplate Make(UINT id, short cx, short cy, DWORD style)
{
    DialogTemplate t(static_cast<int>(id), cx, cy, style);
    t.Font(L"宋体", 9);
    return t;
}

// The pop-out window: its styles and caption are the container's to set.
DialogTemplate PopOut() { return Make(PopupDialogTemplateId, 200, 150, WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT); }

DialogTemplate Container()
{
    return Make(DockContainerTemplateId, 300, 200, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_SETFONT);
}

// The title strip's controls; the panel places them itself.
DialogTemplate ComboPanel()
{
    DialogTemplate t = Make(ComboPanelTemplateId, 280, 300, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_SETFONT);
    t.Caption(L"组合面板");
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    t.Control(17005, L"ComboBox", L"", child | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
              1, 1, 60, 120);
    t.Control(17006, L"Button", L"浮动", child | BS_OWNERDRAW, 200, 0, 26, 15);
    t.Control(17004, L"Button", L"", child | BS_OWNERDRAW, 250, 0, 20, 15);
    return t;
}

}  // namespace

const platform::DialogTemplate* DockDialogTemplate(UINT id)
{
    static const DialogTemplate popOut = PopOut();
    static const DialogTemplate container = Container();
    static const DialogTemplate panel = ComboPanel();
    switch (id) {
    case PopupDialogTemplateId: return &popOut;
    case DockContainerTemplateId: return &container;
    case ComboPanelTemplateId: return &panel;
    default: return nullptr;
    }
}

}  // namespace vktframe
