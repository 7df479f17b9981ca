// ThisComponent: the settings component. It registers no service and no content window; Start
// registers its instruction provider with the instruction service and Stop takes it out again.
// It handles no message-centre message.
//
// Threads: Start, Stop and the destructor on the container's thread.
#pragma once

#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

namespace zrconfig {

class ZRConfigInstruct;

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

private:
    Veko::Utility::Handle<ZRConfigInstruct> m_instructions;
};

}  // namespace zrconfig
