#include "sdk/window/QuoteSubscriber.h"

#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/window/SubscriberEdits.h"

namespace Veko::Kernel {

using Interface::APIMgrI;
using Interface::QuoteSubscribeSvcI;
using Interface::QuoteSubscriberI;
using Utility::Handle;

namespace {

const std::wstring APIMgrName = L"Veko.Platform.Service.APIMgr";
const std::wstring QuoteSubscribeSvcName = L"Veko.Platform.Service.QuoteSubscribeSvc";

// Looked up afresh each time, straight through the container's registry.
Handle<QuoteSubscribeSvcI> FindSubscribeService()
{
    const auto container = GetContainer();
    if (!container) return {};
    const auto registry = Handle<APIMgrI>::DynamicCast(container->GetService(APIMgrName));
    if (!registry) return {};
    return LookUpService<QuoteSubscribeSvcI>(*registry, QuoteSubscribeSvcName);
}

}  // namespace

QuoteSubscriber::~QuoteSubscriber() = default;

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
    if (!m_watch || m_noted) return;
    m_noted = true;
    m_watch->Note(this);
}

void QuoteSubscriber::Subscribe()
{
    for (std::uint32_t msgId = MsgQuoteUpdate; msgId <= MsgQuoteRecord; ++msgId) AddHPMsg(msgId);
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
    m_wantedStocks.clear();
    m_wantedStocks.insert(m_stocks.begin(), m_stocks.end());
}

void QuoteSubscriber::AddStock(STKPTR stock)
{
    std::lock_guard lock(m_setLock);
    Edited();
    // Kept only when new, as the ordered set keeps the first of two codes that differ in case.
    if (m_stocks.insert(stock).second) m_wantedStocks.insert(std::move(stock));
}

void QuoteSubscriber::RemoveStock(STKPTR stock)
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_stocks.erase(stock);
    m_wantedStocks.erase(stock);
}

void QuoteSubscriber::ClearStocks()
{
    std::lock_guard lock(m_setLock);
    Edited();
    m_stocks.clear();
    m_wantedStocks.clear();
}

bool QuoteSubscriber::IsStockWanted(const STKPTR& stock, bool alsoRequests)
{
    std::lock_guard lock(m_setLock);
    if (alsoRequests) {
        // Requests sort by stock first, so the first request at or after the stock's smallest
        // possible key is the only one that can name it.
        DataKey first;
        first.Stock = stock;
        const auto found = m_requests.lower_bound(first);
        if (found != m_requests.end() && found->Stock == stock) return true;
    }
    return m_wantedStocks.count(stock) != 0;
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

bool QuoteSubscriber::HasRequest(const DataKey& request)
{
    std::lock_guard lock(m_setLock);
    return m_requests.count(request) != 0;
}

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
