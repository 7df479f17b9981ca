/*
 * Carries out a run's effects on the outside: calls to the services, clearing of one market's data
 * in the stores, and answers about a market's kind. LookUpServices has to come first, because
 * until it has filled the three service handles the calls that depend on them do nothing or return
 * an empty session. The global option service is fetched anew at each read instead. The hooks are
 * shared by the whole process, while the handles belong to one environment.
 */
#include "reinit/ReinitEnv.h"

#include <cstdio>
#include <mutex>

#include "agents/DataAgentMgr.h"
#include "blocks/UserMarketMgr.h"
#include "centres/DataCenterRegistry.h"
#include "options/OptionsDataCenter.h"
#include "platform/codec.h"
#include "sdk/component/ServiceGetter.h"
#include "series/HisDataCache.h"
#include "tables/MarketTable.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

constexpr int TraceKey = 8;
constexpr const wchar_t* ModuleName = L"MarketReinitThread";

ReinitHooks g_hooks;

// The table lock is held for the whole walk because the record found belongs to the table. The
// predicate therefore runs under that lock and should stay a plain test. An unknown market answers
// false.
bool AnyGroupFlag(int marketId, bool (*matches)(int flag))
{
    MarketTable& table = MarketTable::Instance();
    Guard tableGuard(table.TableLock);
    const MarketRecord* market = table.FindMarket(marketId);
    if (!market) return false;
    for (const int groupId : market->GetGroupIDs()) {
        if (matches(market->GetGroupFlag(groupId))) return true;
    }
    return false;
}

}  // namespace

// Replaces the whole set, so a hook left empty here also unsets the one given before.
void ServiceReinitEnv::SetHooks(ReinitHooks hooks) { g_hooks = std::move(hooks); }

const ReinitHooks& ServiceReinitEnv::Hooks() { return g_hooks; }

void ServiceReinitEnv::LookUpServices()
{
    m_base = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    m_subscriptions = Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    m_log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
}

SessionHandle ServiceReinitEnv::MarketSession(int marketId)
{
    return m_base ? m_base->GetMarketAttachment(marketId) : SessionHandle();
}

void ServiceReinitEnv::RebuildAllBlocks()
{
    if (!m_base) return;
    m_base->ReloadBlocks();
    if (g_hooks.buildFuturesVarieties) g_hooks.buildFuturesVarieties();
    m_base->BuildMainContractsBlock();
}

void ServiceReinitEnv::ReinitSubscriptions(int marketId)
{
    if (!m_subscriptions) return;
    Json::Value options(Json::objectValue);
    options[L"MarketID"] = marketId;
    m_subscriptions->ReinitMarketSubscriptions(options);
}

void ServiceReinitEnv::TraceNode(int newRound, int value)
{
    if (m_log) m_log->AddOrderTraceNode(TraceKey, newRound, value);
}

void ServiceReinitEnv::SystemLog(int level, const std::wstring& text)
{
    if (m_log) m_log->WriteToSystemLog(level, text, L"", ModuleName);
}

bool ServiceReinitEnv::ReadGlobalOptions(Json::Value& out)
{
    const auto options = Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return false;
    out = options->GetOptions();
    return true;
}

// Tested before the call, since calling an empty std::function throws.
bool ServiceReinitEnv::HasCalculator(int kind) { return g_hooks.hasCalculator && g_hooks.hasCalculator(kind); }

bool ServiceReinitEnv::HasOptionUnderlyingIn(int marketId)
{
    const auto centre = DataCenterRegistry::Instance().Get(DataCenterRegistry::OptionsType);
    // A missing centre and one of another class both end as null here, and so as false.
    const auto* options = dynamic_cast<const OptionsDataCenter*>(centre.get());
    return options && options->HasSubjectsInMarket(marketId);
}

void ServiceReinitEnv::RecreateDataCenter(int type) { DataCenterRegistry::Instance().Recreate(type); }

void ServiceReinitEnv::ClearQuotes(int marketId)
{
    MarketTable& table = MarketTable::Instance();
    Guard tableGuard(table.TableLock);
    MarketRecord* market = table.FindMarket(marketId);
    if (!market) return;
    // The record's own lock is taken inside the table lock, which keeps the record in place
    // meanwhile.
    Guard itemsGuard(market->ItemsLock);
    market->ClearQuotes();
}

void ServiceReinitEnv::ClearCachedSeries(int marketId)
{
    HisDataCache& cache = HisDataCache::Instance();
    // Only memory is cleared, so the next read loads the history files again. The recorded request
    // days must go too, or a history trend already asked for today would count as not needed
    // again.
    cache.ClearMarket(marketId);
    cache.ClearTrendDates(marketId);
}

void ServiceReinitEnv::ReinitAgents(int marketId)
{
    if (DataAgentMgr* agents = DataAgentMgr::Instance()) agents->OnMarketReinit(marketId);
}

void ServiceReinitEnv::RefreshUserMarket(const std::set<int>& marketIds)
{
    CUserMarketMgr::Instance().OnMarketsReinit(marketIds);
}

bool ServiceReinitEnv::IsBondMarket(int marketId)
{
    return AnyGroupFlag(marketId, [](int flag) { return flag == 102 || flag == 202 || flag == 203; });
}

bool ServiceReinitEnv::IsOptionMarket(int marketId)
{
    // Both ranges include their ends: 112 and 150 match, 113 and 149 do not.
    return AnyGroupFlag(marketId, [](int flag) { return (flag >= 110 && flag <= 112) || (flag >= 150 && flag <= 152); });
}

void ServiceReinitEnv::Print(const std::wstring& line)
{
    // Text and line feed go out in one write, and the flush shows the line at once even when the
    // output is a pipe.
    const std::string bytes = platform::WideToUtf8(line) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

}  // namespace Veko
