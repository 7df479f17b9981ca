// The K-line window's data: the subscriber's creation, the instrument change, the requests,
// the arriving series and the history requests.
#include "charts/kline/KLineDataLoading.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "charts/kline/KLineQuoteSubscriber.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"

namespace {

Veko::Utility::Handle<Veko::Interface::QuoteSubscribeSvcI> KLineLoadingSubscriptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> KLineLoadingQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

KQuoteSubscriber* KLineLoadingSubscriber(CKLineWindowSingleGraph& window)
{
    return dynamic_cast<KQuoteSubscriber*>(window.m_subscriber.get());
}

bool KLineLoadingSameKey(const Veko::DataKey& a, const Veko::DataKey& b)
{
    if (a.Stock.MarketID != b.Stock.MarketID || a.DataType != b.DataType || a.Param != b.Param || a.Date != b.Date)
        return false;
    return std::equal(a.Stock.VKCode.begin(), a.Stock.VKCode.end(), b.Stock.VKCode.begin(), b.Stock.VKCode.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The series notification's key from the string table; the text is removed in any case.
bool KLineLoadingTakeKey(LPARAM id, Veko::DataKey& key)
{
    if (id == 0) return false;
    const auto container = GetContainer();
    if (!container) return false;
    const std::wstring text = container->GetString(static_cast<std::int32_t>(id));
    container->RemoveString(static_cast<std::int32_t>(id));
    key.FromText(text);
    return key.Stock.MarketID >= 0;
}

// The window's bar list from the loaded series.
void KLineLoadingFillBars(CKLineWindowSingleGraph& window)
{
    CDataLib* library = window.GetDataLib();
    if (!library) return;
    library->CollectSeriesTimes(Veko::STKPTR(-1, L""));
    library->RecalcAll();
}

}  // namespace

bool IsIntradayCycle(const std::wstring& cycle)
{
    static const std::array<const wchar_t*, 15> intraday = {
        L"KLine_Min",   L"KLine_3Min",  L"KLine_5Min",  L"KLine_10Min",   L"KLine_15Min",
        L"KLine_20Min", L"KLine_30Min", L"KLine_AnyMin", L"KLine_Hour",   L"KLine_2Hour",
        L"KLine_3Hour", L"KLine_4Hour", L"KLine_5Second", L"KLine_15Second", L"KLine_30Second",
    };
    return std::any_of(intraday.begin(), intraday.end(), [&](const wchar_t* name) { return cycle == name; });
}

bool IsAnyKLineCycle(const std::wstring& cycle)
{
    return cycle == L"KLine_AnySecond" || cycle == L"KLine_AnyMin" || cycle == L"KLine_AnyDay";
}

void LoadKLineWindowSeries(CKLineWindowSingleGraph& window, Veko::DataKey key)
{
    if (IsAnyKLineCycle(key.DataType)) key.Param = window.m_cycleParam;
    CDataLib* library = window.GetDataLib();
    if (!library) return;
    if (window.m_pendingOverlay.MarketID < 0) {
        library->LoadKLineSeries(key, window.m_unitConversion ? 1 : 0);
    } else if (const auto quotes = KLineLoadingQuotes()) {
        Veko::DataKey pending = key;
        pending.Stock = window.m_pendingOverlay;
        pending.Date.clear();
        const Veko::DataKey base = pending.GetBaseKey();
        const int wanted = JsonGetInt(ParseJsonText(quotes->GetSeriesInfo(base)), L"HisKLineCount", 0);
        std::int32_t cached = 0;
        quotes->GetCachedSeriesData(base, nullptr, 0, &cached);
        if (wanted < 1 || cached < 1) {
            window.RequestHistory();
        } else {
            library->LoadKLineSeries(pending, window.m_unitConversion ? 1 : 0);
            window.m_suppressRecalc = true;
            window.m_pendingOverlay = Veko::STKPTR();
        }
    }
    if (KLineLoadingSameKey(key, window.m_dataKey)) KLineLoadingFillBars(window);
    window.UpdateBarRange();
    window.Render(1);
}

int CKLineWindowSingleGraph::Initialize()
{
    if (!m_subscriber) {
        const Veko::Utility::Handle<KQuoteSubscriber> subscriber(new KQuoteSubscriber);
        subscriber->SetTargetElement(this);
        subscriber->SetBusy(false);
        // The window's pointer shares the subscriber's own count.
        m_subscriber = std::shared_ptr<KLineSubscriberI>(subscriber.get(),
                                                         [held = subscriber](KLineSubscriberI*) mutable { held = {}; });
        subscriber->Subscribe();
    }
    m_initialised = true;
    return 1;
}

int CKLineWindowSingleGraph::SetStock(const Veko::STKPTR& stock)
{
    if (stock.MarketID < 0) {
        RepaintAll();
        return 0;
    }
    m_dataKey = Veko::DataKey();
    m_dataKey.Stock = stock;
    m_dataKey.DataType = m_cycle;
    if (IsAnyKLineCycle(m_cycle)) m_dataKey.Param = m_cycleParam;
    m_unitConversion = false;
    m_priceFactor = 1.0;
    m_priceDecimals = 0;
    if (const auto quotes = KLineLoadingQuotes()) m_itemData = quotes->GetItemData(stock);
    if (m_itemData) m_priceDecimals = m_itemData->Deci;
    ResetView();
    ResubscribeData();
    UpdateIndexRequests();
    RepaintAll();
    return 1;
}

int CKLineWindowSingleGraph::ResubscribeData()
{
    KQuoteSubscriber* subscriber = KLineLoadingSubscriber(*this);
    if (!subscriber) return 0;
    subscriber->ClearPendingCounters();
    subscriber->ClearRequests();
    Veko::DataKey key;
    key.Stock = m_dataKey.Stock;
    key.DataType = m_cycle;
    if (IsAnyKLineCycle(m_cycle)) key.Param = m_cycleParam;
    subscriber->AddRequest(key);
    for (const Veko::STKPTR& overlay : m_overlayStocks) {
        Veko::DataKey other = key;
        other.Stock = overlay;
        subscriber->AddRequest(other);
    }
    if (IsIntradayCycle(m_cycle)) {
        Veko::DataKey partTick;
        partTick.Stock = m_dataKey.Stock;
        partTick.DataType = L"PartTick";
        subscriber->AddRequest(partTick);
    }
    if (const auto subscriptions = KLineLoadingSubscriptions()) subscriptions->RefreshSubscriptions(Json::Value());
    return 1;
}

int CKLineWindowSingleGraph::OnSeriesDataMsg(WPARAM, LPARAM lParam)
{
    Veko::DataKey key;
    if (!KLineLoadingTakeKey(lParam, key)) return 1;
    if (key.DataType != m_cycle) {
        if (key.IsPartTick() && m_showCountdown) return RefreshCountdown(0, 0);
        return 0;
    }
    LoadKLineWindowSeries(*this, key);
    return 1;
}

int CKLineWindowSingleGraph::OnSeriesRebuiltMsg(WPARAM, LPARAM lParam)
{
    Veko::DataKey key;
    if (!KLineLoadingTakeKey(lParam, key)) return 0;
    if (IsAnyKLineCycle(key.DataType)) key.Param = m_cycleParam;
    if (CDataLib* library = GetDataLib()) library->LoadKLineSeries(key, m_unitConversion ? 1 : 0);
    return 0;
}

void CKLineWindowSingleGraph::ReloadAllSeries()
{
    CDataLib* library = GetDataLib();
    if (!library) return;
    Veko::DataKey key = m_dataKey;
    if (IsAnyKLineCycle(key.DataType)) key.Param = m_cycleParam;
    library->LoadKLineSeries(key, m_unitConversion ? 1 : 0);
    for (const Veko::STKPTR& overlay : m_overlayStocks) {
        Veko::DataKey other = key;
        other.Stock = overlay;
        other.Date.clear();
        library->LoadKLineSeries(other, m_unitConversion ? 1 : 0);
    }
    KLineLoadingFillBars(*this);
    UpdateBarRange();
}

void CKLineWindowSingleGraph::RequestHistory()
{
    const auto subscriptions = KLineLoadingSubscriptions();
    if (!subscriptions) return;
    std::vector<Veko::DataKey> keys { m_dataKey };
    for (const Veko::STKPTR& overlay : m_overlayStocks) {
        Veko::DataKey other = m_dataKey;
        other.Stock = overlay;
        other.Date.clear();
        keys.push_back(other);
    }
    if (m_dataKey.IsSecondKLine()) {
        Json::Value options(Json::objectValue);
        options[L"Count"] = std::max(300, 2 * m_view.m_barSlots);
        for (const Veko::DataKey& key : keys) subscriptions->RequestData(key, options);
        return;
    }
    const auto quotes = KLineLoadingQuotes();
    if (!quotes) return;
    for (const Veko::DataKey& key : keys) {
        const Veko::DataKey base = key.GetBaseKey();
        const int wanted = JsonGetInt(ParseJsonText(quotes->GetSeriesInfo(base)), L"HisKLineCount", 0);
        std::int32_t cached = 0;
        quotes->GetCachedSeriesData(base, nullptr, 0, &cached);
        if (cached < wanted) subscriptions->RequestData(key, Json::Value());
    }
}
