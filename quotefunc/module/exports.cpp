// The library's exports, CreateComponent and DestroyComponent, and its application objects:
// the component's, then the option strategy module's (one file, so their order is fixed).
#include "options/strategy/engine/OptionStrategyApp.h"
#include "shell/ThisComponent.h"
#include "shell/ZRFuncApp.h"

VEKO_EXPORT_COMPONENT(zrfunc::ThisComponent)

namespace {

zrfunc::CZRFuncApp theApp;
zrfunc::stgy::COptionStrategyTradeV1App theStrategyApp;

}  // namespace
