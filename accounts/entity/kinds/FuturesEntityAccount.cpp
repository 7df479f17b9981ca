#include "entity/kinds/FuturesEntityAccount.h"

#include <utility>

#include "entity/billing/CommonFunc.h"
#include "entity/books/AveragePrices.h"
#include "entity/books/BookRecords.h"
#include "entity/kinds/FuturesKeys.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::Account {

namespace {

constexpr int ExercisableVolumeQuery = 6102;
constexpr int FuturesExecOrderQuery = 6103;
constexpr std::int32_t FuturesTradePushCode = 3013;
const wchar_t* const ExecOrderDataType = L"ExecOrder";

// Every GetData and Request of the account asks it: the text is made once.
bool IsExecOrderType(const Json::Value& type)
{
    static const Json::Value execOrder(ExecOrderDataType);
    return type == execOrder;
}

bool IsTodaySplitFilter(const Json::Value& filter)
{
    if (!filter.isObject() || !filter.isMember(L"54")) return false;
    return filter[L"54"] == Json::Value(L"SHFE") || filter[L"54"] == Json::Value(L"INE");
}

// A sell that closes or a buy that opens: both change the long positions exercise orders freeze.
bool TouchesLongPosition(const Json::Value& order)
{
    const std::wstring direction = KindMemberText(order, L"112", L"");
    const std::wstring openClose = KindMemberText(order, L"117", L"");
    if (direction == L"1") return openClose == L"1" || openClose == L"2";
    return direction == L"0" && openClose == L"0";
}

}  // namespace

FuturesEntityAccount::FuturesEntityAccount()
    : productLookups(FuturesProductTest::ServiceLookups([this](const Json::Value& key) { return FindSTKPTR(key); }))
{
    contractDB.SetContractHardMap(::GetJPathValue(ContractHardMapPath));
}

Json::Value FuturesEntityAccount::GetData(const Json::Value& type, const Json::Value& parameters)
{
    if (IsExecOrderType(type)) return execOrders.GetExecOrders(parameters);
    return ExecOrderEntityAccount::GetData(type, parameters);
}

Json::Value FuturesEntityAccount::Request(const Json::Value& function, const Json::Value& parameters,
                                          const Json::Value& options)
{
    if (function != Json::Value(ExercisableVolumeQuery))
        return ExecOrderEntityAccount::Request(function, parameters, options);
    const Json::Value answer = AnswerExercisableVolume(parameters);
    if (answer.isNull()) {
        Json::Value none(Json::arrayValue);
        none.append(Json::Value());
        PostRawAnswer(none);
        return {};
    }
    PostRawAnswer(answer);
    return answer[0u];
}

Json::Value FuturesEntityAccount::RefreshData(const Json::Value& type, const Json::Value& parameters,
                                              const Json::Value& options)
{
    if (IsExecOrderType(type)) return Request(Json::Value(FuturesExecOrderQuery), parameters, options);
    return ExecOrderEntityAccount::RefreshData(type, parameters, options);
}

Json::Value FuturesEntityAccount::AnswerExercisableVolume(const Json::Value& parameters)
{
    if (!parameters.isArray() || parameters.size() < 2) return {};
    const Json::Value& asked = parameters[1u];
    const Json::Value contract = EnsureCommonFunc().MakeContractKey(asked);
    std::int64_t total = 0;
    // Without a contract the filter would be every long position of the account.
    if (contract.isObject()) {
        Json::Value filter = contract;
        filter[L"112"] = L"0";
        if (KindMemberText(contract, L"54", L"") == L"SHFE" && asked.isObject() && asked.isMember(L"742"))
            filter[L"742"] = asked[L"742"];
        // The brokers write the codes of these exchanges in lower case ("au2704C580"), and the
        // contract key is upper-cased: codes compare ignoring case, or nothing would ever count.
        Matrix::CAutoLock guard(accountLock);
        if (positionCache.isArray())
            for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i)
                if (RecordMatchesMembers(positionCache[i], filter)) total += KindLeadingInt(positionCache[i], L"137");
    }
    Json::Value header(Json::objectValue);
    header[L"1"] = L"0";
    header[L"3"] = std::to_wstring(ExercisableVolumeQuery);
    header[L"5"] = CreateGuidString();
    header[L"6"] = L"1";
    header[L"7"] = L"1";
    Json::Value record = contract.isObject() ? contract : Json::Value(Json::objectValue);
    record[L"262"] = std::to_wstring(total);
    Json::Value answer(Json::arrayValue);
    answer.append(std::move(header));
    answer.append(std::move(record));
    return answer;
}

