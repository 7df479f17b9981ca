#include "subscribe/QuoteSubscribeSvc.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "agents/DataAgentMgr.h"
#include "bonds/BondsDataCenter.h"
#include "options/OptionsDataCenter.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "subscribe/PushHooks.h"
#include "subscribe/QuoteProxy.h"
#include "subscribe/SpareBlocks.h"

namespace Veko {

using Utility::Handle;

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

QuoteSubscribeSvc::Environment DefaultEnvironment()
{
    QuoteSubscribeSvc::Environment env;
    env.dataCentre = [](int type) { return DataCenterRegistry::Instance().Get(type); };
    env.centreGeneration = [] { return DataCenterRegistry::Generation(); };
    env.registerAgent = [](const DataKey& key) { DataAgentMgr::Instance()->Register(key); };
    env.unregisterAgent = [](const DataKey& key) { DataAgentMgr::Instance()->Unregister(key); };
    return env;
}

// The members a quote push reads from its flags; null when absent.
struct PushFlags {
    const Json::Value* isNewQuote { nullptr };
    const Json::Value* isNewTick { nullptr };
    const Json::Value* isNewStatic { nullptr };
    const Json::Value* isMainFund { nullptr };
    const Json::Value* flashFlag { nullptr };
};

// One walk over the members, each name compared as it stands: the flags object is small, and
// neither a look-up per name nor a wide string per member is needed.
PushFlags ReadPushFlags(const Json::Value& flags)
{
    using namespace std::string_view_literals;
    PushFlags read;
    if (!flags.isObject()) return read;
    const auto end = flags.end();
    for (auto member = flags.begin(); member != end; ++member) {
        const std::wstring_view name = member.nameView();
        const Json::Value* const value = &*member;
        if (name == L"IsNewQuote"sv) read.isNewQuote = value;
        else if (name == L"IsNewTick"sv) read.isNewTick = value;
        else if (name == L"IsNewStatic"sv) read.isNewStatic = value;
        else if (name == L"IsMainFund"sv) read.isMainFund = value;
        else if (name == L"FlashFlag"sv) read.flashFlag = value;
    }
    return read;
}

// Most callers pass no options at all: their defaults then hold without a member name made.
bool OptionOr(const Json::Value& options, const wchar_t* name, bool fallback)
{
    return options.isObject() ? JsonGetBool(options, name, fallback) : fallback;
}

bool IsTrue(const Json::Value* member) { return member && member->isBool() && member->asBool(); }

// Moves the nodes of `from` into `into`; equal ones are dropped. Both are ordered, so each next
// place is found from the last one: mostly one or two comparisons instead of a tree descent.
template <class Set>
void MergeOrdered(Set& into, Set& from)
{
    const auto less = into.key_comp();
    auto place = into.begin();
    while (!from.empty()) {
        auto node = from.extract(from.begin());
        if (place != into.end() && less(*place, node.value())) {
            ++place;
            if (place != into.end() && less(*place, node.value())) place = into.lower_bound(node.value());
        }
        if (place != into.end() && !less(node.value(), *place)) {
            ++place;
            continue;
        }
        into.insert(place, std::move(node));
    }
}

// A quote update and its quote copy in one allocation, kept for reuse once freed: the record's
// Quote points into it, so the record lasts as long as the last holder of the copy. (A Linux
// wide string keeps only three characters in place, so copying the stock's code costs a push a
// second allocation.)
struct PushWithQuote {
    explicit PushWithQuote(const DynItemData& block) : quote(block) {}
    DynItemData quote;
    QuotePush push;
};

QuotePush* NewPushWithQuote(const DynItemData& block)
{
    auto both = std::allocate_shared<PushWithQuote>(SpareAllocator<PushWithQuote>(), block);
    PushWithQuote* const at = both.get();
    // The record's copy takes over the count of `both`: no count is raised and dropped again.
    at->push.Quote = std::shared_ptr<DynItemData>(std::move(both), &at->quote);
    return &at->push;
}

// Undoes NewPushWithQuote, or deletes a record without a copy.
void ReleasePush(QuotePush* push)
{
    if (!push->Quote) {
        delete push;
        return;
    }
    // May end the record itself, which no longer holds the copy then.
    const std::shared_ptr<DynItemData> last = std::move(push->Quote);
}

}  // namespace

