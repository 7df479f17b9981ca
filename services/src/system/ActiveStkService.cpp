#include "system/ActiveStkService.h"

#include "sdk/core/Lock.h"

namespace Veko::Platform {

using Lock = Utility::LockT<Utility::RecMutex>;

ActiveStkService::ActiveStkService() : ServiceInterface(L"Veko.Platform.Service.ActiveStkService", 1) {}

STKPTR ActiveStkService::GetActiveStock()
{
    Lock lock(m_lock);
    return m_activeStock;
}

void ActiveStkService::SetActiveStock(const STKPTR& stock)
{
    Lock lock(m_lock);
    m_activeStock = stock;
}

void ActiveStkService::GetLinkedStock(STKPTR& stock, std::wstring& linkage)
{
    Lock lock(m_lock);
    stock = m_linkedStock;
    linkage = m_linkage;
}

void ActiveStkService::SetLinkedStock(const STKPTR& stock, const std::wstring& linkage)
{
    Lock lock(m_lock);
    m_linkedStock = stock;
    m_linkage = linkage;
}

}  // namespace Veko::Platform
