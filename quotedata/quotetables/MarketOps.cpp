/*
 * Keeps the table's markets and their groups. Operations on the list of markets or on a market's
 * base record take the table lock themselves and then the record lock, while those on one market's
 * groups or quotes go through MarketScope. A market's position is stored in its own record as well
 * as given by its place in the table, so an update preserves it, and a removal rewrites it before
 * the indexes are rebuilt.
 */
#include "quotetables/MarketOps.h"

#include <mutex>

#include "quotetables/MarketScope.h"
#include "quotetables/TableHooks.h"

namespace Veko::QuoteTables {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// Ties a market id to a fixed short name; the pointer refers to a string literal, so it needs no
// owner.
struct ExchangeName {
    std::int32_t marketId;
    const wchar_t* name;
};

// Several ids share one name: 2000, 2001 and 21001 all give 上期所. A name therefore cannot be turned
// back into a single id.
constexpr ExchangeName ExchangeNames[] = {
    { 1000, L"上证" },      { 1001, L"深证" },      { 2000, L"上期所" },    { 2001, L"上期所" },
    { 21001, L"上期所" },   { 21005, L"上期所" },   { 22001, L"上期所" },   { 2002, L"上期期权" },
    { 2100, L"大商所" },    { 2101, L"大商所" },    { 2103, L"大商所" },    { 21002, L"大商所" },
    { 21006, L"大商所" },   { 2102, L"大商期权" },  { 2200, L"郑商所" },    { 2201, L"郑商所" },
    { 21003, L"郑商所" },   { 21007, L"郑商所" },   { 2202, L"郑商期权" },  { 2300, L"中金所" },
    { 21004, L"中金所" },   { 2302, L"中金期权" },  { 2402, L"中金期权" },  { 2400, L"SHFE-INE" },
    { 2490, L"SHFE-INE" },  { 21008, L"SHFE-INE" }, { 2500, L"广期所" },    { 2501, L"广期所" },
    { 21020, L"广期所" },   { 21021, L"广期所" },   { 2502, L"广期期权" },  { 9002, L"香港" },
    { 9003, L"香港" },
};

}  // namespace

int MarketOps::AddMarket(int marketId)
{
    Guard table(m_table.TableLock);
    // Returning the existing position makes a repeated call harmless. Positions are written under
    // the table lock, which is held here.
    if (const MarketRecord* market = m_table.FindMarket(marketId)) return market->Base.Market;
    MarketRecord record;
    record.Base.MarketID = marketId;
    return m_table.AddMarket(std::move(record));
}

bool MarketOps::SetMarketData(const BaseMarketData& data)
{
    {
        Guard table(m_table.TableLock);
        MarketRecord* market = m_table.FindMarket(data.MarketID);
        if (!market) return false;
        bool codeChanged = false;
        bool hadCode = false;
        {
            Guard record(market->RecordLock);
            // Both flags must be taken before the record is overwritten, as the old code is gone
            // afterwards.
            codeChanged = market->Base.Code != data.Code;
            hadCode = !market->Base.Code.empty();
            // A record read before a removal carries a stale position; every index is rebuilt
            // from the stored positions, so the market keeps its own.
            const std::int32_t position = market->Base.Market;
            market->Base = data;
            market->Base.Market = position;
        }
        // Changing one code to another rebuilds the indexes, so that the old code stops leading to
        // this market. Going from no code to a first one leaves no old entry behind, so adding the
        // new one is enough.
        if (codeChanged && hadCode) {
            m_table.RebuildIndexes();
        } else if (codeChanged) {
            m_table.IndexMarketCode(*market);
        }
    }
    // An absent market has already returned false, so it is never queued.
    if (data.InitState == 3) QueueMarketReinit(data.MarketID);
    return true;
}

// Scans the markets and locks one record at a time. An empty code matches the first market that
// has none.
std::shared_ptr<BaseMarketData> MarketOps::FindMarketByCode(const std::wstring& code)
{
    Guard table(m_table.TableLock);
    for (int i = 0; i < m_table.GetMarketCount(); ++i) {
        const MarketRecord* market = m_table.GetMarketAt(i);
        Guard record(market->RecordLock);
        if (market->Base.Code == code) return std::make_shared<BaseMarketData>(market->Base);
    }
    return nullptr;
}

std::shared_ptr<BaseMarketData> MarketOps::GetMarketData(int marketId)
{
    Guard table(m_table.TableLock);
    const MarketRecord* market = m_table.FindMarket(marketId);
    if (!market) return nullptr;
    Guard record(market->RecordLock);
    // The copy is made under the record lock, so later changes to the market do not reach the
    // caller.
    return std::make_shared<BaseMarketData>(market->Base);
}

bool MarketOps::RemoveMarket(int marketId)
{
    Guard table(m_table.TableLock);
    if (!m_table.RemoveMarket(marketId)) return false;
    // Removing the market at 1 from three leaves the last one at place 1 but still storing 2; this
    // loop stores 1 in it.
    for (int i = 0; i < m_table.GetMarketCount(); ++i) {
        MarketRecord* market = m_table.GetMarketAt(i);
        Guard items(market->ItemsLock);
        {
            Guard record(market->RecordLock);
            market->Base.Market = i;
        }
        // Follows the new market position, since the items store that position too.
        market->RenumberItems();
    }
    // Comes last because the indexes are built from the positions the loop has just corrected.
    m_table.RebuildIndexes();
    return true;
}

void MarketOps::ReserveMarkets(std::uint32_t count)
{
    Guard table(m_table.TableLock);
    m_table.ReserveMarkets(count);
}

int MarketOps::GetMarketCount()
{
    Guard table(m_table.TableLock);
    return m_table.GetMarketCount();
}

std::vector<std::int32_t> MarketOps::GetMarketIDs()
{
    Guard table(m_table.TableLock);
    return m_table.GetMarketIDs();
}

void MarketOps::ClearMarkets()
{
    // Waits for operations on other threads, which hold this lock throughout, so no market is
    // dropped while they use it.
    Guard table(m_table.TableLock);
    m_table.ClearMarkets();
}

bool MarketOps::ClearMarketQuotes(int marketId)
{
    MarketScope market(m_table, marketId);
    if (!market) return false;
    market->ClearQuotes();
    return true;
}

std::wstring MarketOps::GetExchangeName(int marketId)
{
    // The fixed list needs no lock and comes first, so a listed id gets its name even when the
    // table has no such market.
    for (const ExchangeName& entry : ExchangeNames) {
        if (entry.marketId == marketId) return entry.name;
    }
    Guard table(m_table.TableLock);
    const MarketRecord* market = m_table.FindMarket(marketId);
    if (!market) return {};
    Guard record(market->RecordLock);
    return market->Base.Name;
}

bool MarketOps::SetGroup(int marketId, int groupId, const MarketGroup& group)
{
    MarketScope market(m_table, marketId);
    if (!market) return false;
    market->SetGroup(groupId, group);
    return true;
}

MarketGroup MarketOps::GetGroup(int marketId, int groupId)
{
    MarketScope market(m_table, marketId);
    // A default group is the answer for an absent market, with no separate sign of failure.
    return market ? market->GetGroup(groupId) : MarketGroup();
}

void MarketOps::ClearGroups(int marketId)
{
    MarketScope market(m_table, marketId);
    if (market) market->ClearGroups();
}

std::vector<std::int32_t> MarketOps::GetGroupIDs(int marketId)
{
    MarketScope market(m_table, marketId);
    return market ? market->GetGroupIDs() : std::vector<std::int32_t>();
}

}  // namespace Veko::QuoteTables
