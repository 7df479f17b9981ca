#include "quotetables/blocks/MarketSessions.h"

#include <mutex>

#include "platform/clock.h"

namespace Veko::QuoteTables {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// The smallest step back in time that counts as a new time rather than a late one.
constexpr std::int64_t StepBackSeconds = 901;
// The stamp lags the clock, as the time it records was taken before it arrived.
constexpr DWORD TickLagMs = 500;

}  // namespace

void MarketSessions::SetMarketTime(std::int32_t marketId, const Utility::VirDate& time)
{
    Guard table(m_table.TableLock);
    MarketRecord* market = m_table.FindMarket(marketId);
    if (!market) return;
    Guard record(market->RecordLock);
    // The clock travels in the market record, so every copy of the record carries it.
    BaseMarketData& clock = market->Base;
    const bool later = time > clock.MarketTime;
    if (!later && clock.MarketTime.ToTime64() - time.ToTime64() < StepBackSeconds) return;
    clock.MarketTime = time;
    clock.MarketTimeTick = GetTickCount() - TickLagMs;
}

bool MarketSessions::SetMarketAttachment(std::int32_t marketId, const SessionHandle& session)
{
    Guard table(m_table.TableLock);
    MarketRecord* market = m_table.FindMarket(marketId);
    if (!market) return false;
    Guard record(market->RecordLock);
    market->Attachment = session;
    return true;
}

SessionHandle MarketSessions::GetMarketAttachment(std::int32_t marketId)
{
    SessionHandle session;
    {
        Guard table(m_table.TableLock);
        if (const MarketRecord* market = m_table.FindMarket(marketId)) {
            Guard record(market->RecordLock);
            session = SessionHandle::DynamicCast(market->Attachment);
        }
    }
    return session ? session : GetDefaultQuoteSession();
}

void MarketSessions::GetMarketAttachmentOf(SessionHandle& out, const std::int32_t& marketId)
{
    out = GetMarketAttachment(marketId);
}

std::map<SessionHandle, MarketSessions::StockSet> MarketSessions::CopyStockSet(const StockSet& stocks)
{
    std::map<SessionHandle, StockSet> bySession;
    for (const STKPTR& stock : stocks) {
        SessionHandle session;
        GetMarketAttachmentOf(session, stock.MarketID);
        bySession[session].insert(stock);
    }
    return bySession;
}

}  // namespace Veko::QuoteTables
