#include "sdk/kernel/ContainerAccess.h"

#include "platform/paths.h"

namespace Veko::Kernel {

std::atomic<Interface::ContainerI*> g_container { nullptr };
std::atomic<Interface::ComponentI*> g_component { nullptr };
std::atomic<std::uint32_t> g_containerGeneration { 0 };

Interface::ContainerI* ExchangeContainer(Interface::ContainerI* container)
{
    Interface::ContainerI* const previous = g_container.exchange(container, std::memory_order_acq_rel);
    g_containerGeneration.fetch_add(1, std::memory_order_acq_rel);
    return previous;
}

}  // namespace Veko::Kernel

Veko::Utility::Handle<Veko::Interface::ContainerI> GetContainer()
{
    return Veko::Utility::Handle<Veko::Interface::ContainerI>(Veko::Kernel::g_container.load(std::memory_order_acquire));
}

std::wstring GetRootFolder() { return platform::GetInstallRoot(); }

// The canonical spelling on disk; an existing "cfg" is found as well.
std::wstring GetCfgFolder() { return platform::GetCfgFolder(); }

std::wstring GetDataFolder() { return platform::JoinPath(platform::GetInstallRoot(), L"Data"); }

std::wstring GetModuleFileTitle()
{
    const std::wstring path = platform::GetProgramPath();
    const auto slash = path.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    return name;
}
