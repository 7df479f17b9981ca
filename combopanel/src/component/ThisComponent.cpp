/*
 * Registers the library's window provider and instruction provider with their services on start
 * and withdraws them in reverse order on stop. The services are looked up by name each time, and
 * one that is absent is skipped without failing the call. The members keep the registered handles,
 * because Stop must hand back the same objects that Start registered.
 */
#include "combopanel/component/ThisComponent.h"

#include <utility>

#include "combopanel/component/CWProvider.h"
#include "combopanel/component/InstructProvider.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace vktframe {

namespace {

using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

Handle<Interface::ContentWindowSvcI> ContentWindowService()
{
    return Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}

Handle<Interface::InstructSvcI> InstructService()
{
    return Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

}  // namespace

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Start()
{
    if (const auto windows = ContentWindowService()) {
        m_windowProvider = Handle<Interface::ContentWindowProviderI>(new CWProvider());
        if (m_windowProvider) windows->RegisterProvider(m_windowProvider);
    }
    if (const auto instructions = InstructService()) {
        m_instructProvider = Handle<Interface::InstructProviderI>(new InstructProvider());
        if (m_instructProvider) instructions->RegisterProvider(m_instructProvider, {});
    }
    return true;
}

bool ThisComponent::Stop()
{
    // Both conditions matter: the service may have gone since Start, or may have been absent then,
    // which leaves no provider to withdraw.
    if (const auto instructions = InstructService(); instructions && m_instructProvider) {
        instructions->UnregisterProvider(m_instructProvider, {});
        m_instructProvider = {};
    }
    if (const auto windows = ContentWindowService(); windows && m_windowProvider) {
        windows->UnregisterProvider(m_windowProvider);
        m_windowProvider = {};
    }
    return true;
}

}  // namespace vktframe
