// StrategyMsgDelegate: the strategy platform's message handler, "Veko.StrategyManage.MsgDelegate"
// in the kernel container. Strategies point message proxies at it with the user data
// {"StrategyID": their instance's identifier}; it turns each message into a TMsgParam and
// queues it on the manager's pool, so no strategy runs on a message centre's thread. Quote
// pushes become 10000851 (30001), 10000852 (30002) and 10000853 (30003), converted inside the
// call: the push record lives only during it.
//
// Threads: the centres' workers, or a proxy's caller, several at once. It keeps only a weak
// reference to the manager that made it: once that manager is gone, messages are dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/component/MsgHandler.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/StrategyI.h"

namespace Veko::Strategy {

class StrategyManager;

inline constexpr const wchar_t* StrategyMsgDelegateName = L"Veko.StrategyManage.MsgDelegate";

inline constexpr std::uint32_t MsgStrategyQuote = 10000851;
inline constexpr std::uint32_t MsgStrategyRequestData = 10000852;
inline constexpr std::uint32_t MsgStrategySeriesData = 10000853;

class StrategyMsgDelegate : public Kernel::MsgHandler {
public:
    explicit StrategyMsgDelegate(std::weak_ptr<StrategyManager> manager);

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // The message of a quote push: {"Stock", "IsNewStatic", "IsNewTick", "IsNewQuote"} and,
    // with a quote block, "ExtData" {"Now", "Volume", "BuyPrice", "BuyVolume", "SellPrice",
    // "SellVolume"} (prices in the block's integer units, volumes real).
    static Json::Value QuoteMessage(const QuotePush& push);

private:
    void Dispatch(TMsgParam message);

    std::weak_ptr<StrategyManager> m_manager;
};

}  // namespace Veko::Strategy
