// A base quote data service for the search service's tests and benchmark: markets with their
// exchange names and instruments, group flags, and blocks in the five block groups the search
// lists. Everything the search does not ask answers nothing. It counts the group look-ups.
//
// Threads: the tables are set up before the service is asked, or changed under `lock` while
// loaders may run.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "sdk/quote/Block.h"

namespace managetest {

class SearchDataDouble : public quotetest::NullBaseQuoteDataSvc {
public:
    struct Market {
        std::wstring exchange;
        std::vector<Veko::BaseItemData> items;
    };
    struct BlockEntry {
        std::wstring filterKey;
        std::wstring filterValue;
        // Null: an id without a block.
        Veko::Utility::Handle<Veko::Block> block;
    };

    // Clears every table.
    void Clear()
    {
        std::lock_guard guard(lock);
        marketOrder.clear();
        markets.clear();
        groupFlags.clear();
        blocks.clear();
        groupAsks = 0;
    }
    // A market (reported in the order added) and its instruments.
    void AddMarket(std::int32_t id, const std::wstring& exchange)
    {
        std::lock_guard guard(lock);
        if (!markets.count(id)) marketOrder.push_back(id);
        markets[id].exchange = exchange;
    }
    // An instrument of a market added before; VKCode doubles as BRCode unless given.
    Veko::BaseItemData& AddItem(std::int32_t market, const std::wstring& vkCode, const std::wstring& name,
                                std::int32_t group = 1, const std::wstring& brCode = L"")
    {
        std::lock_guard guard(lock);
        Veko::BaseItemData item;
        item.MarketID = market;
        item.VKCode = vkCode;
        item.BRCode = brCode;
        item.Name = name;
        item.GroupID = group;
        auto& items = markets[market].items;
        item.Serial = static_cast<std::int32_t>(items.size());
        items.push_back(std::move(item));
        return items.back();
    }
    void SetGroupFlag(std::int32_t market, std::int32_t group, std::int32_t flag)
    {
        std::lock_guard guard(lock);
        groupFlags[{ market, group }] = flag;
    }
    // A block of the group "板块分类" or "栏目抬头" = value; an empty name leaves "Name" unset.
    void AddBlock(const std::wstring& id, const std::wstring& key, const std::wstring& value, const std::wstring& name,
                  bool exists = true)
    {
        std::lock_guard guard(lock);
        Veko::Utility::Handle<Veko::Block> block;
        if (exists) {
            block = Veko::Utility::Handle<Veko::Block>(new Veko::Block());
            if (!name.empty()) block->SetName(name);
        }
        blocks.push_back({ id, { key, value, block } });
    }

    std::vector<std::int32_t> GetMarketIDs() override
    {
        std::lock_guard guard(lock);
        return marketOrder;
    }
    std::wstring GetExchangeName(std::int32_t marketId) override
    {
        std::lock_guard guard(lock);
        const auto found = markets.find(marketId);
        return found == markets.end() ? std::wstring() : found->second.exchange;
    }
    std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) override
    {
        std::lock_guard guard(lock);
        auto keys = std::make_shared<StockList>();
        const auto found = markets.find(marketId);
        if (found == markets.end()) return keys;
        for (const Veko::BaseItemData& item : found->second.items)
            keys->emplace_back(item.MarketID, item.VKCode, marketId, item.Serial);
        return keys;
    }
    bool GetItemDataTo(const Veko::STKPTR& key, Veko::BaseItemData& out) override
    {
        std::lock_guard guard(lock);
        const auto found = markets.find(key.Market);
        if (found == markets.end() || key.Serial < 0 || key.Serial >= static_cast<int>(found->second.items.size()))
            return false;
        out = found->second.items[key.Serial];
        return true;
    }
    Veko::MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        ++groupAsks;
        std::lock_guard guard(lock);
        Veko::MarketGroup group;
        const auto found = groupFlags.find({ marketId, groupId });
        group.Flag = found == groupFlags.end() ? 100 : found->second;
        return group;
    }
    std::vector<std::wstring> FindBlocks(const TextMap& filter) override
    {
        std::lock_guard guard(lock);
        std::vector<std::wstring> ids;
        if (filter.size() != 1) return ids;
        for (const auto& [id, entry] : blocks) {
            if (filter.begin()->first == entry.filterKey && filter.begin()->second == entry.filterValue) ids.push_back(id);
        }
        return ids;
    }
    BlockHandle FindBlock(std::wstring blockId) override
    {
        std::lock_guard guard(lock);
        for (const auto& [id, entry] : blocks) {
            if (id == blockId) return entry.block;
        }
        return {};
    }

    std::recursive_mutex lock;
    std::vector<std::int32_t> marketOrder;
    std::map<std::int32_t, Market> markets;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> groupFlags;
    std::vector<std::pair<std::wstring, BlockEntry>> blocks;
    std::atomic<int> groupAsks { 0 };
};

}  // namespace managetest
