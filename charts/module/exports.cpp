// The library's exports, CreateComponent and DestroyComponent, and its application object.
#include "charts/component/ThisComponent.h"
#include "charts/component/ZRGraphApp.h"

VEKO_EXPORT_COMPONENT(zrgraph::ThisComponent)

namespace {

zrgraph::CZRGraphApp theApp;

}  // namespace
