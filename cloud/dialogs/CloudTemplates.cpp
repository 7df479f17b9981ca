#include "dialogs/CloudTemplates.h"

#include <mutex>

#include "platform/afx/afxwin.h"
#include "platform/richedit.h"
#include "platform/windlg.h"

namespace zrcloud {

namespace {

constexpr DWORD Child = WS_CHILD;
constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
constexpr DWORD Tab = Visible | WS_TABSTOP;
// The caption dialogs draw their own title strip.
constexpr DWORD CaptionPopup = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | DS_CENTER;

// A borderless popup centred on the screen: the dialog draws its own title and close button.
platform::DialogTemplate LoginTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_CLOUD_LOGIN), 325, 175, WS_POPUP | DS_CENTER);
    t.Font(L"黑体", 11);
    t.Control(IDC_CLOUD_PHONE, L"Edit", L"", Tab | ES_AUTOHSCROLL, 204, 47, 92, 12);
    t.Control(IDC_CLOUD_PASSWORD, L"Edit", L"", Tab | ES_AUTOHSCROLL, 204, 70, 92, 12);
    t.Control(IDC_CLOUD_CAPTCHA, L"Edit", L"", Child | WS_TABSTOP | ES_AUTOHSCROLL, 204, 92, 62, 12);
    t.Control(IDC_CLOUD_LOGIN, L"Button", L"云 登 录", Tab | BS_DEFPUSHBUTTON, 176, 116, 120, 17);
    t.Control(IDC_CLOUD_REGISTER, L"Button", L"立即注册", Tab, 217, 133, 32, 14);
    t.Control(IDC_CLOUD_FORGOT, L"Button", L"忘记密码", Tab, 258, 133, 37, 14);
    t.Control(IDC_CLOUD_REMEMBER, L"Button", L"记住账号", Child | WS_TABSTOP | BS_AUTOCHECKBOX, 87, 139, 48, 10);
    t.Control(IDC_CLOUD_AUTO, L"Button", L"自动登录", Child | WS_TABSTOP | BS_AUTOCHECKBOX, 87, 157, 48, 10);
    t.Control(IDC_CLOUD_TITLE, L"Static", L"云服务登录", Visible | SS_LEFT, 175, 18, 57, 18);
    t.Control(IDC_CLOUD_CLOSE, L"Button", L"", Tab, 311, 1, 13, 13);
    t.Control(IDC_CLOUD_PHONE_LABEL, L"Static", L"账  号", Visible | SS_LEFT, 175, 49, 25, 8);
    t.Control(IDC_CLOUD_PASSWORD_LABEL, L"Static", L"密  码", Visible | SS_LEFT, 175, 72, 25, 8);
    t.Control(IDC_CLOUD_CAPTCHA_LABEL, L"Static", L"验证码", Child | SS_LEFT, 175, 95, 25, 8);
    t.Control(IDC_CLOUD_PICTURE, L"Button", L"", Child | WS_TABSTOP, 267, 92, 29, 12);
    t.Control(IDC_CLOUD_STATUS, L"Static", L"", Visible | SS_CENTER, 155, 155, 164, 8);
    t.Control(IDC_CLOUD_NO_ACCOUNT, L"Static", L"没有账号？", Visible | SS_RIGHT, 174, 136, 41, 8);
    t.Control(IDC_CLOUD_LEFT_AREA, L"Static", L"", Child | SS_BLACKFRAME, 0, 0, 150, 175);
    return t;
}

// The edits, buttons and labels the registration and the password reset share.
void CodeControls(platform::DialogTemplate& t)
{
    t.Control(IDC_CODE_PHONE, L"Edit", L"", Tab | ES_AUTOHSCROLL | ES_NUMBER, 56, 21, 115, 12);
    t.Control(IDC_CODE_CAPTCHA, L"Edit", L"", Tab | ES_AUTOHSCROLL, 56, 42, 72, 12);
    t.Control(IDC_CODE_PICTURE, L"Button", L"", Tab, 129, 42, 41, 12);
    t.Control(IDC_CODE_SMS, L"Edit", L"", Tab | ES_AUTOHSCROLL, 56, 64, 72, 12);
    t.Control(IDC_CODE_SMS_BUTTON, L"Button", L"点击获取", Tab, 129, 64, 41, 12);
    t.Control(IDC_CODE_PASSWORD, L"Edit", L"", Tab | ES_AUTOHSCROLL, 56, 86, 115, 12);
    t.Control(IDC_CODE_PASSWORD_AGAIN, L"Edit", L"", Tab | ES_AUTOHSCROLL, 56, 109, 115, 12);
    const wchar_t* labels[] = { L"账    号:", L"验 证 码:", L"校 验 码:", L"设置密码:", L"确认密码:" };
    const int ids[] = { 5003, 9019, 9020, 9021, 9022 };
    const short tops[] = { 23, 45, 67, 89, 111 };
    for (int i = 0; i < 5; ++i) t.Control(ids[i], L"Static", labels[i], Visible | SS_RIGHT, 16, tops[i], 37, 8);
}

platform::DialogTemplate RegisterTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_CLOUD_REGISTER), 190, 194, CaptionPopup | WS_VISIBLE);
    t.Font(L"黑体", 11);
    CodeControls(t);
    t.Control(IDC_CODE_SUBMIT, L"Button", L"确定", Tab | BS_DEFPUSHBUTTON, 18, 126, 153, 19);
    t.Control(IDC_REGISTER_AGREE, L"Button", L"我已阅读并同意", Tab | BS_AUTOCHECKBOX, 19, 148, 72, 10);
    t.Control(IDC_REGISTER_TERMS, L"Button", L"《注册条款》", Tab, 93, 146, 53, 14);
    t.Control(IDC_CODE_BACK, L"Button", L"点击返回登录", Child | WS_TABSTOP, 98, 163, 53, 14);
    t.Control(IDC_CODE_STATUS, L"Static", L"", Visible | SS_CENTER, 3, 166, 183, 8);
    t.Control(IDC_CODE_SUCCESS, L"Static", L"手机号注册成功", Child | SS_RIGHT, 38, 166, 57, 8);
    t.Control(IDC_REGISTER_NOTE, L"Static", L"注意：请先登录交易再注册，否则可能注册失败。", Visible | SS_CENTER, 3, 181, 183, 8);
    return t;
}