QuoteSubscribeSvc::QuoteSubscribeSvc() : ServiceInterface(ServiceName, 1), m_env(DefaultEnvironment()) {}

// Pushes still waiting in a lane were never posted: nobody else frees them.
QuoteSubscribeSvc::~QuoteSubscribeSvc()
{
    for (QuotePush* push : m_lanes.TakeWaiting()) ReleasePush(push);
}

void QuoteSubscribeSvc::SetEnvironment(Environment env)
{
    if (env.dataCentre) {
        m_env.dataCentre = std::move(env.dataCentre);
        // Without a generation of its own a new source is asked on every push.
        m_env.centreGeneration = [next = std::make_shared<std::atomic<std::uint64_t>>(0)] { return ++*next; };
    }
    if (env.centreGeneration) m_env.centreGeneration = std::move(env.centreGeneration);
    if (env.registerAgent) m_env.registerAgent = std::move(env.registerAgent);
    if (env.unregisterAgent) m_env.unregisterAgent = std::move(env.unregisterAgent);
}

// An empty handle is ignored: the refresh could not ask it for its sets.
std::int32_t QuoteSubscribeSvc::AddSubscriber(SubscriberHandle subscriber, const Json::Value& options)
{
    if (!subscriber) return 0;
    Guard guard(m_lock);
    m_tally.Add(std::move(subscriber));
    if (OptionOr(options, L"AutoUpdate", true)) RefreshSubscriptions(Json::Value());
    return 0;
}

std::int32_t QuoteSubscribeSvc::RemoveSubscriber(SubscriberHandle subscriber, const Json::Value& options)
{
    if (!subscriber) return 0;
    Guard guard(m_lock);
    m_tally.Remove(subscriber.get());
    if (OptionOr(options, L"AutoUpdate", true)) RefreshSubscriptions(Json::Value());
    return 0;
}

void QuoteSubscribeSvc::CollectWantedOf(Interface::QuoteSubscriberI& subscriber, StockSet* stocks,
                                        RequestSet* requests)
{
    RequestSet own = subscriber.GetRequests();
    if (stocks) {
        // The copies' nodes move into the union instead of being copied once more.
        StockSet ownStocks = subscriber.GetStocks();
        SubscriberTally::AddStocksOfRequests(ownStocks, own);
        MergeOrdered(*stocks, ownStocks);
    }
    if (requests) MergeOrdered(*requests, own);
}

void QuoteSubscribeSvc::CollectWanted(StockSet* stocks, RequestSet* requests)
{
    m_tally.Read();
    if (stocks) *stocks = m_tally.Stocks().Wanted();
    if (requests) *requests = m_tally.Requests().Wanted();
}

void QuoteSubscribeSvc::SendToSessions(const BaseQuoteHandle& base, const StockSet& stocks, bool subscribe)
{
    if (stocks.empty() || !base) return;
    for (const auto& [session, group] : base->CopyStockSet(stocks)) {
        if (!session) continue;
        const Interface::SessionI::StockList list(group.begin(), group.end());
        if (subscribe)
            session->Subscribe(list);
        else
            session->Unsubscribe(list);
    }
}

