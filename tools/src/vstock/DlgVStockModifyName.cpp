/*
 * Lets the user edit one name in a modal dialog: m_name fills the edit field when the dialog
 * opens, and OK writes the edited text back to it. The window is laid out in code through a
 * DialogTemplate, built once on first use and then shared by all instances.
 */
#include "tools/vstock/DlgVStockModifyName.h"

#include "controls/VKUIFunctions.h"

namespace zrtools {

CDlgVStockModifyName::CDlgVStockModifyName(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgVStockModifyName::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 209, 67, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(Caption).Font(L"宋体", 9);
        t.Control(NameEditId, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 72, 13, 125, 15);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 71, 39, 54, 16);
        t.Control(IDCANCEL, L"Button", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 144, 39, 54, 16);
        t.Control(-1, L"Static", L"输入新的名称：", WS_CHILD | WS_VISIBLE | SS_LEFT, 13, 15, 57, 9);
        return t;
    }();
    return dialog;
}

BOOL CDlgVStockModifyName::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(NameEditId, m_name.c_str());
    return TRUE;
}

void CDlgVStockModifyName::OnOK()
{
    CString edited;
    GetDlgItemText(NameEditId, edited);
    const std::wstring text = edited.GetString();
    // An empty name is refused. Returning before CDialog::OnOK keeps the dialog open, and m_name
    // still holds its earlier text.
    if (text.empty()) {
        VKUI_MsgBox(nullptr, L"名称不能设置为空！", L"提示", 0, MB_OK | MB_ICONERROR | MB_TOPMOST);
        return;
    }
    m_name = text;
    CDialog::OnOK();
}

}  // namespace zrtools
