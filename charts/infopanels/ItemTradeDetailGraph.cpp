#include "charts/infopanels/ItemTradeDetailGraph.h"

#include <algorithm>
#include <memory>
#include <set>

#include "charts/common/InstrumentTests.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/infopanels/InstrumentText.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "charts/layers/StockCategory.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"
#include "InfoPanelCommon.h"
#include "TradeRows.h"

using Veko::STKPTR;
using Veko::Interface::BaseQuoteDataSvcI;

const std::uint32_t CItemTradeDetailGraph::RelayedNotices[3] = { 10000804, 10000705, 10000704 };

namespace {

auto TradeDetailQuotes() { return Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

}  // namespace

CItemTradeDetailGraph::CItemTradeDetailGraph(ElementHost* host) : TickListGraphParent(host, nullptr)
{
    // Made here, on the user-interface thread, before any relay posts through it.
    GetWndMsgAgent();
    subscriber = Veko::Utility::Handle<IIQuoteSubscriber>(new IIQuoteSubscriber);
    subscriber->SetOwner(this);
    RegisterMessages();
    ReadOptions(true);
    listChild = new CTickListGraph(host, this);
    list = listChild;
}

CItemTradeDetailGraph::~CItemTradeDetailGraph()
{
    infopanelcommon::DropSubscriber(*this, subscriber);
    if (listChild) {
        listChild->DetachFromParent();
        delete listChild;
        listChild = nullptr;
        list = nullptr;
    }
    owner = {};
}

void CItemTradeDetailGraph::RegisterMessages()
{
    infopanelcommon::RegisterMessages(m_msgHandler.get(), MarketsReinitialised, RelayedNotices, subscriber.get());
}

void CItemTradeDetailGraph::UnregisterMessages()
{
    infopanelcommon::UnregisterMessages(m_msgHandler.get(), MarketsReinitialised, RelayedNotices, subscriber.get());
}

void CItemTradeDetailGraph::ReadOptions(bool atConstruction)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value config = JsonGetValue(options->GetOptions(), L"行情配置", Json::Value());
    const bool zone = JsonGetInt(config, L"系统.系统时区", 8) != 0;
    const bool bottomUp = JsonGetBool(config, L"内容窗口.信息窗口.成交明细由下至上显示", false);
    if (atConstruction) {
        timeZoneFlag = beijingTime = zone;
        newestFirst = bottomUp;
        return;
    }
    if (bottomUp != newestFirst) {
        newestFirst = bottomUp;
        SortRows();
        ScrollList(0, true);
        if (listChild) listChild->Invalidate();
    }
    if (zone != timeZoneFlag) {
        timeZoneFlag = beijingTime = zone;
        MeasureRows();
        Invalidate();
    }
}

void CItemTradeDetailGraph::Initialize()
{
    ApplyListTheme();
    SetTimer(ItemInfoFlushTimer, ItemInfoFlushPeriod);
    OnThemeChanged();
}

void CItemTradeDetailGraph::ReloadSettings() { ReadOptions(false); }

void CItemTradeDetailGraph::SetOwner(OwnerHandle window) { owner = std::move(window); }

void CItemTradeDetailGraph::ReleaseOwner()
{
    infopanelcommon::ReleaseOwner(*this, subscriber.get(), owner, m_persistentUnit);
}

CItemTradeDetailGraph::UnitHandle CItemTradeDetailGraph::PersistentUnit()
{
    return infopanelcommon::PersistentUnitOf(m_persistentUnit, owner);
}

// ---- The stock binding ----

void CItemTradeDetailGraph::SetStockKey(const STKPTR& key, bool force)
{
    if (const auto record = infopanelcommon::RecordForKey(key, item, force)) ApplyItemData(*record);
}

void CItemTradeDetailGraph::FollowActiveStock(bool force)
{
    STKPTR active;
    if (infopanelcommon::ActiveStockOf(PersistentUnit(), active)) SetStockKey(active, force);
}

void CItemTradeDetailGraph::SyncWithWindowData(int skipPersistent)
{
    // No transient step: nothing here depends on the window to the left.
    if (!owner || skipPersistent != 0) return;
    if (const auto record = infopanelcommon::RecordOfWindowData(PersistentUnit())) ApplyItemData(*record);
}