void QuoteSubscribeSvc::RefreshSubscriptions(const Json::Value& options)
{
    const bool withRequests = !OptionOr(options, L"IgnoreDataKey", false);
    const bool withStocks = !OptionOr(options, L"IgnoreQuote", false);
    Guard guard(m_lock);
    // Only subscribers that changed are read again, and only keys whose wanted state moved are
    // looked at; a part skipped here keeps its moved keys for the next refresh.
    m_tally.Read();

    // New ones first, so that what stays wanted is never interrupted.
    if (withRequests) {
        RequestSet added;
        RequestSet dropped;
        m_tally.Requests().Settle(m_requests, added, dropped);
        for (const DataKey& key : added) m_env.registerAgent(key);
        for (const DataKey& key : dropped) m_env.unregisterAgent(key);
        // A request that others made already gets no answer of its own: its newcomers are told
        // of the data there is, as an answer would.
        for (const DataKey& key : m_tally.Requests().TakeJoined())
            if (m_requests.count(key) && !added.count(key)) PushRequestData(key, Json::Value());
    }
    if (withStocks) {
        StockSet added;
        StockSet dropped;
        m_tally.Stocks().Settle(m_stocks, added, dropped);
        if (added.empty() && dropped.empty()) return;
        const BaseQuoteHandle base = BaseQuoteData();
        SendToSessions(base, added, true);
        SendToSessions(base, dropped, false);
    }
}

void QuoteSubscribeSvc::ReinitMarketSubscriptions(const Json::Value& options)
{
    const std::int32_t marketId = JsonGetInt(options, L"MarketID", -1);
    Guard guard(m_lock);
    const BaseQuoteHandle base = BaseQuoteData();
    if (!base) return;
    if (marketId >= 1) {
        ReinitOneMarket(base, marketId);
        return;
    }
    StockSet wantedStocks;
    RequestSet wantedRequests;
    CollectWanted(&wantedStocks, &wantedRequests);
    SendToSessions(base, wantedStocks, false);
    SendToSessions(base, wantedStocks, true);
    m_stocks.swap(wantedStocks);
    m_tally.Stocks().Settled();
    // An agent whose count falls to zero ends and is made anew, so its data is fetched afresh.
    for (const DataKey& key : wantedRequests) m_env.unregisterAgent(key);
    for (const DataKey& key : wantedRequests) m_env.registerAgent(key);
    m_requests.swap(wantedRequests);
    m_tally.Requests().Settled();
}

// Stocks of the market are sent again; stocks whose item vanished are dropped for good (a
// subscriber still holding one subscribes it anew at the next refresh).
void QuoteSubscribeSvc::ReinitOneMarket(const BaseQuoteHandle& base, std::int32_t marketId)
{
    // 1 the stock vanished, 2 it belongs to the market, 0 it is left alone.
    const auto fate = [&](const STKPTR& stock) {
        const auto item = base->GetItemData(stock);
        if (!item) return 1;
        return item->MarketID == marketId ? 2 : 0;
    };

    StockSet dropStocks;
    StockSet resendStocks;
    for (auto at = m_stocks.begin(); at != m_stocks.end();) {
        const int kind = fate(*at);
        if (kind != 0) dropStocks.insert(dropStocks.end(), *at);
        if (kind == 2) resendStocks.insert(resendStocks.end(), *at);
        if (kind == 1) m_tally.Stocks().Unsettle(*at);
        at = kind == 1 ? m_stocks.erase(at) : std::next(at);
    }
    SendToSessions(base, dropStocks, false);
    SendToSessions(base, resendStocks, true);

    std::vector<DataKey> dropKeys;
    std::vector<DataKey> resendKeys;
    for (auto at = m_requests.begin(); at != m_requests.end();) {
        const int kind = fate(at->Stock);
        if (kind != 0) dropKeys.push_back(*at);
        if (kind == 2) resendKeys.push_back(*at);
        if (kind == 1) m_tally.Requests().Unsettle(*at);
        at = kind == 1 ? m_requests.erase(at) : std::next(at);
    }
    for (const DataKey& key : dropKeys) m_env.unregisterAgent(key);
    for (const DataKey& key : resendKeys) m_env.registerAgent(key);
}

bool QuoteSubscribeSvc::IsStockSubscribed(const STKPTR& stock)
{
    Guard guard(m_lock);
    return m_stocks.count(stock) != 0;
}

bool QuoteSubscribeSvc::IsRequestSubscribed(const DataKey& request)
{
    Guard guard(m_lock);
    return m_requests.count(request) != 0;
}

