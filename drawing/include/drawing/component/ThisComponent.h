// ThisComponent: the drawing tools component. Start starts the drawing manager through the LineKit
// service's start hook and only then publishes "Veko.Platform.Service.LineKitSvr"; Stop withdraws
// the service and ends the manager through its stop hook. Before both, Start registers the
// drawing instructions with the instruction service; Stop withdraws them first.
//
// Threads: the container's thread, which is the user-interface thread.
#pragma once

#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

namespace Veko::LineKit {

class InstructProvider;

class ThisComponent : public Kernel::Component {
public:
    explicit ThisComponent(Utility::Handle<Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

private:
    Utility::Handle<InstructProvider> m_instructions;
};

}  // namespace Veko::LineKit
