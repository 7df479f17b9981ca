// A stage for the advanced data service: a private market table and block store, a base quote
// data service answering from that table as the real one does, and a container whose registry
// and shared data tree the service reaches through the SDK's getters.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "../../../services/tests/system/ServiceFakes.h"
#include "advance/AdvanceDataSvc.h"
#include "blocks/BlockMgr.h"
#include "blocks/ServerVirtualStockMap.h"
#include "quotetables/MarketOps.h"
#include "quotetables/blocks/QuoteBlocks.h"
#include "quotetables/lookup/StockLookup.h"
#include "sdk/component/ServiceGetter.h"
#include "tables/MarketTable.h"

namespace advtest {

using namespace Veko;
using Veko::Utility::Handle;

// The look-ups and copies of the base quote data service over one market table. FindStock
// records what it was asked.
class TableBaseData : public quotetest::NullBaseQuoteDataSvc {
public:
    struct FindCall {
        int marketId { -1 };
        std::wstring code;
        Json::Value options;
    };

    explicit TableBaseData(MarketTable& table)
        : m_markets(table), m_virtualStocks(table, nullptr), m_lookup(table, &m_virtualStocks), m_quotes(table)
    {
    }

    std::vector<FindCall> FindCalls()
    {
        std::lock_guard guard(m_callLock);
        return m_findCalls;
    }
    void ClearFindCalls()
    {
        std::lock_guard guard(m_callLock);
        m_findCalls.clear();
    }

    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        return m_markets.GetMarketData(marketId);
    }
    MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        return m_markets.GetGroup(marketId, groupId);
    }
    std::shared_ptr<STKPTR> FindStock(std::int32_t marketId, const std::wstring& code,
                                      const Json::Value& options) override
    {
        {
            std::lock_guard guard(m_callLock);
            m_findCalls.push_back({ marketId, code, options });
        }
        return m_lookup.FindStock(marketId, code, options);
    }
    bool ResolveStock(STKPTR& key) override { return m_lookup.ResolveStock(key); }
    bool GetItemDataTo(const STKPTR& key, BaseItemData& out) override { return m_lookup.GetItemDataTo(key, out); }
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) override { return m_lookup.GetItemData(key); }
    DynItemData* LockQuote(const STKPTR& key) override { return m_quotes.LockQuote(key); }
    void UnlockQuote(const STKPTR& key) override { m_quotes.UnlockQuote(key); }
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override
    {
        return m_quotes.CopyQuote(key, dst, len);
    }

private:
    Veko::QuoteTables::MarketOps m_markets;
    ServerVirtualStockMap m_virtualStocks;
    Veko::QuoteTables::StockLookup m_lookup;
    Veko::QuoteTables::QuoteBlocks m_quotes;
    std::mutex m_callLock;
    std::vector<FindCall> m_findCalls;
};

// Overrides of two operations that others call: every stock priced by its close, every valid
// value doubled.
class ClosePricedService : public AdvanceDataSvc {
public:
    using AdvanceDataSvc::AdvanceDataSvc;
    bool IsSettlementPriced(const STKPTR&) override { return false; }
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override
    {
        return AdvanceDataSvc::PickValidValue(first, second) * 2;
    }
};

// The tables, the store, the services and the container, alive for one test or benchmark.
class AdvanceStage {
public:
    explicit AdvanceStage(bool running = false) : m_scope(container.get())
    {
        container->running = running;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
    }
    ~AdvanceStage()
    {
        // A stopped container makes the getters forget what they kept.
        container->running = false;
        Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        DropBaseData();
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    }

    void DropBaseData() { registry->UnregisterAPI(base); }

    void SetExchangeMap(const Json::Value& value) { container->SetJPathValue(AdvanceDataSvc::ExchangeMapAddress, value); }

    // The service over the stage's table and store; the exchange map is read now.
    template <class Service = AdvanceDataSvc>
    Handle<Service> MakeService()
    {
        return Handle<Service>(new Service(table, blocks));
    }

    void Market(int id, const std::wstring& code = L"", const std::wstring& name = L"")
    {
        MarketRecord record;
        record.Base.MarketID = id;
        record.Base.Code = code;
        record.Base.Name = name;
        table.AddMarket(std::move(record));
    }
    void Group(int marketId, int groupId, int flag)
    {
        MarketGroup group;
        group.Flag = flag;
        table.FindMarket(marketId)->SetGroup(groupId, group);
    }
    STKPTR Item(int marketId, const std::wstring& code, int groupId = 0, int priceRate = 1,
                const std::wstring& brCode = L"")
    {
        BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = brCode;
        item.GroupID = groupId;
        item.PriceRate = priceRate;
        MarketRecord* market = table.FindMarket(marketId);
        const int serial = market->AddItem(item, DynItemData());
        return STKPTR(marketId, code, market->Base.Market, serial);
    }
    // The previous close, the previous settlement, the byte-32 price and the last price.
    void Quote(const STKPTR& stock, std::int32_t lastClose, std::int32_t lastClear, std::int32_t open,
               std::int32_t now)
    {
        MarketRecord* market = table.FindMarket(stock.MarketID);
        DynItemData& quote = market->GetItem(market->FindItemIndex(stock.VKCode))->Quote();
        quote.LastClose = lastClose;
        quote.LastClear = lastClear;
        quote.Open = open;
        quote.Now = now;
    }
    Handle<Block> MakeBlock(const std::wstring& id, const std::vector<STKPTR>& stocks)
    {
        Handle<Block> block = blocks.GetOrCreateBlock(id);
        block->SetIdentity(id);
        block->SetStocks(stocks);
        return block;
    }

    Handle<servicetest::TreeContainer> container { new servicetest::TreeContainer() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    MarketTable table;
    BlockMgr blocks { table };
    Handle<TableBaseData> base { new TableBaseData(table) };

private:
    componenttest::ContainerGlobalScope m_scope;
};

}  // namespace advtest