void QuoteSubscribeSvc::PushQuote(const STKPTR& stock, const Json::Value& flags, const DynItemData* quote)
{
    const PushFlags given = ReadPushFlags(flags);
    if (IsTrue(given.isMainFund)) {
        auto* push = new QuotePush();
        push->Stock = stock;
        Post(MsgMainFundUpdate, push);
        return;
    }
    QuotePush read;
    if (const Json::Value* flash = given.flashFlag) {
        read.HasFlashFlag = true;
        read.FlashFlag = flash->isInt() ? flash->asInt() : 0;
    } else {
        read.IsNewStatic = IsTrue(given.isNewStatic);
        read.IsNewTick = IsTrue(given.isNewTick);
        read.IsNewQuote = IsTrue(given.isNewQuote);
    }
    QuotePush* push = (read.IsNewTick || read.IsNewQuote) && quote ? NewPushWithQuote(*quote) : new QuotePush();
    push->Stock = stock;
    push->IsNewStatic = read.IsNewStatic;
    push->IsNewTick = read.IsNewTick;
    push->IsNewQuote = read.IsNewQuote;
    push->HasFlashFlag = read.HasFlashFlag;
    push->FlashFlag = read.FlashFlag;
    const bool withOptions = m_optionCalc;
    const bool withBonds = m_bondCalc;
    if (withOptions || withBonds) {
        const PushCentres centres = CentresForPush(stock, withOptions, withBonds);
        if (centres.options) RunOptionHook(*centres.options, stock, push->IsNewStatic);
        if (centres.bonds) centres.bonds->RefreshYield(stock);
    }
    if (m_lanes.Enter(PushLanes::LaneOf(stock), push)) Post(MsgQuoteUpdate, push);
}

void QuoteSubscribeSvc::PushRequestData(const DataKey& request, const Json::Value&)
{
    Post(MsgRequestData, new DataKey(request));
}

void QuoteSubscribeSvc::PushText(const std::wstring& text, const Json::Value&)
{
    Post(MsgQuoteText, new std::wstring(text));
}

void QuoteSubscribeSvc::PushRecord(const STKPTR& stock, const Json::Value&) { Post(MsgQuoteRecord, new STKPTR(stock)); }

void QuoteSubscribeSvc::Post(std::uint32_t msgId, void* data)
{
    Handle<Interface::HPMsgCenterI> held;
    Interface::HPMsgCenterI* const centre = PostCentre(held);
    if (!centre) {
        Recycle(msgId, data);
        return;
    }
    centre->PostAsync(msgId, data, Handle<Interface::MsgRecycleI>(this), nullptr);
}

void QuoteSubscribeSvc::PassLaneOn(QuotePush* delivered)
{
    const std::size_t lane = PushLanes::LaneOf(delivered->Stock);
    ReleasePush(delivered);
    // Without a centre the waiting pushes are freed in turn, as a post without one frees them.
    while (QuotePush* const next = m_lanes.Next(lane)) {
        Handle<Interface::HPMsgCenterI> held;
        if (Interface::HPMsgCenterI* const centre = PostCentre(held)) {
            centre->PostAsync(MsgQuoteUpdate, next, Handle<Interface::MsgRecycleI>(this), nullptr);
            return;
        }
        ReleasePush(next);
    }
}

Interface::HPMsgCenterI* QuoteSubscribeSvc::PostCentre(Handle<Interface::HPMsgCenterI>& held)
{
    Interface::ContainerI* const container = Kernel::g_container.load(std::memory_order_acquire);
    const bool running = container && container->IsRunning();
    if (running) {
        if (Interface::HPMsgCenterI* const kept = m_postCentre.load(std::memory_order_acquire)) return kept;
    } else if (m_postCentre.load(std::memory_order_relaxed)) {
        // Looked up afresh each time, as the getter does; kept again once the container runs.
        m_postCentre.store(nullptr, std::memory_order_relaxed);
    }
    held = GetHPMsgCenter();
    if (!running || !held) return held.get();
    std::lock_guard guard(m_postCentreLock);
    if (m_postCentresHeld.empty() || m_postCentresHeld.back() != held) m_postCentresHeld.push_back(held);
    m_postCentre.store(held.get(), std::memory_order_release);
    return held.get();
}

