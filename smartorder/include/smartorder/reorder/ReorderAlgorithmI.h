// The chase re-order strategy's engine as its strategy drives it: one slot per message the
// strategy routes to it, each taking the message's payload; and what the engine needs of the
// strategy that owns it (the strategy's quote proxy for live prices, its timer set for the
// re-price and final-cancel timers).
#pragma once

#include <cstdint>

#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class StgyQuoteProxy;
class TimerSet;

class ReorderAlgorithmI {
public:
    virtual ~ReorderAlgorithmI() = default;
    // MsgTimerFired 10000003 {"TimerID"}.
    virtual std::int32_t OnTimer(const Json::Value& payload) = 0;
    // EAccountResponseMsg 58007020.
    virtual std::int32_t OnAccountResponse(const Json::Value& payload) = 0;
    // ReorderCancelMsg 58007164.
    virtual std::int32_t OnReorderCancel(const Json::Value& payload) = 0;
    // EAccountConnectErrorMsg 58007125.
    virtual std::int32_t OnAccountConnectError(const Json::Value& payload) = 0;
    // ReorderRequestMsg 58007175.
    virtual std::int32_t OnReorderRequest(const Json::Value& payload) = 0;
    // TradeActionCancelMsg 58007178.
    virtual std::int32_t OnTradeActionCancel(const Json::Value& payload) = 0;
};

// The strategy that owns an engine; both may be null (no quoted price, no timer then).
class ReorderOwnerI {
public:
    virtual ~ReorderOwnerI() = default;
    virtual StgyQuoteProxy* GetQuoteProxy() = 0;
    virtual TimerSet* GetTimerSet() = 0;
};

inline constexpr std::uint32_t ReorderRequestMsg = 58007175;
inline constexpr std::uint32_t ReorderCancelMsg = 58007164;
inline constexpr std::uint32_t EAccountConnectErrorMsg = 58007125;
inline constexpr std::uint32_t TradeActionCancelMsg = 58007178;
inline constexpr std::uint32_t EAccountResponseMsg = 58007020;

}  // namespace Veko::AutoOrder
