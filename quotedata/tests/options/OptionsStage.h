// A stage for the option calculator and the options data centre: a private market table and
// extended-data store, a base quote data service answering from that table, a price board for
// last and previous close prices, a calendar whose dates the test sets, and a container whose
// registry and shared data tree the code under test reaches through the SDK's getters.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../quotecom/tests/support/service_stage.h"
#include "../../../services/tests/system/ServiceFakes.h"
#include "blocks/ServerVirtualStockMap.h"
#include "extdata/ExtDataMgr.h"
#include "options/OptionsCalculator.h"
#include "options/OptionsDataCenter.h"
#include "quotetables/MarketOps.h"
#include "quotetables/lookup/StockLookup.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "tables/MarketTable.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace optest {

using namespace Veko;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// The look-ups of the base quote data service over one market table.
class TableBaseQuote : public quotetest::NullBaseQuoteDataSvc {
public:
    // The stage creates this service while its table is still empty and fills the table
    // afterwards, so the members work on the caller's table itself, which must outlive them.
    // m_lookup also takes the address of m_virtualStocks, which is declared before it and
    // therefore destroyed after it.
    explicit TableBaseQuote(MarketTable& table) : m_markets(table), m_virtualStocks(table, nullptr), m_lookup(table, &m_virtualStocks) {}

    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        return m_markets.GetMarketData(marketId);
    }
    std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) override { return m_markets.GetGroupIDs(marketId); }
    MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        return m_markets.GetGroup(marketId, groupId);
    }
    std::shared_ptr<STKPTR> FindStock(std::int32_t marketId, const std::wstring& code,
                                      const Json::Value& options) override
    {
        return m_lookup.FindStock(marketId, code, options);
    }
    bool ResolveStock(STKPTR& key) override { return m_lookup.ResolveStock(key); }
    bool GetItemDataTo(const STKPTR& key, BaseItemData& out) override { return m_lookup.GetItemDataTo(key, out); }
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) override { return m_lookup.GetItemData(key); }

private:
    QuoteTables::MarketOps m_markets;
    ServerVirtualStockMap m_virtualStocks;
    QuoteTables::StockLookup m_lookup;
};

// Last and previous close prices set by the test; an instrument without a price answers 0 and
// has no previous close. Keys are found by their cached position first, as the quote tables
// find them, and by MarketID and code otherwise.
class PriceBoard : public Kernel::ServiceInterface, public Interface::AdvanceDataSvcI {
public:
    // The service registers under its full name, while the stage's destructor asks the getter for
    // it by the last part, AdvanceDataSvc.
    PriceBoard() : ServiceInterface(L"Veko.Platform.Service.AdvanceDataSvc", 1) {}

    // Setting a last price leaves hasPreClose alone, so an instrument given only a last price
    // still reports no previous close.
    void SetLast(const STKPTR& stock, double price)
    {
        std::lock_guard guard(m_lock);
        Place(stock).last = price;
    }
    void SetPreClose(const STKPTR& stock, double price)
    {
        std::lock_guard guard(m_lock);
        Prices& prices = Place(stock);
        prices.preClose = price;
        // The flag tells a previous close that was set to 0 from one that was never set.
        prices.hasPreClose = true;
    }

    double GetLastPrice(const STKPTR& stock) override
    {
        std::lock_guard guard(m_lock);
        const Prices* prices = Find(stock);
        // The answer is also 0 for an instrument that has been given only a previous close,
        // because its entry starts with a last price of 0.
        return prices ? prices->last : 0.0;
    }
    bool GetPreClosePrice(const STKPTR& stock, double& out) override
    {
        std::lock_guard guard(m_lock);
        const Prices* prices = Find(stock);
        // On failure out keeps the value the caller put there.
        if (!prices || !prices->hasPreClose) return false;
        out = prices->preClose;
        return true;
    }

