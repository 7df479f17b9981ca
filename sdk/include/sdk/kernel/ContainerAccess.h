// How a library reaches its container, and the installation's folders.
//
// Each library links its own hidden copy of the SDK, so each has its own pair of globals. The
// component's constructor sets them on the loading thread before any other code of the library
// runs, its destructor clears them; other threads only read them. The container global holds no
// reference: the host keeps its container alive while any library is loaded.
#pragma once

#include <atomic>
#include <string>

#include "sdk/core/Handle.h"
#include "sdk/kernel/ComponentI.h"
#include "sdk/kernel/ContainerI.h"

namespace Veko::Kernel {

extern std::atomic<Interface::ContainerI*> g_container;
extern std::atomic<Interface::ComponentI*> g_component;

}  // namespace Veko::Kernel

// A new reference to the container, or an empty handle when no component object exists.
Veko::Utility::Handle<Veko::Interface::ContainerI> GetContainer();

// The folder above the program's folder, without a trailing separator.
std::wstring GetRootFolder();
std::wstring GetCfgFolder();
std::wstring GetDataFolder();
// The running program's file name without folder and extension.
std::wstring GetModuleFileTitle();
