/*
 * Brings the component up and takes it down. Start loads the shared settings and theme values
 * before it registers services and providers, so a window opened through a provider finds them
 * filled. The two provider handles are the only state kept here: Start sets them, Stop uses them
 * to withdraw the same objects, and the destructor drops whatever is left. Platform services are
 * looked up anew each time rather than held.
 */
#include "shell/ThisComponent.h"

#include "boards/ColumnConfig.h"
#include "boards/ColumnSvc.h"
#include "f10/F10Servers.h"
#include "news/NewsService.h"
#include "options/strategy/common/StgyTheme.h"
#include "options/strategy/engine/ConditionExpressions.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/CMsg.h"
#include "shell/HiddenContractStore.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ReportContractSvc.h"
#include "shell/ZRFuncApp.h"
#include "shell/ZRFuncCW.h"
#include "shell/ZRFuncInstruct.h"

namespace zrfunc {

using Veko::Utility::Handle;

namespace {

Handle<Veko::Interface::ContentWindowSvcI> FuncContentWindowService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}
Handle<Veko::Interface::InstructSvcI> FuncInstructService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

// The service's start hook, then the registry's reference; the caller's goes with the handle.
void RegisterFuncService(Veko::Interface::APIMgrI& registry, const Handle<Veko::Interface::ServiceInterfaceI>& service)
{
    // Started before it is registered, so nobody can find a service in the registry that has not
    // had its start hook.
    service->OnStart();
    registry.RegisterAPI(service);
}

}  // namespace

ThisComponent::ThisComponent(Handle<Veko::Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent()
{
    // Stop leaves a handle set when it cannot reach the matching service; such a provider is let
    // go here.
    m_instructProvider = {};
    m_contentWindowProvider = {};
}

bool ThisComponent::Start()
{
    // The option strategy module's tables and templates come first.
    stgy::InitConditionCharClasses();
    stgy::LoadStrategyTemplates();
    LoadQuoteOptions();
    LoadThemeValues();
    // On this thread: the notifier's hidden window belongs to the user-interface thread.
    CMsg::GetInstance();
    // Without the application object only the column and news settings are skipped; the rest of
    // the start goes on.
    if (CZRFuncApp* app = GetZRFuncApp()) {
        LoadColumnConfig(*app);
        LoadNewsServiceSettings(*app);
    }

    if (const auto registry = GetAPIMgr()) {
        // Both services are handed over without a member keeping them, so Stop has no handle by
        // which to withdraw them.
        RegisterFuncService(*registry, Handle<Veko::Interface::ServiceInterfaceI>(new ColumnSvc));
        RegisterFuncService(*registry, Handle<Veko::Interface::ServiceInterfaceI>(new CReportContractSvc));
    }
    if (const auto windows = FuncContentWindowService()) {
        // Set only when the service is there, so ContentWindowProvider() gives null if the lookup
        // failed.
        m_contentWindowProvider = Handle<ZRFuncCW>(new ZRFuncCW);
        if (m_contentWindowProvider)
            windows->RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI>(m_contentWindowProvider));
    }
    if (const auto instructions = FuncInstructService()) {
        m_instructProvider = Handle<ZRFuncInstruct>(new ZRFuncInstruct);
        if (m_instructProvider)
            instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(m_instructProvider),
                                           { { L"AutoUpdate", L"true" } });
    }
    stgy::LoadStgyTheme();
    LoadF10ServerSettings();
    // Missing platform services do not fail the start; the component then runs without the
    // registrations concerned.
    return true;
}

bool ThisComponent::Stop()
{
    // Saved even when no window used it: the store is made and loaded for that.
    if (const auto store = GetHiddenContractStore()) {
        // The save must come first, as the drop ends the store and its unsaved changes with it.
        store->Save();
        DestroyHiddenContractStore();
    }
    // Providers go in the reverse order of Start. Both the service and the handle are needed; once
    // the handle is emptied, a second Stop passes over this step.
    if (const auto instructions = FuncInstructService(); instructions && m_instructProvider) {
        instructions->UnregisterProvider(Handle<Veko::Interface::InstructProviderI>(m_instructProvider), {});
        m_instructProvider = {};
    }
    if (const auto windows = FuncContentWindowService(); windows && m_contentWindowProvider) {
        windows->UnregisterProvider(Handle<Veko::Interface::ContentWindowProviderI>(m_contentWindowProvider));
        m_contentWindowProvider = {};
    }
    return true;
}

void ThisComponent::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

void ThisComponent::OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) {}

}  // namespace zrfunc
