#include "settings/shell/ThisComponent.h"

#include <utility>

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "settings/shell/ZRConfigInstruct.h"

namespace zrconfig {

using Veko::Utility::Handle;

ThisComponent::ThisComponent(Handle<Veko::Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Start()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return true;
    m_instructions = Handle<ZRConfigInstruct>(new ZRConfigInstruct());
    instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(m_instructions), {});
    return true;
}

bool ThisComponent::Stop()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions && m_instructions)
        instructions->UnregisterProvider(Handle<Veko::Interface::InstructProviderI>(m_instructions), {});
    m_instructions = {};
    return true;
}

}  // namespace zrconfig
