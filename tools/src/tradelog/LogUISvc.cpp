#include "tools/tradelog/LogUISvc.h"

#include "platform/afx/afxwin.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"
#include "tools/shell/ZRToolsApp.h"
#include "tools/tradelog/DlgLogUI.h"
#include "tools/tradelog/DlgShowAllLog.h"
#include "tools/tradelog/DlgShowTempLog.h"
#include "tools/tradelog/TradeLogTime.h"

namespace Veko::Service {

namespace {

using Guard = Utility::LockT<Utility::RecMutex>;

HWND MainWindow()
{
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

// Its right and bottom edges on the main window's.
void PlaceAtCorner(CWnd& tip, HWND main)
{
    if (!::IsWindow(main)) return;
    RECT frame {};
    ::GetWindowRect(main, &frame);
    CRect own;
    tip.GetWindowRect(&own);
    tip.SetWindowPos(nullptr, frame.right - own.Width(), frame.bottom - own.Height(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowOnAllLog(zrtools::CZRToolsApp& app, HWND main, int kind, const std::wstring& text, const Json::Value& account)
{
    const bool existed = app.AllLog() != nullptr;
    zrtools::CDlgShowAllLog* allLog = app.EnsureAllLog(main);
    if (!allLog) return;
    if (!existed && ::IsWindow(main)) allLog->CenterWindow(CWnd::FromHandle(main));
    allLog->AddEntry(kind, text, account);
}

void ShowOnTip(zrtools::CZRToolsApp& app, HWND main, int kind, const std::wstring& text)
{
    const bool existed = app.TempLog() != nullptr;
    zrtools::CDlgShowTempLog* tip = app.EnsureTempLog(main);
    if (!tip) return;
    if (!existed) PlaceAtCorner(*tip, main);
    const auto settings = Kernel::GetNamedService<Interface::VKTConfigI, L"VKTConfig">();
    if (!settings) return;
    Json::Value section;
    settings->GetSection(zrtools::TradeTipSection, section);
    if (!JsonGetBool(section, zrtools::TradeTipShownKey, true)) {
        tip->ShowWindow(SW_HIDE);
        return;
    }
    if (!tip->IsWindowVisible()) tip->ShowWindow(SW_SHOW);
    tip->ShowEntry(kind, text);
}

}  // namespace

CLogUISvc::CLogUISvc() : ServiceInterface(L"Veko.Platform.Service.LogUISvc", 1) {}

void CLogUISvc::AddLog(int, const std::wstring& text, const std::wstring& time)
{
    Guard guard(m_lock);
    if (text.empty()) return;
    if (m_lines.size() >= LineLimit) m_lines.pop_front();
    m_lines.push_back({ time.empty() ? zrtools::FormatLogTime() : time, text });
    PostJsonMsg(Interface::MsgTradeLogAdded, Json::Value());
}

int CLogUISvc::GetLogCount()
{
    Guard guard(m_lock);
    return static_cast<int>(m_lines.size());
}

bool CLogUISvc::GetLog(int index, std::wstring& time, std::wstring& text)
{
    Guard guard(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_lines.size()) return false;
    time = m_lines[static_cast<std::size_t>(index)].time;
    text = m_lines[static_cast<std::size_t>(index)].text;
    return true;
}

void CLogUISvc::ShowTradeTip(int kind, const std::wstring& text, const Json::Value& account, bool showTip)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    zrtools::CZRToolsApp* app = zrtools::CZRToolsApp::Instance();
    if (!app) return;
    const HWND main = MainWindow();
    ShowOnAllLog(*app, main, kind, text, account);
    if (showTip) ShowOnTip(*app, main, kind, text);
    if (zrtools::CDlgLogUI* dialog = app->LogDialog()) dialog->AddLogEntry(kind, std::nullopt, Json::Value(), text);
}

}  // namespace Veko::Service

namespace zrtools {

Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeLogUISvc()
{
    return Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(new Veko::Service::CLogUISvc());
}

}  // namespace zrtools