void CItemTradeDetailGraph::ApplyItemData(const Veko::BaseItemData& record)
{
    ++itemApplications;
    item = record;
    stock = STKPTR(item.MarketID, item.VKCode, item.Market, item.Serial);
    contract = stock;
    category = GetStockCategory(stock);
    volumeUnit = item.VolShowUnit > 0 ? item.VolShowUnit : 1;
    priceFormat = item.Deci < 0 ? std::wstring(L"%d") : platform::FormatW(L"%%.%df", item.Deci);
    if (subscriber) {
        subscriber->ClearStocks();
        subscriber->AddStock(stock);
    }
    readyFlag = true;
    RequestSeries(L"PartTick");
    MeasureRows();
    Invalidate();
}

void CItemTradeDetailGraph::SaveWindowData() { infopanelcommon::SaveWindowData(PersistentUnit()); }

void CItemTradeDetailGraph::OnMarketReinit(int marketId)
{
    if (const auto record = infopanelcommon::RecordAfterReinit(marketId, stock)) ApplyItemData(*record);
}

void CItemTradeDetailGraph::Resubscribe() { infopanelcommon::Resubscribe(subscriber.get(), stock); }

void CItemTradeDetailGraph::ResetForMarket()
{
    if (listChild) listChild->SetVisible(true);
    MeasureRows();
    ScrollList(0, true);
    Invalidate();
}

void CItemTradeDetailGraph::RefreshData() { infopanelcommon::DropSeries(stock, requestKind); }

// ---- The trade list ----

void CItemTradeDetailGraph::RequestSeries(const std::wstring& dataType)
{
    if (!subscriber) return;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = dataType;
    requestKind = dataType;
    infopanelcommon::RequestOnly(*subscriber, key);
    if (dataType == L"PriceVolumeDistribution") return;
    MeasureRows();
    if (listChild) listChild->SetVisible(true);
}

void CItemTradeDetailGraph::ReloadList(int)
{
    const bool coalescing = DataQueueControl() && subscriber;
    if (coalescing) {
        subscriber->SetBusy(IISeriesDataKind, true);
        seriesSnapshot = subscriber->GetPending(IISeriesDataKind);
    }
    bool read = false;
    if (const auto quotes = TradeDetailQuotes()) {
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = requestKind;
        std::int32_t count = 0;
        quotes->GetSeriesData(key, nullptr, 0, &count);
        ++seriesReads;
        if (count >= 1) {
            read = true;
            const int n = traderows::Read(*quotes, key, count, ticks, m_seriesBuffer);
            traderows::FillShownOrder(order, static_cast<std::size_t>(std::max(n, 0)), newestFirst);
            if (n > 0) {
                traderows::Difference(ticks);
                traderows::SubtractPreOpenInterest(*quotes, stock, ticks.front());
            }
        }
    }
    if (!read) {
        ticks.clear();
        order.clear();
    }
    SortRows();
    if (listChild) {
        traderows::HandOver(*listChild, static_cast<int>(ticks.size()), rowHeight);
        ScrollList(followValue, true);
    }
    if (!coalescing) return;
    if (subscriber->GetPending(IISeriesDataKind) > seriesSnapshot) seriesTicks = 0;
    else subscriber->SetBusy(IISeriesDataKind, false);
}

void CItemTradeDetailGraph::SortRows()
{
    traderows::Sort(order, newestFirst);
    if (listChild) listChild->m_rowCount = static_cast<int>(order.size());
}

void CItemTradeDetailGraph::ScrollList(int value, bool repaintNow)
{
    followValue = value;
    if (listChild) traderows::Scroll(*listChild, static_cast<int>(order.size()), newestFirst, value, repaintNow);
}

void CItemTradeDetailGraph::MeasureRows()
{
    bigDeal = false;
    LayoutColumns();
}

void CItemTradeDetailGraph::ApplyListTheme()
{
    OnThemeChanged();
    ScrollList(0, true);
}

void CItemTradeDetailGraph::FormatPrice(int price, std::wstring& out)
{
    if (price == 0 || item.PriceRate <= 0) {
        out = L"---";
        return;
    }
    out = platform::FormatW(priceFormat.c_str(), static_cast<double>(ValidValueOf(price)) / item.PriceRate);
}

