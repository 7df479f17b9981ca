#include "sdk/window/QuoteSubscriber.h"

#include "sdk/component/ServiceGetter.h"
#include "sdk/window/SubscriberEdits.h"
#include "WantedStockSet.h"

#include <array>
#include <cstdint>

namespace Veko::Kernel {

using Interface::QuoteSubscribeSvcI;
using Interface::QuoteSubscriberI;
using Utility::Handle;

namespace {

// The system's own getter: kept while the container runs, as every library keeps this service,
// instead of a look-up in the container and then the API registry for each call.
Handle<QuoteSubscribeSvcI> FindSubscribeService() { return GetNamedService<QuoteSubscribeSvcI, L"QuoteSubscribeSvc">(); }

// Each thread holds the shared copies it read last, a few subscribers' at a time. A held copy
// cannot be freed, so its address stands for it: while a subscriber still points at that very
// copy, it is the one made after the subscriber's last edit.
struct WantedCacheSlot {
    const WantedStockSet* copy { nullptr };
    std::shared_ptr<const WantedStockSet> hold;
};
constexpr std::size_t WantedCacheSlots = 16;
thread_local std::array<WantedCacheSlot, WantedCacheSlots> t_wantedCache;

WantedCacheSlot& WantedCacheSlotOf(const void* subscriber)
{
    return t_wantedCache[(reinterpret_cast<std::uintptr_t>(subscriber) >> 6) % WantedCacheSlots];
}

}  // namespace

QuoteSubscriber::~QuoteSubscriber() = default;

const WantedStockSet& QuoteSubscriber::Wanted()
{
    const WantedStockSet* published = m_published.load(std::memory_order_acquire);
    const WantedCacheSlot& slot = WantedCacheSlotOf(this);
    if (published && slot.copy == published) return *published;
    return WantedAfterEdit();
}

const WantedStockSet& QuoteSubscriber::WantedAfterEdit()
{
    WantedCacheSlot& slot = WantedCacheSlotOf(this);
    std::lock_guard lock(m_setLock);
    if (!m_wanted) {
        m_wanted = std::make_shared<const WantedStockSet>(m_stocks, m_requests);
        m_published.store(m_wanted.get(), std::memory_order_release);
    }
    slot.hold = m_wanted;
    slot.copy = m_wanted.get();
    return *slot.copy;
}

std::set<STKPTR> QuoteSubscriber::GetStocks()
{
    std::lock_guard lock(m_setLock);
    return m_stocks;
}

std::set<DataKey> QuoteSubscriber::GetRequests()
{
    std::lock_guard lock(m_setLock);
    return m_requests;
}

std::uint64_t QuoteSubscriber::Revision()
{
    std::lock_guard lock(m_setLock);
    return m_revision;
}

std::uint64_t QuoteSubscriber::TakeRevision()
{
    std::lock_guard lock(m_setLock);
    m_noted = false;
    return m_revision;
}

std::uint64_t QuoteSubscriber::CopyWanted(std::set<STKPTR>& stocks, std::set<DataKey>& requests, bool take)
{
    std::lock_guard lock(m_setLock);
    if (take) m_noted = false;
    stocks = m_stocks;
    requests = m_requests;
    return m_revision;
}

bool QuoteSubscriber::Watch(SubscriberEdits* edits)
{
    std::lock_guard lock(m_setLock);
    if (m_watch && m_watch != edits) return false;
    m_watch = edits;
    m_noted = false;
    return true;
}

void QuoteSubscriber::Unwatch(SubscriberEdits* edits)
{
    std::lock_guard lock(m_setLock);
    if (m_watch == edits) m_watch = nullptr;
}

void QuoteSubscriber::Edited()
{
    ++m_revision;
    // Threads that hold the old copy keep it until they next look; none reads it for this one.
    m_published.store(nullptr, std::memory_order_release);
    m_wanted.reset();
    if (!m_watch || m_noted) return;
    m_noted = true;
    m_watch->Note(this);
}

void QuoteSubscriber::Subscribe()
{
    AddHPMsgs({ MsgQuoteUpdate, MsgRequestData, MsgSeriesData, MsgQuoteText, MsgQuoteRecord });
    if (const auto service = FindSubscribeService())
        service->AddSubscriber(Handle<QuoteSubscriberI>(this), Json::Value());
}

void QuoteSubscriber::Unsubscribe()
{
    RemoveAllMsgs();
    if (const auto service = FindSubscribeService())
        service->RemoveSubscriber(Handle<QuoteSubscriberI>(this), Json::Value());
}

void QuoteSubscriber::Refresh()
{
    if (const auto service = FindSubscribeService()) service->RefreshSubscriptions(Json::Value());
}

void QuoteSubscriber::SetStocks(std::set<STKPTR> stocks)
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_stocks.swap(stocks);
}

