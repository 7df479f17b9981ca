#include "charts/infopanels/ItemPanKouInfoGraph.h"

#include <algorithm>
#include <memory>
#include <set>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/infopanels/InstrumentText.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "InfoPanelCommon.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

using Veko::STKPTR;
using Veko::Interface::BaseQuoteDataSvcI;

const std::uint32_t CItemPanKouInfoGraph::RelayedNotices[4] = { 10000804, 10000705, 10000704, 10000866 };

CItemPanKouInfoGraph::CItemPanKouInfoGraph(ElementHost* host) : CBaseUI(host, nullptr)
{
    // Made here, on the user-interface thread, before any relay posts through it.
    GetWndMsgAgent();
    memBitmap = std::make_unique<MemDC>();
    sections = std::make_unique<CItemInfoGraph>(host, CItemInfoGraph::SectionsOnly {});
    subscriber = Veko::Utility::Handle<IIQuoteSubscriber>(new IIQuoteSubscriber);
    subscriber->SetOwner(this);
    RegisterMessages();
    ReadOptions(true);
    MeasureRowHeight();
}

CItemPanKouInfoGraph::~CItemPanKouInfoGraph()
{
    infopanelcommon::DropSubscriber(*this, subscriber);
    sections.reset();
    memBitmap.reset();
    owner = {};
}

void CItemPanKouInfoGraph::RegisterMessages()
{
    infopanelcommon::RegisterMessages(m_msgHandler.get(), MarketsReinitialised, RelayedNotices, subscriber.get());
}

void CItemPanKouInfoGraph::UnregisterMessages()
{
    infopanelcommon::UnregisterMessages(m_msgHandler.get(), MarketsReinitialised, RelayedNotices, subscriber.get());
}

void CItemPanKouInfoGraph::ReadOptions(bool atConstruction)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value config = JsonGetValue(options->GetOptions(), L"行情配置", Json::Value());
    clickOrderEnabled = JsonGetBool(config, L"系统.报价列表开启点价下单", true);
    showBidAskBar = JsonGetBool(config, L"内容窗口.系统.信息窗口显示红蓝条", true);
    if (atConstruction) {
        timeZoneFlag = JsonGetInt(config, L"系统.系统时区", 8) != 0;
        quoteLevelSetting = JsonGetInt(config, L"行情档位", 0);
    }
    if (sections) {
        sections->clickOrderEnabled = clickOrderEnabled;
        sections->showBidAskBar = showBidAskBar;
        sections->quoteLevelSetting = quoteLevelSetting;
    }
}

void CItemPanKouInfoGraph::MeasureRowHeight()
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    ElementHost* host = GetHost();
    if (!properties || !host || !host->dc) return;
    const auto height = [host](HFONT font, const wchar_t* text) {
        SIZE size {};
        infopanelcommon::MeasureText(host->dc, font, text, size);
        return static_cast<int>(size.cy);
    };
    rowHeight = std::max(height(properties->fonts.commonNumber.font, L"0"), height(properties->fonts.commonText.font, L"芝")) + 4;
}

void CItemPanKouInfoGraph::Initialize()
{
    SetTimer(ItemInfoFlushTimer, ItemInfoFlushPeriod);
    ReloadThemeMetrics();
}

void CItemPanKouInfoGraph::ReloadSettings() { ReadOptions(false); }

void CItemPanKouInfoGraph::ReloadThemeMetrics()
{
    // The section stack measures "卖一" and "888888" in its fonts; there are no children.
    if (sections) sections->ReloadThemeMetrics();
}

void CItemPanKouInfoGraph::SetOwner(OwnerHandle window) { owner = std::move(window); }

void CItemPanKouInfoGraph::ReleaseOwner()
{
    infopanelcommon::ReleaseOwner(*this, subscriber.get(), owner, m_persistentUnit);
}

CItemPanKouInfoGraph::UnitHandle CItemPanKouInfoGraph::PersistentUnit()
{
    return infopanelcommon::PersistentUnitOf(m_persistentUnit, owner);
}

RECT CItemPanKouInfoGraph::LevelsArea() const { return sections ? sections->levelsArea : RECT {}; }

RECT CItemPanKouInfoGraph::BelowLevelsArea() const
{
    if (!sections) return RECT {};
    RECT below = sections->belowLevelsArea;
    below.bottom = sections->drawRect.bottom;
    return below;
}

const std::map<std::wstring, RECT>& CItemPanKouInfoGraph::HotAreas() const { return sections->hotAreas; }

// ---- The stock binding ----

void CItemPanKouInfoGraph::SetStockKey(const STKPTR& key, bool force)
{
    if (const auto record = infopanelcommon::RecordForKey(key, item, force)) ApplyItemData(*record);
}

void CItemPanKouInfoGraph::FollowActiveStock(bool force)
{
    STKPTR active;
    if (infopanelcommon::ActiveStockOf(PersistentUnit(), active)) SetStockKey(active, force);
}

