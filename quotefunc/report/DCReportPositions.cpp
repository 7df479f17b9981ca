// The position block: one row per position of the active trade account, with the stop-loss
// (3002) and stop-profit (3003) summaries of the stop conditions set on each position.
#include <algorithm>
#include <cmath>

#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::uint32_t DCPositionsTradeMsgs[] = { 58007020, 58007001, 58007055, 58007056, 58007057, 58007159 };
// The limit is absolute, not relative to the price. It serves two tests: whether a price is set at
// all, and whether two stops share one price, so that their volumes may be added.
constexpr double DCPositionsZero = 1e-12;

// A price of 0 stands for "no stop of this kind". The magnitude is tested, so a negative price
// counts as set here.
bool DCPositionsNonZero(double price) { return std::fabs(price) >= DCPositionsZero; }

// A text member, or an integral one in decimal (directions come either way); empty otherwise.
std::wstring DCPositionsText(const Json::Value& record, const wchar_t* name)
{
    if (!record.isObject() || !record.isMember(name)) return {};
    const Json::Value& value = record[name];
    if (value.isString()) return value.asString();
    // The range check comes before the conversion, so an unsigned value too large for 64 signed
    // bits gives empty text.
    if (value.isIntegral() && value.isInt64()) return std::to_wstring(value.asInt64());
    return {};
}

// Returns a reference into the record, so the record must outlive the result. The static null
// gives the failing cases something lasting to refer to, and callers can read members from it with
// their fallbacks.
const Json::Value& DCPositionsFirst(const Json::Value& record, const wchar_t* name)
{
    static const Json::Value none;
    if (!record.isObject() || !record.isMember(name)) return none;
    const Json::Value& list = record[name];
    if (!list.isArray() || list.size() == 0) return none;
    return list[0u];
}

std::wstring DCPositionsStopText(double price, int decimals, int volume)
{
    // The decimals come from the stop's own data and are kept within 0 to 10: a PriceDeci of 12
    // formats as 10, and -1 as 0.
    return DoubleToWString(std::clamp(decimals, 0, 10), price) + L"/" + std::to_wstring(volume);
}

// The entity account's key of the position (exchange, contract, direction), without "742";
// null without the account or an answer.
Json::Value DCPositionsKey(const Veko::Utility::Handle<Veko::Interface::EntityAccountI>& entity,
                           const Json::Value& exchange, const Json::Value& contract, const Json::Value& direction)
{
    // Stops and positions are matched by comparing these keys as whole JSON values, so both sides
    // must build them here. Member "742" is taken out because a difference in it alone would keep
    // a stop from finding its position.
    if (!entity) return {};
    Json::Value query(Json::objectValue);
    query[L"54"] = exchange;
    query[L"63"] = contract;
    query[L"112"] = direction;
    Json::Value key = entity->GetData(Json::Value(L"GetPositionKey"), query);
    if (key.isNull()) return {};
    if (key.isObject()) key.removeMember(L"742");
    return key;
}

// The handle may be empty. Callers pass it on unchecked, because DCPositionsKey answers null for
// an empty one and the stop or position is then passed over.
Veko::Utility::Handle<Veko::Interface::EntityAccountI> DCPositionsEntity(const Json::Value& account)
{
    const auto accounts = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!accounts || !account.isObject() || !account.isMember(L"EAccountID")) return {};
    return accounts->GetEntityAccount(account[L"EAccountID"]);
}

}  // namespace

