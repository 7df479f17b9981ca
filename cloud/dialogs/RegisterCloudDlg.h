// CRegisterCloudDlg: a new cloud account for a phone number. "确定" is enabled only while "我已
//阅读并同意" is ticked and submits "//checkRegister" (msgId 1); the answer's "checkOTP" tells a
// registration ("手机号注册成功") or a phone already registered ("该手机号已注册"), both with
// the link back to the login, or the server's refusal. "《注册条款》" opens the configured terms
// page (an http or https address only). UI thread only.
#pragma once

#include "controls/VkButton2.h"
#include "dialogs/CloudCodeDlg.h"

namespace zrcloud {

class CRegisterCloudDlg : public CCloudCodeDlg {
public:
    explicit CRegisterCloudDlg(CWnd* parent = nullptr);

    LRESULT OnThemeChanged(UINT, LPARAM) override;
    const std::wstring& TermsAddress() const { return m_terms; }
    bool Registered() const { return m_registered; }
    bool AlreadyRegistered() const { return m_alreadyRegistered; }

protected:
    BOOL OnInitDialog() override;
    const wchar_t* SubmitPath() const override { return L"//checkRegister"; }
    int SubmitId() const override { return 1; }
    std::wstring ErrorPrefix(int msgId) const override;
    void OnSubmitAnswer(const Json::Value& content) override;

    afx_msg void OnAgreeClicked();
    afx_msg void OnTermsClicked();
    DECLARE_MESSAGE_MAP()

private:
    CVkButton2 m_agree;
    CSkinButton2 m_termsLink;
    std::wstring m_terms;
    bool m_registered { false };
    bool m_alreadyRegistered { false };
};

// Whether the terms address may go to the desktop's opener: an absolute http or https address.
bool IsWebAddress(const std::wstring& address);

}  // namespace zrcloud
