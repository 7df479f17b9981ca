#include "controls/VKUIFunctions.h"
#include "inputs/DlgCheckPwd.h"
#include "platform/afx/afxres.h"

extern "C" bool VKUI_CheckPwdWhenTrade2(const Json::Value& account, bool countFailures, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd2 dialog;
    dialog.m_account = account;
    dialog.m_nMaxFailTimes = maxFailures;
    dialog.m_bCountFailTimes = countFailures;
    return dialog.DoModal() == IDOK;
}

extern "C" bool VKUI_CheckPwd2(const Json::Value& account, const CString& prompt, bool countFailures, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd2 dialog;
    dialog.m_account = account;
    dialog.m_strPrompt = prompt;
    dialog.m_nMaxFailTimes = maxFailures;
    dialog.m_bCountFailTimes = countFailures;
    return dialog.DoModal() == IDOK;
}

extern "C" bool VKUI_CheckPwdWhenTrade(const Json::Value& account, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd dialog;
    dialog.m_account = account;
    dialog.m_nMaxFailTimes = maxFailures;
    return dialog.DoModal() == IDOK;
}

extern "C" bool VKUI_CheckPwd(const Json::Value& account, CString prompt, int maxFailures)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCheckPwd dialog;
    dialog.m_account = account;
    dialog.m_strPrompt = prompt;
    dialog.m_nMaxFailTimes = maxFailures;
    return dialog.DoModal() == IDOK;
}
