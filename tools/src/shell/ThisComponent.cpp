#include "tools/shell/ThisComponent.h"

#include <utility>

#include "platform/afx/afxwin.h"
#include "platform/paths.h"
#include "platform/web.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/component/VekoToolsI.h"
#include "tools/alarms/CloudRouting.h"
#include "tools/search/SearchUIInterface.h"
#include "tools/shell/ToolsMakers.h"
#include "tools/shell/UserGuideWindow.h"
#include "tools/shell/ZRToolsApp.h"
#include "tools/shell/ZRToolsCW.h"
#include "tools/shell/ZRToolsInstruct.h"
#include "tools/shell/ZRToolsInterface.h"
#include "tools/tradelog/DlgShowAllLog.h"

namespace zrtools {

namespace {

using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

Handle<Interface::ContentWindowSvcI> ContentWindows()
{
    return Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}

Handle<Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

// The user's data folder, else the program folder; with its separator.
std::wstring BrowserDataRoot()
{
    if (const auto users = Veko::Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">()) {
        const std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo());
        if (!folder.empty()) return folder + L"/";
    }
    return platform::GetProgramFolder() + L"/";
}

void Register(Interface::APIMgrI& registry, const Handle<Interface::ServiceInterfaceI>& service)
{
    if (service) registry.RegisterAPI(service);
}

Handle<Interface::ServiceInterfaceI> Made(ServiceMaker maker) { return maker ? maker() : Handle<Interface::ServiceInterfaceI>(); }

}  // namespace

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Start()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    for (const std::uint32_t id : ToolsMessageIds) AddMsg(id);

    // No browser runtime starts here: WebKit runs its own processes. Its folders are kept for
    // the browser views.
    const std::wstring root = BrowserDataRoot();
    platform::web::SetBrowserDataFolders(root + L"cefcache", root + L"userstorage");

    if (const auto instructions = Instructions()) {
        m_instructProvider = Handle<ZRToolsInstruct>(new ZRToolsInstruct());
        {
            std::lock_guard guard(m_guideLock);
            m_guideWindow = m_instructProvider->GuideWindow().GetSafeHwnd();
        }
        instructions->RegisterProvider(Handle<Interface::InstructProviderI>(m_instructProvider),
                                       { { L"AutoUpdate", L"true" } });
    }
    if (const auto windows = ContentWindows()) {
        RegisterServices();
        m_contentWindowProvider = Handle<ZRToolsCW>(new ZRToolsCW());
        windows->RegisterProvider(Handle<Interface::ContentWindowProviderI>(m_contentWindowProvider));
        m_logService = Made(GetToolsMakers().logUISvc);
        if (const auto registry = GetAPIMgr()) Register(*registry, m_logService);
    }

    if (CZRToolsApp* app = CZRToolsApp::Instance()) {
        app->CreateCollector();
        if (CollectorWindow* collector = app->Collector()) collector->StartCollecting();
    }
    return true;
}

void ThisComponent::RegisterServices()
{
    const auto registry = GetAPIMgr();
    if (!registry) return;
    const ToolsMakers makers = GetToolsMakers();
    Register(*registry, Handle<Interface::ServiceInterfaceI>(new ZRToolsInterface()));
    Register(*registry, Made(makers.alarmMgr));
    m_alarmService = Made(makers.alarmSvc);
    Register(*registry, m_alarmService);
    m_search = Handle<SearchUIInterface>(new SearchUIInterface());
    m_search->OnStart();
    registry->RegisterAPI(m_search);
}

bool ThisComponent::Stop()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RemoveAllMsgs();
    if (CZRToolsApp* app = CZRToolsApp::Instance(); app && app->AllLog()) app->AllLog()->DropMessages();
    UnregisterServices();
    m_logService = {};
    if (const auto windows = ContentWindows(); windows && m_contentWindowProvider) {
        windows->UnregisterProvider(Handle<Interface::ContentWindowProviderI>(m_contentWindowProvider));
        m_contentWindowProvider = {};
    }
    if (const auto instructions = Instructions(); instructions && m_instructProvider) {
        instructions->UnregisterProvider(Handle<Interface::InstructProviderI>(m_instructProvider), {});
        {
            std::lock_guard guard(m_guideLock);
            m_guideWindow = HWND();
        }
        m_instructProvider = {};
    }
    if (CZRToolsApp* app = CZRToolsApp::Instance()) {
        if (CollectorWindow* collector = app->Collector()) collector->StopCollecting();
        app->ReleaseWindows();
    }
    platform::web::EndBrowsers();
    return true;
}

void ThisComponent::UnregisterServices()
{
    if (m_search) m_search->CloseSearch();
    const auto registry = GetAPIMgr();
    if (registry) {
        if (const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmMgrI, L"AlarmMgr">())
            registry->UnregisterAPI(alarms);
        if (m_alarmService) registry->UnregisterAPI(m_alarmService);
        if (const auto tools = Veko::Kernel::GetNamedService<Interface::VekoToolsI, L"VekoTools">())
            registry->UnregisterAPI(tools);
        if (m_logService) registry->UnregisterAPI(m_logService);
        // The keyboard wizard goes with the component, its popup closed.
        if (m_search) registry->UnregisterAPI(m_search);
    }
    m_search = {};
}

void ThisComponent::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    switch (msgId) {
    case Interface::MsgQueryAlarmSwitch: {
        const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmMgrI, L"AlarmMgr">();
        if (!alarms) return;
        Json::Value state(Json::objectValue);
        state[L"State"] = alarms->IsAlarmOn() ? L"Open" : L"Close";
        SendAlarmStateMsg(state);
        return;
    }
    case Interface::MsgGlobalOptionChanged: {
        std::lock_guard guard(m_guideLock);
        if (m_guideWindow) ::PostMessageW(m_guideWindow, GuideOptionsChangedMsg, 0, 0);
        return;
    }
    case Interface::CloudLoggedInMsg:
    case Interface::CloudLoggedOutMsg:
    case Interface::CloudHttpResultMsg:
    case Interface::CloudPushMsg: OnCloudMessage(msgId, payload); return;
    default: return;
    }
}

void ThisComponent::OnCloudMessage(std::uint32_t msgId, const Json::Value& payload)
{
    RouteCloudMessage(msgId, payload, m_cloudPage);
}

void ThisComponent::SendAlarmStateMsg(Json::Value& state)
{
    PostJsonMsgMove(Interface::MsgAlarmSwitch, Json::Value(state), this);
}

void ThisComponent::PostConditionOrdersChanged() { PostJsonMsg(Interface::MsgConditionOrdersChanged, Json::Value()); }

}  // namespace zrtools
