// CDlgSettingEmail: the page "指标电邮设置" of the common root. It edits the mail account that
// the formulas' alert mails use, the object "指标电邮设置" of "行情配置" ({"启用", "SMTP服务器地址",
// "SMTP服务器端口", "电邮登录账号", "电邮账号密码", "发件人邮箱", "收件人邮箱"}, texts but the
// switch), and sends a test mail with the values on screen. The password is stored sealed for
// the user (ProtectText) and shown opened; a plain one of an older file is shown as it is and
// sealed when it changes. "允许明文登录" is the file's alone: kept as stored, passed to the test
// mail as the alert mailer passes it. The save writes only what differs.
//
// Threads: the user-interface thread; the test mail holds it until the exchange ends.
#pragma once

#include <string>

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingEmail : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 11023;
    static constexpr int EnableBox = 12013;
    static constexpr int ServerField = 12079;
    static constexpr int PortField = 12080;
    static constexpr int AccountField = 12031;
    static constexpr int PasswordField = 12032;
    static constexpr int SenderField = 12033;
    static constexpr int RecipientField = 12034;
    static constexpr int TestButton = 12078;

    CDlgSettingEmail() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;

    // The texts of the test mail's results 1 to 4 and of its success (0); null for any other.
    static const wchar_t* ResultText(int result);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnableFields();
    void SendTestMail();
};

}  // namespace zrconfig
