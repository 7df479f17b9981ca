// The market and group records live in the SDK: the base quote data service's interface
// carries them.
#pragma once

#include "sdk/quote/MarketData.h"
