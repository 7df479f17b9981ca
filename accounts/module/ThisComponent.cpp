#include "module/ThisComponent.h"

#include <exception>
#include <string>
#include <utility>

#include "entity/InstructProvider.h"
#include "executors/ActionThreads.h"
#include "entity/billing/BillingComponent.h"
#include "entity/billing/CommonFunc.h"
#include "manager/EntityAccountMgr.h"
#include "manager/ExchangeMgr.h"
#include "platform/codec.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Exception.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/ModuleInfo.h"
#include "virtual/account/VirtualAccountMgr.h"
#include "virtual/ordersets/OrderSetRegistry.h"

namespace Veko::Account {

namespace {

using Utility::Handle;

constexpr std::int32_t ComponentLogId = 1000;
constexpr unsigned char ComponentWarningLevel = 30;
constexpr const wchar_t* ComponentLogCategory = L"ZRAccount";

Handle<Interface::InstructSvcI> AccountInstructService()
{
    return Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

void WriteComponentLine(const std::wstring& text)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    log->WriteLog(ComponentLogId, ComponentWarningLevel, ComponentLogId, ComponentLogCategory, text, std::wstring());
}

// Takes the service out of the registry, then shuts it down.
void UnregisterAndShutDown(Interface::APIMgrI& registry, const wchar_t* name, std::int32_t version)
{
    const Handle<Interface::ServiceInterfaceI> service = registry.GetAPI(name, version);
    if (!service) return;
    registry.UnregisterAPI(service);
    service->OnStop();
}

}  // namespace

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Initialize()
{
    if (!m_billing) m_billing = InitBillingModule();
    SetJPathString(VersionPath, GetModuleVersionString());
    return true;
}

bool ThisComponent::Uninitialize()
{
    // The utility functions stay: account threads of this process may still read them.
    ExchangeMgr::DeleteInstance();
    return true;
}

bool ThisComponent::Start()
{
    ExchangeMgr::Instance().Load();
    EnsureCommonFunc();
    OrderSetRegistry::Create();
    if (m_billing) StartBilling();
    RegisterManagers();
    if (const auto instructions = AccountInstructService()) {
        m_instructProvider = Handle<Interface::InstructProviderI>(new InstructProvider());
        instructions->RegisterProvider(m_instructProvider, {});
    }
    return true;
}

bool ThisComponent::Stop()
{
    if (const auto instructions = AccountInstructService(); instructions && m_instructProvider) {
        instructions->UnregisterProvider(m_instructProvider, {});
        m_instructProvider = {};
    }
    UnregisterManagers();
    // No kept executor thread may wait in this library once it is unloaded.
    ActionThreads::Instance().ShutDown();
    if (m_billing) {
        StopBillingModule();
        m_billing = {};
    }
    OrderSetRegistry::Destroy();
    return true;
}

void ThisComponent::StartBilling()
{
    try {
        StartBillingModule();
    } catch (const std::exception& error) {
        WriteComponentLine(L"计费线程未能启动: " + platform::Utf8ToWide(error.what()));
    }
}

void ThisComponent::RegisterManagers()
{
    const auto registry = GetAPIMgr();
    if (!registry) return;
    const Handle<EntityAccountMgr> entityAccounts(new EntityAccountMgr());
    entityAccounts->OnStart();
    registry->RegisterAPI(Handle<Interface::ServiceInterfaceI>(entityAccounts.get()));
    const Handle<VirtualAccountMgr> virtualAccounts(new VirtualAccountMgr());
    virtualAccounts->OnStart();
    registry->RegisterAPI(Handle<Interface::ServiceInterfaceI>(virtualAccounts.get()));
}

void ThisComponent::UnregisterManagers()
{
    const auto registry = GetAPIMgr();
    if (!registry) return;
    UnregisterAndShutDown(*registry, VirtualAccountMgr::ServiceName, VirtualAccountMgr::ServiceVersion);
    UnregisterAndShutDown(*registry, EntityAccountMgr::ServiceName, EntityAccountMgr::ServiceVersion);
}

}  // namespace Veko::Account
