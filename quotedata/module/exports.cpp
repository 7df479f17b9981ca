// The library's exports: CreateComponent and DestroyComponent, by name.
#include "component/ThisComponent.h"

VEKO_EXPORT_COMPONENT(Veko::DataMgr::ThisComponent)
