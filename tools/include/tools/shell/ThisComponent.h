// ThisComponent: the tools component. For now Start registers one service, the keyboard
// wizard's search popup "Veko.Platform.Service.SearchUIInterface"; Stop closes its popup and
// unregisters it. The tools shell's instructions and the alarm services join here.
//
// Threads: Start, Stop and the destructor on the container's thread, which is the user-interface
// thread; the members are written only by them.
#pragma once

#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

namespace zrtools {

class SearchUIInterface;

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

private:
    Veko::Utility::Handle<SearchUIInterface> m_search;
};

}  // namespace zrtools
