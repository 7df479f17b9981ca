#include "manage/component/ThisComponent.h"

#include <utility>

#include "manage/behaviour/UserBehaviorSvc.h"
#include "manage/instruct/CommonInstructProvider.h"
#include "manage/instruct/UpdateMgrInstruct.h"
#include "manage/search/SearchService.h"
#include "manage/shortcut/ShortcutSvc.h"
#include "manage/strategy/StrategyManager.h"
#include "manage/strategy/StrategyMgrInstruct.h"
#include "manage/strategy/StrategyMgrSvc.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace zrmanage {

namespace {

using Veko::Utility::Handle;

constexpr const wchar_t* TimeServiceName = L"Veko.Platform.Service.TimeSvc";

}  // namespace

ThisComponent::ThisComponent(Handle<Veko::Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Start()
{
    StartInstructions();
    const auto registry = GetAPIMgr();
    if (!registry) return true;
    const Handle<Veko::Strategy::StrategyMgrSvc> strategies(new Veko::Strategy::StrategyMgrSvc());
    strategies->OnStart();
    registry->RegisterAPI(strategies);
    const Handle<zrmanage::SearchService> search(new zrmanage::SearchService());
    search->OnStart();
    search->LoadPinyinSupplement(L"..\\cfg\\smartkb.ini", L"PyLevel2", {});
    registry->RegisterAPI(search);
    m_shortcutService = Handle<Veko::Service::ShortcutSvc>(new Veko::Service::ShortcutSvc());
    registry->RegisterAPI(m_shortcutService);
    const Handle<Veko::Service::UserBehaviorSvc> behaviour(new Veko::Service::UserBehaviorSvc());
    behaviour->OnStart();
    registry->RegisterAPI(behaviour);
    return true;
}

bool ThisComponent::Stop()
{
    RemoveAllMsgs();
    // No strategy may outlive the stop: the interpreter ends after the components, and the
    // plug-in libraries with the manager. The service stays registered, over a fresh manager.
    Veko::Strategy::ReleaseStrategyManager();
    StopInstructions();
    const auto registry = GetAPIMgr();
    const auto search = registry ? registry->GetAPI(zrmanage::SearchServiceName, 1)
                                 : Handle<Veko::Interface::ServiceInterfaceI>();
    if (search) registry->UnregisterAPI(search);
    if (registry && m_shortcutService) registry->UnregisterAPI(m_shortcutService);
    return true;
}

void ThisComponent::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != Veko::Interface::MsgApiRegistered || !data) return;
    if (static_cast<const Veko::Interface::ApiMsgRecord*>(data)->name != TimeServiceName) return;
    {
        std::lock_guard lock(m_armLock);
        if (m_timerArmed) return;
        // The notice is queued: the service can be gone again by now, and then the next
        // registration's notice is the one that arms.
        const auto provider = UpdateProvider();
        m_timerArmed = provider && provider->ArmCheckTimer();
        if (!m_timerArmed) return;
    }
    // Only once.
    RemoveHPMsg(Veko::Interface::MsgApiRegistered);
}

void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    const auto provider = UpdateProvider();
    if (!provider) return;
    if (msgId == Veko::Interface::MsgTimerFired) provider->OnTimer(payload.get(L"TimerID", Json::Value()));
    else if (msgId == Veko::Interface::MsgGlobalOptionChanged) provider->ReloadOptions();
}

Handle<UpdateMgrInstruct> ThisComponent::UpdateProvider() const
{
    std::lock_guard lock(m_providerLock);
    return m_updateProvider;
}

// The common, the update-check and the strategy platform's instructions, with the messages that
// drive the automatic update check. The strategy provider stays registered until the component
// goes.
void ThisComponent::StartInstructions()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    m_commonProvider = Handle<CommonInstructProvider>(new CommonInstructProvider());
    instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(m_commonProvider), {});
    AddMsg(Veko::Interface::MsgTimerFired);
    AddMsg(Veko::Interface::MsgGlobalOptionChanged);
    const Handle<UpdateMgrInstruct> update(new UpdateMgrInstruct());
    {
        std::lock_guard lock(m_providerLock);
        m_updateProvider = update;
    }
    instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(update), {});
    bool armedAtOnce = false;
    {
        std::lock_guard lock(m_armLock);
        armedAtOnce = m_timerArmed = update->ArmCheckTimer();
    }
    m_strategyProvider = Handle<Veko::Strategy::StrategyMgrInstruct>(new Veko::Strategy::StrategyMgrInstruct());
    instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(m_strategyProvider), {});
    if (armedAtOnce) return;
    // Armed once the time service is registered; asked again after the registration for its
    // message, so that a service registered in between is not missed.
    AddHPMsg(Veko::Interface::MsgApiRegistered);
    bool armed = false;
    {
        std::lock_guard lock(m_armLock);
        if (!m_timerArmed) m_timerArmed = armed = update->ArmCheckTimer();
    }
    if (armed) RemoveHPMsg(Veko::Interface::MsgApiRegistered);
}

void ThisComponent::StopInstructions()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    if (m_commonProvider) {
        instructions->UnregisterProvider(Handle<Veko::Interface::InstructProviderI>(m_commonProvider), {});
        m_commonProvider = {};
    }
    if (const auto update = UpdateProvider()) {
        update->DisarmCheckTimer();
        instructions->UnregisterProvider(Handle<Veko::Interface::InstructProviderI>(update), {});
        std::lock_guard lock(m_providerLock);
        m_updateProvider = {};
    }
}

}  // namespace zrmanage
