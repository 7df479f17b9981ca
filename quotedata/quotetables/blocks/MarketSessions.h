// A market's current time and the quote session that serves it.
//
// Threads: any thread. The market time and the attachment are read and written under the table
// lock and the market's record lock. The session manager's default session is asked for with
// no table lock held.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "quotetables/TableHooks.h"
#include "sdk/quote/VirDate.h"
#include "tables/MarketTable.h"

namespace Veko::QuoteTables {

class MarketSessions {
public:
    using StockSet = std::set<STKPTR>;

    explicit MarketSessions(MarketTable& table = MarketTable::Instance()) : m_table(table) {}

    // A later time is stored; an earlier one only when the stored time is at least 901 seconds
    // ahead of it (a new trading day, not a late packet). Storing stamps the tick count.
    void SetMarketTime(std::int32_t marketId, const Utility::VirDate& time);

    // False when the market is absent.
    bool SetMarketAttachment(std::int32_t marketId, const SessionHandle& session);
    // The market's session, else the quote session manager's default session.
    SessionHandle GetMarketAttachment(std::int32_t marketId);
    void GetMarketAttachmentOf(SessionHandle& out, const std::int32_t& marketId);
    // The stocks grouped by the session that serves each one's market.
    std::map<SessionHandle, StockSet> CopyStockSet(const StockSet& stocks);

private:
    MarketTable& m_table;
};

}  // namespace Veko::QuoteTables
