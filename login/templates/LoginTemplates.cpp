#include "templates/LoginTemplates.h"

#include <mutex>

#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"
#include "platform/windlg.h"

namespace Veko::Login {

namespace {

constexpr DWORD Child = WS_CHILD;
constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
constexpr DWORD Tab = Visible | WS_TABSTOP;
constexpr DWORD Modal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

platform::DialogTemplate PanelEditTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_PANEL_EDIT), 87, 16, WS_CHILD | DS_CONTROL);
    t.Font(L"MS Shell Dlg", 8);
    return t;
}

platform::DialogTemplate OwnCheckTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_OWN_CHECK), 309, 176, WS_CHILD | DS_CONTROL);
    t.Font(L"MS Shell Dlg", 8);
    t.Control(IDC_OWN_CHECK_BOX, L"Button", L"", Tab | BS_AUTOCHECKBOX, 0, 0, 9, 10);
    return t;
}

// The popup is centred on the screen: without a caption it could not be found at the corner.
platform::DialogTemplate LoginTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_LOGIN), 431, 215, WS_POPUP | DS_CENTER);
    t.Font(L"MS Shell Dlg", 8);
    t.Control(IDC_LOGIN_BUTTON, L"Button", L"登      录", Tab | BS_DEFPUSHBUTTON, 226, 154, 171, 21);
    t.Control(IDC_LOGIN_OFFLINE, L"Button", L"脱机", Tab, 384, 4, 23, 12);
    t.Control(IDC_LOGIN_CLOSE, L"Button", L"", Tab, 412, 4, 12, 12);
    t.Control(IDC_LOGIN_SETTINGS, L"Button", L"配置", Child | WS_TABSTOP, 329, 4, 23, 12);
    t.Control(IDC_LOGIN_SPEED, L"Button", L"测速", Tab, 357, 4, 23, 12);
    t.Control(IDC_LOGIN_STATUS, L"Static", L"", Child | SS_CENTER, 225, 186, 205, 25);
    t.Control(IDC_LOGIN_VERSION, L"Static", L"", Child | SS_CENTER, 5, 5, 143, 11);
    t.Control(IDC_LOGIN_TITLE, L"Static", L"", Visible | SS_LEFT, 228, 29, 166, 12);
    t.Control(IDC_LOGIN_ORGS, L"ComboBox", L"",
              Tab | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 227, 49, 168, 160);
    t.Control(IDC_LOGIN_PICTURE, L"Static", L"", Child | SS_BLACKFRAME, 0, 0, 189, 215);
    t.Control(IDC_LOGIN_ACCOUNT, L"Edit", L"", Child | WS_BORDER | ES_AUTOHSCROLL, 228, 68, 168, 14);
    t.Control(IDC_LOGIN_PASSWORD, L"Edit", L"", Child | WS_BORDER | ES_AUTOHSCROLL, 228, 89, 168, 14);
    t.Control(IDC_LOGIN_REMEMBER, L"Button", L"记住账号", Child | BS_AUTOCHECKBOX, 227, 137, 102, 10);
    t.Control(IDC_LOGIN_AUTO, L"Button", L"自动登录", Child | BS_AUTOCHECKBOX, 344, 137, 58, 10);
    return t;
}

platform::DialogTemplate SetComTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_SET_COM), 279, 172, Modal);
    t.Caption(L"通讯设置").Font(L"宋体", 11);
    t.Control(IDC_PROXY_USE, L"Button", L"启用通讯代理服务器", Tab | BS_AUTOCHECKBOX, 12, 12, 140, 10);
    t.Control(-1, L"Button", L"代理服务器设置", Visible | BS_GROUPBOX, 12, 32, 256, 110);
    t.Control(1173, L"Static", L"代理类型", Visible, 29, 53, 40, 8);
    t.Control(IDC_PROXY_TYPE, L"ComboBox", L"", Tab | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 71, 50, 187, 67);
    t.Control(1174, L"Static", L"代理地址", Visible, 29, 74, 40, 8);
    t.Control(IDC_PROXY_ADDRESS, L"Edit", L"", Tab | WS_BORDER | ES_AUTOHSCROLL, 71, 72, 75, 14);
    t.Control(1175, L"Static", L"端口", Visible, 156, 75, 23, 8);
    t.Control(IDC_PROXY_PORT, L"Edit", L"", Tab | WS_BORDER | ES_AUTOHSCROLL, 183, 72, 75, 14);
    t.Control(IDC_PROXY_AUTH, L"Button", L"启用用户名和密码验证", Tab | BS_AUTOCHECKBOX, 29, 97, 140, 10);
    t.Control(-1, L"Static", L"代理用户", Visible, 29, 119, 40, 8);
    t.Control(IDC_PROXY_USER, L"Edit", L"", Tab | WS_BORDER | ES_AUTOHSCROLL, 71, 116, 75, 14);
    t.Control(1107, L"Static", L"密码", Visible, 156, 119, 23, 8);
    t.Control(IDC_PROXY_PASSWORD, L"Edit", L"", Tab | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 183, 116, 75, 14);
    t.Control(IDOK, L"Button", L"确定", Tab | BS_DEFPUSHBUTTON, 158, 152, 50, 15);
    t.Control(IDCANCEL, L"Button", L"取消", Tab, 219, 152, 50, 15);
    return t;
}

platform::DialogTemplate TestSpeedTemplate()
{
    platform::DialogTemplate t(static_cast<int>(IDD_TEST_SPEED), 359, 238, Modal);
    t.Caption(L"网络测速").Font(L"宋体", 11);
    t.Control(IDOK, L"Button", L"确定", Tab | BS_DEFPUSHBUTTON, 288, 221, 32, 12);
    t.Control(IDCANCEL, L"Button", L"取消", Tab, 323, 221, 32, 12);
    t.Control(IDC_SPEED_GROUPS, WC_LISTVIEWW, L"",
              Tab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER, 5, 5, 96, 211);
    t.Control(IDC_SPEED_SERVERS_PLACE, WC_LISTVIEWW, L"", Child | WS_BORDER | LVS_REPORT, 104, 5, 251, 211);
    t.Control(-1, L"Static", L"查找", Child, 5, 199, 21, 8);
    t.Control(IDC_SPEED_SEARCH, L"Edit", L"", Tab | ES_AUTOHSCROLL, 5, 221, 96, 12);
    t.Control(IDC_SPEED_FIND, L"Button", L"查找", Tab, 114, 221, 29, 12);
    t.Control(IDC_SPEED_TEST, L"Button", L"测速", Tab, 253, 221, 32, 12);
    t.Control(IDC_SPEED_LOCK_ONLY, L"Button", L"只连接优选服务器", Tab | BS_AUTOCHECKBOX, 149, 222, 86, 10);
    t.Control(IDC_SPEED_CLEAR, L"Button", L"清", Tab, 100, 221, 11, 12);
    return t;
}

}  // namespace

void RegisterLoginTemplates()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        auto& resources = AfxGetStaticResources();
        for (const platform::DialogTemplate& t :
             { PanelEditTemplate(), OwnCheckTemplate(), LoginTemplate(), SetComTemplate(), TestSpeedTemplate() })
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
    });
}

}  // namespace Veko::Login
