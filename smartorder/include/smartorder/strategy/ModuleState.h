// The plug-in library's own state: how often the strategy platform initialised it and the
// container it was first given, through which every service look-up of the library runs.
//
// Threads: the platform's loading and unloading thread only; the count and the container are
// plain values.
#pragma once

#include <cstdint>

namespace Veko::Interface {
class ContainerI;
}

namespace Veko::AutoOrder {

class ModuleState {
public:
    // Adds one initialisation; the first (or the first after every release) keeps `container`,
    // a null one never. True when `container` was kept.
    bool Init(Interface::ContainerI* container);
    void Release();
    std::int32_t Count() const { return m_count; }
    Interface::ContainerI* Container() const { return m_container; }

private:
    std::int32_t m_count { 0 };
    Interface::ContainerI* m_container { nullptr };
};

// The library's one module state.
ModuleState& TheModule();

}  // namespace Veko::AutoOrder
