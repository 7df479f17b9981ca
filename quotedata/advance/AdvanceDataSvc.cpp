#include "advance/AdvanceDataSvc.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <optional>
#include <typeinfo>

#include "advance/WeightData.h"
#include "blocks/BlockMgr.h"
#include "quotetables/MarketScope.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"
#include "tables/MarketTable.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// The prices of a quote block that the price operations read.
struct QuotePrices {
    std::int32_t LastClose { 0 };
    std::int32_t LastClear { 0 };
    // Byte 32 of the block.
    std::int32_t KindThree { 0 };
    std::int32_t Now { 0 };

    static QuotePrices Of(const DynItemData& quote)
    {
        return { quote.LastClose, quote.LastClear, quote.Open, quote.Now };
    }
    // From a fresh copy of the stock's block; all 0 when the stock is absent.
    static QuotePrices Copy(Interface::BaseQuoteDataSvcI& base, const STKPTR& stock)
    {
        DynItemData quote;
        base.CopyQuote(stock, &quote, sizeof(quote));
        return Of(quote);
    }
    // The previous settlement, the previous close or the byte-32 price for kinds 1 to 3.
    bool OfKind(std::int32_t kind, std::int32_t& out) const
    {
        switch (kind) {
        case 1: out = LastClear; return true;
        case 2: out = LastClose; return true;
        case 3: out = KindThree; return true;
        default: return false;
        }
    }
};

// The group flags whose change is measured against the previous settlement, as the previous
// close reads them; the settlement rule adds 211.
bool SettlementFlag(int flag) { return (flag >= 100 && flag <= 199 && flag != 130) || flag == 204; }

// Markets whose groups carry no flag measure against the previous close.
bool ClosePricedMarket(int marketId) { return marketId == 1000 || marketId == 1001; }

// IsSettlementPriced of a stock whose item's group has this flag (0 without an item).
bool SettlementPricedBy(int flag, int marketId)
{
    if (flag > 0) return SettlementFlag(flag) || flag == 211;
    return !ClosePricedMarket(marketId);
}

// The look-up options that let a Zhengzhou contract with a one-digit year find its item.
const Json::Value& ZhengzhouOptions()
{
    static const Json::Value options = [] {
        Json::Value value(Json::objectValue);
        value[L"ShortCodeProbably"] = true;
        value[L"ShortCodeMapType"].append(1);
        return value;
    }();
    return options;
}

// What GetPriceChange and GetPriceChangePercent fetch in one visit of the tables: the item and
// its prices. The calculation they hand the item to reads these prices only when it gets that
// very item for the same stock on the same thread; anything else copies the quote afresh.
struct PriceSnapshot {
    // The caller's own key, matched by address: a copy and a compare of codes would cost
    // more than the second visit saved.
    const STKPTR* stock { nullptr };
    BaseItemData item;
    QuotePrices prices;
};

// The innermost snapshot in use on this thread. The thread's own buffer keeps its texts'
// storage from call to call; a nested fetch (from an override) uses one of its own.
thread_local PriceSnapshot* t_current = nullptr;
thread_local PriceSnapshot t_buffer;

class SnapshotScope {
public:
    SnapshotScope() : m_previous(t_current)
    {
        m_snapshot = m_previous ? &m_nested.emplace() : &t_buffer;
        t_current = m_snapshot;
    }
    ~SnapshotScope() { t_current = m_previous; }
    SnapshotScope(const SnapshotScope&) = delete;
    SnapshotScope& operator=(const SnapshotScope&) = delete;

    // False when the stock has no item.
    bool Fetch(Interface::BaseQuoteDataSvcI& base, const STKPTR& stock)
    {
        const DynItemData* quote = base.LockQuote(stock);
        if (!quote) return false;
        // The quote lock leaves the item's locks held: the item read nests inside them.
        const bool found = base.GetItemDataTo(stock, m_snapshot->item);
        m_snapshot->prices = QuotePrices::Of(*quote);
        base.UnlockQuote(stock);
        m_snapshot->stock = &stock;
        return found;
    }
    const BaseItemData& Item() const { return m_snapshot->item; }

private:
    PriceSnapshot* m_previous;
    PriceSnapshot* m_snapshot { nullptr };
    std::optional<PriceSnapshot> m_nested;
};

const QuotePrices* SnapshotPrices(const STKPTR& stock, const BaseItemData& item)
{
    const PriceSnapshot* snapshot = t_current;
    if (!snapshot || &snapshot->item != &item || snapshot->stock != &stock) return nullptr;
    return &snapshot->prices;
}

