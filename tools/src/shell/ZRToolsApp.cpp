#include "tools/shell/ZRToolsApp.h"

#include "controls/VKUIFunctions.h"
#include "platform/winuser.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "tools/shell/ToolsMakers.h"
#include "tools/tradelog/DlgShowAllLog.h"
#include "tools/tradelog/DlgShowTempLog.h"

namespace zrtools {

namespace {

CZRToolsApp* g_toolsApp { nullptr };

template <class Window>
void ReleaseToolWindow(std::unique_ptr<Window>& window)
{
    if (!window) return;
    if (CWnd* made = window->Window(); made && ::IsWindow(made->GetSafeHwnd())) made->DestroyWindow();
    window.reset();
}

// Made by its slot on `parent`; null when there is no slot or the window could not be made.
template <class Window>
std::unique_ptr<Window> MakeToolWindow(Window* (*maker)(), HWND parent)
{
    if (!maker) return nullptr;
    std::unique_ptr<Window> window(maker());
    if (!window || !window->Create(parent) || !window->Window()) return nullptr;
    return window;
}

// No taskbar button.
void MakeToolStyle(CWnd& window)
{
    window.ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
}

void MakeTopMost(CWnd& window)
{
    ::SetWindowPos(window.GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ShowCentred(CWnd& window)
{
    window.ShowWindow(SW_SHOW);
    window.CenterWindow();
}

}  // namespace

CZRToolsApp::CZRToolsApp()
{
    if (!g_toolsApp) g_toolsApp = this;
}

CZRToolsApp::~CZRToolsApp()
{
    ReleaseWindows();
    ReleaseLogWindows();
    if (g_toolsApp == this) g_toolsApp = nullptr;
}

CZRToolsApp* CZRToolsApp::Instance() { return g_toolsApp; }

// OLE and the control container have no counterpart here.
BOOL CZRToolsApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

int CZRToolsApp::ExitInstance()
{
    CWinApp::ExitInstance();
    ReleaseLogWindows();
    return 1;
}

void CZRToolsApp::ReleaseLogWindows()
{
    if (m_allLog && m_allLog->GetSafeHwnd()) m_allLog->DestroyWindow();
    m_allLog.reset();
    if (m_tempLog && m_tempLog->GetSafeHwnd()) m_tempLog->DestroyWindow();
    m_tempLog.reset();
}

CDlgShowAllLog* CZRToolsApp::EnsureAllLog(HWND parent)
{
    if (m_allLog) return m_allLog.get();
    auto made = std::make_unique<CDlgShowAllLog>();
    if (!made->CreateOn(parent)) return nullptr;
    m_allLog = std::move(made);
    return m_allLog.get();
}

CDlgShowTempLog* CZRToolsApp::EnsureTempLog(HWND parent)
{
    if (m_tempLog) return m_tempLog.get();
    auto made = std::make_unique<CDlgShowTempLog>();
    if (!made->CreateOn(parent)) return nullptr;
    m_tempLog = std::move(made);
    return m_tempLog.get();
}

void CZRToolsApp::ReleaseWindows()
{
    ReleaseToolWindow(m_alertSet);
    ReleaseToolWindow(m_alertList);
    ReleaseToolWindow(m_collector);
}

void CZRToolsApp::CreateCollector()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_collector) return;
    m_collector = MakeToolWindow(GetToolsMakers().collector, ::GetDesktopWindow());
}

void CZRToolsApp::ShowAlertSet()
{
    if (!m_alertSet) {
        const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
        if (!frame) return;
        m_alertSet = MakeToolWindow(GetToolsMakers().alertSet, frame->GetMainWnd());
        if (!m_alertSet) return;
        MakeToolStyle(*m_alertSet->Window());
    }
    m_alertSet->ReloadAlarms();
    ShowCentred(*m_alertSet->Window());
}

void CZRToolsApp::ShowAlertList()
{
    if (!m_alertList) {
        m_alertList = MakeToolWindow(GetToolsMakers().alertList, ::GetDesktopWindow());
        if (!m_alertList) return;
        MakeTopMost(*m_alertList->Window());
        MakeToolStyle(*m_alertList->Window());
    }
    m_alertList->ReloadList();
    ShowCentred(*m_alertList->Window());
}

void CZRToolsApp::EnsureAlertSetWindow()
{
    if (m_alertSet) return;
    m_alertSet = MakeToolWindow(GetToolsMakers().alertSet, ::GetDesktopWindow());
    if (!m_alertSet) return;
    MakeTopMost(*m_alertSet->Window());
    MakeToolStyle(*m_alertSet->Window());
}

void CZRToolsApp::PlayAlertSound(const Json::Value& alarm)
{
    if (m_alertSet) m_alertSet->PlayAlarmSound(alarm);
}

bool CZRToolsApp::EnsureAlarmEnabled(HWND owner)
{
    const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmMgrI, L"AlarmMgr">();
    if (!alarms) return false;
    if (alarms->IsAlarmOn()) return true;
    // No is the default: a run nobody answers switches nothing on.
    CWnd* parent = ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
    if (VKUI_MsgBox(parent, L"预警功能已禁用，是否启用？", L"确认", 0, MB_YESNO | MB_DEFBUTTON2) != IDYES) return false;
    alarms->SetAlarmSwitch(true);
    return true;
}

std::wstring CZRToolsApp::AskBlockName(const std::wstring& currentName)
{
    const auto prompt = GetToolsMakers().blockName;
    if (!prompt) return {};
    const std::optional<std::wstring> name =
        currentName.empty() ? prompt(L"", L"") : prompt(currentName, L"重命名板块");
    return name.value_or(std::wstring());
}

}  // namespace zrtools
