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
             { LoginTemplate(), BindingPromptTemplate(), MessagesTemplate(), ManualReloginTemplate() })
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
    });
}

}  // namespace zrcloud