// Lists the stops of the virtual account, keeps the live ones placed for this entity account, and
// folds those with the same position key into one entry. An entry holds the kept price and volume
// of each kind besides the display texts, because later stops are compared with the numbers. A
// missing service or account gives an empty map, which GetPositions takes as "no stops".
CDCReport::StopMap CDCReport::BuildStopMap(const Json::Value& account)
{
    StopMap map;
    if (!account.isObject()) return map;
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VirtualAccountMgrI, L"VirtualAccountMgr">();
    if (!virtuals || !account.isMember(L"VAccountID")) return map;
    const auto virtualAccount = virtuals->GetVirtualAccount(account[L"VAccountID"]);
    if (!virtualAccount) return map;
    const Json::Value stops = virtualAccount->Invoke(L"EnumStopPosition", Json::Value(), Json::Value());
    if (!stops.isArray()) return map;
    const auto entity = DCPositionsEntity(account);
    // The account spells this member EAccountID, while the orders below spell it EAccountId.
    // Without it the entity handle is empty too, so no stop gets a key.
    const Json::Value& accountId = account[L"EAccountID"];

    for (Json::ArrayIndex i = 0; i < stops.size(); ++i) {
        const Json::Value& stop = stops[i];
        if (!stop.isObject()) continue;
        const Json::Value& status = stop[L"Status"];
        // A stop without an IsValid flag counts as not valid and is left out.
        if (JsonGetBool(status, L"IsTriggered", false) || !JsonGetBool(status, L"IsValid", false)) continue;
        // A level missing from the chain yields null, which the object test below rejects.
        const Json::Value order = JsonGetValue(JsonGetValue(JsonGetValue(stop, L"OrderAction", {}), L"SmartOrder", {}),
                                               L"Order", {});
        // The list belongs to the virtual account, so the order's own account decides whether the
        // stop concerns the positions shown.
        if (!order.isObject() || order[L"EAccountId"] != accountId) continue;
        const Json::Value& contract = order[L"Contract"];
        const std::wstring direction = DCPositionsText(order, L"Direction");
        const Json::Value key = DCPositionsKey(entity, JsonGetValue(contract, L"ExchangeCode", {}),
                                               JsonGetValue(contract, L"ContractCode", {}), Json::Value(direction));
        // Without this check, stops whose key is unknown would all gather under null as if they
        // were on one position.
        if (key.isNull()) continue;

        // Only the first condition is read. Its prices are fallbacks: a current price in the
        // status, where there is one, takes precedence.
        const Json::Value prices = JsonGetValue(DCPositionsFirst(stop, L"ConditionList"), L"PositionStop", {});
        double loss = JsonGetDouble(prices, L"StopLossPrice", 0);
        double profit = JsonGetDouble(prices, L"StopProfitPrice", 0);
        loss = JsonGetDouble(status, L"CurrStopLossPrice", loss);
        profit = JsonGetDouble(status, L"CurrStopProfitPrice", profit);
        const Json::Value& attach = DCPositionsFirst(stop, L"AttachObject");
        const int volume = JsonGetInt(attach, L"Volume", 0);
        const int decimals = JsonGetInt(attach, L"PriceDeci", 0);

        auto found = map.find(key);
        // The first stop of a position fills the entry directly. A kind that is not set keeps
        // price 0 and empty text, and the merge below reads that 0 as "nothing kept yet".
        if (found == map.end()) {
            Json::Value entry(Json::objectValue);
            entry[L"StopLossPrice"] = 0.0;
            entry[L"StopLossVolume"] = 0;
            entry[L"3002"] = L"";
            entry[L"StopProfitPrice"] = 0.0;
            entry[L"StopProfitVolume"] = 0;
            entry[L"3003"] = L"";
            if (DCPositionsNonZero(profit)) {
                entry[L"StopProfitPrice"] = profit;
                entry[L"StopProfitVolume"] = volume;
                entry[L"3003"] = DCPositionsStopText(profit, decimals, volume);
            }
            if (DCPositionsNonZero(loss)) {
                entry[L"StopLossPrice"] = loss;
                entry[L"StopLossVolume"] = volume;
                entry[L"3002"] = DCPositionsStopText(loss, decimals, volume);
            }
            map.emplace(key, entry);
            continue;
        }

        Json::Value& entry = found->second;
        double profitPrice = entry[L"StopProfitPrice"].asDouble();
        long long profitVolume = entry[L"StopProfitVolume"].asInt64();
        // Equal prices add up, otherwise one price wins: the lowest for direction "0", the highest
        // for "1". With direction "0", 3600 for 2 followed by 3550 for 1 leaves 3550 for 1;
        // another 3550 for 3 makes it 3550 for 4, and a later 3700 changes nothing.
        if (DCPositionsNonZero(profit) && std::fabs(profit - profitPrice) < DCPositionsZero) {
            profitVolume += volume;
        } else if (profit > 0) {
            // Direction "0" needs the extra test for a kept price of 0, since no positive price is
            // below it. For "1" any positive price is already greater.
            const bool replace = (direction == L"0" && (profit < profitPrice || !DCPositionsNonZero(profitPrice))) ||
                (direction == L"1" && profit > profitPrice);
            if (replace) profitPrice = profit, profitVolume = volume;
        }
        // The sum is formed in 64 bits and limited before it is narrowed, so adding volumes cannot
        // wrap round to a negative int.
        profitVolume = std::clamp<long long>(profitVolume, INT32_MIN, INT32_MAX);
        entry[L"StopProfitPrice"] = profitPrice;
        entry[L"StopProfitVolume"] = static_cast<int>(profitVolume);
        if (DCPositionsNonZero(profitPrice) && profitVolume > 0)
            entry[L"3003"] = DCPositionsStopText(profitPrice, decimals, static_cast<int>(profitVolume));

        double lossPrice = entry[L"StopLossPrice"].asDouble();
        long long lossVolume = entry[L"StopLossVolume"].asInt64();
        // The loss side mirrors the profit side: direction "0" keeps the highest price, "1" the
        // lowest. With direction "1", 3400 for 1 is replaced by 3380 for 2, and a later 3450 is
        // ignored. Here it is "1" that needs the test for a kept price of 0.
        if (DCPositionsNonZero(loss) && std::fabs(loss - lossPrice) < DCPositionsZero) {
            lossVolume += volume;
        } else if (loss > 0) {
            const bool replace = (direction == L"0" && loss > lossPrice) ||
                (direction == L"1" && (loss < lossPrice || !DCPositionsNonZero(lossPrice)));
            if (replace) lossPrice = loss, lossVolume = volume;
        }
        lossVolume = std::clamp<long long>(lossVolume, INT32_MIN, INT32_MAX);
        entry[L"StopLossPrice"] = lossPrice;
        entry[L"StopLossVolume"] = static_cast<int>(lossVolume);
        if (lossPrice > 0 && lossVolume > 0)
            entry[L"3002"] = DCPositionsStopText(lossPrice, decimals, static_cast<int>(lossVolume));
    }
    return map;
}

