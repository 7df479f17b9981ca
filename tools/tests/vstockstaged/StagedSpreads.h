// What the staged spread tests share: the services they look at, and the waits (a condition
// polled until a deadline, and the same while the test thread's windows take their messages).
// The wait helper of the desktop kit lives in its X library, which these headless tests do not
// link.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"

namespace vstockstaged {

inline Veko::Utility::Handle<Veko::Interface::VStockMgrSvc2I> Manager()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
}

inline Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> Quotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// The user's contracts, in the manager's order.
inline std::vector<Veko::STKPTR> Listed()
{
    std::vector<Veko::STKPTR> keys;
    if (const auto manager = Manager()) manager->GetVStockList(keys, Veko::Interface::UserVStockKind);
    return keys;
}

inline bool Eventually(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline bool PumpedUntil(const std::function<bool()>& condition)
{
    return Eventually([&] {
        platform::headless::PumpUntilIdle();
        return condition();
    });
}

}  // namespace vstockstaged
