#include "frame/bars/ToolBarTemplate.h"

#include "platform/windlg.h"

platform::DialogTemplate ToolBarDialogTemplate()
{
    platform::DialogTemplate t(ToolBarTemplate, 323, 208, WS_CHILD | DS_SETFONT);
    t.Font(L"宋体", 11);
    return t;
}
