/*
 * Re-initialises a set of markets one after another: old quotes and series are cleared, base data
 * is requested again through each market's session, and blocks and data centres are rebuilt once
 * at the end. Run drives it, and RunState carries from ReinitMarket to Finish which markets were
 * done and which rebuilds they call for. Between steps KeepRunning is asked, and a false passes up
 * through each method to Run, which then returns at once. Other components learn of the start and
 * the finish by messages that carry a copy of the market set.
 */
#include "reinit/MarketReinitThread.h"

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/DownloadList.h"
#include "sdk/util/JsonGetters.h"

namespace Veko {

namespace {

// Calculators and data centres are numbered separately: 1 means options for a calculator but bonds
// for a data centre, so the constants must not be swapped.
constexpr int kOptionsCalculatorKind = 1;
constexpr int kBondsCalculatorKind = 3;
constexpr int kBondsDataCentreKind = 1;
constexpr int kOptionsDataCentreKind = 2;

constexpr const wchar_t* StockMarketsAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内股票";
constexpr const wchar_t* FuturesMarketsAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货";
constexpr const wchar_t* DomesticFuturesMarketsAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内期货";
constexpr const wchar_t* VirtualStocksInitFlagAddress = L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag";

Json::Value IdList(std::initializer_list<int> ids)
{
    Json::Value list(Json::arrayValue);
    for (const int id : ids) list.append(id);
    return list;
}

bool ListHas(const Json::Value& list, int id)
{
    if (!list.isArray()) return false;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        if (list[i].isInt() && list[i].asInt() == id) return true;
    }
    return false;
}

// A shared list, or the default when it is absent or no list.
Json::Value MarketCollection(const wchar_t* address, const Json::Value& defaultList)
{
    // Only a value that is no array brings in the default; an empty shared list is kept and
    // matches no market.
    Json::Value list = GetJPathValue(address);
    return list.isArray() ? list : defaultList;
}

}  // namespace

MarketReinitThread::MarketReinitThread(MarketSet markets, std::shared_ptr<ReinitEnv> env)
    : m_markets(std::move(markets)), m_env(env ? std::move(env) : std::make_shared<ServiceReinitEnv>())
{
}

void MarketReinitThread::Run()
{
    // Has to precede the other uses of the environment here. Without base quote data the run ends
    // before the start message, so nothing is announced.
    m_env->LookUpServices();
    if (!m_env->HasBaseQuoteData()) return;

    PostMarketSet(MsgMarketReinitStarted);
    m_env->TraceNode(1, 0);

    RunState state;
    state.restart = RestartSuggested();
    for (const int marketId : m_markets) {
        // A stop leaves the run without a finish message, a restart hint or the rebuilds in
        // Finish.
        if (!ReinitMarket(marketId, state)) return;
    }
    if (!Finish(state)) return;

    Trace(12);
    if (const auto container = GetContainer()) container->SetJPathValue(VirtualStocksInitFlagAddress, Json::Value(false));
    m_env->Print(L"市场重新初始化任务完成，发送消息通知");
    PostMarketSet(MsgMarketReinitFinished);
    m_env->SystemLog(1, L"行情|市场重新初始化任务完成");

    if (!state.restart) return;
    PostHPMsg(MsgSuggestClientRestart, nullptr, nullptr, {});
    m_env->SystemLog(15, L"行情|客户端重启提示");
}

bool MarketReinitThread::RestartSuggested()
{
    Json::Value options;
    // Unreadable options mean no restart; the default list applies only when they were read but
    // hold no array. With that default, the set 2000 and 2300 suggests a restart because of 2300.
    if (!m_env->ReadGlobalOptions(options)) return false;
    const Json::Value section = JsonGetValue(options, L"行情配置", Json::Value());
    Json::Value list = JsonGetValue(section, L"通知重启客户端依据市场", Json::Value());
    if (!list.isArray()) list = IdList({ 2300, 2400 });
    for (const int marketId : m_markets) {
        if (ListHas(list, marketId)) return true;
    }
    return false;
}