// The centres are asked again only when the generation moved; between times a push asks the
// kept centres' filters under m_centreLock and takes a handle only to a centre that may hold the
// stock, so the quotes of ordinary stocks pass without a count, a registry look-up or a centre lock.
QuoteSubscribeSvc::PushCentres QuoteSubscribeSvc::CentresForPush(const STKPTR& stock, bool withOptions,
                                                                  bool withBonds)
{
    PushCentres use;
    const std::uint64_t generation = m_env.centreGeneration();
    // Where no centre is kept there is nothing to hold, and no lock is needed to know it.
    const std::uint64_t asked = (withOptions ? 1u : 0u) | (withBonds ? 2u : 0u);
    const std::uint64_t none = m_noCentres.load(std::memory_order_acquire);
    if (none >> 2 == (generation << 2) >> 2 && (none & asked) == asked) return use;
    {
        std::lock_guard guard(m_centreLock);
        const PushCentres& kept = m_pushCentres;
        if (kept.generation == generation && (kept.optionsKnown || !withOptions) && (kept.bondsKnown || !withBonds)) {
            const OptionsDataCenter* options = withOptions ? kept.options : nullptr;
            const BondsDataCenter* bonds = withBonds ? kept.bonds : nullptr;
            if (!options && !bonds) return use;
            const StockFilter::Probe probe(stock);
            if (options && options->MayBeOptionOrSubject(probe)) {
                use.optionsHeld = kept.optionsHeld;
                use.options = kept.options;
            }
            if (bonds && bonds->MayHaveBondRecord(probe)) {
                use.bondsHeld = kept.bondsHeld;
                use.bonds = kept.bonds;
            }
            return use;
        }
    }
    // Asked without the lock: the registry may make a centre on first use.
    use.generation = generation;
    if (withOptions) {
        use.optionsKnown = true;
        use.optionsHeld = m_env.dataCentre(DataCenterRegistry::OptionsType);
        use.options = dynamic_cast<OptionsDataCenter*>(use.optionsHeld.get());
    }
    if (withBonds) {
        use.bondsKnown = true;
        use.bondsHeld = m_env.dataCentre(DataCenterRegistry::BondsType);
        use.bonds = dynamic_cast<BondsDataCenter*>(use.bondsHeld.get());
    }
    PushCentres replaced = use;
    {
        std::lock_guard guard(m_centreLock);
        std::swap(m_pushCentres, replaced);
        m_noCentres.store(use.options || use.bonds ? 0 : (generation << 2) | asked, std::memory_order_release);
    }
    // The centres kept before are released here, outside the lock.
    return use;
}

void QuoteSubscribeSvc::RunOptionHook(OptionsDataCenter& centre, const STKPTR& stock, bool isNewStatic)
{
    RefreshOptionsOnPush(centre, stock, isNewStatic, [this](StockSet options) { return KeepWanted(std::move(options)); });
}

QuoteSubscribeSvc::StockSet QuoteSubscribeSvc::KeepWanted(StockSet stocks)
{
    StockSet kept;
    Guard guard(m_lock);
    m_tally.ForEachSubscriber([&](Interface::QuoteSubscriberI& subscriber) {
        if (stocks.empty()) return;
        // A subscriber that can answer for one stock is asked without copying its sets.
        if (auto* asker = dynamic_cast<Interface::QuoteProxyI*>(&subscriber)) {
            for (auto at = stocks.begin(); at != stocks.end();) {
                if (asker->IsStockWanted(*at, true))
                    kept.insert(stocks.extract(at++));
                else
                    ++at;
            }
            return;
        }
        StockSet wanted;
        CollectWantedOf(subscriber, &wanted, nullptr);
        for (auto at = stocks.begin(); at != stocks.end();) {
            if (wanted.count(*at) != 0)
                kept.insert(stocks.extract(at++));
            else
                ++at;
        }
    });
    return kept;
}