// The change and the percent of one quote's prices; 0.0 for kinds other than 1 to 3. Valid
// values are picked through the service, so that an override of the pick counts.
double ChangeOf(Interface::AdvanceDataSvcI& service, const QuotePrices& prices, const BaseItemData& item,
                std::int32_t kind)
{
    std::int32_t reference = 0;
    if (!prices.OfKind(kind, reference)) return 0.0;
    const std::int32_t last = service.PickValidValue(prices.Now, 0);
    reference = service.PickValidValue(reference, 0);
    return (static_cast<double>(last) - reference) / item.PriceRate;
}

double PercentOf(Interface::AdvanceDataSvcI& service, const QuotePrices& prices, std::int32_t kind)
{
    std::int32_t reference = 0;
    if (!prices.OfKind(kind, reference)) return 0.0;
    const std::int32_t last = service.PickValidValue(prices.Now, 0);
    reference = service.PickValidValue(reference, 0);
    if (reference == 0 || last == 0) return 0.0;
    return (static_cast<double>(last) - reference) * 100.0 / reference;
}

// The stocks of a price list read under one hold of the table lock and of one market's items
// lock at a time, taken in the table's order (table, items, record).
class PriceListReader {
public:
    // `groups`: whether Read answers settlementPriced, which reads each item's group.
    PriceListReader(MarketTable& table, bool groups) : m_table(table), m_tableLock(table.TableLock), m_groups(groups) {}

    // All 0 for a stock absent from the tables; `settlementPriced` as IsSettlementPriced says
    // (with `groups` only).
    QuotePrices Read(const STKPTR& stock, bool& settlementPriced)
    {
        int flag = 0;
        QuotePrices prices;
        if (MarketRecord* market = Enter(stock)) {
            if (ItemRecord* item = market->GetItem(QuoteTables::ResolveSerial(*market, stock))) {
                // No thread touches an item without the table lock, and the list holds it: the
                // item's own lock would only add a lock and an unlock to every stock.
                prices = QuotePrices::Of(item->QuoteOrZero());
                if (m_groups) {
                    const int marketId = item->Data.MarketID;
                    const int groupId = item->Data.GroupID;
                    flag = GroupFlag(marketId == market->Base.MarketID ? market : m_table.FindMarket(marketId), groupId);
                }
            }
        }
        settlementPriced = SettlementPricedBy(flag, stock.MarketID);
        return prices;
    }

private:
    // The stock's market, its items lock held in place of the last one's.
    MarketRecord* Enter(const STKPTR& stock)
    {
        MarketRecord* market = QuoteTables::FindKeyMarket(m_table, stock);
        if (market == m_market) return market;
        if (m_itemsLock.owns_lock()) m_itemsLock.unlock();
        m_market = market;
        if (market) m_itemsLock = std::unique_lock(market->ItemsLock);
        return market;
    }
    // The rows of a list come in runs of one group: the last flag is kept.
    int GroupFlag(const MarketRecord* market, int groupId)
    {
        if (!market) return 0;
        if (market != m_groupMarket || groupId != m_groupId) {
            m_groupMarket = market;
            m_groupId = groupId;
            m_groupFlag = market->GetGroupFlag(groupId);
        }
        return m_groupFlag;
    }

    MarketTable& m_table;
    std::unique_lock<Utility::RecMutex> m_tableLock;
    std::unique_lock<Utility::RecMutex> m_itemsLock;
    bool m_groups;
    MarketRecord* m_market { nullptr };
    const MarketRecord* m_groupMarket { nullptr };
    int m_groupId { 0 };
    int m_groupFlag { 0 };
};

template <class T>
std::size_t ClampedIndex(std::int32_t index, const std::vector<T>& list)
{
    if (index < 0) return 0;
    return std::min(static_cast<std::size_t>(index), list.size() - 1);
}

}  // namespace

AdvanceDataSvc::AdvanceDataSvc() : AdvanceDataSvc(MarketTable::Instance(), BlockMgr::Instance()) {}

AdvanceDataSvc::AdvanceDataSvc(MarketTable& table, BlockMgr& blocks)
    : ServiceInterface(ServiceName, 1), m_table(table), m_blocks(blocks)
{
    m_exchanges.Load(GetJPathValue(ExchangeMapAddress));
}

