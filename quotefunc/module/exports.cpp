// The library's exports, CreateComponent and DestroyComponent, and its application object.
#include "shell/ThisComponent.h"
#include "shell/ZRFuncApp.h"

VEKO_EXPORT_COMPONENT(zrfunc::ThisComponent)

namespace {

zrfunc::CZRFuncApp theApp;

}  // namespace
