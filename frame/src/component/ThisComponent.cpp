#include "frame/component/ThisComponent.h"

#include "frame/activity/ActivityMgrSvc.h"
#include "frame/activity/DesktopActiveWndSvc.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/app/ScreenStates.h"
#include "frame/app/FrameLog.h"
#include "frame/common/QRCalcEngine.h"
#include "frame/component/ZRFrameCW.h"
#include "frame/component/ZRFrameInterface.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/MonitorList.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/panels/ToolbarCfg.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"

namespace zrframe {

namespace {

using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

constexpr int Shown = 0;
constexpr int Hidden = 16;

Handle<Interface::ContentWindowSvcI> ContentWindowService()
{
    return Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}
Handle<Interface::InstructSvcI> InstructService()
{
    return Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

int BarState(const wchar_t* address) { return GetJPathInt(address, 0); }

Json::Value State(const wchar_t* text)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = text;
    return body;
}

Json::Value OpenOrClose(bool open) { return State(open ? L"Open" : L"Close"); }

constexpr const wchar_t* ToolBarAddress = L"jpath://KRLT/Veko/Global/ShowToolBarStatus";
constexpr const wchar_t* VerticalToolbarAddress = L"jpath://KRLT/Veko/System/Global/ShowVerticalToolbarStatus";

HWND WatchedMainFrame()
{
    ThisComponent* component = ThisComponent::Instance();
    return component ? component->GetMainFrameWindow() : HWND();
}

}  // namespace

bool AnswerStatusQuery(std::uint32_t queryId, Json::Value& body)
{
    const FrameOptionValues& options = FrameOptions::Values();
    body = Json::Value();
    switch (queryId) {
    case 10000506:
        body = OpenOrClose(BarState(L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus") == Shown);
        return true;
    case 10000508:
        body = OpenOrClose(BarState(L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus") == Shown);
        return true;
    case 10000510: {
        const int horizontal = BarState(ToolBarAddress);
        const int vertical = BarState(VerticalToolbarAddress);
        if (horizontal == Shown || vertical == Shown) body = State(L"Open");
        else if (horizontal == Hidden && vertical == Hidden) body = State(L"Close");
        return true;
    }
    case 10000512: {
        const int vertical = BarState(VerticalToolbarAddress);
        if (vertical == Hidden) body = State(L"上");
        else if (vertical == Shown) body = State(L"右");
        return true;
    }
    case 10000514:
        body = OpenOrClose(BarState(L"jpath://KRLT/Veko/Global/StateBarStatus") == Shown);
        return true;
    case 10000516:
        body = OpenOrClose(options.frameTopmost);
        return true;
    case 10000520:
        body = OpenOrClose(options.quoteGridLines);
        return true;
    case 10000522:
        if (options.tickChartFirst) body = State(L"Flash");
        else if (options.trendFirst) body = State(L"Trend");
        else return false;
        return true;
    case 10000602:
        body = OpenOrClose(GetJPathBool(L"jpath://KRLT/Veko/Global/ZRCloud", false));
        return true;
    default:
        return false;
    }
}

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

ThisComponent* ThisComponent::Instance()
{
    return dynamic_cast<ThisComponent*>(Veko::Kernel::g_component.load(std::memory_order_acquire));
}

void ThisComponent::SetMainFrame(CWnd* frame)
{
    std::lock_guard guard(m_mainFrameLock);
    m_mainFrame.store(frame, std::memory_order_release);
}

HWND ThisComponent::GetMainFrameWindow()
{
    std::lock_guard guard(m_mainFrameLock);
    CWnd* frame = m_mainFrame.load(std::memory_order_acquire);
    return frame ? frame->GetSafeHwnd() : HWND();
}

bool ThisComponent::Start()
{
    GetFrameRegistry();
    SetScreenStateSaver(&SaveScreenStatesOfFrameApp);
    StartMonitorWatch(&WatchedMainFrame);
    for (const std::uint32_t id : StatusQueryIds) AddMsg(id);
    SetCalcEngine(std::make_shared<QRCalcEngine>());

    if (const auto registry = GetAPIMgr()) {
        const Handle<Interface::ServiceInterfaceI> frameService(new Veko::Service::ZRFrameInterface());
        registry->RegisterAPI(frameService);
        m_activityMgr = Handle<Veko::Service::CActivityMgrSvc>(new Veko::Service::CActivityMgrSvc());
        m_activityMgr->OnStart();
        registry->RegisterAPI(Handle<Interface::ServiceInterfaceI>(m_activityMgr.get()));
        const Handle<DesktopActiveWndSvc> activeWnd(new DesktopActiveWndSvc());
        m_activeWndSvc = Handle<Interface::ActiveWndSvcI>(activeWnd.get());
        activeWnd->OnStart();
        registry->RegisterAPI(Handle<Interface::ServiceInterfaceI>(activeWnd.get()));
    }
    if (const auto contentWindows = ContentWindowService()) {
        RegisterFrameWindowMakers();
        m_contentWindowProvider = Handle<Interface::ContentWindowProviderI>(new ZRFrameCW());
        contentWindows->RegisterProvider(m_contentWindowProvider);
    }
    if (const auto instructions = InstructService()) {
        m_instructProvider = Handle<Interface::InstructProviderI>(new ZRFrameInstruct());
        instructions->RegisterProvider(m_instructProvider, { { L"AutoUpdate", L"true" } });
    }
    OpenFrameLogger();
    if (CZRFrameApp* app = GetFrameApp()) app->LoadToolMenuOptions();
    return true;
}

bool ThisComponent::Stop()
{
    GetFrameRegistry().CloseAllScreens();
    SetCalcEngine(nullptr);
    // Joined, so that the watch never touches the monitor list after the library goes.
    StopMonitorWatch();
    DestroyLayoutCfgStore();
    DestroyFrameRegistry();
    const auto registry = GetAPIMgr();
    if (m_activeWndSvc) {
        const auto service = Handle<Interface::ServiceInterfaceI>::DynamicCast(m_activeWndSvc);
        if (service) {
            service->OnStop();
            if (registry) registry->UnregisterAPI(service);
        }
        m_activeWndSvc = {};
    }
    ToolbarCfg::Release();
    if (const auto instructions = InstructService(); instructions && m_instructProvider) {
        instructions->UnregisterProvider(m_instructProvider, {});
    }
    m_instructProvider = {};
    if (const auto contentWindows = ContentWindowService(); contentWindows && m_contentWindowProvider) {
        contentWindows->UnregisterProvider(m_contentWindowProvider);
    }
    m_contentWindowProvider = {};
    // The main desktop goes while the window layer still works, not when the library unloads.
    if (CZRFrameApp* app = GetFrameApp()) app->m_mainDesktop = {};
    if (m_activityMgr) {
        m_activityMgr->OnStop();
        if (registry) registry->UnregisterAPI(Handle<Interface::ServiceInterfaceI>(m_activityMgr.get()));
        m_activityMgr = {};
    }
    if (registry) {
        if (const auto frameService = registry->GetAPI(Veko::Service::ZRFrameInterface::ServiceName, 1))
            registry->UnregisterAPI(frameService);
    }
    return true;
}

void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    Json::Value body;
    if (AnswerStatusQuery(msgId, body)) PostJsonMsgMove(msgId + 1, std::move(body), this);
}

}  // namespace zrframe
