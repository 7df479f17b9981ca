// What generation knows of one candidate combination while it tests it: per leg, the
// instrument, its expiry date and its strike, price and underlying price as integers on one
// price rate. A condition's leg variables read these values.
#pragma once

#include <cstdint>

#include "options/strategy/engine/StrategyRecords.h"
#include "sdk/quote/VirDate.h"

namespace zrfunc::stgy {

struct CombinationWork {
    ResultLeg Legs[MaxResultLegs] {};
    Veko::Utility::VirDate Expiry[MaxResultLegs] {};
    std::int32_t Strike[MaxResultLegs] {};
    std::int32_t Price[MaxResultLegs] {};
    std::int32_t UnderlyingPrice[MaxResultLegs] {};
    // 1 when the leg's instrument is no option with a known underlying.
    std::uint8_t NonOption[MaxResultLegs] {};
};

}  // namespace zrfunc::stgy
