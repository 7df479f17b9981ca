#include "quotecom/component/this_component.h"

#include <utility>

#include "find_service.h"
#include "quotecom/component/instruct_provider.h"
#include "quotecom/sessmgr/session_mgr_svc.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Interface::APIMgrI;
using Veko::Interface::InstructSvcI;
using Veko::Interface::ServiceInterfaceI;
using Veko::Interface::SessionMgrI;
using Veko::Utility::Handle;

const wchar_t* const kSessionMgrName = L"Veko.Platform.Service.QuoteSessionMgr";
const wchar_t* const kNoticeSessionName = L"Veko.Platform.Service.NoticeSession";
const wchar_t* const kInstructSvcName = L"Veko.Platform.Service.InstructSvc";

void Run(const std::function<void()>& part)
{
    if (part) part();
}

void Register(APIMgrI& registry, const Handle<ServiceInterfaceI>& service)
{
    if (!service) return;
    service->OnStart();
    registry.RegisterAPI(service);
}

void TakeDown(APIMgrI& registry, const wchar_t* name)
{
    const Handle<ServiceInterfaceI> service = registry.GetAPI(name, 1);
    if (!service) return;
    registry.UnregisterAPI(service);
    service->OnStop();
}

}  // namespace

ThisComponent::ThisComponent(Handle<Veko::Interface::ContainerI> container)
    : ThisComponent(std::move(container), InstalledComponentParts())
{
}

ThisComponent::ThisComponent(Handle<Veko::Interface::ContainerI> container, ComponentParts parts)
    : Component(std::move(container)), m_parts(std::move(parts))
{
}

bool ThisComponent::Initialize()
{
    SetJPathString(L"jpath://KRLT/Veko/System/Components/ZRCom/Version", GetModuleVersionString());
    return true;
}

bool ThisComponent::Uninitialize()
{
    // The request bodies are built by plain functions: there is no builder object to destroy.
    Run(m_parts.destroyDecoder);
    Run(m_parts.destroyConnections);
    return true;
}

// Sockets need no library start here; MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
bool ThisComponent::Start()
{
    AddMsg(Veko::Interface::MsgTimerFired);
    AddMsg(MsgQueryQuoteLogin);
    Run(m_parts.startConnections);
    Run(m_parts.startDecoder);
    Run(m_parts.loadTemplates);

    if (const auto registry = GetAPIMgr()) {
        Register(*registry, Handle<ServiceInterfaceI>(new SessionMgrSvc()));
        if (m_parts.makeNoticeSession) Register(*registry, m_parts.makeNoticeSession());
    }
    if (const auto instructions = FindService<InstructSvcI>(kInstructSvcName)) {
        m_provider = Handle<Veko::Interface::InstructProviderI>(new InstructProvider());
        instructions->RegisterProvider(m_provider, {});
    }
    return true;
}

bool ThisComponent::Stop()
{
    RemoveAllMsgs();
    Run(m_parts.stopDecoder);
    Run(m_parts.stopConnections);
    if (const auto instructions = FindService<InstructSvcI>(kInstructSvcName); instructions && m_provider) {
        instructions->UnregisterProvider(m_provider, {});
        m_provider = {};
    }
    if (const auto registry = GetAPIMgr()) {
        TakeDown(*registry, kNoticeSessionName);
        // Its stop hook logs every session out.
        TakeDown(*registry, kSessionMgrName);
    }
    return true;
}

void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId == Veko::Interface::MsgTimerFired) {
        if (m_parts.heartbeat) m_parts.heartbeat(payload.isObject() ? payload.get(L"TimerID", Json::Value()) : Json::Value());
    } else if (msgId == MsgQueryQuoteLogin) {
        AnswerLoginQuery(payload);
    }
}

void ThisComponent::AnswerLoginQuery(const Json::Value& query)
{
    bool loggedIn = false;
    if (const auto manager = FindService<SessionMgrI>(kSessionMgrName))
        if (const auto session = manager->GetDefaultSession()) loggedIn = session->GetStatus() == 5;
    Json::Value answer(Json::objectValue);
    answer[L"State"] = loggedIn ? L"Login" : L"Logout";
    if (!query.isNull()) answer[L"Data"] = query;
    PostJsonMsgMove(MsgQuoteLoginState, std::move(answer));
}

}  // namespace Veko::QuoteCom
