#include "manage/component/ThisComponent.h"

#include <utility>

#include "manage/behaviour/UserBehaviorSvc.h"
#include "manage/search/SearchService.h"
#include "manage/shortcut/ShortcutSvc.h"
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
    if (Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">()) {
        // The common instructions' provider registers here once the library has one.
        AddMsg(Veko::Interface::MsgTimerFired);
        AddMsg(Veko::Interface::MsgGlobalOptionChanged);
        // Then the update-check provider, which arms its timer (or waits for the time service's
        // 20001). The strategy platform's instructions are not part of this terminal.
    }
    const auto registry = GetAPIMgr();
    if (!registry) return true;
    // The strategy manager service is not part of this terminal.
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
    const auto registry = GetAPIMgr();
    const auto search = registry ? registry->GetAPI(zrmanage::SearchServiceName, 1)
                                 : Handle<Veko::Interface::ServiceInterfaceI>();
    if (search) registry->UnregisterAPI(search);
    // The common and the update-check providers are withdrawn here once the library has them.
    if (registry && m_shortcutService) registry->UnregisterAPI(m_shortcutService);
    return true;
}

void ThisComponent::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != Veko::Interface::MsgApiRegistered || !data) return;
    if (static_cast<const Veko::Interface::ApiMsgRecord*>(data)->name != TimeServiceName) return;
    // The update-check provider arms its timer here once the library has one; only once.
    RemoveHPMsg(Veko::Interface::MsgApiRegistered);
}

void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    switch (msgId) {
    case Veko::Interface::MsgTimerFired:
        // The update-check provider takes its timer's ticks ("TimerID") here once the library has one.
        break;
    case Veko::Interface::MsgGlobalOptionChanged:
        // ... and reloads its options here.
        break;
    default:
        break;
    }
}

}  // namespace zrmanage
