#include "HostResources.h"

#include <mutex>

#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"

namespace Veko::Host {

namespace {

constexpr wchar_t DialogFont[] = L"宋体";
constexpr int DialogFontSize = 11;
constexpr DWORD ChildVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD Button = ChildVisible | WS_TABSTOP;

platform::DialogTemplate LoadingTemplate()
{
    platform::DialogTemplate t(IDD_LOADING, 224, 44, WS_POPUP | DS_MODALFRAME | DS_CENTER);
    t.Font(DialogFont, DialogFontSize);
    t.Control(IDC_LOADING_TEXT, L"Static", L"软件正在启动，请稍候...", ChildVisible | SS_CENTER, 11, 16, 202, 8);
    t.Control(IDC_LOADING_PROGRESS, PROGRESS_CLASSW, L"", WS_CHILD | WS_BORDER, 9, 27, 202, 8);
    t.Control(-1, L"Static", L"", ChildVisible | SS_BLACKFRAME, 0, 0, 224, 44);
    return t;
}

platform::DialogTemplate WaringMultiTemplate()
{
    platform::DialogTemplate t(IDD_WARING_MULTI, 241, 97, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(L"提示").Font(DialogFont, DialogFontSize);
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 167, 76, 50, 14);
    t.Control(-1, L"Static", L"同一目录下相同程序已启动，继续运行该系统实例，会造成行情冲突等无法预料的严重后果，强烈建议不要继续运行！",
              ChildVisible, 48, 12, 177, 29);
    t.Control(IDC_WARNING_ICON, L"Static", L"", ChildVisible | SS_ICON, 13, 14, 20, 20);
    t.Control(IDC_CHECK_CONTINUE, L"Button", L"仍然继续运行", Button | BS_AUTOCHECKBOX, 18, 80, 100, 10);
    return t;
}

platform::DialogTemplate AboutTemplate()
{
    platform::DialogTemplate t(IDD_ABOUTBOX, 170, 62, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(L"关于 Veko").Font(DialogFont, DialogFontSize);
    t.Control(IDR_MAINFRAME, L"Static", L"", ChildVisible | SS_ICON, 14, 14, 21, 20);
    t.Control(-1, L"Static", L"Veko，1.0 版", ChildVisible, 42, 14, 114, 8);
    t.Control(-1, L"Static", L"Copyright (C) Veko Software", ChildVisible, 42, 26, 114, 8);
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON | WS_GROUP, 113, 41, 50, 14);
    return t;
}

platform::DialogTemplate TestPanelTemplate()
{
    platform::DialogTemplate t(IDD_TESTPANEL, 234, 145,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER);
    t.Caption(L"测试面板").Font(DialogFont, DialogFontSize);
    t.Control(IDC_START_CONTAINER, L"Button", L"启动容器", Button, 7, 7, 70, 14);
    t.Control(IDC_STOP_CONTAINER, L"Button", L"停止容器", Button | WS_DISABLED, 82, 7, 70, 14);
    t.Control(IDC_SHOW_LOGIN, L"Button", L"显示登录界面", Button, 7, 28, 70, 14);
    t.Control(IDC_SHOW_FRAME, L"Button", L"显示主框架", Button, 82, 28, 70, 14);
    t.Control(IDC_OPEN_CONSOLE, L"Button", L"打开控制台", Button, 7, 49, 70, 14);
    t.Control(IDC_INSTRUCT_EDIT, L"Edit", L"", Button | WS_BORDER | ES_AUTOHSCROLL, 7, 100, 150, 14);
    t.Control(IDC_RUN_INSTRUCT, L"Button", L"运行指令", Button | BS_DEFPUSHBUTTON, 165, 100, 62, 14);
    t.Control(IDCANCEL, L"Button", L"关闭", Button, 165, 124, 62, 14);
    return t;
}

}  // namespace

void RegisterHostResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CModuleResources& resources = AfxGetStaticResources();
        resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(IDD_LOADING), LoadingTemplate());
        resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(IDD_WARING_MULTI), WaringMultiTemplate());
        resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(IDD_ABOUTBOX), AboutTemplate());
        resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(IDD_TESTPANEL), TestPanelTemplate());
        resources.AddString(IDS_ABOUTBOX, L"关于 Veko(&A)...");
        resources.AddString(IDP_SOCKETS_INIT_FAILED, L"Windows 套接字初始化失败。");
    });
}

}  // namespace Veko::Host