// Null means there is nothing to show: no engine, no active account, a Lock property of 1, or an
// answer that is not an array. An account without positions may still give an empty array, and
// ShowPositionRows treats both alike.
Json::Value CDCReport::GetPositions()
{
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return {};
    const Json::Value account = engine->GetActiveAccount();
    int lock = 0;
    engine->GetProperty(L"Lock", &lock);
    if (account.isNull() || lock == 1) return {};
    Json::Value positions;
    engine->GetContractPositions(positions, account, Json::Value());
    if (!positions.isArray()) return {};

    // The stops are gathered once for the whole list, and each position then needs only its key
    // and a lookup. The entity account is fetched only when there are stops to match.
    const StopMap stops = BuildStopMap(account);
    const auto entity = stops.empty() ? Veko::Utility::Handle<Veko::Interface::EntityAccountI>()
                                      : DCPositionsEntity(account);
    for (Json::ArrayIndex i = 0; i < positions.size(); ++i) {
        Json::Value& position = positions[i];
        if (!position.isObject()) continue;
        // Both texts are set on every position object before the lookup, so a position without
        // stops shows blanks and the members always exist.
        position[L"3002"] = L"";
        position[L"3003"] = L"";
        if (stops.empty()) continue;
        // The direction goes through the same text conversion as in BuildStopMap. Otherwise a
        // numeric 0 here and a "0" there could ask for different keys.
        const Json::Value key = DCPositionsKey(entity, JsonGetValue(position, L"54", {}),
                                               JsonGetValue(position, L"63", {}),
                                               Json::Value(DCPositionsText(position, L"112")));
        if (key.isNull()) continue;
        if (const auto found = stops.find(key); found != stops.end()) {
            position[L"3002"] = found->second[L"3002"];
            position[L"3003"] = found->second[L"3003"];
        }
    }
    return positions;
}

void CDCReport::ShowPositionRows()
{
    // Clearing comes before the early returns, so a locked or missing account leaves an empty
    // report instead of the previous rows.
    rows.clear();
    rowOrder.clear();
    // Registration happens on the first call only, and before the positions are read, so a report
    // that starts without positions has asked for the trade messages as well.
    if (!positionMsgsRegistered) {
        positionMsgsRegistered = 1;
        if (m_msgHandler)
            for (const auto id : DCPositionsTradeMsgs) m_msgHandler->AddMsg(id);
    }
    const Json::Value positions = GetPositions();
    if (!positions.isArray() || positions.size() == 0) return;
    const auto contracts = Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">();
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (!contracts || !engine) return;
    const Json::Value account = engine->GetActiveAccount();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    for (Json::ArrayIndex i = 0; i < positions.size(); ++i) {
        const Json::Value& position = positions[i];
        if (!position.isObject() || !position[L"54"].isString() || !position[L"63"].isString()) continue;
        Json::Value contract(Json::objectValue);
        contract[L"ExchangeCode"] = position[L"54"];
        contract[L"ContractCode"] = position[L"63"];
        const Veko::STKPTR stock = contracts->ContractToStock(account, contract);
        // A negative MarketID marks a contract that was not resolved to an instrument. It gets no
        // row, as no quote could be looked up for it.
        if (stock.MarketID < 0) continue;
        QuoteItem row;
        row.key = stock;
        // Quotes are optional: without the service or an item, the row still appears with its
        // position data.
        if (quotes) {
            if (const auto item = quotes->GetItemData(stock)) row.item = *item;
        }
        row.position = position;
        rows.push_back(std::move(row));
        // rowOrder holds indices into rows, in display order. The index is taken from the size
        // after the push, so skipped positions leave no gaps: the third row kept gets 2, whatever
        // its place in the list.
        rowOrder.push_back(static_cast<int>(rows.size()) - 1);
    }
}

}  // namespace zrfunc
