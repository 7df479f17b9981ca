// The library's exports: CreateComponent and DestroyComponent, by name.
#include "ThisComponent.h"

VEKO_EXPORT_COMPONENT(Veko::Platform::ThisComponent)
