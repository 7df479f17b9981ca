// ThisComponent: the combination panel component (VKTFrame). Start registers its content-window
// provider with the content-window service and its instruction provider with the instruction
// service; Stop unregisters and releases them, so a later Start makes fresh ones. A missing
// service skips only its own step. It registers no message numbers.
//
// Threads: Start, Stop and the destructor on the container's thread, the user-interface thread.
#pragma once

#include "sdk/component/Component.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/core/Handle.h"

namespace vktframe {

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

private:
    Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> m_windowProvider;
    Veko::Utility::Handle<Veko::Interface::InstructProviderI> m_instructProvider;
};

}  // namespace vktframe
