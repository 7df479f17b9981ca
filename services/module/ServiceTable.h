// The sixteen platform services in the order ThisComponent creates and registers them, and the
// process-wide stores that its Start and Stop create and destroy besides them.
//
// A row whose factory is null is skipped, as a service that cannot be created is: each service
// wires in its row by naming its factory (MakeService<Class>) and, when it has one, its hook.
#pragma once

#include <array>
#include <cstddef>
#include <new>

#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"

namespace Veko::Platform {

using ServiceFactory = Utility::Handle<Interface::ServiceInterfaceI> (*)();
using ServiceHook = void (*)(Interface::ServiceInterfaceI& service);
using StoreHook = void (*)();

enum class ServiceRowId : std::size_t {
    APIMgr,
    SysMgr,
    UserMgr,
    Log,
    Database,
    GlobalOption,
    PrivateOption,
    Instruct,
    Time,
    ServerManage,
    ContentWindow,
    Theme,
    MsgProxyMgr,
    Universal,
    Sound,
    ActiveStk,
};

inline constexpr std::size_t ServiceRowCount = 16;

struct ServiceRow {
    const wchar_t* name;
    ServiceFactory create { nullptr };
    // Called in place of OnStart when set.
    ServiceHook start { nullptr };
    // Stop's step right before the service leaves the registry.
    ServiceHook beforeUnregister { nullptr };
};

// Hooks of the stores other services keep for the whole process; a null hook does nothing.
struct ProcessStores {
    StoreHook startScheduleManager { nullptr };   // Start, before the time service
    StoreHook stopScheduleManager { nullptr };    // Stop, after the time service
    StoreHook prepareClientIniFiles { nullptr };  // Start, after the time service
    StoreHook createServerStores { nullptr };     // Start, before the server manager
    StoreHook destroyServerStores { nullptr };    // Stop, after the server manager
    StoreHook destroyClientIniFiles { nullptr };  // Stop, after the server stores
};

struct ServiceTable {
    std::array<ServiceRow, ServiceRowCount> rows;
    ProcessStores stores;

    const ServiceRow& operator[](ServiceRowId id) const { return rows[static_cast<std::size_t>(id)]; }
};

// The table the library's component uses.
const ServiceTable& PlatformServiceTable();

// A new T; empty when it cannot be created.
template <class T>
Utility::Handle<Interface::ServiceInterfaceI> MakeService()
{
    try {
        return Utility::Handle<Interface::ServiceInterfaceI>(new (std::nothrow) T);
    } catch (...) {
        return {};
    }
}

}  // namespace Veko::Platform
