// The trade contract service, "Veko.Platform.Service.VKTContract": maps a trade contract of an
// account to the quote instrument that stands for it. Provided by the trade add-ins; callers
// look it up at every use and skip their call when it is missing.
//
// The slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include <string>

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
    // Kept for the contract operations the trade add-ins' callers still lack, so that the slots
    // after them stay where the add-ins expect them.
    virtual void ReservedContractSlot2() {}
    virtual void ReservedContractSlot3() {}
    virtual void ReservedContractSlot4() {}
    virtual void ReservedContractSlot5() {}
    virtual void ReservedContractSlot6() {}
    virtual void ReservedContractSlot7() {}
    virtual void ReservedContractSlot8() {}
    virtual void ReservedContractSlot9() {}
    virtual void ReservedContractSlot10() {}
    virtual void ReservedContractSlot11() {}
    virtual void ReservedContractSlot12() {}
    // True when the code names a combination (spread) contract; false by default.
    virtual bool IsCombinationCode(const std::wstring&) { return false; }
};

}  // namespace Veko::Interface
