// The library's one export, CreateComponent (the component ends when the container releases
// its last handle, so there is no DestroyComponent), and its application object.
#include "combopanel/component/ThisComponent.h"
#include "combopanel/component/VKTFrameApp.h"

extern "C" __attribute__((visibility("default"))) Veko::Interface::ComponentI* CreateComponent(
    Veko::Utility::Handle<Veko::Interface::ContainerI> container)
{
    return Veko::Kernel::NewComponent<vktframe::ThisComponent>(std::move(container));
}

namespace {

vktframe::CCWVKTFrameApp theApp;

}  // namespace
