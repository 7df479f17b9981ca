// The library's exports: CreateComponent and DestroyComponent, by name.
#include "quotecom/component/this_component.h"

VEKO_EXPORT_COMPONENT(Veko::QuoteCom::ThisComponent)
