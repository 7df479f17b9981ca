// The virtual-contract service, "Veko.Platform.Service.VStockMgrSvc2": spread contracts made of
// legs of other instruments. It is provided outside the terminal (the trade stand-in registers
// one); callers skip what needs it when it is missing. The slot order is shared by every
// library: extend only at the end, never reorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"
#include "sdk/quote/MarketData.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

namespace Veko::Interface {

// One leg of a virtual contract: the instrument, its direction (0 buy, 1 sell) and its quantity
// (its weight in the contract's price).
struct VStockLeg {
    STKPTR key;
    std::int32_t direction { 0 };
    double quantity { 1.0 };
};

// The kind of the user's own virtual contracts: the "Type" of their definition and the type of
// their market (`BaseMarketData::Identifier1`).
inline constexpr std::int32_t UserVStockKind = 10001;

class VStockMgrSvc2I : public virtual ServiceInterfaceI {
public:
    // Makes a virtual contract of the legs: `key` gets its key, with a market identifier of 0 or
    // more when it was made. `market` holds the market's times, `group` its kind (Flag), book
    // depth and trading periods, `item` its record (Name, PriceRate, Deci ...); `definition`
    // gives "Type", "CalcType" and "Express" (the price formula over the legs a, b ...).
    virtual void CreateVStock(STKPTR& key, const BaseMarketData& market, const MarketGroup& group, const BaseItemData& item,
                              const std::vector<VStockLeg>& legs, const Json::Value& definition,
                              const Json::Value& options) = 0;
    // Deletes one of the user's virtual contracts.
    virtual void DeleteVStock(const STKPTR& key) = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    // True for one of the service's virtual (spread) contracts.
    virtual bool IsVirtualContract(const STKPTR& key) = 0;
    // The keys of the contracts of one kind (UserVStockKind: the user's), in the service's order.
    virtual void GetVStockList(std::vector<STKPTR>& keys, std::int32_t kind) = 0;
    virtual std::vector<VStockLeg> GetLegs(const STKPTR& key) = 0;
    // The contract's stored record and its two texts (name and formula); asked before a rename.
    virtual void QueryVStock(const STKPTR& key, Json::Value& record, std::wstring& name, std::wstring& express) = 0;
    // {"System": true} for a spread the system defines.
    virtual void GetVStockOptions(Json::Value& options, const STKPTR& key) = 0;
    virtual void RenameVStock(const STKPTR& key, const std::wstring& name) = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void Reserved13() = 0;
    // Fills `info` for the contract; its "Express" is the spread formula.
    virtual void GetVStockInfo(Json::Value& info, const STKPTR& key) = 0;
};

}  // namespace Veko::Interface
