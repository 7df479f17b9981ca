// The library's exports, CreateComponent and DestroyComponent, and its application object.
#include "tools/shell/ThisComponent.h"
#include "tools/shell/ZRToolsApp.h"

VEKO_EXPORT_COMPONENT(zrtools::ThisComponent)

namespace {

zrtools::CZRToolsApp theApp;

}  // namespace
