#include "controls/VKUIFunctions.h"
#include "inputs/DlgCheckPwd.h"
#include "platform/afx/afxres.h"

namespace {

// Made on the stack, run modally, gone with the call.
template <class Dialog>
BOOL Run(Dialog& dialog, const Json::Value& account, int maxFailures)
{
    dialog.m_account = account;
    dialog.m_nMaxFailTimes = maxFailures;
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

}  // namespace

extern "C" BOOL VKUI_CheckPwdWhenTrade2(const Json::Value& account, bool countFailures, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd2 dialog;
    dialog.m_bCountFailTimes = countFailures;
    return Run(dialog, account, maxFailures);
}

extern "C" BOOL VKUI_CheckPwd2(const Json::Value& account, const CString& prompt, bool countFailures, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd2 dialog;
    dialog.m_strPrompt = prompt;
    dialog.m_bCountFailTimes = countFailures;
    return Run(dialog, account, maxFailures);
}

extern "C" BOOL VKUI_CheckPwdWhenTrade(const Json::Value& account, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd dialog;
    return Run(dialog, account, maxFailures);
}

extern "C" BOOL VKUI_CheckPwd(const Json::Value& account, CString prompt, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd dialog;
    dialog.m_strPrompt = prompt;
    return Run(dialog, account, maxFailures);
}
