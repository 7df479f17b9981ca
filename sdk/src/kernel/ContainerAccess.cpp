#include "sdk/kernel/ContainerAccess.h"

#include "platform/paths.h"

namespace Veko::Kernel {

std::atomic<Interface::ContainerI*> g_container { nullptr };
std::atomic<Interface::ComponentI*> g_component { nullptr };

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