// The getter keeps its handle while the container runs, behind two locked look-ups per call
// that would cost a report cell more than its quote copy. While the container runs this keeps
// the first one found instead, and borrows it without a lock; otherwise each call looks up.
AdvanceDataSvc::BaseData AdvanceDataSvc::GetBaseData()
{
    Interface::ContainerI* container = Kernel::g_container.load(std::memory_order_acquire);
    if (!container) return {};
    const bool running = container->IsRunning();
    if (running) {
        if (Interface::BaseQuoteDataSvcI* kept = m_keptBase.load(std::memory_order_acquire)) return { {}, kept };
    }
    BaseData found;
    found.owned = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    found.service = found.owned.get();
    if (running && found) {
        std::lock_guard guard(m_keepLock);
        if (!m_keptBaseOwner) {
            m_keptBaseOwner = found.owned;
            m_keptBase.store(found.service, std::memory_order_release);
        }
    }
    return found;
}

bool AdvanceDataSvc::IsSettlementPriced(const STKPTR& stock)
{
    int flag = 0;
    if (const BaseData base = GetBaseData()) {
        if (const auto item = base->GetItemData(stock)) flag = base->GetGroup(item->MarketID, item->GroupID).Flag;
    }
    return SettlementPricedBy(flag, stock.MarketID);
}

std::int32_t AdvanceDataSvc::GetRefPriceInt(const STKPTR& stock)
{
    const BaseData base = GetBaseData();
    if (!base) return 0;
    const QuotePrices prices = QuotePrices::Copy(*base, stock);
    return IsSettlementPriced(stock) ? prices.LastClear : prices.LastClose;
}

bool AdvanceDataSvc::GetPreClosePrice(const STKPTR& stock, double& out)
{
    if (!GetBaseData()) return false;
    QuoteTables::MarketScope market(m_table, stock);
    if (!market) return false;
    ItemRecord* item = market->GetItem(QuoteTables::ResolveSerial(*market, stock));
    if (!item) return false;
    int groupId = 0;
    int priceRate = 0;
    std::int32_t close = 0;
    std::int32_t settlement = 0;
    {
        Guard guard(item->Lock);
        groupId = item->Data.GroupID;
        priceRate = item->Data.PriceRate;
        close = item->QuoteOrZero().LastClose;
        settlement = item->QuoteOrZero().LastClear;
    }
    // Read after the item's lock: the group sits under the record lock, which comes before it.
    const std::int32_t value = SettlementFlag(market->GetGroupFlag(groupId)) ? settlement : close;
    // A rate of 0 or less would hand infinity or NaN to the reports.
    if (priceRate <= 0) return false;
    out = value == INT_MIN ? 0.0 : static_cast<double>(value) / priceRate;
    return true;
}

std::int32_t AdvanceDataSvc::GetLastPriceInt(const STKPTR& stock)
{
    const BaseData base = GetBaseData();
    if (!base) return 0;
    const QuotePrices prices = QuotePrices::Copy(*base, stock);
    const std::int32_t reference = IsSettlementPriced(stock) ? prices.LastClear : prices.LastClose;
    return PickValidValue(prices.Now, reference);
}

double AdvanceDataSvc::GetLastPrice(const STKPTR& stock)
{
    const BaseData base = GetBaseData();
    const auto item = base ? base->GetItemData(stock) : nullptr;
    if (!item || item->PriceRate <= 0) return 0.0;
    return static_cast<double>(GetLastPriceInt(stock)) / item->PriceRate;
}

double AdvanceDataSvc::PickValidPrice(std::int32_t first, const STKPTR& stock, std::int32_t second)
{
    const BaseData base = GetBaseData();
    const auto item = base ? base->GetItemData(stock) : nullptr;
    if (!item || item->PriceRate <= 0) return 0.0;
    return static_cast<double>(PickValidValue(first, second)) / item->PriceRate;
}

std::int32_t AdvanceDataSvc::PickValidValue(std::int32_t first, std::int32_t second)
{
    const std::int32_t value = first != 0 ? first : second;
    return value == INT_MIN ? 0 : value;
}

bool AdvanceDataSvc::IsStockInBlock(const STKPTR& stock, const std::wstring& blockId)
{
    const Utility::Handle<Block> block = m_blocks.FindBlock(blockId);
    return block && block->Contains(stock);
}

std::wstring AdvanceDataSvc::GetStockBlockName(const STKPTR& stock, bool systemOnly)
{
    const Utility::Handle<Block> block = m_blocks.FindBlockOfStock(stock, systemOnly);
    return block ? block->GetIdentity() : std::wstring();
}

bool AdvanceDataSvc::IsInTables(const STKPTR& stock) const
{
    QuoteTables::MarketScope market(m_table, stock);
    return market && QuoteTables::ResolveSerial(*market, stock) >= 0;
}

