/*
 * Turns the market list into download threads in two steps: the collections are read once from the
 * data tree, then each market is tested against them and against the options service. A match
 * becomes a thread bound to the run's session and is handed to the component without being
 * started.
 */
#include "business/BaseDataPlan.h"

#include "business/BusinessRun.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "threads/WorkerThreads.h"

namespace Veko::Login {

namespace {

constexpr const wchar_t* StockMarketsAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内股票";
constexpr const wchar_t* FuturesMarketsAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货";
constexpr const wchar_t* DomesticFuturesMarketsAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内期货";

Json::Value IntArray(std::initializer_list<int> values)
{
    Json::Value array(Json::arrayValue);
    for (const int value : values) array.append(value);
    return array;
}

// The thread gets the session the run holds at this moment, so the session has to be taken before
// planning.
void Add(BusinessRun& run, ThreadList& list, std::int32_t marketId, const wchar_t* dataName)
{
    run.component.AppendThread(list, ThreadSlot(new BaseDataLoadThread(run.session, marketId, dataName)));
}

}  // namespace

MarketCollections ReadMarketCollections()
{
    MarketCollections collections;
    collections.stock = GetJPathValue(StockMarketsAddress, IntArray({ 1000, 1001 }));
    collections.futures = GetJPathValue(FuturesMarketsAddress, Json::Value());
    // Only null leads to the domestic collection. A futures collection that is present but an
    // empty array is kept, and then no market counts as a futures market.
    if (collections.futures.isNull())
        collections.futures =
            GetJPathValue(DomesticFuturesMarketsAddress, IntArray({ 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400 }));
    return collections;
}

bool PlanBaseData(BusinessRun& run, const std::vector<std::int32_t>& marketIds, const MarketCollections& collections)
{
    ThisComponent& component = run.component;
    for (const std::int32_t marketId : marketIds) {
        const Json::Value id(marketId);
        // The tests are independent, not alternatives: with the defaults 1000 gets a stock thread
        // and 2000 a futures thread, and a market in several groups gets threads for each.
        if (JsonArrayContains(collections.stock, id)) Add(run, component.stockThreads, marketId, L"StockBaseData");
        if (JsonArrayContains(collections.futures, id)) Add(run, component.futuresThreads, marketId, L"FuturesBaseData");
        // Without the options service the bond and option downloads drop out, while stock and
        // futures are still planned.
        if (run.options && run.options->IsBondMarket(marketId)) {
            Add(run, component.bondThreads, marketId, L"BondInfoData");
            Add(run, component.bondThreads, marketId, L"BondValueData");
        }
        if (run.options && run.options->IsOptionMarket(marketId)) Add(run, component.optionThreads, marketId, L"OptionBaseData");
        // Stopping here leaves the threads appended so far in the component's lists.
        if (!run.KeepRunning()) return false;
    }
    return true;
}

}  // namespace Veko::Login
