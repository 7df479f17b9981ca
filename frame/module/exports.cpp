// The library's exports, CreateComponent and DestroyComponent.
#include "frame/component/ThisComponent.h"

VEKO_EXPORT_COMPONENT(zrframe::ThisComponent)
