// The smart-order strategy's engine as its strategy drives it: one slot per message the strategy
// routes to it, each taking the message's payload and answering 0 when done, -1 without its
// tables; and what the engine needs of the strategy that owns it (its timer set).
#pragma once

#include <cstdint>

#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class TimerSet;

class SmartOrderAlgorithmI {
public:
    virtual ~SmartOrderAlgorithmI() = default;
    // MsgTimerFired 10000003 {"TimerID"}.
    virtual std::int32_t OnTimer(const Json::Value& payload) = 0;
    // ComboOrderItemMsg 58007177.
    virtual std::int32_t OnComboOrderItem(const Json::Value& payload) = 0;
    // SmartOrderItemMsg 58007176.
    virtual std::int32_t OnSmartOrderItem(const Json::Value& payload) = 0;
    // ReorderStateMsg 58007200.
    virtual std::int32_t OnReorderState(const Json::Value& payload) = 0;
    // SmartOrderCancelMsg 58007172.
    virtual std::int32_t OnCancel(const Json::Value& payload) = 0;
    // SmartOrderQueryMsg 58007173.
    virtual std::int32_t OnQuery(const Json::Value& payload) = 0;
    // VAccountEstablishWaitingMsg 58007149.
    virtual std::int32_t OnPositionWaiting(const Json::Value& payload) = 0;
    // SmartOrderContinueMsg 58007108.
    virtual std::int32_t OnContinue(const Json::Value& payload) = 0;
};

// The strategy that owns a smart-order engine; its timer set may be null (no timer then).
class SmartOrderOwnerI {
public:
    virtual ~SmartOrderOwnerI() = default;
    virtual TimerSet* GetTimerSet() = 0;
};

inline constexpr std::uint32_t SmartOrderContinueMsg = 58007108;
inline constexpr std::uint32_t VAccountEstablishWaitingMsg = 58007149;
inline constexpr std::uint32_t SmartOrderCancelMsg = 58007172;
inline constexpr std::uint32_t SmartOrderQueryMsg = 58007173;
inline constexpr std::uint32_t SmartOrderItemMsg = 58007176;
inline constexpr std::uint32_t ComboOrderItemMsg = 58007177;
inline constexpr std::uint32_t ComboOrderStateMsg = 58007203;
inline constexpr std::uint32_t SmartOrderStateMsg = 58007204;
inline constexpr std::uint32_t SmartOrderReportMsg = 58007205;

}  // namespace Veko::AutoOrder
