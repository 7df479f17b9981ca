/*
 * Builds the list of instruments of a ranking scope and orders it by a category. A scope is first
 * looked up in RankingScopeCache; on a miss the stock and domestic scopes are read directly from a
 * block, while the foreign scope must first request quote fields. Such a request returns a key,
 * and the work goes on when OnRankingData is called with that same key; RequestRanking follows the
 * same pattern for the figures of a ranking. The pending maps carry what the second half needs to
 * know. The result stays in m_entries, and notices tell the target window of progress.
 */
#include "rankings/HotRankingEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "rankings/RankingScopeCache.h"
#include "rankings/RankingValues.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/JPath.h"
#include "shell/QuoteOptions.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

constexpr const wchar_t* DomesticFuturesPath = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内期货";
constexpr const wchar_t* AllFuturesPath = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货";
constexpr const wchar_t* ForeignFuturesPath = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/外盘期货";
constexpr const wchar_t* StockBlock = L"SYSBLK_SHSE_上证A股";
constexpr const wchar_t* MainContractsBlock = L"Special_1000";
// A futures market that never belongs to the foreign set taken from the all-futures list.
constexpr int ExcludedFuturesMarket = 9002;
// The market state whose instruments SortByCategory ranks by value in preference to the others.
constexpr int RankedMarketState = 2;

// Stands in when the configuration has no domestic collection.
Json::Value DefaultDomesticMarkets()
{
    Json::Value markets(Json::arrayValue);
    for (const int id : { 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400 }) markets.append(id);
    return markets;
}

// The market identifiers of a collection; members that are not non-negative integers, and
// every member of a value that is not an array, are left out.
std::set<int> MarketIds(const Json::Value& collection)
{
    std::set<int> ids;
    if (!collection.isArray()) return ids;
    for (Json::ArrayIndex i = 0; i < collection.size(); ++i) {
        const Json::Value& member = collection[i];
        // The type is tested before asInt, so a text or an oversized number is skipped rather than
        // converted.
        if (!member.isInt() || member.asInt() < 0) continue;
        ids.insert(member.asInt());
    }
    return ids;
}

// Volume plus open interest truncated toward zero, held within 32 bits.
std::int32_t ContractWeight(const Veko::DynItemData& quote)
{
    const double sum = quote.Volume + quote.Amount;
    // Written as a negation so that a NaN sum gives 0 too, as a negative one does.
    if (!(sum > 0)) return 0;
    // Converting a double beyond the 32-bit range is undefined, so a sum of 3,000,000,000 becomes
    // 2,147,483,647.
    if (sum >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(sum);
}

// The entry holds a snapshot: later quote changes show only after another copy, which
// OnRankingData makes before it sorts.
void CopyQuote(Interface::BaseQuoteDataSvcI& quotes, HotRankEntry& entry)
{
    quotes.CopyQuote(entry.Stock, &entry.Quote, sizeof(entry.Quote));
}

// What one entry is ordered by, apart from the entry itself, so the sorts move small records.
struct RankKey {
    std::int32_t state;
    bool priced;
    std::int32_t price;
    bool hasNow;
    double value;
    std::size_t index;
};

// Priced entries (an item record with a price rate) go first, by price in whole units,
// greatest first; unpriced ones after them.
bool HigherPrice(const RankKey& a, const RankKey& b)
{
    // Two unpriced entries compare as equal, which keeps this a valid ordering for std::sort.
    if (a.priced != b.priced) return a.priced;
    return a.priced && b.price < a.price;
}

}  // namespace

// Only the domestic collection has a default. A missing all-futures collection counts as empty,
// and a missing foreign one is worked out by ForeignMarkets.
HotRankingEngine::HotRankingEngine()
    : m_domestic(::GetJPathValue(DomesticFuturesPath)),
      m_allFutures(::GetJPathValue(AllFuturesPath)),
      m_foreign(::GetJPathValue(ForeignFuturesPath))
{
    if (m_domestic.isNull()) m_domestic = DefaultDomesticMarkets();
}

void HotRankingEngine::SetNotifyTarget(HWND window, const Veko::Utility::Handle<Interface::ContentWindowI>& contentWindow)
{
    m_window = window;
    m_contentWindow = contentWindow;
}

// A configured foreign collection wins, even an empty one. Otherwise the foreign markets are all
// futures markets less the domestic ones and the excluded one: from 2000, 3000 and 9002 with 2000
// domestic, only 3000 remains.
std::set<int> HotRankingEngine::ForeignMarkets() const
{
    if (!m_foreign.isNull()) return MarketIds(m_foreign);
    const std::set<int> domestic = MarketIds(m_domestic);
    std::set<int> foreign;
    for (const int id : MarketIds(m_allFutures))
        if (id != ExcludedFuturesMarket && !domestic.count(id)) foreign.insert(id);
    return foreign;
}