bool FuturesEntityAccount::IsCombinationLeg(const Json::Value& contract)
{
    std::wstring exchange, code;
    if (!EnsureCommonFunc().MakeContractKeyTexts(contract, exchange, code)) return false;
    Matrix::CAutoLock guard(accountLock);
    // Reading every position's texts on each trade push cost as much as the rest of the
    // futures booking; the index is read instead, built again only when the cache was written.
    const Json::ArrayIndex size = positionCache.isArray() ? positionCache.size() : 0;
    if (!combinationPositions.IsCurrent(positionCacheGeneration, size))
        combinationPositions.Rebuild(positionCache, positionCacheGeneration);
    return combinationPositions.HoldsLeg(exchange, code);
}

bool FuturesEntityAccount::OnOrderPush(Json::Value& push)
{
    if (!ExecOrderEntityAccount::OnOrderPush(push)) return false;
    const std::wstring number = KindMemberText(push[1u], L"65", L"");
    Matrix::CAutoLock guard(accountLock);
    OrderEntry entry;
    Json::Value order;
    if (!FindOrderEntry(number, entry, &order) || !TouchesLongPosition(order)) return true;
    const Json::Value key = GetPositionKey(order);
    if (!key.isObject() || !positionCache.isArray()) return true;
    for (Json::ArrayIndex i = 1; i < positionCache.size(); ++i)
        if (RecordMatchesMembers(positionCache[i], key)) FreezeExecOrderVolume(positionCache[i]);
    return true;
}

bool FuturesEntityAccount::OnTradePush(Json::Value& push)
{
    if (!push.isArray() || push.size() < 2) return false;
    Json::Value& header = push[0u];
    const Json::Value& record = push[1u];
    TraceTradeText(FuturesTradePushCode, record);
    const std::wstring orderNo = KindMemberText(record, L"65", L"");
    const std::wstring tradeNo = KindMemberText(record, L"66", L"");
    if (tradeNo.empty()) return false;

    Matrix::CAutoLock guard(accountLock);
    TradeEntry known;
    const bool isKnown = FindTradeEntry(tradeNo, known);
    OrderEntry orderEntry;
    Json::Value order;
    const bool orderFound = FindOrderEntry(orderNo, orderEntry, &order);
    if (!orderFound) order = Json::Value();
    Json::Value merged = order;
    MergeRecordFields(merged, record);
    TradeEntry trade = ParseTradeRecordAndAmount(merged);
    // A repeat changes nothing, not even the refresh an unknown order would ask for.
    const auto inFlight = TakeTradeInFlight(merged);
    // A full answer holds it since its report: the push still tells the account's listeners.
    const bool answered = inFlight && (inFlight->detailBooked || inFlight->heldByPositions);
    if (!answered && isKnown && known.direction == trade.direction && CompareBookText(known.orderNo, trade.orderNo) == 0)
        return !AllowFilterPush;

    bool refreshMarked = false;
    if (!orderFound && RefreshAfterUnknownTrade) {
        MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
        refreshMarked = true;
    }
    if (order.isObject() && order.isMember(L"5") && header.isObject()) header[L"5"] = order[L"5"];
    if (!inFlight || !inFlight->detailBooked) {
        AppendAnswerRecord(6013, tradeDetailCache, merged);
        trade.index = std::int32_t(tradeDetailCache.size()) - 1;
        AddTradeEntry(trade);
    }

    if (orderFound) {
        const Json::Value contract = EnsureCommonFunc().MakeContractKey(order);
        const Json::Value info = GetContractInfo(contract);
        const bool combination =
            (info.isObject() && KindMemberText(info, L"436", L"") == L"3") || IsCombinationLeg(contract);
        if (combination && !refreshMarked) MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);

        SumFillsOfOrder(orderEntry, order);
        StoreFilledOrder(orderEntry, std::move(order));
    }
    if (!inFlight || !inFlight->heldByPositions) OnPositionChanged(merged);
    MarkTaskDue(&BaseEntityAccount::QueryFundTask);
    // The trade keeps its own fill price in "114": the virtual accounts book that member, and a
    // second fill at another price must not be booked at the order's average.
    push[1u] = merged;
    return true;
}

