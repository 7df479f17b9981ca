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

namespace {

auto PanKouQuotes() { return Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

}  // namespace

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
    DetachHandler();
    if (subscriber) {
        subscriber->DetachOwner();
        subscriber->Unsubscribe();
    }
    subscriber = {};
    sections.reset();
    memBitmap.reset();
    owner = {};
}

void CItemPanKouInfoGraph::RegisterMessages()
{
    if (!m_msgHandler) return;
    m_msgHandler->AddHPMsg(MarketsReinitialised);
    for (const std::uint32_t id : RelayedNotices) m_msgHandler->AddMsg(id);
    if (subscriber) subscriber->Subscribe();
}

void CItemPanKouInfoGraph::UnregisterMessages()
{
    if (m_msgHandler) {
        m_msgHandler->RemoveHPMsg(MarketsReinitialised);
        for (const std::uint32_t id : RelayedNotices) m_msgHandler->RemoveMsg(id);
    }
    if (subscriber) subscriber->Unsubscribe();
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
        HGDIOBJ old {};
        if (font) old = SelectObject(host->dc, font);
        SIZE size {};
        GetTextExtentPoint32W(host->dc, text, 1, &size);
        if (old) SelectObject(host->dc, old);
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
    DetachHandler();
    if (subscriber) subscriber->DetachOwner();
    owner = {};
    m_persistentUnit = {};
}

CItemPanKouInfoGraph::UnitHandle CItemPanKouInfoGraph::PersistentUnit()
{
    if (!m_persistentUnit && owner) m_persistentUnit = owner->GetPersistentDataUnit(0);
    return m_persistentUnit;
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
    // An invalid key leaves the panel as it is.
    if (key.MarketID < 0) return;
    if (!force && key.MarketID == item.MarketID && key.VKCode == item.VKCode) return;
    const auto quotes = PanKouQuotes();
    if (!quotes) return;
    const auto record = quotes->GetItemData(key);
    if (record) ApplyItemData(*record);
}

void CItemPanKouInfoGraph::FollowActiveStock(bool force)
{
    const UnitHandle unit = PersistentUnit();
    if (!unit) return;
    SetStockKey(InstrumentFromText(JsonGetWString(unit->GetData(), L"ActiveStock", std::wstring())), force);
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
        subscriber->ClearPending();
        subscriber->ClearRequests();
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = dataType;
        subscriber->AddRequest(key);
        if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
            service->RefreshSubscriptions(Json::Value());
    }
    hoverName.clear();
    readyFlag = true;
    Relayout(GetWidth(), GetHeight());
    Invalidate();
}

void CItemPanKouInfoGraph::SaveWindowData()
{
    const UnitHandle unit = PersistentUnit();
    if (!unit || stock.MarketID < 0) return;
    Json::Value* data = unit->Lock();
    if (data) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"ActiveStock"] = stock.ToText();
    }
    unit->Unlock();
}

void CItemPanKouInfoGraph::OnMarketReinit(int marketId)
{
    if (marketId != stock.MarketID) return;
    const auto quotes = PanKouQuotes();
    if (!quotes) return;
    const STKPTR valid = quotes->ValidStockOrFirst(stock);
    const auto record = quotes->GetItemData(valid.MarketID >= 0 ? valid : stock);
    if (record) ApplyItemData(*record);
}

void CItemPanKouInfoGraph::Resubscribe()
{
    if (!subscriber) return;
    subscriber->ClearStocks();
    subscriber->AddStock(stock);
    subscriber->ClearPending();
    subscriber->ClearRequests();
    Veko::DataKey key;
    key.Stock = stock;
    subscriber->AddRequest(key);
    if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        service->RefreshSubscriptions(Json::Value());
}

void CItemPanKouInfoGraph::ResetForMarket()
{
    hoverName.clear();
    Relayout(GetWidth(), GetHeight());
    Invalidate();
}

void CItemPanKouInfoGraph::ShowPanel(int show)
{
    SetVisible(show == 1);
    if (!subscriber) return;
    if (show == 1) subscriber->Subscribe();
    else subscriber->Unsubscribe();
}

void CItemPanKouInfoGraph::RefreshData()
{
    const auto quotes = PanKouQuotes();
    if (!quotes) return;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = dataType;
    quotes->DropSeries(key);
}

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
    bool relayed = false;
    for (const std::uint32_t id : RelayedNotices) relayed = relayed || id == msgId;
    if (!relayed) return;
    auto* array = new Json::Value(Json::arrayValue);
    array->append(payload);
    if (!extra.isNull()) array->append(extra);
    PostMsg(ItemInfoCentreNoticeMsg, msgId, reinterpret_cast<LPARAM>(array));
}

void CItemPanKouInfoGraph::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != MarketsReinitialised || !data) return;
    for (const int marketId : *static_cast<const std::set<int>*>(data))
        PostMsg(ItemInfoMarketReinitMsg, static_cast<WPARAM>(marketId), 0);
}

int CItemPanKouInfoGraph::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ItemInfoCentreNoticeMsg) {
        // A call that reaches no panel would leak the array.
        if (!owner || !GetWndMsgAgent()->PostCall(message, owner, wParam, lParam))
            delete reinterpret_cast<Json::Value*>(lParam);
        return 1;
    }
    GetWndMsgAgent()->PostCall(message, owner, wParam, lParam, IIQuoteSubscriber::PayloadOf(message));
    return 1;
}

int CItemPanKouInfoGraph::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    GetWndMsgAgent()->SendCall(message, owner, wParam, lParam, IIQuoteSubscriber::PayloadOf(message));
    return 1;
}

int CItemPanKouInfoGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    switch (command) {
    case IIQuoteUpdateMsg: OnQuoteUpdate(static_cast<std::int32_t>(lParam)); break;
    case 1027:
    case 10000: FollowActiveStock(command == 10000 ? wParam != 0 : true); break;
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
    if (message->message == WM_LBUTTONDOWN && IsVisible() && GetHost() && GetHost()->hwnd)
        PostMessageW(GetHost()->hwnd, 10000, 0, 0);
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

namespace {

// The cursor in the panel's coordinates.
POINT PanKouCursor(CItemPanKouInfoGraph& panel)
{
    POINT point {};
    GetCursorPos(&point);
    if (ElementHost* host = panel.GetHost(); host && host->hwnd) ScreenToClient(host->hwnd, &point);
    panel.PointToLocal(&point);
    return point;
}

}  // namespace

void CItemPanKouInfoGraph::TrackHover()
{
    if (!sections) return;
    const POINT point = PanKouCursor(*this);
    const auto& areas = sections->hotAreas;
    const auto current = areas.find(hoverName);
    if (current != areas.end() && PtInRect(&current->second, point)) return;
    hoverName.clear();
    for (const auto& [name, area] : areas) {
        if (!PtInRect(&area, point)) continue;
        hoverName = name;
        break;
    }
    sections->hoverName = hoverName;
}

int CItemPanKouInfoGraph::UpdateCursor()
{
    if (!sections) return 0;
    const POINT point = PanKouCursor(*this);
    for (const auto& [name, area] : sections->hotAreas) {
        if (!PtInRect(&area, point)) continue;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return 1;
    }
    if (!(GetKeyState(VK_LBUTTON) & 0x8000)) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return 0;
}
