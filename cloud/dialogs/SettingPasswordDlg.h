// CSettingPasswordDlg: a new password for a cloud account through an SMS code. "确定" is always
// enabled and submits "//changePwd" (msgId 2); a success shows "密码重置成功" with the link back
// to the login, a refusal the server's text. UI thread only.
#pragma once

#include "dialogs/CloudCodeDlg.h"

namespace zrcloud {

class CSettingPasswordDlg : public CCloudCodeDlg {
public:
    explicit CSettingPasswordDlg(CWnd* parent = nullptr);

    bool Reset() const { return m_reset; }

protected:
    BOOL OnInitDialog() override;
    const wchar_t* SubmitPath() const override { return L"//changePwd"; }
    int SubmitId() const override { return 2; }
    std::wstring ErrorPrefix(int msgId) const override;
    void OnSubmitAnswer(const Json::Value& content) override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    bool m_reset { false };
};

}  // namespace zrcloud
