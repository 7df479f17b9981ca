// "Veko.Platform.Service.ActiveStkService": the process-wide active stock and the stock of the
// last linkage. Every call may come from any thread; each copies under the service's lock.
#pragma once

#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

// The slot order is shared by every library: never reorder.
class ActiveStkServiceI : public virtual ServiceInterfaceI {
public:
    virtual STKPTR GetActiveStock() = 0;
    virtual void SetActiveStock(const STKPTR& stock) = 0;
    virtual void GetLinkedStock(STKPTR& stock, std::wstring& linkage) = 0;
    virtual void SetLinkedStock(const STKPTR& stock, const std::wstring& linkage) = 0;
};

}  // namespace Veko::Interface
