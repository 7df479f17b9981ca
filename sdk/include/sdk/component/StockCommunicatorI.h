// Offered by windows that take a change of instrument directly, besides or instead of an
// activity record through Do2I. User-interface thread; the slot order is shared by every
// library: never reorder.
#pragma once

#include <string>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko {
class STKPTR;
}

namespace Veko::Interface {

class StockCommunicatorI : public virtual Utility::Shared {
public:
    // `block` names the block the instrument was picked from (may be empty); `extra` is the
    // sender's options record, or null.
    virtual void OnStockChange(const STKPTR& stock, const std::wstring& block, const Json::Value& extra) = 0;
};

}  // namespace Veko::Interface
