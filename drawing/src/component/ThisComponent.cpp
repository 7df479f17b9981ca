/*
 * Brings the drawing tools into the program and takes them out again. Start registers the
 * instruction provider and then the started service; Stop withdraws both in the same order. A
 * missing instruction service or registry only skips its part, and both methods still report
 * success.
 */
#include "drawing/component/ThisComponent.h"

#include <utility>

#include "drawing/component/InstructProvider.h"
#include "drawing/component/LineKitSvc.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::LineKit {

using Utility::Handle;

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Start()
{
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">()) {
        // Kept as a member because Stop has to hand back the very object that was registered.
        m_instructions = Handle<InstructProvider>(new InstructProvider());
        instructions->RegisterProvider(m_instructions, {});
    }
    const auto registry = GetAPIMgr();
    if (!registry) return true;
    const Handle<LineKitSvc> service(new LineKitSvc());
    // The manager is ready before any other component can find the service.
    service->OnStart();
    registry->RegisterAPI(service);
    return true;
}

bool ThisComponent::Stop()
{
    if (m_instructions)
        if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
            instructions->UnregisterProvider(m_instructions, {});
    const auto registry = GetAPIMgr();
    if (!registry) return true;
    // Asked of the registry itself: a getter's kept handle would outlive the withdrawal.
    const auto service = registry->GetAPI(LineKitServiceName, 1);
    if (!service) return true;
    // Withdrawn before it is stopped, the reverse of Start, so that nobody can look up a service
    // whose manager is already released.
    registry->UnregisterAPI(service);
    service->OnStop();
    return true;
}

}  // namespace Veko::LineKit
