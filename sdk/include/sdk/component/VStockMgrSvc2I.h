// The virtual-contract service, "Veko.Platform.Service.VStockMgrSvc2": spread contracts made of
// legs of other instruments. It is provided outside the terminal; nothing here registers it,
// and callers skip what needs it when it is missing. The slot order is shared by every
// library: extend only at the end, never reorder.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"
#include "sdk/quote/MarketData.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

namespace Veko::Interface {

// One leg of a virtual contract: the instrument, its direction (0 the first leg, 1 the others)
// and its quantity (its weight in the contract's price).
struct VStockLeg {
    STKPTR key;
    std::int32_t direction { 0 };
    double quantity { 0 };
};

// Slots 1, 5 and 7 to 9 stay reserved for the virtual-contract manager's own windows, which
// first call them.
class VStockMgrSvc2I : public virtual ServiceInterfaceI {
public:
    // Makes a virtual contract of the legs: `key` gets its key, with a market identifier of 0 or
    // more when it was made. `market` holds the market's times, `group` its kind (Flag), book
    // depth and trading periods, `item` its record (Name, PriceRate, Deci ...); `definition`
    // gives "Type", "CalcType" and "Express" (the price formula over the legs a, b ...).
    virtual void CreateVStock(STKPTR& key, const BaseMarketData& market, const MarketGroup& group, const BaseItemData& item,
                              const std::vector<VStockLeg>& legs, const Json::Value& definition,
                              const Json::Value& options) = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    // True for one of the service's virtual (spread) contracts.
    virtual bool IsVirtualContract(const STKPTR& key) = 0;
    virtual void Reserved5() = 0;
    virtual std::vector<VStockLeg> GetLegs(const STKPTR& key) = 0;
    virtual void Reserved7() = 0;
    virtual void Reserved8() = 0;
    virtual void Reserved9() = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void Reserved13() = 0;
    // Fills `info` for the contract; its "Express" is the spread formula.
    virtual void GetVStockInfo(Json::Value& info, const STKPTR& key) = 0;
};

}  // namespace Veko::Interface
