#include "TestPanelDlg.h"

#include "HostLogger.h"
#include "HostPython.h"
#include "HostResources.h"
#include "StartupDialogs.h"
#include "VersionCheck.h"
#include "platform/afx/afxres.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

namespace Veko::Host {

using Kernel::GetNamedService;

BEGIN_MESSAGE_MAP(CTestPanelDlg, CDialogEx)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_START_CONTAINER, OnStartContainer)
    ON_BN_CLICKED(IDC_STOP_CONTAINER, OnStopContainer)
    ON_BN_CLICKED(IDC_SHOW_LOGIN, OnShowLogin)
    ON_BN_CLICKED(IDC_SHOW_FRAME, OnShowFrame)
    ON_BN_CLICKED(IDC_OPEN_CONSOLE, OnOpenConsole)
    ON_BN_CLICKED(IDC_RUN_INSTRUCT, OnRunInstruct)
END_MESSAGE_MAP()

CTestPanelDlg::CTestPanelDlg(Utility::Handle<Interface::ContainerI> container, CWnd* pParent)
    : CDialogEx(IDD_TESTPANEL, pParent), m_container(std::move(container))
{
    RegisterHostResources();
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : HICON();
}

void CTestPanelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INSTRUCT_EDIT, m_instruct);
}

BOOL CTestPanelDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const std::wstring* about = AfxFindStringResource(IDS_ABOUTBOX);
    if (CMenu* menu = GetSystemMenu(FALSE); menu && about && !about->empty()) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about->c_str());
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

void CTestPanelDlg::OnSysCommand(UINT nID, LPARAM)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    Default();
}

void CTestPanelDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CTestPanelDlg::OnQueryDragIcon() { return HCURSOR(m_hIcon.value); }

void CTestPanelDlg::OnDestroy()
{
    CloseLogger(BillingLoggerId);
    Default();
}

void CTestPanelDlg::SetStarted(bool started)
{
    if (CWnd* start = GetDlgItem(IDC_START_CONTAINER)) start->EnableWindow(!started);
    if (CWnd* stop = GetDlgItem(IDC_STOP_CONTAINER)) stop->EnableWindow(started);
}

void CTestPanelDlg::StartBilling()
{
    Interface::LoggerMgrI* manager = TakeLoggerManager();
    if (!manager) return;
    if (manager->CreateLogger(BillingLoggerConfiguration()) > 0) {
        manager->Write(BillingLoggerId, 10, 1, L"VekoApp", L"start billing.", L"");
    }
}

void CTestPanelDlg::OnStartContainer()
{
    HostPython::Start();
    if (!m_container) {
        HostPython::Release();
        throw Utility::NullHandleException(VEKO_WFILE, __LINE__);
    }
    m_container->Start();
    StartBilling();
    SetStarted(true);
    HostPython::Release();
    CheckComponentVersions(*m_container);
}

// Neither takes the interpreter lock nor ends the interpreter: a Boost.Python module does not
// survive a second start, so the interpreter lives until shut-down.
void CTestPanelDlg::OnStopContainer()
{
    if (!m_container) throw Utility::NullHandleException(VEKO_WFILE, __LINE__);
    m_container->Stop();
    SetStarted(false);
}

void CTestPanelDlg::OnShowLogin()
{
    if (auto login = GetNamedService<Interface::LoginI, L"LoginUI">()) login->ShowLoginDialog(Json::Value());
}

void CTestPanelDlg::OnShowFrame()
{
    if (auto frame = GetNamedService<Interface::UIFrameI, L"UIFrame">()) frame->RunMainFrame({});
}

void CTestPanelDlg::OnOpenConsole() { RunInstruct(L"OpenConsole"); }

void CTestPanelDlg::OnRunInstruct()
{
    UpdateData(TRUE);
    RunInstruct(m_instruct.GetString());
}

void CTestPanelDlg::RunInstruct(const std::wstring& name)
{
    auto instructions = GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    Json::Value result;
    instructions->ExecuteJson(name, Json::Value(), result);
}

}  // namespace Veko::Host
