// The process-wide active stock and the stock and text of the last linkage. Any thread may
// call; m_lock guards every field, and each get and set copies under it.
#pragma once

#include <string>

#include "sdk/component/ActiveStkServiceI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Platform {

class ActiveStkService : public Kernel::ServiceInterface, public Interface::ActiveStkServiceI {
public:
    ActiveStkService();

    STKPTR GetActiveStock() override;
    void SetActiveStock(const STKPTR& stock) override;
    void GetLinkedStock(STKPTR& stock, std::wstring& linkage) override;
    void SetLinkedStock(const STKPTR& stock, const std::wstring& linkage) override;

private:
    Utility::RecMutex m_lock;
    STKPTR m_activeStock;
    std::wstring m_linkage;
    STKPTR m_linkedStock;
};

}  // namespace Veko::Platform