// Fills m_entries for a scope and returns the keys the caller must wait for. An empty set means
// that nothing is awaited: the list is there already, or it could not be built.
std::set<std::wstring> HotRankingEngine::BuildScopeList(int scope)
{
    // On a miss this also clears the previous scope's list. OnRankingData relies on that, as it
    // builds a foreign list only while m_entries is empty.
    m_entries = RankingScopeCache::Instance().Get(scope);
    if (!m_entries.empty()) {
        Notify(RankingListFromCache, 0);
        return {};
    }
    switch (scope) {
    case StockRankingScope: BuildBlockList(StockBlock, scope); return {};
    case DomesticFuturesScope: BuildBlockList(MainContractsBlock, scope); return {};
    case ForeignFuturesScope: return RequestForeignFields();
    default: return {};
    }
}

void HotRankingEngine::BuildBlockList(const std::wstring& blockId, int scope)
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    const auto block = quotes->FindBlock(blockId);
    if (!block) return;
    for (const Veko::STKPTR& stock : block->GetStocks()) {
        HotRankEntry entry;
        entry.Stock = stock;
        entry.Item = quotes->GetItemData(stock);
        // An instrument without an item record is left out, since its names and price rate come
        // from there.
        if (!entry.Item) continue;
        CopyQuote(*quotes, entry);
        m_entries.push_back(std::move(entry));
    }
    if (scope == StockRankingScope && !m_entries.empty()) Notify(RankingBlockListBuilt, scope);
}

// Asks for volume and amount of all instruments in the foreign markets, because the main contracts
// cannot be told apart before these have arrived.
std::set<std::wstring> HotRankingEngine::RequestForeignFields()
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    std::vector<int> markets;
    std::set<Veko::STKPTR> stocks;
    for (const int market : ForeignMarkets()) {
        markets.push_back(market);
        if (const auto listed = quotes->GetMarketStocks(market)) stocks.insert(listed->begin(), listed->end());
    }
    if (stocks.empty()) return {};
    // Without the subscription service there is nothing to wait for; the scope stays empty.
    const auto subscriptions = GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!subscriptions) return {};
    const std::wstring key = subscriptions->GetQuoteFields(
        stocks, { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }, Json::Value());
    if (key.empty()) return {};
    // The markets are kept with the key, so the choice later runs over the same markets the
    // request was made for.
    m_pendingMarkets[key] = std::move(markets);
    m_pendingScopes[key] = ForeignFuturesScope;
    return { key };
}

// Requests the fields of a ranking kind, for a named block or, with an empty name, for the
// instruments now in the list. An empty key means that no request is pending.
std::wstring HotRankingEngine::RequestRanking(int kind, const std::wstring& blockName)
{
    const auto subscriptions = GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!subscriptions) return {};
    const std::vector<std::wstring> fields = RankingFieldsOfKind(kind);
    std::wstring key;
    if (!blockName.empty()) {
        key = subscriptions->QueryStocksInfo(blockName, fields, Json::Value());
    } else {
        std::set<Veko::STKPTR> stocks;
        for (const HotRankEntry& entry : m_entries) stocks.insert(entry.Stock);
        key = subscriptions->GetQuoteFields(stocks, fields, Json::Value());
    }
    // If the service returns a key that is still pending, the newer kind replaces the older one.
    if (!key.empty()) m_pendingRankings[key] = kind;
    return key;
}

// Second half of both kinds of request. A key may complete a foreign list, a ranking, or both in
// turn; an unknown key changes nothing.
void HotRankingEngine::OnRankingData(const std::wstring& key)
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto markets = m_pendingMarkets.find(key);
    // A list that is already there (the cache filled it meanwhile) is kept; the key waits.
    if (markets != m_pendingMarkets.end() && m_entries.empty()) {
        if (quotes) ChooseMainContracts(markets->second);
        m_pendingMarkets.erase(markets);
        if (const auto scope = m_pendingScopes.find(key); scope != m_pendingScopes.end()) {
            // Stored so that the next BuildScopeList for this scope can take the list from the
            // cache without a request.
            RankingScopeCache::Instance().Store(scope->second, m_entries);
            m_pendingScopes.erase(scope);
        }
        Notify(RankingListFromCache, 0);
    }
    const auto ranking = m_pendingRankings.find(key);
    if (ranking == m_pendingRankings.end()) return;
    const int kind = ranking->second;
    // Removed before the work, so a second arrival of the same key does not sort or notify again.
    m_pendingRankings.erase(ranking);
    if (quotes) {
        for (HotRankEntry& entry : m_entries) CopyQuote(*quotes, entry);
        SortByCategory(kind, true);
    }
    Notify(RankingDataArrived, 0);
}

