// The trade contract service, "Veko.Platform.Service.VKTContract": maps a trade contract of an
// account to the quote instrument that stands for it. Provided by the trade add-ins; callers
// look it up at every use and skip their call when it is missing.
//
// The slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

inline constexpr const wchar_t* VKTContractSvcName = L"Veko.Platform.Service.VKTContract";

class VKTContractI : public virtual ServiceInterfaceI {
public:
    // `contract` {"ExchangeCode", "ContractCode"} of `account`; a key with MarketID -1 when the
    // contract has no instrument.
    virtual STKPTR ContractToStock(const Json::Value& account, const Json::Value& contract) = 0;
};

}  // namespace Veko::Interface