platform::DialogTemplate PasswordTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_CLOUD_PASSWORD), 190, 178, CaptionPopup | WS_VISIBLE);
    t.Font(L"黑体", 11);
    CodeControls(t);
    t.Control(IDC_CODE_SUBMIT, L"Button", L"确定", Tab | BS_DEFPUSHBUTTON, 18, 134, 153, 19);
    t.Control(IDC_CODE_BACK, L"Button", L"点击返回登录", Child | WS_TABSTOP, 94, 156, 53, 14);
    t.Control(IDC_CODE_STATUS, L"Static", L"", Visible | SS_CENTER, 4, 160, 183, 8);
    t.Control(IDC_CODE_SUCCESS, L"Static", L"密码重置成功", Child | SS_RIGHT, 43, 160, 49, 8);
    return t;
}

platform::DialogTemplate AccountsTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_CLOUD_ACCOUNTS), 325, 175, CaptionPopup);
    t.Font(L"黑体", 11);
    t.Control(IDC_ACCOUNTS_UNBIND, L"Button", L"解绑", Tab, 212, 157, 50, 14);
    t.Control(IDC_ACCOUNTS_BIND, L"Button", L"绑定", Tab, 269, 157, 50, 14);
    t.Control(IDC_ACCOUNTS_STATUS, L"Static", L"", Visible | SS_LEFT, 1, 160, 204, 8);
    return t;
}

platform::DialogTemplate ServiceTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_CLOUD_SERVICE), 235, 102, CaptionPopup | WS_VISIBLE);
    t.Font(L"黑体", 11);
    t.Control(IDC_SERVICE_ACCOUNT, L"Static", L"88888888888", Visible | SS_RIGHT, 7, 23, 45, 8);
    t.Control(IDC_SERVICE_PASSWORD, L"Button", L"修改密码", Tab, 55, 19, 40, 14);
    t.Control(IDC_SERVICE_LOGOUT, L"Button", L"退出", Tab, 157, 19, 40, 14);
    t.Control(IDC_SERVICE_UPLOAD, L"Button", L"上传自选合约", Tab, 32, 48, 21, 16);
    t.Control(IDC_SERVICE_DOWNLOAD, L"Button", L"下载自选合约", Tab, 109, 48, 21, 16);
    t.Control(IDC_SERVICE_BIND, L"Button", L"绑定交易账号", Tab, 184, 48, 21, 16);
    t.Control(IDC_SERVICE_UPLOAD_PLACE, L"Static", L"", Child | SS_LEFT, 14, 41, 57, 43);
    t.Control(IDC_SERVICE_DOWNLOAD_PLACE, L"Static", L"", Child | SS_LEFT, 91, 41, 57, 43);
    t.Control(IDC_SERVICE_BIND_PLACE, L"Static", L"", Child | SS_LEFT, 168, 41, 53, 43);
    t.Control(IDC_SERVICE_STATUS, L"Static", L"", Visible | SS_CENTER, 4, 88, 228, 8);
    return t;
}

platform::DialogTemplate BindingPromptTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_BINDING_PROMPT), 250, 95, CaptionPopup);
    t.Font(L"MS Shell Dlg", 8);
    return t;
}

platform::DialogTemplate MessagesTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_CLOUD_MESSAGES), 544, 379, CaptionPopup);
    t.Font(L"MS Shell Dlg", 8);
    t.Control(IDC_MESSAGE_TEXT, RICHEDIT_CLASSW, L"", Tab | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 6,
              21, 531, 319);
    t.Control(IDC_MESSAGE_PREVIOUS, L"Button", L"上一条", Tab, 188, 355, 50, 14);
    t.Control(IDC_MESSAGE_COUNTER, L"Static", L"100/100", Visible | SS_CENTER, 244, 358, 56, 8);
    t.Control(IDC_MESSAGE_NEXT, L"Button", L"下一条", Tab, 306, 355, 50, 14);
    t.Control(IDC_MESSAGE_CLOSE, L"Button", L"关闭", Tab, 487, 355, 50, 14);
    return t;
}

// Never shown: it only owns a window that takes messages on the user-interface thread.
platform::DialogTemplate MessagePumpTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_MESSAGE_PUMP), 309, 177, WS_POPUP);
    t.Font(L"MS Shell Dlg", 8);
    return t;
}

platform::DialogTemplate ManualReloginTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_MANUAL_RELOGIN), 287, 78, CaptionPopup);
    t.Font(L"MS Shell Dlg", 8);
    t.Control(-1, L"Static", L"云认证已过期，请尝试手动", Visible | SS_RIGHT, 21, 40, 155, 8);
    t.Control(IDC_RELOGIN_BUTTON, L"Button", L"登录云账号", Tab, 179, 37, 46, 16);
    return t;
}

}  // namespace

void RegisterCloudTemplates()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        auto& resources = AfxGetStaticResources();
        for (const platform::DialogTemplate& t :
             { LoginTemplate(), RegisterTemplate(), PasswordTemplate(), AccountsTemplate(), ServiceTemplate(),
               BindingPromptTemplate(), MessagesTemplate(), MessagePumpTemplate(), ManualReloginTemplate() })
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
    });
}

}  // namespace zrcloud
