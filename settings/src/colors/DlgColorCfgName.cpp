/*
 * Asks for a scheme name in a small modal dialog: the edit opens with initialName fully selected,
 * and OK copies its text unchecked into resultName, which a cancel leaves as it was.
 */
#include "settings/colors/DlgColorCfgName.h"

#include "platform/winuser_controls.h"

namespace zrconfig {

platform::DialogTemplate CDlgColorCfgName::Template()
{
    constexpr DWORD Tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    platform::DialogTemplate t(static_cast<int>(TemplateId), 180, 62);
    t.Caption(L"颜色配置").Font(L"宋体", 11);
    t.Control(-1, L"Static", L"自定义方案名称", WS_CHILD | WS_VISIBLE, 8, 11, 60, 8);
    t.Control(NameId, L"Edit", L"", Tab | WS_BORDER | ES_AUTOHSCROLL, 70, 8, 100, 13);
    t.Control(IDOK, L"Button", L"确定", Tab | BS_DEFPUSHBUTTON, 64, 38, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Tab, 120, 38, 50, 14);
    return t;
}

BOOL CDlgColorCfgName::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetDlgItemText(NameId, initialName.c_str());
    if (CWnd* name = GetDlgItem(NameId)) {
        name->SendMessage(EM_SETSEL, 0, -1);
        name->SetFocus();
    }
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
    // control.
    return FALSE;
}

void CDlgColorCfgName::OnOK()
{
    CString text;
    GetDlgItemText(NameId, text);
    resultName = text.GetString();
    EndDialog(IDOK);
}

}  // namespace zrconfig
