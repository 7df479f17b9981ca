// The library's one export: CreateComponent, by name. The cloud component has no
// DestroyComponent: the container never calls it, and the component ends with its last handle.
#include "component/ThisComponent.h"

extern "C" __attribute__((visibility("default"))) Veko::Interface::ComponentI* CreateComponent(
    Veko::Utility::Handle<Veko::Interface::ContainerI> container)
{
    return Veko::Kernel::NewComponent<zrcloud::ThisComponent>(std::move(container));
}
