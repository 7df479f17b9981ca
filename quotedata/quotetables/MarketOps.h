// The base quote data service's operations on markets and their groups, over the market table.
//
// Threads: any thread. Each operation holds the table lock throughout and, inside it, the
// market's items lock, its record lock and an item's lock, in that order. Results are copies.
// A market queued for re-initialisation is queued after every lock is released.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/MarketTable.h"

namespace Veko::QuoteTables {

class MarketOps {
public:
    explicit MarketOps(MarketTable& table = MarketTable::Instance()) : m_table(table) {}

    // The market's position; an existing market is left as it is.
    int AddMarket(int marketId);
    // The market keeps its own position, whatever the record carries. False when absent.
    bool SetMarketData(const BaseMarketData& data);
    // The first market in table order whose code is exactly this one.
    std::shared_ptr<BaseMarketData> FindMarketByCode(const std::wstring& code);
    std::shared_ptr<BaseMarketData> GetMarketData(int marketId);
    // The later markets and their items move up one position.
    bool RemoveMarket(int marketId);
    void ReserveMarkets(std::uint32_t count);
    int GetMarketCount();
    std::vector<std::int32_t> GetMarketIDs();
    void ClearMarkets();
    // Zeroes every quote block of the market except its bytes 64 to 71.
    bool ClearMarketQuotes(int marketId);
    // The exchange's short name; else the market's name; "" when the market is absent.
    std::wstring GetExchangeName(int marketId);

    // Creates the group when missing, then copies every field. False when the market is absent.
    bool SetGroup(int marketId, int groupId, const MarketGroup& group);
    bool AssignGroup(int marketId, int groupId, const MarketGroup& group) { return SetGroup(marketId, groupId, group); }
    MarketGroup GetGroup(int marketId, int groupId);
    void ClearGroups(int marketId);
    std::vector<std::int32_t> GetGroupIDs(int marketId);

    // What the seven reserved slots after GetGroupIDs answer.
    static bool InertFlag() { return true; }
    static std::shared_ptr<std::vector<std::int32_t>> InertList()
    {
        return std::make_shared<std::vector<std::int32_t>>();
    }

private:
    MarketTable& m_table;
};

}  // namespace Veko::QuoteTables
