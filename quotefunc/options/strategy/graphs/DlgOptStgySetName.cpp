/*
 * Seeds the edit with the name held so far, all of it selected for overtyping, and hands the typed
 * text back through the same field when the dialog closes with OK.
 */
#include "options/strategy/graphs/DlgOptStgySetName.h"

#include "dialogs/ZRFuncDialogTemplates.h"

namespace zrfunc::stgy {

CDlgOptStgySetName::CDlgOptStgySetName(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

BOOL CDlgOptStgySetName::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (CWnd* edit = GetDlgItem(NameId)) {
        edit->SetWindowText(name.c_str());
        ::SendMessageW(edit->GetSafeHwnd(), EM_SETSEL, 0, -1);
        ::SendMessageW(edit->GetSafeHwnd(), EM_SCROLLCARET, 0, 0);
        edit->SetFocus();
    }
    // FALSE keeps the focus on the edit; with TRUE the dialog would move it to its first control.
    return FALSE;
}

void CDlgOptStgySetName::OnOK()
{
    CString text;
    if (CWnd* edit = GetDlgItem(NameId)) edit->GetWindowText(text);
    if (text.IsEmpty()) {
        AfxMessageBox(L"请输入策略名称", MB_OK);
        return;
    }
    name = text.GetString();
    CDialogEx::OnOK();
}

}  // namespace zrfunc::stgy