void QuoteSubscribeSvc::OnSessionStatus(const Json::Value&, const Json::Value&)
{
    ReinitMarketSubscriptions(Json::Value());
}

void QuoteSubscribeSvc::ReservedOp1(const Json::Value&, const Json::Value&, const Json::Value&) {}

void QuoteSubscribeSvc::ReservedOp2(const Json::Value&, const Json::Value&) {}

Handle<Utility::JsonDataUnit> QuoteSubscribeSvc::ProxyList(bool create)
{
    const auto container = GetContainer();
    if (!container) return {};
    std::lock_guard guard(m_proxyListLock);
    auto list = Handle<Utility::JsonDataUnit>::DynamicCast(container->GetService(ProxyListName));
    if (list || !create) return list;
    list = new Utility::JsonDataUnit(Json::Value(Json::objectValue));
    container->RegisterService(ProxyListName, Handle<Utility::Shared>(list));
    return list;
}

Handle<Interface::QuoteProxyI> QuoteSubscribeSvc::CreateProxy(const Json::Value&)
{
    const Handle<QuoteProxy> proxy(new QuoteProxy());
    Json::Value noRefresh(Json::objectValue);
    noRefresh[L"AutoUpdate"] = false;
    AddSubscriber(SubscriberHandle(proxy), noRefresh);

    const auto container = GetContainer();
    if (!container) return proxy;
    const std::wstring id = proxy->GetID();
    const std::int32_t nameId = container->RegisterService(id, Handle<Utility::Shared>(proxy));
    if (const auto list = ProxyList(true)) {
        Json::Value* members = list->Lock();
        if (!members->isObject()) *members = Json::Value(Json::objectValue);
        (*members)[id] = nameId;
        list->Unlock();
    }
    return proxy;
}

Handle<Interface::QuoteProxyI> QuoteSubscribeSvc::GetProxy(const std::wstring& proxyId)
{
    const auto container = GetContainer();
    if (!container) return {};
    return Handle<Interface::QuoteProxyI>::DynamicCast(container->GetService(proxyId));
}

void QuoteSubscribeSvc::ReleaseProxy(const std::wstring& proxyId)
{
    const auto container = GetContainer();
    if (!container) return;
    // Only a proxy's entry goes: an identifier naming another object must not unregister it.
    if (GetProxy(proxyId)) container->UnregisterService(proxyId);
    if (const auto list = ProxyList(false)) {
        Json::Value* members = list->Lock();
        if (members->isObject()) members->removeMember(proxyId);
        list->Unlock();
    }
}

void QuoteSubscribeSvc::OnStart()
{
    // On unless the value is present and the boolean false.
    m_optionCalc = GetJPathBool(OptionCalcAddress, true);
    m_bondCalc = GetJPathBool(BondCalcAddress, true);
}

void QuoteSubscribeSvc::OnStop()
{
    const auto list = ProxyList(false);
    if (!list) return;
    const Json::Value members = list->GetData();
    if (!members.isObject()) return;
    for (const std::wstring& id : members.getMemberNames()) ReleaseProxy(id);
}

std::map<std::wstring, std::wstring> QuoteSubscribeSvc::MakeProperties()
{
    return { { L"Name", L"行情订阅服务" },
             { L"Description", L"订阅及请求行情，包括历史数据和扩展数据。" } };
}

void QuoteSubscribeSvc::Recycle(std::uint32_t msgId, void* data)
{
    if (!data) return;
    switch (msgId) {
    case MsgQuoteUpdate:
        PassLaneOn(static_cast<QuotePush*>(data));
        break;
    case MsgMainFundUpdate:
        ReleasePush(static_cast<QuotePush*>(data));
        break;
    case MsgRequestData:
        delete static_cast<DataKey*>(data);
        break;
    case MsgQuoteText:
        delete static_cast<std::wstring*>(data);
        break;
    case MsgQuoteRecord:
        delete static_cast<STKPTR*>(data);
        break;
    default:
        break;
    }
}

QuoteSubscribeSvc::BaseQuoteHandle QuoteSubscribeSvc::BaseQuoteData() const
{
    return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace Veko
