// Data centres: the derived reference data of bonds (type 1) and options (type 2).
#pragma once

#include "sdk/core/Shared.h"

namespace Veko {

class CommonDataCenter : public virtual Utility::Shared {
public:
    ~CommonDataCenter() override = default;
    // Re-reads the centre's sources and rebuilds it.
    virtual void Reinit() = 0;
};

}  // namespace Veko
