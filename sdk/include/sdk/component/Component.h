// Component: the base of every library's component object, and the two functions every
// component library exports (VEKO_EXPORT_COMPONENT).
//
// The container loads the library, calls CreateComponent with its own handle, sets the
// configuration and drives the life cycle. The constructor points the library's two globals at
// the container and at itself; the destructor clears them, after which every SDK access to the
// kernel in this library quietly does nothing. A library constructs exactly one component.
//
// Threads: the globals are written on the loading thread before any other code of the library
// runs; the configuration is read and written under m_configLock only.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "sdk/component/MsgHandler.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/kernel/ComponentI.h"
#include "sdk/kernel/ContainerI.h"

namespace Veko::Kernel {

class Component : public Interface::ComponentI, public MsgHandler {
public:
    explicit Component(Utility::Handle<Interface::ContainerI> container);
    ~Component() override;

    // Each answers true; components override them to create, register and release their
    // services and message registrations.
    bool Initialize() override;
    bool Uninitialize() override;
    bool Start() override;
    bool Stop() override;
    bool Hook(std::int32_t value) override;

    // The container sets the descriptor, with "ModuleFilePath" added, before Initialize.
    void SetConfig(const Json::Value& configuration);
    // A copy, taken under the lock.
    Json::Value GetConfig() const;

protected:
    Json::Value m_config;
    mutable Utility::RecMutex m_configLock;
};

// The library's component class T, in zero-filled memory; null when the memory is not there.
// The object starts unreferenced: the container takes the first handle.
template <class T>
Interface::ComponentI* NewComponent(Utility::Handle<Interface::ContainerI> container)
{
    void* memory = ::operator new(sizeof(T), std::nothrow);
    if (!memory) return nullptr;
    std::memset(memory, 0, sizeof(T));
    try {
        return static_cast<Interface::ComponentI*>(new (memory) T(std::move(container)));
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

}  // namespace Veko::Kernel

// What the container finds in a component library, by name.
using CreateComponentFn = Veko::Interface::ComponentI* (*)(Veko::Utility::Handle<Veko::Interface::ContainerI>);
using DestroyComponentFn = void (*)(Veko::Interface::ComponentI*);

// Defines the library's two exports for its component class. DestroyComponent deletes the
// object at once, whatever its count; the container never calls it.
#define VEKO_EXPORT_COMPONENT(ComponentClass)                                                              \
    extern "C" __attribute__((visibility("default"))) ::Veko::Interface::ComponentI* CreateComponent(     \
        ::Veko::Utility::Handle<::Veko::Interface::ContainerI> container)                                  \
    {                                                                                                      \
        return ::Veko::Kernel::NewComponent<ComponentClass>(std::move(container));                        \
    }                                                                                                      \
    extern "C" __attribute__((visibility("default"))) void DestroyComponent(                               \
        ::Veko::Interface::ComponentI* component)                                                          \
    {                                                                                                      \
        delete component;                                                                                  \
    }