// Keeps one contract for each variety of a market, the one with the greatest weight. The map is
// made anew for each market, so the same variety in two markets gives two entries.
void HotRankingEngine::ChooseMainContracts(const std::vector<int>& markets)
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    for (const int market : markets) {
        const auto stocks = quotes->GetMarketStocks(market);
        if (!stocks || stocks->empty()) continue;
        std::map<std::wstring, HotRankEntry, Utf16Less> best;
        for (const Veko::STKPTR& stock : *stocks) {
            const auto item = quotes->GetItemData(stock);
            // Codes containing '&' are left out of the choice.
            if (!item || item->BRCode.find(L'&') != std::wstring::npos) continue;
            const std::wstring variety = VarietyPrefix(item->Name.empty() ? item->BRCode : item->Name);
            if (variety.empty()) continue;
            HotRankEntry candidate;
            candidate.Stock = stock;
            candidate.Item = item;
            CopyQuote(*quotes, candidate);
            candidate.Weight = ContractWeight(candidate.Quote);
            const auto [chosen, first] = best.try_emplace(variety);
            // The comparison is strict, so the first of equals stays: weights 500, 800, 800 choose
            // the second contract.
            if (first || candidate.Weight > chosen->second.Weight) chosen->second = std::move(candidate);
        }
        // A variety whose best weight is 0 has neither volume nor amount and is dropped.
        for (auto& [variety, entry] : best)
            if (entry.Weight > 0) m_entries.push_back(std::move(entry));
    }
}

// Orders the list in stages: by market state, then by price, and last by the category's value
// within a leading part. Entries behind that part keep their place from the price stage or the
// state stage.
void HotRankingEngine::SortByCategory(int category, bool ascending)
{
    const RankingServices services = RankingServices::Current();
    std::map<std::int32_t, std::int32_t> marketStates;
    std::vector<RankKey> keys;
    keys.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        HotRankEntry& entry = m_entries[i];
        int decimals = 2;
        entry.Value = RankingValue(services, entry, category, decimals);
        // The state is worked out once for each market, from its first entry, and reused for the
        // others.
        const auto state = marketStates.find(entry.Stock.MarketID);
        entry.MarketState = state != marketStates.end() ? state->second
                                                         : marketStates[entry.Stock.MarketID] = EntryMarketState(entry);
        const bool priced = entry.Item && entry.Item->PriceRate != 0;
        // The division is in integers: with a rate of 100, prices 12345 and 12399 both give 123
        // and compare as equal. The test for a zero rate keeps the division valid.
        keys.push_back({ entry.MarketState, priced, priced ? entry.Quote.Now / entry.Item->PriceRate : 0,
                         entry.Quote.Now != 0, entry.Value, i });
    }
    std::sort(keys.begin(), keys.end(), [](const RankKey& a, const RankKey& b) { return a.state > b.state; });
    // k counts the entries in state 2 and p those with a nonzero price, both over the whole list.
    // With k = 60 and p = 50 the first 60 are ordered by price and the first 50 of these by value.
    // With p = 0 there is no price to go by, and all 60 are ordered by value.
    const auto k = static_cast<std::size_t>(
        std::count_if(keys.begin(), keys.end(), [](const RankKey& key) { return key.state == RankedMarketState; }));
    const auto p = static_cast<std::size_t>(
        std::count_if(keys.begin(), keys.end(), [](const RankKey& key) { return key.hasNow; }));
    std::size_t ranked = 0;
    if (k > 0) {
        std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(k), HigherPrice);
        ranked = p == 0 ? k : std::min(k, p);
    } else {
        // With no market in state 2 the whole list is ordered by price, and its first p entries,
        // or all of them if p is 0, by value.
        std::sort(keys.begin(), keys.end(), HigherPrice);
        ranked = p == 0 ? keys.size() : p;
    }
    const auto end = keys.begin() + static_cast<std::ptrdiff_t>(ranked);
    // Ascending order puts entries with NoRankingValue at the end of the ranked part, as it is the
    // greatest finite double.
    if (ascending)
        std::sort(keys.begin(), end, [](const RankKey& a, const RankKey& b) { return a.value < b.value; });
    else
        std::sort(keys.begin(), end, [](const RankKey& a, const RankKey& b) { return b.value < a.value; });
    std::vector<HotRankEntry> ordered;
    ordered.reserve(m_entries.size());
    // Each index occurs exactly once in the keys, so no entry is moved from twice.
    for (const RankKey& key : keys) ordered.push_back(std::move(m_entries[key.index]));
    m_entries = std::move(ordered);
}

void HotRankingEngine::Notify(std::int32_t code, std::int32_t data) const
{
    // Without a window the notice is dropped, so SetNotifyTarget has to come before the calls
    // whose notices matter.
    if (!m_window) return;
    PostContentWindowMsgEx(m_window, HotRankingNoticeMsg, code, data, 0, m_contentWindow);
}

}  // namespace zrfunc
