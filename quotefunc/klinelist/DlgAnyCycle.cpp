#include "klinelist/DlgAnyCycle.h"

#include "dialogs/ZRFuncDialogTemplates.h"

namespace zrfunc {

CDlgAnyCycle::CDlgAnyCycle() : CDialogEx(TemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

BOOL CDlgAnyCycle::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const bool minutes = m_cycle == L"KLine_AnyMin";
    SetWindowText(minutes ? L"任意分钟技术分析" : L"任意天技术分析");
    if (CWnd* prompt = GetDlgItem(IdPrompt)) prompt->SetWindowText(minutes ? L"请输入分钟数：" : L"请输入天数：");
    if (CWnd* edit = GetDlgItem(IdValue)) edit->SetWindowText(m_value.c_str());
    return TRUE;
}

void CDlgAnyCycle::OnOK()
{
    if (CWnd* edit = GetDlgItem(IdValue)) {
        CString text;
        edit->GetWindowText(text);
        m_value = text.str();
    }
    CDialogEx::OnOK();
}

}  // namespace zrfunc
