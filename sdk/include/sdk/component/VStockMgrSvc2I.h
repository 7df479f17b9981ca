// The virtual-contract service, "Veko.Platform.Service.VStockMgrSvc2": spread contracts made of
// legs of other instruments. It is provided outside the terminal; nothing here registers it,
// and callers skip what needs it when it is missing. The slot order is shared by every
// library: extend only at the end, never reorder.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

// One leg of a virtual contract: the instrument, its count and its ratio.
struct VStockLeg {
    STKPTR key;
    std::int32_t count { 0 };
    double ratio { 0 };
};

class VStockMgrSvc2I : public virtual ServiceInterfaceI {
public:
    virtual void Reserved0() = 0;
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
