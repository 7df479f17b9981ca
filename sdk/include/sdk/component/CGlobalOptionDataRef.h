// A data reference on one option tree of the global option service: while any handle to it
// lives, the service's lock is held by the thread that obtained it, so the tree may be read
// and changed in place. Release the last handle on that same thread. Changes made here stay
// in memory: they are not saved and announce nothing.
#pragma once

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko {

class CGlobalOptionDataRef : public virtual Utility::Shared {
public:
    // The selected tree itself, never null.
    virtual Json::Value* GetValue() = 0;
};

}  // namespace Veko
