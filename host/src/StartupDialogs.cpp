#include "StartupDialogs.h"

#include <atomic>

#include "HostLogger.h"
#include "HostResources.h"
#include "platform/module.h"

namespace Veko::Host {

const wchar_t* const OldSystemDisclaimerText =
    L"尊敬的用户：\n"
    L"    本软件不保障各功能在Windows XP上正常运行。\n"
    L"    为了不影响您的投资交易，建议您将操作系统升级至window7(含)以上的版本。\n"
    L"    对于继续在Windows XP上使用此软件造成的任何交易问题以及由此产生的任何后果本公司不负任何责任。\n"
    L"    谢谢配合！\n"
    L"\n"
    L"    点击\"确定\"按钮继续使用，点击\"取消\"按钮退出本软件!";

namespace {

std::atomic<int> g_majorVersion { 0 };
std::atomic<int> g_minorVersion { 0 };
std::atomic<int> g_testMajorVersion { 0 };

using RtlGetNtVersionNumbersFn = void (*)(DWORD*, DWORD*, DWORD*);

void ReadSystemVersion()
{
    if (g_majorVersion != 0 || g_minorVersion != 0) return;
    HMODULE ntdll = LoadLibraryW(L"ntdll.dll");
    if (!ntdll) return;
    if (auto probe = reinterpret_cast<RtlGetNtVersionNumbersFn>(GetProcAddress(ntdll, "RtlGetNtVersionNumbers"))) {
        DWORD major = 0, minor = 0, build = 0;
        probe(&major, &minor, &build);
        g_majorVersion = static_cast<int>(major & 0xFFFF);
        g_minorVersion = static_cast<int>(minor & 0xFFFF);
    }
    FreeLibrary(ntdll);
}

}  // namespace

int SystemMajorVersion()
{
    if (const int seam = g_testMajorVersion.load()) return seam;
    ReadSystemVersion();
    return g_majorVersion;
}

void SetSystemMajorVersionForTesting(int major) { g_testMajorVersion = major; }

bool ConfirmOldSystem()
{
    if (!IsOldSystem(SystemMajorVersion())) return true;
    if (MessageBoxW(HWND(), OldSystemDisclaimerText, L"免责条款", MB_OKCANCEL) == IDOK) {
        WriteHostLine(L"XP系统用户点击确定继续使用程序");
        return true;
    }
    WriteHostLine(L"XP系统用户点击取消退出程序");
    return false;
}

CDlgLoading::CDlgLoading() : CDialogEx(IDD_LOADING) { RegisterHostResources(); }

void CDlgLoading::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOADING_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_LOADING_TEXT, m_text);
}

CWaringMultiDlg::CWaringMultiDlg() : CDialogEx(IDD_WARING_MULTI) { RegisterHostResources(); }

BOOL CWaringMultiDlg::OnInitDialog()
{
    m_continueAnyway = 0;
    CDialogEx::OnInitDialog();
    m_icon.SetIcon(LoadIconW(HINSTANCE(), IDI_INFORMATION));
    return TRUE;
}

void CWaringMultiDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WARNING_ICON, m_icon);
    DDX_Check(pDX, IDC_CHECK_CONTINUE, m_continueAnyway);
}

CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX) { RegisterHostResources(); }

}  // namespace Veko::Host