    // From here to the private part the answers are fixed at zero, false or empty and ignore the
    // prices set on the board. A test of code that depends on one of them has to give it a real
    // answer first.
    bool IsSettlementPriced(const STKPTR& stock) override { return false; }
    std::int32_t GetRefPriceInt(const STKPTR& stock) override { return 0; }
    std::int32_t GetLastPriceInt(const STKPTR& stock) override { return 0; }
    double PickValidPrice(std::int32_t first, const STKPTR& stock, std::int32_t second) override { return 0; }
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override { return 0; }
    bool IsStockInBlock(const STKPTR& stock, const std::wstring& blockId) override { return false; }
    std::wstring GetStockBlockName(const STKPTR& stock, bool systemOnly) override { return {}; }
    std::int8_t GetStockBlockValue(STKPTR& stock, std::wstring& blockId, bool followStock,
                                   std::int32_t index) override
    {
        return 0;
    }
    STKPTR TradeCodeToStock(const Json::Value& tradeCode) override { return {}; }
    std::set<STKPTR> FindStocks(const std::wstring& code, const std::vector<int>& marketIds) override { return {}; }
    std::wstring GetCodeWithSuffix(const STKPTR& stock) override { return {}; }
    STKPTR ParseCodeWithSuffix(const std::wstring& text) override { return {}; }
    bool ParseWeightData(KLineBar* bars, std::int32_t count, const Json::Value& weights) override { return false; }
    bool ParseWeightDataEx(KLineBar* bars, std::int32_t count, const Json::Value& weights) override { return false; }
    std::int32_t GetRefPriceByKind(const STKPTR& stock, std::int32_t kind) override { return 0; }
    double CalcPriceChange(const STKPTR& stock, const BaseItemData& item, std::int32_t kind) override { return 0; }
    double GetPriceChange(const STKPTR& stock, std::int32_t kind) override { return 0; }
    double CalcPriceChangePercent(const STKPTR& stock, const BaseItemData& item, std::int32_t kind) override
    {
        return 0;
    }
    double GetPriceChangePercent(const STKPTR& stock, std::int32_t kind) override { return 0; }

private:
    struct Prices {
        double last { 0 };
        double preClose { 0 };
        bool hasPreClose { false };
    };
    using PriceMap = std::map<STKPTR, Prices>;

    // Packs the market into the upper 32 bits and the serial into the lower 32. Market 1000 with
    // serial 3 gives 1000 * 4294967296 + 3 = 4294967296003. The inner casts to 32 unsigned bits
    // keep a negative number from spilling into the other half.
    static std::uint64_t PositionOf(const STKPTR& stock)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(stock.MarketID)) << 32) |
               static_cast<std::uint32_t>(stock.Serial);
    }
    // Finds or creates the entry of an instrument; try_emplace leaves existing prices as they are.
    // The caller must hold m_lock, also while it writes through the returned reference.
    Prices& Place(const STKPTR& stock)
    {
        const auto placed = m_prices.try_emplace(stock).first;
        // A std::map does not move its nodes when it grows, so the stored address stays valid as
        // long as no entry is erased, and nothing here erases one. A key with a negative serial
        // has no position and can be found through the map only.
        if (stock.Serial >= 0) m_byPosition[PositionOf(stock)] = &*placed;
        return placed->second;
    }
    // The caller must hold m_lock until it has finished reading, since the result points into the
    // map. Null means that no price of either sort was set.
    const Prices* Find(const STKPTR& stock) const
    {
        if (stock.Serial >= 0) {
            const auto byPosition = m_byPosition.find(PositionOf(stock));
            // The key found at the position is compared too, so a serial that belongs to another
            // instrument falls through to the search by key instead of returning the wrong prices.
            if (byPosition != m_byPosition.end() && byPosition->second->first == stock) return &byPosition->second->second;
        }
        const auto found = m_prices.find(stock);
        return found == m_prices.end() ? nullptr : &found->second;
    }

    // Guards both the map and the index by position, which have to change together.
    std::mutex m_lock;
    PriceMap m_prices;
    std::unordered_map<std::uint64_t, const PriceMap::value_type*> m_byPosition;
};

