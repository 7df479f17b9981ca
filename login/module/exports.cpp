// The library's exports, CreateComponent and DestroyComponent, and its application object.
#include "component/ThisComponent.h"
#include "component/ZRLoginApp.h"

VEKO_EXPORT_COMPONENT(Veko::Login::ThisComponent)

namespace {

Veko::Login::CZRLoginApp theApp;

}  // namespace