bool MarketReinitThread::ReinitMarket(int marketId, RunState& state)
{
    std::wstring report = L"市场重新初始化|" + std::to_wstring(marketId);
    const SessionHandle session = m_env->MarketSession(marketId);
    // True means "go on with the next market", not "done": a market without a session is skipped
    // and stays out of state.done. False is kept for a stop of the whole run.
    if (!session) return true;
    if (!KeepRunning()) return false;

    if (state.restart && !state.downloaded) {
        // The files are not tied to one market, so they are fetched once per run, through the
        // first market that has a session.
        state.downloaded = true;
        if (!DownloadFiles(session)) return false;
    }

    session->CheckNameTable(marketId, SyncOptions());
    if (!KeepRunning()) return false;

    Trace(1);
    m_env->ClearQuotes(marketId);
    Trace(2);
    m_env->ClearCachedSeries(marketId);
    Trace(3);
    m_env->ReinitAgents(marketId);
    if (!KeepRunning()) return false;

    Trace(4);
    const Json::Value stocks = MarketCollection(StockMarketsAddress, IdList({ 1000, 1001 }));
    const Json::Value futures = GetJPathValue(FuturesMarketsAddress);
    const Json::Value domesticFutures = MarketCollection(
        DomesticFuturesMarketsAddress, IdList({ 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400, 2401, 2500, 2501 }));

    if (ListHas(stocks, marketId)) {
        if (!RequestBaseData(*session, L"StockBaseData", marketId)) return false;
        report += L"|下载股票财务数据";
    }
    // The general futures list wins when it is an array, even an empty one; otherwise the domestic
    // list or its built-in default decides. The stock test above is independent, so a market in
    // both lists gets both requests.
    if (ListHas(futures.isArray() ? futures : domesticFutures, marketId)) {
        if (!RequestBaseData(*session, L"FuturesBaseData", marketId)) return false;
        report += L"|下载期货基础数据";
    }

    Trace(5);
    if (m_env->HasCalculator(kBondsCalculatorKind) && m_env->IsBondMarket(marketId)) {
        if (!RequestBaseData(*session, L"BondInfoData", marketId)) return false;
        if (!RequestBaseData(*session, L"BondValueData", marketId)) return false;
        report += L"|下载国债数据";
        // Only noted here: several bond markets in one run then lead to a single rebuild, after
        // the data of all of them has been requested.
        state.rebuildBonds = true;
    }

    Trace(6);
    if (m_env->HasCalculator(kOptionsCalculatorKind)) {
        bool requested = false;
        if (m_env->IsOptionMarket(marketId)) {
            if (!RequestBaseData(*session, L"OptionBaseData", marketId)) return false;
            report += L"|下载期权数据";
            requested = true;
        }
        // A market that merely holds the underlying of an option has no option data to request,
        // yet its renewed instruments still call for the options data centre to be rebuilt.
        if (requested || m_env->HasOptionUnderlyingIn(marketId)) state.rebuildOptions = true;
    }

    Trace(7);
    const std::wstring market = L"市场 " + std::to_wstring(marketId);
    m_env->Print(market + L" 相关数据已更新");
    if (m_env->HasSubscriptions()) {
        m_env->ReinitSubscriptions(marketId);
        m_env->Print(market + L" 相关订阅关系已更新");
    }
    if (!KeepRunning()) return false;

    Trace(8);
    m_env->SystemLog(5, report);
    // Reached only when every step ran without a stop; this set is what RefreshUserMarket is given
    // later.
    state.done.insert(marketId);
    return true;
}

bool MarketReinitThread::DownloadFiles(const SessionHandle& session)
{
    // The failure texts are not used: a missing file leaves the one already on disk.
    std::wstring error;
    // Two passes, public files and then the others. The result tells only whether the thread
    // should go on, not whether a download worked.
    Utility::DownloadConfigFiles(session, true, error);
    if (!KeepRunning()) return false;
    Utility::DownloadBlockFiles(session, true, error);
    if (!KeepRunning()) return false;
    Utility::DownloadConfigFiles(session, false, error);
    if (!KeepRunning()) return false;
    Utility::DownloadBlockFiles(session, false, error);
    return KeepRunning();
}

bool MarketReinitThread::RequestBaseData(Interface::SessionI& session, const wchar_t* function, int marketId)
{
    // The outcome of the call is not looked at, so a failed request does not end the run; false
    // means that a stop was asked for.
    CallSessionFunction(session, function, MarketParams(marketId), SyncOptions());
    return KeepRunning();
}

bool MarketReinitThread::Finish(const RunState& state)
{
    // The two branches exclude each other: a restart run rebuilds all blocks and reports a login
    // step, any other run refreshes only for the markets that were done.
    if (state.restart) {
        m_env->RebuildAllBlocks();
        Json::Value step(Json::objectValue);
        step[L"Step"] = L"DownloadMkInfosOK";
        PostJsonMsg(MsgLoginStep, step);
    } else {
        m_env->RefreshUserMarket(state.done);
    }
    if (!KeepRunning()) return false;

    m_env->Print(L"相关板块已更新");
    Trace(9);
    m_env->SystemLog(1, L"行情|板块数据初始化完成");

    // Bonds come before options, and a stop during the bonds step leaves the options untouched
    // through the short-circuit.
    return RebuildDataCentre(state.rebuildBonds, kBondsDataCentreKind, L"国债数据中心已更新", 10, L"行情|国债数据初始化完成") &&
           RebuildDataCentre(state.rebuildOptions, kOptionsDataCentreKind, L"期权数据中心已更新", 11,
                             L"行情|期权数据初始化完成");
}

bool MarketReinitThread::RebuildDataCentre(bool rebuild, int type, const wchar_t* rebuilt, int tracePoint,
                                           const wchar_t* logLine)
{
    if (rebuild) {
        m_env->RecreateDataCenter(type);
        m_env->Print(rebuilt);
        if (!KeepRunning()) return false;
    }
    // Traced and logged even when no rebuild was needed, so the line marks the step as passed, not
    // the data centre as renewed.
    Trace(tracePoint);
    m_env->SystemLog(1, logLine);
    return true;
}

// Points 1 to 8 recur for each market and 9 to 12 come once per run, so the last one traced shows
// how far a run got.
void MarketReinitThread::Trace(int point) { m_env->TraceNode(0, point); }

void MarketReinitThread::PostMarketSet(std::uint32_t msgId)
{
    // Without the centre the copy would never come back to be freed.
    if (!GetHPMsgCenter()) return;
    // Each message owns a fresh copy of the set, and this object is named as the one to hand it
    // back to. Receivers must not free it; Recycle does.
    PostHPMsg(msgId, new MarketSet(m_markets), nullptr, Utility::Handle<Interface::MsgRecycleI>(this));
}

void MarketReinitThread::Recycle(std::uint32_t msgId, void* data)
{
    // The id is the only clue to the type behind the void pointer, so a new message that carries a
    // MarketSet has to be added here, or its copy is not freed.
    if ((msgId == MsgMarketReinitStarted || msgId == MsgMarketReinitFinished) && data)
        delete static_cast<MarketSet*>(data);
}

}  // namespace Veko
