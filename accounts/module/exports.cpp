// The library's exports: CreateComponent and DestroyComponent, by name.
#include "module/ThisComponent.h"

VEKO_EXPORT_COMPONENT(Veko::Account::ThisComponent)