void CItemTradeDetailGraph::OnEnterSelection(const std::wstring& kind) { RequestSeries(kind); }

void CItemTradeDetailGraph::OnColumnsLaidOut(int) {}

// ---- Messages ----

void CItemTradeDetailGraph::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    infopanelcommon::RelayNotice(*this, RelayedNotices, msgId, payload, extra);
}

void CItemTradeDetailGraph::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    infopanelcommon::RelayMarkets(*this, MarketsReinitialised, msgId, data);
}

int CItemTradeDetailGraph::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return infopanelcommon::PostToOwner(owner, message, wParam, lParam);
}

int CItemTradeDetailGraph::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return infopanelcommon::SendToOwner(owner, message, wParam, lParam);
}

int CItemTradeDetailGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    switch (command) {
    case IIQuoteUpdateMsg:
        if (const auto container = GetContainer()) container->RemoveString(static_cast<std::int32_t>(lParam));
        break;
    case IISeriesDataMsg:
        if (listChild && listChild->IsVisible()) ReloadList(0);
        break;
    case 1027: SyncWithWindowData(static_cast<int>(wParam)); break;
    case 10000: FollowActiveStock(wParam != 0); break;
    case 1028: SaveWindowData(); break;
    case ItemInfoMarketReinitMsg: OnMarketReinit(static_cast<int>(wParam)); break;
    case ItemInfoCentreNoticeMsg:
        OnCentreNotice(static_cast<std::uint32_t>(wParam), reinterpret_cast<Json::Value*>(lParam));
        break;
    case QuoteSettingsReadMsg: ReloadSettings(); break;
    case 10045: RefreshData(); break;
    case ItemInfoSeriesFlushMsg: OnSeriesFlush(); break;
    case 30000: Resubscribe(); break;
    case 30001:
        if (static_cast<int>(wParam) == item.MarketID) ResetForMarket();
        break;
    default: break;
    }
    return 1;
}

void CItemTradeDetailGraph::OnCentreNotice(std::uint32_t msgId, Json::Value* array)
{
    const std::unique_ptr<Json::Value> held(array);
    switch (msgId) {
    case 10000804: Invalidate(); break;
    case 10000705:
        OnThemeChanged();
        Invalidate();
        break;
    case 10000704:
        OnThemeChanged();
        Invalidate();
        MeasureRows();
        break;
    default: break;
    }
}

void CItemTradeDetailGraph::OnSeriesFlush()
{
    if (subscriber && subscriber->IsBusy(IISeriesDataKind)) return;
    if (listChild && listChild->IsVisible()) ReloadList(0);
}

void CItemTradeDetailGraph::OnTimer(UINT elementTimerId)
{
    if (elementTimerId != ItemInfoFlushTimer || !subscriber) return;
    if (subscriber->GetPending(IISeriesDataKind) < 1 || ++seriesTicks < 2) return;
    seriesSnapshot = 0;
    seriesTicks = 0;
    subscriber->SetBusy(IISeriesDataKind, false);
    subscriber->ResetPending(IISeriesDataKind);
    PostMsg(ItemInfoSeriesFlushMsg, 0, 0);
}

int CItemTradeDetailGraph::HandleMessage(const MSG* message)
{
    if (!message) return 0;
    infopanelcommon::ActivateHostOnClick(*this, message);
    return TickListGraphParent::HandleMessage(message);
}

int CItemTradeDetailGraph::OnDestroyElement()
{
    UnregisterMessages();
    return 1;
}

// ---- Drawing ----

bool CItemTradeDetailGraph::Paint(HDC dc, const RECT* clip)
{
    if (GetWidth() < 1 || !IsVisible() || !readyFlag || !listChild) return false;
    return listChild->Paint(dc, clip);
}

void CItemTradeDetailGraph::SetPos(int x, int y, int width, int height)
{
    const RECT* now = GetRect();
    const bool moved = now->left != x || now->top != y || now->right - now->left != width || now->bottom - now->top != height;
    TickListGraphParent::SetPos(x, y, width, height);
    if (listChild && moved) listChild->SetPos(x, y, width, height);
    if (width <= 0 || height <= 0) return;
    MeasureRows();
    Invalidate();
}
