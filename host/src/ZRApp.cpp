#include "ZRApp.h"

#include <ctime>

#include "HostData.h"
#include "HostLogger.h"
#include "HostProcess.h"
#include "HostPython.h"
#include "HostResources.h"
#include "TestPanelDlg.h"
#include "VersionCheck.h"
#include "kernel/CrashReport.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Host {

namespace {

constexpr wchar_t ParametersRoot[] = L"jpath://KRLP/Veko/System/Parameters/";
constexpr UINT CrashBoxMessage = WM_APP + 1;

// The crash box of a failing recycler comes from a centre's worker: it is shown by a hidden
// window of the main thread, to which the send is marshalled.
HWND g_crashBoxWindow;
DWORD g_mainThread = 0;

struct CrashBoxRequest {
    const std::wstring* title;
    const std::wstring* text;
    UINT type;
};

LRESULT CrashBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != CrashBoxMessage) return DefWindowProcW(hwnd, message, wParam, lParam);
    const auto* request = reinterpret_cast<const CrashBoxRequest*>(lParam);
    return MessageBoxW(HWND(), request->text->c_str(), request->title->c_str(), request->type);
}

void ShowCrashBox(const std::wstring& title, const std::wstring& text, UINT type)
{
    if (GetCurrentThreadId() == g_mainThread || !g_crashBoxWindow) {
        MessageBoxW(HWND(), text.c_str(), title.c_str(), type);
        return;
    }
    const CrashBoxRequest request { &title, &text, type };
    SendMessageW(g_crashBoxWindow, CrashBoxMessage, 0, reinterpret_cast<LPARAM>(&request));
}

void CreateCrashBoxWindow()
{
    WNDCLASSEXW windowClass {};
    windowClass.lpfnWndProc = CrashBoxWindowProc;
    windowClass.lpszClassName = L"VekoCrashBoxWindow";
    RegisterClassExW(&windowClass);
    g_crashBoxWindow = CreateWindowExW(0, L"VekoCrashBoxWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, HMENU(), HINSTANCE(), nullptr);
}

}  // namespace

CZRApp::CZRApp() : CWinApp(L"Veko") {}

void CZRApp::SetArguments(std::vector<std::wstring> arguments) { m_arguments = std::move(arguments); }

BOOL CZRApp::InitInstance()
{
    g_mainThread = GetCurrentThreadId();
    RememberStartupProgramPath();
    RegisterHostResources();
    if (!ShowLoadingDialog()) return FALSE;
    m_switches.Fill(m_arguments);
    if (m_switches.IsOn(L"--WaitDebugger")) MessageBoxW(HWND(), L"请绑定调试器", L"调试", MB_OK);
    InitLogger();
    if (!ConfirmOldSystem()) {
        DestroyLoadingDialog();
        return FALSE;
    }
    InstallCrashHandling();
    // Common controls, sockets, OLE and the shell: nothing to start here.
    CreateContainer();
    RegisterMemDataTree();
    LoadBusinessData(m_container.get());
    PublishDisplayScale(m_container.get());
    PublishProductInfo(m_container.get(), StartupProgramPath(), static_cast<std::int64_t>(std::time(nullptr)));
    if (Json::Value* tree = m_memDataTree->Lock()) {
        (*tree)[L"Product.Option.RunLinkProbe"] = true;
        m_memDataTree->Unlock();
    }

    const bool carryOn = GuardSingleInstance();
    if (m_switches.WantsTestPanel(IsDebuggerPresent()) && carryOn) {
        RunTestPanel();
    } else if (carryOn) {
        RunNormalStart();
    }

    m_relogin = ReadJPathBool(m_container.get(), std::wstring(ParametersRoot) + L"Relogin", false);
    m_memDataTree = Utility::Handle<Utility::JsonDataUnit>();
    return FALSE;
}

int CZRApp::ExitInstance()
{
    DestroyLoadingDialog();
    if (m_container) m_container->Stop();
    HostPython::Finalize();
    CloseLogger(HostLoggerId);
    if (m_relogin) StartReloginCopy();
    EndProcess(HostExitCode);
}

bool CZRApp::ShowLoadingDialog()
{
    m_loading.reset(new (std::nothrow) CDlgLoading);
    if (!m_loading) {
        MessageBoxW(HWND(), L"启动失败：内存分配失败！", L"提示", MB_OK);
        return false;
    }
    if (!m_loading->Create(IDD_LOADING, CWnd::GetDesktopWindow())) {
        MessageBoxW(HWND(), L"启动失败：软件启动加载窗口创建失败！", L"提示", MB_OK);
        m_loading.reset();
        return false;
    }
    m_loading->ShowWindow(SW_SHOW);
    m_loading->SetForegroundWindow();
    return true;
}

void CZRApp::DestroyLoadingDialog()
{
    if (!m_loading) return;
    if (m_loading->GetSafeHwnd()) m_loading->DestroyWindow();
    m_loading.reset();
}

void CZRApp::InstallCrashHandling()
{
    Kernel::InstallCrashHandlers();
    CreateCrashBoxWindow();
    Kernel::SetCrashBoxHook(ShowCrashBox);
}

void CZRApp::CreateContainer()
{
    Json::Value configuration;
    const std::wstring listFile = m_switches.Text(L"--List", L"");
    if (!listFile.empty()) configuration[L"ComponentListFile"] = listFile;
    m_container = Utility::Handle<Kernel::Container>(new Kernel::Container(configuration));
    // The host's own copy of the SDK reaches the container as every component's does.
    Kernel::g_container.store(m_container.get(), std::memory_order_release);
}

void CZRApp::RegisterMemDataTree()
{
    m_memDataTree = Utility::Handle<Utility::JsonDataUnit>(new Utility::JsonDataUnit(Json::Value()));
    m_container->RegisterService(L"MemDataTree", m_memDataTree);
}

bool CZRApp::IsReloginStart() const { return m_arguments.size() == 2 && m_arguments[1] == L"ReLogin"; }

bool CZRApp::GuardSingleInstance()
{
    bool carryOn = true;
    if (!m_instance.Open(StartupProgramPath())) return carryOn;
    if (!ReadJPathBool(m_container.get(), std::wstring(ParametersRoot) + L"AllowMultiProcess", true)) carryOn = false;
    const bool warn = ReadJPathBool(m_container.get(), std::wstring(ParametersRoot) + L"EnableMultiProcWarning", true);
    if (warn && carryOn && !IsReloginStart()) {
        CWaringMultiDlg warning;
        carryOn = warning.DoModal() == IDOK && warning.m_continueAnyway != 0;
    }
    return carryOn;
}

void CZRApp::RunTestPanel()
{
    CTestPanelDlg panel(m_container);
    m_pMainWnd = &panel;
    panel.DoModal();
    m_pMainWnd = nullptr;
}

void CZRApp::RunNormalStart()
{
    if (m_switches.IsOn(L"--ForceUpdate")) StartUpdater();
    HostPython::Start();
    // GDI+ needs no start here.
    m_container->Start();
    DestroyLoadingDialog();
    CheckComponentVersions(*m_container);
    HostPython::Release();
    LoginAndRunFrame();
}

void CZRApp::LoginAndRunFrame()
{
    auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    if (!frame) return;
    auto login = Kernel::GetNamedService<Interface::LoginI, L"LoginUI">();
    if (!m_switches.IsOn(L"--NoLogin") && login && !login->ShowLoginDialog(Json::Value())) return;
    login = Utility::Handle<Interface::LoginI>();
    frame->RunMainFrame({});
}

}  // namespace Veko::Host