bool AdvanceDataSvc::FirstItemOfTables(STKPTR& out) const
{
    Guard table(m_table.TableLock);
    const MarketRecord* first = m_table.GetMarketAt(0);
    if (!first) return false;
    Guard items(first->ItemsLock);
    if (first->GetItemCount() == 0) return false;
    out = QuoteTables::ItemKey(*first, 0);
    return true;
}

std::int8_t AdvanceDataSvc::TakeSystemBlock(const STKPTR& stock, std::wstring& blockId)
{
    const Utility::Handle<Block> block = m_blocks.FindBlockOfStock(stock, true);
    if (!block) return -1;
    blockId = block->GetIdentity();
    return 1;
}

std::int8_t AdvanceDataSvc::GetStockBlockValue(STKPTR& stock, std::wstring& blockId, bool followStock,
                                               std::int32_t index)
{
    // The table locks are released here: the block store's lock comes before them.
    const bool valid = IsInTables(stock);
    const Utility::Handle<Block> block = m_blocks.FindBlock(blockId);
    const std::vector<STKPTR> members = block ? block->GetStocks() : std::vector<STKPTR>();
    if (valid) {
        if (members.empty()) return TakeSystemBlock(stock, blockId);
        if (block->Contains(stock)) return 0;
        if (followStock) return TakeSystemBlock(stock, blockId);
    } else if (members.empty()) {
        if (!FirstItemOfTables(stock)) return -1;
        return TakeSystemBlock(stock, blockId);
    }
    stock = members[ClampedIndex(index, members)];
    return 1;
}

STKPTR AdvanceDataSvc::TradeCodeToStock(const Json::Value& tradeCode)
{
    {
        Guard guard(m_lock);
        const auto cached = m_tradeCodes.find(tradeCode);
        if (cached != m_tradeCodes.end()) return cached->second;
    }
    const BaseData base = GetBaseData();
    if (!base) return {};
    const std::wstring exchange = JsonGetWString(tradeCode, L"ExchangeCode", L"");
    const std::wstring contract = JsonGetWString(tradeCode, L"ContractCode", L"");
    // Only the exact upper-case name: trade back-ends that spell it otherwise send full codes.
    const Json::Value& options = exchange == L"CZCE" ? ZhengzhouOptions() : Json::Value::null;
    for (const int marketId : m_exchanges.MarketsOf(exchange)) {
        const auto found = base->FindStock(marketId, contract, options);
        if (!found) continue;
        Json::Value key(Json::objectValue);
        key[L"ExchangeCode"] = JsonGetValue(tradeCode, L"ExchangeCode", Json::Value());
        key[L"ContractCode"] = JsonGetValue(tradeCode, L"ContractCode", Json::Value());
        Guard guard(m_lock);
        m_tradeCodes[key] = *found;
        return *found;
    }
    return {};
}

std::set<STKPTR> AdvanceDataSvc::FindStocks(const std::wstring& code, const std::vector<int>& marketIds)
{
    std::set<STKPTR> stocks;
    const BaseData base = GetBaseData();
    if (!base) return stocks;
    for (const int marketId : marketIds) {
        if (const auto found = base->FindStock(marketId, code, Json::Value())) stocks.insert(*found);
    }
    return stocks;
}

std::wstring AdvanceDataSvc::GetCodeWithSuffix(const STKPTR& stock)
{
    const BaseData base = GetBaseData();
    const auto item = base ? base->GetItemData(stock) : nullptr;
    if (!item) return {};
    if (const wchar_t* suffix = SuffixOfMarket(stock.MarketID)) return stock.VKCode + suffix;
    const auto market = base->GetMarketData(stock.MarketID);
    if (!market) return {};
    const std::wstring& prefix =
        item->BRCode.empty() && NamesByQuoteCode(stock.MarketID) ? stock.VKCode : item->BRCode;
    return prefix + L"." + market->Code;
}

STKPTR AdvanceDataSvc::ParseCodeWithSuffix(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    if (!SplitText(text, L".", parts) || parts.size() < 2) return {};
    const BaseData base = GetBaseData();
    if (!base) return {};
    const std::wstring& suffix = parts.back();
    const std::wstring code = text.substr(0, text.rfind(L'.'));
    if (const std::vector<int>* markets = MarketsOfSuffix(suffix)) {
        for (const int marketId : *markets) {
            if (const auto found = base->FindStock(marketId, code, Json::Value())) return *found;
        }
        return {};
    }
    const std::wstring upperSuffix = UpperCode(suffix);
    Guard table(m_table.TableLock);
    for (int i = 0; i < m_table.GetMarketCount(); ++i) {
        const MarketRecord* market = m_table.GetMarketAt(i);
        if (!market || UpperCode(market->Base.Code) != upperSuffix) continue;
        const int marketId = market->Base.MarketID;
        if (auto found = base->FindStock(marketId, code, Json::Value())) return *found;
        if (auto found = base->FindStock(marketId, UpperCode(code), Json::Value())) return *found;
    }
    return {};
}