void CItemPanKouInfoGraph::SyncWithWindowData(int skipPersistent)
{
    // No transient step: nothing here depends on the window to the left.
    if (!owner || skipPersistent != 0) return;
    if (const auto record = infopanelcommon::RecordOfWindowData(PersistentUnit())) ApplyItemData(*record);
}

void CItemPanKouInfoGraph::ApplyItemData(const Veko::BaseItemData& record)
{
    ++itemApplications;
    // A fresh record beside the section stack's copy.
    item = record;
    stock = STKPTR(item.MarketID, item.VKCode, item.Market, item.Serial);
    if (sections) {
        sections->quoteLevelSetting = quoteLevelSetting;
        sections->ApplyItemData(record);
    }
    if (subscriber) {
        subscriber->ClearStocks();
        subscriber->AddStock(stock);
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = dataType;
        infopanelcommon::RequestOnly(*subscriber, key);
    }
    hoverName.clear();
    readyFlag = true;
    Relayout(GetWidth(), GetHeight());
    Invalidate();
}

void CItemPanKouInfoGraph::SaveWindowData() { infopanelcommon::SaveWindowData(PersistentUnit()); }

void CItemPanKouInfoGraph::OnMarketReinit(int marketId)
{
    if (const auto record = infopanelcommon::RecordAfterReinit(marketId, stock)) ApplyItemData(*record);
}

void CItemPanKouInfoGraph::Resubscribe() { infopanelcommon::Resubscribe(subscriber.get(), stock); }

void CItemPanKouInfoGraph::ResetForMarket()
{
    // The old day's price cells go; the next paint lays them out again. The sections format
    // their prices from the record's decimals at each paint.
    if (sections) {
        sections->hotAreas.clear();
        sections->hoverName.clear();
    }
    hoverName.clear();
    Invalidate();
}

void CItemPanKouInfoGraph::ShowPanel(int show)
{
    SetVisible(show == 1);
    if (show == 1) Invalidate();
    if (!subscriber) return;
    if (show == 1) subscriber->Subscribe();
    else subscriber->Unsubscribe();
}

void CItemPanKouInfoGraph::RefreshData() { infopanelcommon::DropSeries(stock, dataType); }

// ---- Quote updates ----

void CItemPanKouInfoGraph::OnQuoteUpdate(std::int32_t stringId)
{
    std::wstring text;
    if (const auto container = GetContainer()) {
        text = container->GetString(stringId);
        container->RemoveString(stringId);
    }
    if (!IsVisible() || GetWidth() < 1) return;
    STKPTR key;
    key.FromText(text);
    if (key.MarketID != stock.MarketID || key.VKCode != stock.VKCode) return;
    RefreshQuote();
}

void CItemPanKouInfoGraph::RefreshQuote()
{
    const bool coalescing = DataQueueControl() && subscriber;
    if (coalescing) {
        subscriber->SetBusy(IIQuoteUpdateKind, true);
        quoteSnapshot = subscriber->GetPending(IIQuoteUpdateKind);
    }
    ++quoteRefreshes;
    Invalidate();
    if (!coalescing) return;
    if (subscriber->GetPending(IIQuoteUpdateKind) > quoteSnapshot) quoteTicks = 0;
    else subscriber->SetBusy(IIQuoteUpdateKind, false);
}

void CItemPanKouInfoGraph::OnQuoteFlush()
{
    if (subscriber && subscriber->IsBusy(IIQuoteUpdateKind)) return;
    RefreshQuote();
}

void CItemPanKouInfoGraph::OnTimer(UINT elementTimerId)
{
    if (elementTimerId != ItemInfoFlushTimer || !subscriber) return;
    if (subscriber->GetPending(IIQuoteUpdateKind) < 1 || ++quoteTicks < 2) return;
    quoteSnapshot = 0;
    quoteTicks = 0;
    subscriber->SetBusy(IIQuoteUpdateKind, false);
    subscriber->ResetPending(IIQuoteUpdateKind);
    PostMsg(ItemInfoQuoteFlushMsg, 0, 0);
}

// ---- Messages ----

void CItemPanKouInfoGraph::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    infopanelcommon::RelayNotice(*this, RelayedNotices, msgId, payload, extra);
}

void CItemPanKouInfoGraph::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    infopanelcommon::RelayMarkets(*this, MarketsReinitialised, msgId, data);
}

int CItemPanKouInfoGraph::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return infopanelcommon::PostToOwner(owner, message, wParam, lParam);
}

int CItemPanKouInfoGraph::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return infopanelcommon::SendToOwner(owner, message, wParam, lParam);
}

int CItemPanKouInfoGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    switch (command) {
    case IIQuoteUpdateMsg: OnQuoteUpdate(static_cast<std::int32_t>(lParam)); break;
    case 1027: SyncWithWindowData(static_cast<int>(wParam)); break;
    case 10000: FollowActiveStock(wParam != 0); break;
    case 1028: SaveWindowData(); break;
    case ItemInfoMarketReinitMsg: OnMarketReinit(static_cast<int>(wParam)); break;
    case 1032: ShowPanel(static_cast<int>(wParam)); break;
    case ItemInfoCentreNoticeMsg:
        OnCentreNotice(static_cast<std::uint32_t>(wParam), reinterpret_cast<Json::Value*>(lParam));
        break;
    case QuoteSettingsReadMsg: ReloadSettings(); break;
    case 10045: RefreshData(); break;
    case ItemInfoQuoteFlushMsg: OnQuoteFlush(); break;
    case 30000: Resubscribe(); break;
    case 30001:
        if (static_cast<int>(wParam) == item.MarketID) ResetForMarket();
        break;
    default: break;  // 1026 and 21000 among them
    }
    // Every message counts as not handled.
    return 0;
}

void CItemPanKouInfoGraph::OnCentreNotice(std::uint32_t msgId, Json::Value* array)
{
    const std::unique_ptr<Json::Value> held(array);
    switch (msgId) {
    case 10000804: Invalidate(); break;
    case 10000705:
    case 10000704:
        ReloadThemeMetrics();
        Invalidate();
        break;
    case 10000866: {
        const Json::Value payload = array && array->isArray() && array->size() > 0 ? (*array)[0] : Json::Value();
        quoteLevelSetting = JsonGetInt(payload, L"QuoteLevel", 0);
        if (sections) {
            sections->quoteLevelSetting = quoteLevelSetting;
            sections->levelCount = zrgraph::GetQuoteLevelCount(item.MarketID, item.AskBidCount, quoteLevelSetting);
        }
        Relayout(GetWidth(), GetHeight());
        Invalidate();
        break;
    }
    default: break;
    }
}

int CItemPanKouInfoGraph::HandleMessage(const MSG* message)
{
    if (!message) return 0;
    infopanelcommon::ActivateHostOnClick(*this, message);
    return CBaseUI::HandleMessage(message);
}

int CItemPanKouInfoGraph::OnDestroyElement()
{
    UnregisterMessages();
    return 1;
}

// ---- Drawing ----

bool CItemPanKouInfoGraph::Paint(HDC dc, const RECT*)
{
    if (GetWidth() < 1 || !IsVisible() || !readyFlag) return false;
    memBitmap->Resize(dc, GetWidth(), GetHeight());
    RedrawPanel();
    if (dc != memBitmap->GetDC()) memBitmap->BlitTo(dc, GetRect()->left, GetRect()->top);
    return true;
}

void CItemPanKouInfoGraph::SetPos(int x, int y, int width, int height)
{
    CBaseUI::SetPos(x, y, width, height);
    if (sections) {
        sections->CBaseUI::SetPos(x, y, width, height);
        sections->drawRect = RECT { 0, 0, width, height };
    }
    ElementHost* host = GetHost();
    if (host && host->dc) memBitmap->Resize(host->dc, width, height);
    if (width > 0 && height > 0 && readyFlag) RedrawPanel();
    Invalidate();
}

void CItemPanKouInfoGraph::Relayout(int width, int height)
{
    ++relayouts;
    ElementHost* host = GetHost();
    if (host && host->dc) memBitmap->Resize(host->dc, width, height);
    if (width > 0 && height > 0 && readyFlag) RedrawPanel();
}

void CItemPanKouInfoGraph::RedrawPanel()
{
    const HDC dc = memBitmap ? memBitmap->GetDC() : HDC();
    if (!dc || !sections) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const RECT& area = sections->drawRect;
    int y = area.top;
    sections->PaintSections(dc, y, SectionVariant::OrderBook);
    sectionsBottom = y;
    // Its state is always "笔": the strips beside where a list would be, without a tab strip.
    const RECT left { area.left, y, area.left + BorderWidth, area.bottom };
    const RECT right { area.right - BorderWidth, y, area.right, area.bottom };
    FillRect(dc, &left, properties->brushes.background);
    FillRect(dc, &right, properties->brushes.background);
    SetBkMode(dc, oldMode);
}

// ---- The hover ----

int CItemPanKouInfoGraph::OnMouseMove(UINT, POINT)
{
    if (!sections || !sections->virtualContract) {
        TrackHover();
        Invalidate();
    }
    UpdateCursor();
    return 1;
}

void CItemPanKouInfoGraph::TrackHover()
{
    if (!sections) return;
    if (infopanelcommon::TrackHover(sections->hotAreas, infopanelcommon::CursorInPanel(*this), hoverName))
        sections->hoverName = hoverName;
}

int CItemPanKouInfoGraph::UpdateCursor()
{
    if (!sections) return 0;
    return infopanelcommon::UpdateHandCursor(sections->hotAreas, infopanelcommon::CursorInPanel(*this));
}