void FuturesEntityAccount::SumFillsOfOrder(OrderEntry& entry, Json::Value& order)
{
    const std::wstring orderNo = FieldText(order, L"65");
    if (orderNo.empty()) {
        SumOrderFills(entry, order);
        return;
    }
    // The order's own trades, not the few hundred of its contract: this was the largest part of
    // what a futures trade push costs beyond the base one.
    orderTrades.Sync(tradeDetailCache, tradeDetailCacheGeneration);
    Veko::Account::SumOrderFills(tradeDetailCache,
                                 orderTrades.Find(FieldText(order, L"54"), FieldText(order, L"63"), orderNo), entry, order);
}

void FuturesEntityAccount::StoreFilledOrder(const OrderEntry& entry, Json::Value order)
{
    const std::wstring timeKey = KindMemberText(order, L"46", L"");
    if (!orderCache.isArray()) return;
    const Json::Value key(timeKey);
    const auto at = Json::ArrayIndex(entry.index);
    // The book names the order's place in the cache; only when that record is another one's
    // (or the order has no time key) is the cache searched.
    if (entry.index >= 1 && at < orderCache.size() && !timeKey.empty()) {
        const Json::Value& cached = orderCache[at];
        if (cached.isObject() && cached[L"46"] == key) {
            orderCache[at] = std::move(order);
            return;
        }
    }
    if (timeKey.empty()) {
        StoreOrderRecord(entry.index, order);
        return;
    }
    for (Json::ArrayIndex i = 1; i < orderCache.size(); ++i) {
        const Json::Value& cached = orderCache[i];
        if (cached.isObject() && cached[L"46"] == key) orderCache[i] = order;
    }
}

Json::Value FuturesEntityAccount::GetPositionKey(const Json::Value& record) { return FuturesPositionKey(record); }

bool FuturesEntityAccount::MatchPositionKey(const Json::Value& key, const Json::Value& other)
{
    return FuturesPositionKeysMatch(key, other);
}

Json::Value FuturesEntityAccount::MakeExecOrderKeySource(const Json::Value& record)
{
    return FuturesExecOrderKeySource(record);
}

bool FuturesEntityAccount::IsMatchedProduct(const Json::Value& argument)
{
    return productTest.IsMatchedProduct(argument, productLookups);
}

bool FuturesEntityAccount::GroupPositionVolumeByToday(const Json::Value& filter, std::int64_t& today,
                                                      std::int64_t& total, std::int64_t& todayCount,
                                                      std::int64_t& totalCount)
{
    if (!IsTodaySplitFilter(filter))
        return ExecOrderEntityAccount::GroupPositionVolumeByToday(filter, today, total, todayCount, totalCount);
    today = total = todayCount = totalCount = 0;
    const Json::Value positions = GetPositions(filter);
    if (!positions.isArray()) return true;
    for (const Json::Value& position : positions) {
        const std::int64_t volume = KindLeadingInt(position, L"137");
        total += volume;
        ++totalCount;
        if (KindMemberText(position, L"742", L"0") == L"2") {
            today += volume;
            ++todayCount;
        }
    }
    return true;
}

}  // namespace Veko::Account
