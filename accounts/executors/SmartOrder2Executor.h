// SmartOrder2Executor: the second-generation smart order. It places nothing itself: it checks and
// completes the action's "SmartOrderItem" (minimum price tick, scaled split, close-today-first
// split), hands it to the smart-order plug-in with 58007176 and stays "Started"; a cancel goes to
// the plug-in with 58007172. The detail is read from the records the plug-in keeps.
//
// Threads: Prepare, Start and Cancel run on the caller's thread; the detail on any thread. The
// completed item is stored under the executor lock, so a detail query or a registry listing never
// reads the record while it changes; nothing is posted while that lock is held.
#pragma once

#include <cstdint>
#include <memory>

#include "executors/StrategyOrderExecutor.h"
#include "virtual/actions/TradeActionMgr.h"
#include "virtual/ordersets/OrderSets.h"

namespace Veko::Account {

inline constexpr std::uint32_t SmartOrderCancelMsg = 58007172;
inline constexpr std::uint32_t SmartOrderItemMsg = 58007176;

class SmartOrder2Executor : public StrategyOrderExecutor {
public:
    SmartOrder2Executor(Json::Value accountId, Json::Value record);
    ~SmartOrder2Executor() override;

    bool CanStart() override { return Prepare(); }
    void Start() override;
    void Cancel(const Json::Value& option) override;
    Json::Value GetStrategyOrderDetail() override { return GetItemDetail(GetStrategyData()); }

    virtual bool Prepare();
    // The stored item under the id's text, each re-order's record put in as its "Status".
    virtual Json::Value GetItemDetail(const Json::Value& itemId);

    // False for a market order that asks for chase orders.
    bool CheckPriceType(const Json::Value& item);
    bool FillMiniPriceTick(const Json::Value& item, double& tick);
    bool GetMiniPriceTick(const Json::Value& entityAccountId, const Json::Value& contract, double& tick);
    bool GetCloseTodayPositions(const Json::Value& item, std::int32_t& today, std::int32_t& yesterday);

    // Completes the item: the tick, the scaled split, the close-today-first split. `refuseEmpty`
    // refuses close-today-first without any position (a single order does, a leg does not).
    // Answers false when the item is refused; `changed` says whether the item was changed.
    bool CompleteItem(Json::Value& item, bool refuseEmpty, bool& changed);

protected:
    // A member read as an item's own texts: a string as it stands, anything else by its text.
    static std::wstring ItemText(const Json::Value& record, const wchar_t* member);
    // Sets the strategy data and the record's "StrategyOrderID" to `id`; answers the VAccountInfo
    // to send, with the record's trade-plan id (when valid) and the account id added.
    Json::Value HandOver(const Json::Value& id, Json::Value info);
    // Hands the action data's item `member` to the plug-in as `msgId` {"Action": 2, member: the
    // item with its VAccountInfo, and `body`'s own members}, then reports "Started".
    void PostHandOver(const wchar_t* member, std::uint32_t msgId, Json::Value body);
    // Asks the plug-in to cancel the handed-over item of `type` (1 an order, 2 a combination).
    void PostCancel(int type, const Json::Value& option);
    // Replaces the action data's member under the executor lock.
    void StoreActionMember(const wchar_t* member, const Json::Value& value);

    std::unique_ptr<SmartOrderItemSet> m_items;
    std::unique_ptr<ReorderItemSet> m_reorders;
};

// The factory's maker for "InsertSmartOrder2".
TradeActionMgr::ExecutorHandle MakeSmartOrder2Executor(Json::Value&& accountId, Json::Value&& record);

// FixSplit's volume of a scaled split: volume × rate toward zero, at least 1; a non-finite or
// negative rate reads as 0.0 and the product is clamped to the 32-bit range.
std::int32_t ScaledSplitVolume(std::int32_t volume, double rate);

}  // namespace Veko::Account
