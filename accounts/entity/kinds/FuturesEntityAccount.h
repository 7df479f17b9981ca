// FuturesEntityAccount: the broker account of the futures exchanges "SHFE", "INE", "DCE",
// "CZCE" and "CFFEX" and their options (login field "67" = 8). On top of the exercise-order
// account it keys positions by the exchanges' rules (today's and older positions apart at
// "SHFE" and "INE", the speculation flag "119" at all five), answers the exercisable-volume
// query 6102 itself, offers the exercise orders as data type "ExecOrder", books trade pushes
// with a full refresh after trades of combination contracts and of unknown orders, and tests
// contracts against product codes. Its equivalent contract codes come from the futures entry
// of the shared data tree.
//
// Threads and locks: as the exercise-order account; the trade push holds accountLock over its
// booking, and its nested takes (IsCombinationLeg, the position change) are re-entrant.
#pragma once

#include "entity/kinds/CombinationPositions.h"
#include "entity/kinds/ExecOrderEntityAccount.h"
#include "entity/kinds/FuturesProduct.h"
#include "entity/kinds/OrderTradeRows.h"

namespace Veko::Account {

class FuturesEntityAccount : public ExecOrderEntityAccount {
public:
    static constexpr const wchar_t* ContractHardMapPath = L"jpath://KRLP/Veko/Trade/Futures/ContractHardMap";

    FuturesEntityAccount();

    // EntityAccountI.
    // "ExecOrder": the exercise orders the filter matches (null when none), or the whole list.
    Json::Value GetData(const Json::Value& type, const Json::Value& parameters) override;
    // 6102 is answered here (AnswerExercisableVolume) and comes back through the dispatch as a
    // 58007128; nothing is sent. The result is the answer's header (null for bad parameters).
    Json::Value Request(const Json::Value& function, const Json::Value& parameters, const Json::Value& options) override;
    // "ExecOrder" sends 6103 at once instead of queueing it.
    Json::Value RefreshData(const Json::Value& type, const Json::Value& parameters, const Json::Value& options) override;

    // [header, contract key with "262"]: the available volume of the contract's long positions
    // (at "SHFE" of the "742" part the parameter names), codes compared ignoring case; null
    // unless the parameters are an array of two or more.
    Json::Value AnswerExercisableVolume(const Json::Value& parameters);
    // A cached position of the contract's exchange is a combination holding the contract: its
    // code contains the contract's and "&" and is more than twice as long.
    bool IsCombinationLeg(const Json::Value& contract);

    // The kind hooks.
    // The base's booking; then the exercise freeze again on the positions an order that opens
    // a long position or closes one touches.
    bool OnOrderPush(Json::Value& push) override;
    bool OnTradePush(Json::Value& push) override;
    Json::Value GetPositionKey(const Json::Value& record) override;
    bool MatchPositionKey(const Json::Value& key, const Json::Value& other) override;
    Json::Value MakeExecOrderKeySource(const Json::Value& record) override;
    bool IsMatchedProduct(const Json::Value& argument) override;
    // "SHFE" and "INE" split by "742" ("2" today); other exchanges as the base.
    bool GroupPositionVolumeByToday(const Json::Value& filter, std::int64_t& today, std::int64_t& total,
                                    std::int64_t& todayCount, std::int64_t& totalCount) override;

private:
    // With accountLock held: the order's traded volume, average and state from its trades of
    // its own contract, as SumOrderFills sums them.
    void SumFillsOfOrder(OrderEntry& entry, Json::Value& order);
    // With accountLock held: the order's record after a fill, in its place in orderCache (the
    // records with its time key "46" when its book place holds another record).
    void StoreFilledOrder(const OrderEntry& entry, Json::Value order);

    // The combination positions of positionCache, under accountLock.
    CombinationPositionIndex combinationPositions;
    // The trade details of each order, under accountLock.
    OrderTradeRows orderTrades;
    FuturesProductTest productTest;
    FuturesProductTest::Lookups productLookups;
};

}  // namespace Veko::Account
