#include "combopanel/dock/DockTemplates.h"

#include "combopanel/dock/PopupDialogEx.h"
#include "platform/windlg.h"
#include "platform/winuser.h"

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

DialogTemplate ComboPanel()
{
    return Make(ComboPanelTemplateId, 280, 300, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_SETFONT);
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
