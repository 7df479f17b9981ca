// How a library reaches its container, and the installation's folders.
//
// Each library links its own hidden copy of the SDK, so each has its own pair of globals. The
// component's constructor sets them on the loading thread before any other code of the library
// runs, the last one made clears them as it ends; other threads only read them. The container
// global holds no reference: the host keeps its container alive while any library is loaded.
//
// Libraries are never unmapped, so a library may meet a second container (tests start several
// in one process) or be loaded again into the same one: each time its container or component
// changes, the generation counts up, and the getters hand out nothing they kept under another.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "sdk/core/Handle.h"
#include "sdk/kernel/ComponentI.h"
#include "sdk/kernel/ContainerI.h"

namespace Veko::Kernel {

extern std::atomic<Interface::ContainerI*> g_container;
extern std::atomic<Interface::ComponentI*> g_component;
extern std::atomic<std::uint32_t> g_containerGeneration;

// Makes `container` this library's container in a library or program without a component of
// its own (the program, the control library); answers the one before.
Interface::ContainerI* ExchangeContainer(Interface::ContainerI* container);

}  // namespace Veko::Kernel

// A new reference to the container, or an empty handle when no component object exists.
Veko::Utility::Handle<Veko::Interface::ContainerI> GetContainer();

// The folder above the program's folder, without a trailing separator.
std::wstring GetRootFolder();
std::wstring GetCfgFolder();
std::wstring GetDataFolder();
// The running program's file name without folder and extension.
std::wstring GetModuleFileTitle();
