/*
 * Brings up the platform services from a ServiceTable and takes them down again. Start makes the
 * API registry first, since the other services are registered through it, then works through
 * groups of rows with store hooks and version entries in between. Stop looks each service up in
 * the registry by name and removes it, so the registry itself goes last. Between the two, message
 * 10002 makes OnHPMsg reload the instructions.
 */
#include "ThisComponent.h"

#include <string>

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::Platform {

using Interface::APIMgrI;
using Interface::ServiceInterfaceI;
using Utility::Handle;

namespace {

constexpr std::uint32_t MsgComponentsStarted = 10002;

void WriteVersion(const wchar_t* component)
{
    SetJPathString(std::wstring(L"jpath://KRLT/Veko/System/Components/") + component + L"/Version",
                   GetModuleVersionString());
}

void Run(StoreHook hook)
{
    if (hook) hook();
}

void StartService(const ServiceRow& row, ServiceInterfaceI& service)
{
    if (row.start)
        row.start(service);
    else
        service.OnStart();
}

Handle<ServiceInterfaceI> Create(const ServiceRow& row) { return row.create ? row.create() : Handle<ServiceInterfaceI>(); }

}  // namespace

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container)
    : ThisComponent(std::move(container), PlatformServiceTable())
{
}

// The table is held by reference and must outlive the component.
ThisComponent::ThisComponent(Handle<Interface::ContainerI> container, const ServiceTable& table)
    : Component(std::move(container)), m_table(table)
{
}

bool ThisComponent::Start()
{
    const ServiceRow& registryRow = m_table[ServiceRowId::APIMgr];
    const Handle<ServiceInterfaceI> registryService = Create(registryRow);
    const auto registry = Handle<APIMgrI>::DynamicCast(registryService);
    if (!registry) return false;
    StartService(registryRow, *registry);
    // The registry registers itself, which is how Stop can find and remove it like the other rows.
    registry->RegisterAPI(registryService);
    WriteVersion(L"APIMgr");

    RegisterRows(*registry, { ServiceRowId::SysMgr, ServiceRowId::UserMgr, ServiceRowId::Log });
    WriteVersion(L"LogSvc");
    RegisterRows(*registry, { ServiceRowId::Database });
    WriteVersion(L"DBSvc");
    RegisterRows(*registry, { ServiceRowId::GlobalOption, ServiceRowId::PrivateOption, ServiceRowId::Instruct });

    // Subscribed once the instruction service has had its turn to register, as OnHPMsg looks that
    // service up.
    AddHPMsg(MsgComponentsStarted);

    Run(m_table.stores.startScheduleManager);
    RegisterRows(*registry, { ServiceRowId::Time });

    Run(m_table.stores.prepareClientIniFiles);
    Run(m_table.stores.createServerStores);

    RegisterRows(*registry, { ServiceRowId::ServerManage, ServiceRowId::ContentWindow, ServiceRowId::Theme,
                              ServiceRowId::MsgProxyMgr, ServiceRowId::Universal, ServiceRowId::Sound,
                              ServiceRowId::ActiveStk });
    return true;
}

void ThisComponent::RegisterRows(APIMgrI& registry, std::initializer_list<ServiceRowId> rows)
{
    for (const ServiceRowId id : rows) {
        const ServiceRow& row = m_table[id];
        const Handle<ServiceInterfaceI> service = Create(row);
        // A missing factory or a failed creation leaves this service out and goes on with the
        // next; Start still returns true.
        if (!service) continue;
        StartService(row, *service);
        registry.RegisterAPI(service);
    }
}

bool ThisComponent::Stop()
{
    // Subscriptions go first, so no message reaches OnHPMsg while the services are being removed.
    RemoveAllMsgs();
    const auto registry = GetAPIMgr();
    if (!registry) return false;

    for (const ServiceRowId id : { ServiceRowId::Universal, ServiceRowId::MsgProxyMgr, ServiceRowId::Theme,
                                   ServiceRowId::ContentWindow, ServiceRowId::ServerManage })
        TakeDown(*registry, id);
    Run(m_table.stores.destroyServerStores);
    Run(m_table.stores.destroyClientIniFiles);

    TakeDown(*registry, ServiceRowId::Time);
    Run(m_table.stores.stopScheduleManager);

    // APIMgr comes last because each TakeDown before it needs the registry for its lookup.
    for (const ServiceRowId id : { ServiceRowId::Instruct, ServiceRowId::PrivateOption, ServiceRowId::GlobalOption,
                                   ServiceRowId::Database, ServiceRowId::Log, ServiceRowId::UserMgr,
                                   ServiceRowId::SysMgr, ServiceRowId::Sound, ServiceRowId::ActiveStk,
                                   ServiceRowId::APIMgr })
        TakeDown(*registry, id);
    return true;
}

void ThisComponent::TakeDown(APIMgrI& registry, ServiceRowId id)
{
    const ServiceRow& row = m_table[id];
    // Version 1 is asked for explicitly: a service registered under another version is not found
    // and stays as it is.
    const Handle<ServiceInterfaceI> service = registry.GetAPI(row.name, 1);
    if (!service) return;
    if (row.beforeUnregister) row.beforeUnregister(*service);
    // Unregistered before OnStop, so lookups no longer find a service that is stopping. The local
    // handle keeps the object alive in between.
    registry.UnregisterAPI(service);
    service->OnStop();
}

void ThisComponent::OnHPMsg(std::uint32_t msgId, void*, const Json::Value&)
{
    if (msgId != MsgComponentsStarted) return;
    const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    instructions->ReloadInstructs({});
}

}  // namespace Veko::Platform