void QuoteSubscriber::AddStock(STKPTR stock)
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_stocks.insert(std::move(stock));
}

void QuoteSubscriber::RemoveStock(STKPTR stock)
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_stocks.erase(stock);
}

void QuoteSubscriber::ClearStocks()
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_stocks.clear();
}

bool QuoteSubscriber::IsStockWanted(const STKPTR& stock, bool alsoRequests)
{
    return Wanted().IsStockWanted(stock, alsoRequests);
}

void QuoteSubscriber::SetRequests(std::set<DataKey> requests)
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_requests.swap(requests);
}

void QuoteSubscriber::AddRequest(DataKey request)
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_requests.insert(std::move(request));
}

void QuoteSubscriber::ClearRequests()
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_requests.clear();
}

bool QuoteSubscriber::HasRequest(const DataKey& request) { return Wanted().HasRequest(request); }

bool QuoteSubscriber::IsSeriesWanted(const DataKey& request) { return Wanted().IsSeriesWanted(request); }

Json::Value QuoteSubscriber::MakeQuoteFlags(const QuotePush& push)
{
    Json::Value flags(Json::objectValue);
    if (push.HasFlashFlag) {
        flags[L"FlashFlag"] = push.FlashFlag;
        return flags;
    }
    flags[L"IsNewStatic"] = push.IsNewStatic;
    flags[L"IsNewTick"] = push.IsNewTick;
    flags[L"IsNewQuote"] = push.IsNewQuote;
    if (const DynItemData* quote = push.Quote.get()) {
        const DynItemData::Level& best = quote->Levels[0];
        Json::Value& ext = flags[L"ExtData"] = Json::Value(Json::objectValue);
        ext[L"Volume"] = quote->Volume;
        ext[L"Now"] = quote->Now;
        ext[L"BuyPrice"] = best.BidPrice;
        ext[L"SellPrice"] = best.AskPrice;
        ext[L"BuyVolume"] = best.BidVolume;
        ext[L"SellVolume"] = best.AskVolume;
    }
    return flags;
}

void QuoteSubscriber::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (!data) return;
    const Json::Value none;
    switch (msgId) {
    case MsgQuoteUpdate: {
        const auto* push = static_cast<const QuotePush*>(data);
        OnQuoteUpdate(push, MakeQuoteFlags(*push));
        break;
    }
    case MsgRequestData:
        OnRequestData(static_cast<const DataKey*>(data), none);
        break;
    case MsgSeriesData:
        OnSeriesData(static_cast<const DataKey*>(data), none);
        break;
    case MsgQuoteText:
        OnText(static_cast<const std::wstring*>(data), none);
        break;
    case MsgQuoteRecord:
        OnRecord(static_cast<const STKPTR*>(data), none);
        break;
    default:
        break;
    }
}

void QuoteSubscriber::OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) {}

void QuoteSubscriber::OnQuoteUpdate(const QuotePush*, const Json::Value&) {}

void QuoteSubscriber::OnRequestData(const DataKey*, const Json::Value&) {}

void QuoteSubscriber::OnSeriesData(const DataKey*, const Json::Value&) {}

void QuoteSubscriber::OnText(const std::wstring*, const Json::Value&) {}

void QuoteSubscriber::OnRecord(const STKPTR*, const Json::Value&) {}

}  // namespace Veko::Kernel
