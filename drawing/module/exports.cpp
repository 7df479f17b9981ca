// The library's exports, CreateComponent and DestroyComponent, and its application object.
#include "drawing/component/LineKitApp.h"
#include "drawing/component/ThisComponent.h"

VEKO_EXPORT_COMPONENT(Veko::LineKit::ThisComponent)

namespace {

Veko::LineKit::CLineKitApp theApp;

}  // namespace
