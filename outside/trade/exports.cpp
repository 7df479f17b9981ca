// The stand-in library's exports: CreateComponent and DestroyComponent, by name.
#include "TradeComponent.h"

VEKO_EXPORT_COMPONENT(Veko::TradeStandIn::TradeComponent)
