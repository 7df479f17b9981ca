/*
 * Shows the no-engine notice as an information box, without a parent when the owner is no window.
 */
#include "controls/NoTradeEngine.h"

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwin.h"
#include "platform/winuser.h"

void ShowNoTradeEngine(HWND owner)
{
    CWnd* parent = owner && ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
    VKUI_MsgBox(parent, CString(NoTradeEngineText), CString(L"提示"), 0, MB_OK | MB_ICONINFORMATION);
}
