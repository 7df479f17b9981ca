#include "sdk/component/Component.h"

#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Kernel {

using Utility::LockT;
using Utility::RecMutex;

Component::Component(Utility::Handle<Interface::ContainerI> container)
{
    g_container.store(container.get(), std::memory_order_release);
    g_component.store(this, std::memory_order_release);
    g_containerGeneration.fetch_add(1, std::memory_order_acq_rel);
}

Component::~Component()
{
    // An unloaded component may outlive its unload (a message centre still holds it as a
    // handler) and end after the library was loaded again: the globals are then the newer
    // component's, and its getters still need them.
    Interface::ComponentI* self = this;
    if (g_component.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel)) {
        g_container.store(nullptr, std::memory_order_release);
        g_containerGeneration.fetch_add(1, std::memory_order_acq_rel);
    }
}

bool Component::Initialize() { return true; }

bool Component::Uninitialize() { return true; }

bool Component::Start() { return true; }

bool Component::Stop() { return true; }

bool Component::Hook(std::int32_t) { return true; }

void Component::SetConfig(const Json::Value& configuration)
{
    LockT<RecMutex> lock(m_configLock);
    m_config = configuration;
}

Json::Value Component::GetConfig() const
{
    LockT<RecMutex> lock(m_configLock);
    return m_config;
}

}  // namespace Veko::Kernel
