// ThisComponent: the component object of ZRSvc. Start creates the platform services in the
// table's order, starts each and registers it with the API registry, and publishes the
// library's version; Stop takes them down in its own order, which is not the reverse.
//
// Threads: Start and Stop run on the thread that starts and stops the container; 10002 arrives
// synchronously on that same thread.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ServiceTable.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/Component.h"

namespace Veko::Platform {

class ThisComponent : public Kernel::Component {
public:
    explicit ThisComponent(Utility::Handle<Interface::ContainerI> container);
    // With another table, for tests.
    ThisComponent(Utility::Handle<Interface::ContainerI> container, const ServiceTable& table);

    // False only when the API registry cannot be created.
    bool Start() override;
    // False when the API registry is not found; the services then stay registered.
    bool Stop() override;

    // 10002: every listed component has started, so the instruction index is rebuilt.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

private:
    void RegisterRows(Interface::APIMgrI& registry, std::initializer_list<ServiceRowId> rows);
    void TakeDown(Interface::APIMgrI& registry, ServiceRowId row);

    const ServiceTable& m_table;
};

}  // namespace Veko::Platform
