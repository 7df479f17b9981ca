// StgyQuoteProxy: a quote proxy of the quote-subscription service riding on a strategy's
// message proxy, so that the contracts it subscribes keep their quotes flowing into the quote
// table; prices are read from that table on demand (the quote functions below). Made and
// released on the platform's calling thread; Subscribe and the quote functions run on any.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/QuoteSubscriberI.h"

namespace Veko::AutoOrder {

class StrategyMsgProxy;

inline constexpr std::uint32_t StgyQuoteMsg = 38006001;

class StgyQuoteProxy {
public:
    // The message proxy is borrowed and must outlive this object.
    explicit StgyQuoteProxy(StrategyMsgProxy* msgProxy) : m_msgProxy(msgProxy) {}
    virtual ~StgyQuoteProxy();
    StgyQuoteProxy(const StgyQuoteProxy&) = delete;
    StgyQuoteProxy& operator=(const StgyQuoteProxy&) = delete;

    bool Init();
    bool Subscribe(const STKPTR& stock);

private:
    Utility::Handle<Interface::QuoteProxyI> m_quoteProxy;
    StrategyMsgProxy* m_msgProxy { nullptr };
    bool m_subscribed { true };
};

// Quote prices by kind: 1 last (the reference price before the first trade), 2 best bid,
// 3 best ask, 4 rise limit, 5 fall limit, 6 previous close, 7 previous settlement.
enum QuotePriceKind : int { LastPrice = 1, BidPrice, AskPrice, RiseLimitPrice, FallLimitPrice, PrevClosePrice, PrevSettlePrice };

// The stock an entity account maps the contract to; {-1, "", -1, -1} when it has none.
STKPTR GetStockKey(const Json::Value& eAccountId, const Json::Value& contract);
bool GetQuoteBlock(const STKPTR& stock, DynItemData& block);
bool GetQuoteItemData(const STKPTR& stock, std::shared_ptr<BaseItemData>& item);
bool IsStockSettlementPriced(const STKPTR& stock, bool& settlementPriced);
// The item's price divisor; false without the item or with a divisor of 0.
bool GetPriceUnit(const STKPTR& stock, int& unit);
bool GetQuotePrice(const STKPTR& stock, int kind, double& price);

}  // namespace Veko::AutoOrder
