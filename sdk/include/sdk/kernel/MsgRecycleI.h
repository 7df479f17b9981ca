// The recycler that frees the data of a high-performance message once every handler has seen it.
#pragma once

#include <cstdint>

#include "sdk/core/Shared.h"

namespace Veko::Interface {

class MsgRecycleI : public virtual Utility::Shared {
public:
    // Called once per message, after the last handler returned, on the delivering thread.
    virtual void Recycle(std::uint32_t msgId, void* data) = 0;
};

}  // namespace Veko::Interface