// Days on the calendar of 365-day years, as the time service counts them.
inline std::int32_t DaysOn365Calendar(const VirDate& from, const VirDate& to)
{
    // Days before each month, with an unused entry at 0 so that the month can be the index.
    // February always has 28 days here, so 29 February (31 + 29) and 1 March (59 + 1) both count
    // as day 60.
    static constexpr int before[13] = { 0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    const auto ordinal = [](const VirDate& d) { return d.Year * 365 + before[d.Month] + d.Day; };
    // This has to come before the first call of ordinal, which uses the month as an index into the
    // table. Only the month is checked, not the day.
    if (from.Month < 1 || from.Month > 12 || to.Month < 1 || to.Month > 12) return -1;
    const int days = ordinal(to) - ordinal(from);
    // A second date before the first gives -1, the same answer as a bad month, while equal dates
    // give 0. From 1 March to 27 March 2024 it is 86 - 60 = 26 days.
    return days < 0 ? -1 : days;
}

// The market date and the estimated expiry dates are set by the test.
class OptionCalendar : public quotetest::RecordingTimeService {
public:
    void SetMarketDate(const VirDate& date)
    {
        std::lock_guard guard(m_dateLock);
        m_marketDate = date;
    }
    void SetEstimatedExpiry(const VirDate& date)
    {
        std::lock_guard guard(m_dateLock);
        m_expiry = date;
    }
    // Counts every call of GetLastTradingDate, including those that do not ask about an option.
    int ExpiryEstimates() const { return m_estimates; }

    // The instrument is ignored: all markets share one date.
    VirDate GetMarketDate(const STKPTR&) override
    {
        std::lock_guard guard(m_dateLock);
        return m_marketDate;
    }
    VirDate GetLastTradingDate(const STKPTR&, bool option) override
    {
        std::lock_guard guard(m_dateLock);
        ++m_estimates;
        // Only a question about an option gets the date set by the test; any other gets a default
        // VirDate.
        return option ? m_expiry : VirDate();
    }
    std::int32_t DaysBetween365(const VirDate& first, const VirDate& second) override
    {
        return DaysOn365Calendar(first, second);
    }

private:
    std::mutex m_dateLock;
    // This lies 26 days before the default expiry of Entry, so options made with the defaults have
    // not expired.
    VirDate m_marketDate { 2024, 3, 1 };
    VirDate m_expiry;
    // Atomic because ExpiryEstimates reads it without taking m_dateLock.
    std::atomic<int> m_estimates { 0 };
};

// Owns everything the code under test reaches and connects it on construction. Fill it in order:
// Market, then Group and Item, which need the market to exist, then BaseData with the key that
// Item returned, and finally build through Centre. The calculator and the centre are created on
// first use and kept for the life of the stage.
class OptionsStage {
public:
    // A running container lets the getters keep what they found, as in the running program.
    explicit OptionsStage(bool running = false) : m_scope(container.get())
    {
        container->running = running;
        // The getters find the registry under this name, and through it the three services
        // registered next.
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(prices);
        registry->RegisterAPI(calendar);
    }
    ~OptionsStage()
    {
        // The centre refers to the table and the store, and its callback reads calculator through
        // this stage, so it is released while all of them still exist.
        centre = Handle<OptionsDataCenter>();
        // A stopped container makes the getters forget what they kept.
        container->running = false;
        // The results are dropped on purpose: these calls are made for their effect on what the
        // getters keep. Each service needs its own call, and all of them must come after running
        // is set to false. Without them a later stage in the same process could be handed services
        // of this one.
        Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
        registry->UnregisterAPI(base);
        registry->UnregisterAPI(prices);
        registry->UnregisterAPI(calendar);
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    }
    // A copy would share services that refer to the table of the first stage, and the callback of
    // the centre would still point to that stage.
    OptionsStage(const OptionsStage&) = delete;
    OptionsStage& operator=(const OptionsStage&) = delete;

    void SetTree(const std::wstring& address, const Json::Value& value) { container->SetJPathValue(address, value); }

    // The calculator reads its configuration when made: set the tree first.
    OptionsCalculator& Calculator()
    {
        if (!calculator) calculator = std::make_unique<OptionsCalculator>();
        return *calculator;
    }
    // A centre over the stage's table and store, using the stage's calculator.
    OptionsDataCenter& Centre()
    {
        if (!centre) {
            // The callback only reads the pointer and does not create anything, so the calculator
            // is made here, before the centre can ask for it.
            Calculator();
            centre = Handle<OptionsDataCenter>(
                new OptionsDataCenter(table, extData, [this] { return static_cast<const OptionsCalculator*>(calculator.get()); }));
        }
        return *centre;
    }

    // A new market has no groups; add them with Group before relying on the kind of its items.
    void Market(int id, const std::wstring& code)
    {
        MarketRecord record;
        record.Base.MarketID = id;
        record.Base.Code = code;
        table.AddMarket(std::move(record));
    }
    void Group(int marketId, int groupId, int kind)
    {
        MarketGroup group;
        // The kind is held by the group, and an item gets it only through its GroupID.
        group.Flag = kind;
        table.FindMarket(marketId)->SetGroup(groupId, group);
    }
    // The default rate of 1000 with three decimals suits the funds, where a price of 2.5 is stored
    // as 2500. Futures and indices pass their own rate.
    STKPTR Item(int marketId, const std::wstring& code, int groupId, const std::wstring& name = L"",
                const std::wstring& tradeCode = L"", int priceRate = 1000, int deci = 3)
    {
        BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = tradeCode;
        item.Name = name;
        item.GroupID = groupId;
        item.PriceRate = priceRate;
        item.Deci = deci;
        MarketRecord* market = table.FindMarket(marketId);
        // AddItem returns the position of the item in its market. The key carries it as its
        // serial, which lets look-ups try the position before the code.
        const int serial = market->AddItem(item, DynItemData());
        return STKPTR(marketId, code, market->Base.Market, serial);
    }
    // The option's entry in its market's base data.
    void BaseData(const STKPTR& option, const Json::Value& entry)
    {
        DataKey key;
        // The entry is stored under the option's own key, so removing it later takes a DataKey
        // with the same Stock and DataType.
        key.Stock = option;
        key.DataType = L"OptionBaseData";
        extData.SetExtDataValue(key, entry);
    }

    // The order of the members matters, because they are initialised from top to bottom: the
    // registry needs the container, and the base service needs the table. Destruction runs the
    // other way, so the container goes last.
    Handle<servicetest::TreeContainer> container { new servicetest::TreeContainer() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    MarketTable table;
    ExtDataMgr extData;
    Handle<TableBaseQuote> base { new TableBaseQuote(table) };
    Handle<PriceBoard> prices { new PriceBoard() };
    Handle<OptionCalendar> calendar { new OptionCalendar() };
    std::unique_ptr<OptionsCalculator> calculator;
    Handle<OptionsDataCenter> centre;

private:
    // Declared last and so destroyed first, while the container it was given is still alive.
    componenttest::ContainerGlobalScope m_scope;
};

// An option's base data entry: subject ("code.market"), call (0) or put (1), strike, expiry
// (yyyymmdd, 0 for none) and base volatility.
inline Json::Value Entry(const std::wstring& subject, int callPut, double strike, int expiry = 20240327,
                         double volatility = 0.25)
{
    Json::Value entry(Json::objectValue);
    entry[L"3001"] = subject;
    // The centre translates this value: 0 becomes -1 in the option's record and 1 stays 1.
    entry[L"3007"] = callPut;
    // The strike is given in price units, without the subject's PriceRate. For copper, 70000 at a
    // rate of 10 is recorded as 700000.
    entry[L"3004"] = strike;
    // The date must be stored as a number; given as a text it counts as absent and the calendar's
    // estimate is used.
    entry[L"3005"] = expiry;
    entry[L"6"] = volatility;
    return entry;
}

}  // namespace optest

#pragma GCC diagnostic pop