bool AdvanceDataSvc::ParseWeightData(KLineBar* bars, std::int32_t count, const Json::Value& weights)
{
    if (!bars) return false;
    AdjustForward(bars, count, ParseWeightRecords(weights));
    return true;
}

bool AdvanceDataSvc::ParseWeightDataEx(KLineBar* bars, std::int32_t count, const Json::Value& weights)
{
    if (!bars) return false;
    AdjustBackward(bars, count, ParseWeightRecords(weights));
    return true;
}

std::int32_t AdvanceDataSvc::GetRefPriceByKind(const STKPTR& stock, std::int32_t kind)
{
    const BaseData base = GetBaseData();
    if (!base) return 0;
    std::int32_t price = 0;
    if (!QuotePrices::Copy(*base, stock).OfKind(kind, price)) return 0;
    return PickValidValue(price, 0);
}

double AdvanceDataSvc::CalcPriceChange(const STKPTR& stock, const BaseItemData& item, std::int32_t kind)
{
    // A rate below 0 is as unusable as 0.
    if (item.PriceRate <= 0) return 0.0;
    if (const QuotePrices* prices = SnapshotPrices(stock, item)) return ChangeOf(*this, *prices, item, kind);
    const BaseData base = GetBaseData();
    if (!base) return 0.0;
    return ChangeOf(*this, QuotePrices::Copy(*base, stock), item, kind);
}

double AdvanceDataSvc::GetPriceChange(const STKPTR& stock, std::int32_t kind)
{
    const BaseData base = GetBaseData();
    SnapshotScope snapshot;
    if (!base || !snapshot.Fetch(*base, stock)) return 0.0;
    return CalcPriceChange(stock, snapshot.Item(), kind);
}

double AdvanceDataSvc::CalcPriceChangePercent(const STKPTR& stock, const BaseItemData& item, std::int32_t kind)
{
    if (const QuotePrices* prices = SnapshotPrices(stock, item)) return PercentOf(*this, *prices, kind);
    const BaseData base = GetBaseData();
    if (!base) return 0.0;
    return PercentOf(*this, QuotePrices::Copy(*base, stock), kind);
}

double AdvanceDataSvc::GetPriceChangePercent(const STKPTR& stock, std::int32_t kind)
{
    const BaseData base = GetBaseData();
    SnapshotScope snapshot;
    if (!base || !snapshot.Fetch(*base, stock)) return 0.0;
    return CalcPriceChangePercent(stock, snapshot.Item(), kind);
}

void AdvanceDataSvc::FillPriceList(Interface::PriceListEntry* entries, std::int32_t count, std::int32_t kind,
                                   std::uint32_t fields)
{
    // A derived service may answer any of the four its own way: it is asked them one by one.
    if (typeid(*this) != typeid(AdvanceDataSvc)) {
        AdvanceDataSvcI::FillPriceList(entries, count, kind, fields);
        return;
    }
    // Without the base quote data service every operation answers 0, as with all prices 0.
    std::optional<PriceListReader> reader;
    if (GetBaseData()) reader.emplace(m_table, (fields & Interface::PriceListRefPrice) != 0);
    for (std::int32_t i = 0; i < count; ++i) {
        Interface::PriceListEntry& entry = entries[i];
        if (!entry.stock || !entry.item) continue;
        bool settlementPriced = false;
        const QuotePrices prices = reader ? reader->Read(*entry.stock, settlementPriced) : QuotePrices();
        if (fields & Interface::PriceListRefPrice) entry.refPrice = settlementPriced ? prices.LastClear : prices.LastClose;
        if (fields & Interface::PriceListRefPriceByKind) {
            std::int32_t byKind = 0;
            entry.refPriceByKind = prices.OfKind(kind, byKind) ? PickValidValue(byKind, 0) : 0;
        }
        if (fields & Interface::PriceListChange) {
            entry.change = entry.item->PriceRate <= 0 ? 0.0 : ChangeOf(*this, prices, *entry.item, kind);
        }
        if (fields & Interface::PriceListChangePercent) entry.changePercent = PercentOf(*this, prices, kind);
    }
}

}  // namespace Veko
