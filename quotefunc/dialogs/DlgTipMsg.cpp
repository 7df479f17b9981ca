#include "dialogs/DlgTipMsg.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

CDlgTipMsg::CDlgTipMsg() : CDialogEx(TemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

CDlgTipMsg::~CDlgTipMsg() = default;

void CDlgTipMsg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdNoPrompt, m_chkNoPrompt);
    DDX_Control(dx, IdText, m_stcText);
}

BOOL CDlgTipMsg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_stcText.SetWindowText(m_strText.c_str());
    return TRUE;
}

void CDlgTipMsg::OnOK()
{
    if (m_chkNoPrompt.SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED) {
        // At once, so that this run shows no further prompt whatever the service does.
        HKDerivativesNoPrompt = 1;
        if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
            options->SetIntOption(L"香港衍生品权限不再提示", 1, Json::Value());
            // The working tree now holds the value; handing it back saves the option file.
            const Json::Value tree = options->GetOptions(Json::Value());
            options->SetOptions(tree, Json::Value());
        }
    }
    CDialogEx::OnOK();
}

}  // namespace zrfunc
