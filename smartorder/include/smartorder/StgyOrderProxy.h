// StgyOrderProxy: the chase engine's own message and quote proxies (user data "StgyOrderProxy",
// which names no instance, so the platform drops what reaches it), and the order functions over
// the entity accounts. The functions keep no state and run on any thread.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/EntityAccountI.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class StrategyMsgProxy;
class StgyQuoteProxy;

class StgyOrderProxy {
public:
    StgyOrderProxy();
    virtual ~StgyOrderProxy();
    StgyOrderProxy(const StgyOrderProxy&) = delete;
    StgyOrderProxy& operator=(const StgyOrderProxy&) = delete;

    bool Init();
    StgyQuoteProxy* QuoteProxy() const { return m_quoteProxy.get(); }

private:
    std::unique_ptr<StrategyMsgProxy> m_msgProxy;
    std::unique_ptr<StgyQuoteProxy> m_quoteProxy;
};

// An entity account's order id in the trade fields is "65".
Utility::Handle<Interface::EntityAccountI> GetEntityAccount(const Json::Value& eAccountId);
Utility::Handle<Interface::VirtualAccountI> GetVirtualAccount(const Json::Value& vAccountId);
// The first order row of the account with that order id; null when none.
Json::Value FindOrder(const std::wstring& orderId, const Json::Value& eAccountId);
// The status text ("157" + "--" + "163"); the outputs stay as they were without the account or
// its orders.
std::wstring GetOrderStatus(const Json::Value& eAccountId, const std::wstring& orderId, std::wstring& statusCode,
                            int& orderVolume, int& tradedVolume);
// The answer of the order query (6019), sent as [null, {"65": order id}]; null without the account.
Json::Value QueryOrder(const std::wstring& orderId, const Json::Value& eAccountId);
// {"Status": sent, "5": request number, "1": return code}; nothing is sent without the account
// or the order's row.
Json::Value CancelOrder(const std::wstring& orderId, const Json::Value& eAccountId);

}  // namespace Veko::AutoOrder
