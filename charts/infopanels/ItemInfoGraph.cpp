#include "charts/infopanels/ItemInfoGraph.h"

#include <ctime>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/TextGraph.h"
#include "charts/element/UnitStrip.h"
#include "charts/infopanels/EmbeddedTradeWnd.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "InfoPanelCommon.h"
#include "controls/CustomTab.h"
#include "platform/format.h"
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
#include "sdk/quote/MarketCategory.h"

using Veko::Interface::BaseQuoteDataSvcI;
using Veko::Interface::GlobalOptionSvcI;
using Veko::Interface::LogServiceI;
using Veko::Interface::QuoteSubscribeSvcI;

const std::uint32_t CItemInfoGraph::RelayedNotices[8] = { 10000804, 10000704, 10000866, 58007055,
                                                          58007057, 58007056, 58007009, 58007008 };

const wchar_t* const CItemInfoGraph::ReferenceIndexCodes[9] = { L"000001", L"000002", L"000003", L"000010", L"000011",
                                                                L"000012", L"000013", L"000016", L"000300" };

CItemInfoGraph::CItemInfoGraph(ElementHost* host, int kind, std::wstring type)
    : TickListGraphParent(host, nullptr), windowKind(kind), windowType(std::move(type))
{
    // Made here, on the user-interface thread, before any relay posts through it.
    GetWndMsgAgent();
    tab = std::make_unique<CCustomTab>();
    memBitmap = std::make_unique<MemDC>();
    subscriber = Veko::Utility::Handle<IIQuoteSubscriber>(new IIQuoteSubscriber);
    subscriber->SetOwner(this);
    RegisterMessages();
    virtualContract = 0;
    ReadQuoteOptions(true);
    UnitStripSource source;
    source.first = &localUnit;
    source.second = &foreignUnit;
    source.rect = &unitBoxRect;
    source.choice = &unitConversion;
    source.dirty = &productInfoApplied;
    unitBoxCache = std::make_unique<UnitStrip>(source);
    if (windowKind != 0) {
        lockNotice = new CTextGraph(host, this);
        lockNotice->SetVisible(false);
        lockNotice->SetLButtonDownCallback([this](UINT, POINT) {
            OnPromptClick();
            return 1;
        });
    }
    listChild = new CTickListGraph(host, this);
    list = listChild;
}

CItemInfoGraph::CItemInfoGraph(ElementHost* host, SectionsOnly)
    : TickListGraphParent(host, nullptr), windowKind(0), windowType(), sectionsOnly(true)
{
    // Never sized: what the item panel would redraw into it stays undrawn.
    memBitmap = std::make_unique<MemDC>();
    ReadQuoteOptions(true);
    UnitStripSource source;
    source.first = &localUnit;
    source.second = &foreignUnit;
    source.rect = &unitBoxRect;
    source.choice = &unitConversion;
    source.dirty = &productInfoApplied;
    unitBoxCache = std::make_unique<UnitStrip>(source);
}

CItemInfoGraph::~CItemInfoGraph()
{
    // The centres' relays read members: they end first. No callback of the subscriber reaches
    // this element once the owner is cleared.
    DetachHandler();
    if (subscriber) {
        subscriber->DetachOwner();
        subscriber->Unsubscribe();
    }
    unitBoxCache.reset();
    if (lockNotice) {
        lockNotice->DetachFromParent();
        delete lockNotice;
        lockNotice = nullptr;
    }
    if (listChild) {
        listChild->DetachFromParent();
        delete listChild;
        listChild = nullptr;
        list = nullptr;
    }
    tradeWindow.reset();
    if (tab && tab->GetSafeHwnd()) tab->DestroyWindow();
    tab.reset();
    subscriber = {};
    owner = {};
}

void CItemInfoGraph::RegisterMessages()
{
    infopanelcommon::RegisterMessages(m_msgHandler.get(), MarketsReinitialised, RelayedNotices, subscriber.get());
}

void CItemInfoGraph::UnregisterMessages()
{
    infopanelcommon::UnregisterMessages(m_msgHandler.get(), MarketsReinitialised, RelayedNotices, subscriber.get());
}

void CItemInfoGraph::ReadQuoteOptions(bool atConstruction)
{
    const auto options = Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value config = JsonGetValue(options->GetOptions(), L"行情配置", Json::Value());
    const int timeZone = JsonGetInt(config, L"系统.系统时区", 8);
    quoteLevelSetting = JsonGetInt(config, L"行情档位", 0);
    clickOrderEnabled = JsonGetBool(config, L"系统.报价列表开启点价下单", true);
    showBidAskBar = JsonGetBool(config, L"内容窗口.系统.信息窗口显示红蓝条", true);
    const bool newBottomUp = JsonGetBool(config, L"内容窗口.信息窗口.成交明细由下至上显示", false);
    if (atConstruction) {
        bottomTab = windowKind != 0 ? JsonGetWString(config, L"内容窗口.系统.信息窗口委笔选择状态", L"笔") : L"笔";
        timeZoneFlag = timeZone != 0;
        beijingTime = timeZoneFlag;
        newestFirst = newBottomUp;
        return;
    }
    if (newBottomUp != newestFirst) {
        newestFirst = newBottomUp;
        SortRows();
        ScrollList(0, true);
        if (listChild) listChild->Invalidate();
    }
    if ((timeZone != 0) != timeZoneFlag) {
        timeZoneFlag = timeZone != 0;
        beijingTime = timeZoneFlag;
        MeasureRows();
        if (listChild) listChild->SetVisible(true);
        if (listChild) listChild->Invalidate();
    }
}

void CItemInfoGraph::Initialize()
{
    if (initialized) return;
    initialized = true;
    if (owner && windowKind == 0) {
        Json::Value persistent;
        if (const UnitHandle unit = PersistentUnit()) persistent = unit->GetData();
        const Json::Value wndType = JsonGetValue(persistent, L"ItemInfoWndType", Json::Value());
        if (wndType.isInt()) {
            switch (wndType.asInt()) {
            case 0: bottomTab = L"笔"; break;
            case 1: bottomTab = L"委"; break;
            case 2: bottomTab = L"资"; break;
            default: break;
            }
        }
    }
    ApplyListTheme();
    if (windowKind != 0 && tab && GetHost() && GetHost()->hwnd) {
        CCustomTab::RegisterWindowClass();
        const RECT empty {};
        tab->Create(L"Item Info Tab", 0x50000000, empty, CWnd::FromHandle(GetHost()->hwnd), 10);
        InstallTabPainters();
        // A panel placed before its start (the combined window places its cells first) gets no
        // other size to place the new strip by: it is placed now.
        if (GetWidth() > 0 && GetHeight() > 0) Relayout(GetWidth(), GetHeight());
    }
    SetTimer(ItemInfoFlushTimer, ItemInfoFlushPeriod);
    ReloadThemeMetrics();
}

void CItemInfoGraph::ReloadSettings()
{
    ReadQuoteOptions(false);
    LoadBigDealStandard();
    RedrawPanel();
    if (bottomTab == L"委") UpdateEmbeddedOrderArea();
}

void CItemInfoGraph::ReloadThemeMetrics()
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    if (!properties) return;
    if (lockNotice) {
        lockNotice->m_textColor = properties->colors.text;
        lockNotice->m_backColor = properties->colors.background;
        lockNotice->m_font = properties->fonts.commonText.font;
    }
    ApplyListTheme();
    ElementHost* host = GetHost();
    if (!host || !host->dc) return;
    const auto measure = [host](HFONT font, const wchar_t* text, SIZE& size) {
        infopanelcommon::MeasureText(host->dc, font, text, size);
    };
    measure(properties->fonts.commonText.font, L"卖一", labelSize);
    labelWidth = labelSize.cx;
    measure(properties->fonts.commonNumber.font, L"888888", numberSize);
    measure(properties->fonts.level1Value.font, L"888888", levelNumberSize);
}

void CItemInfoGraph::SetOwner(OwnerHandle window) { owner = std::move(window); }

void CItemInfoGraph::ReleaseOwner()
{
    infopanelcommon::ReleaseOwner(*this, subscriber.get(), owner, m_persistentUnit);
    m_transientUnit = {};
}

CItemInfoGraph::UnitHandle CItemInfoGraph::PersistentUnit()
{
    return infopanelcommon::PersistentUnitOf(m_persistentUnit, owner);
}

CItemInfoGraph::UnitHandle CItemInfoGraph::TransientUnit()
{
    if (!m_transientUnit && owner) m_transientUnit = owner->GetTransientDataUnit(0);
    return m_transientUnit;
}

// ---- The centres' side: copy and post, nothing else ----

void CItemInfoGraph::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    infopanelcommon::RelayNotice(*this, RelayedNotices, msgId, payload, extra);
}

void CItemInfoGraph::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    infopanelcommon::RelayMarkets(*this, MarketsReinitialised, msgId, data);
}

// ---- Element messages ----

int CItemInfoGraph::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return infopanelcommon::PostToOwner(owner, message, wParam, lParam);
}

int CItemInfoGraph::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return infopanelcommon::SendToOwner(owner, message, wParam, lParam);
}

int CItemInfoGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    switch (command) {
    case IIQuoteUpdateMsg: OnQuoteUpdate(static_cast<std::int32_t>(lParam)); break;
    case IISeriesDataMsg:
        if (listChild && listChild->IsVisible() && (bottomTab == L"笔" || bottomTab == L"委")) ReloadList(0);
        break;
    case 1027: SyncWithWindowData(static_cast<int>(wParam), static_cast<int>(lParam)); break;
    case IITextAnswerMsg: OnMainContractReply(reinterpret_cast<std::wstring*>(wParam)); break;
    case ItemInfoMarketReinitMsg: OnMarketReinit(static_cast<int>(wParam)); break;
    case 1032: ShowPanel(static_cast<int>(wParam)); break;
    case ItemInfoCentreNoticeMsg:
        OnCentreNotice(static_cast<std::uint32_t>(wParam), reinterpret_cast<Json::Value*>(lParam));
        break;
    case 10000: FollowActiveStock(wParam != 0); break;
    case QuoteSettingsReadMsg: ReloadSettings(); break;
    case 10045: RefreshData(); break;
    case ItemInfoQuoteFlushMsg: OnQuoteFlush(); break;
    case ItemInfoSeriesFlushMsg: OnSeriesFlush(); break;
    case UIPropertiesReloadedMsg:
        ReloadThemeMetrics();
        if (tab && tab->GetSafeHwnd()) tab->Invalidate(TRUE);
        Invalidate();
        break;
    case 30000: Resubscribe(); break;
    case 30001:
        if (static_cast<int>(wParam) == item.MarketID) ResetForMarket();
        break;
    default: break;  // 1028, 1031 and 10046-10049 among them
    }
    return 1;
}

void CItemInfoGraph::OnQuoteUpdate(std::int32_t stringId)
{
    const auto log = Veko::Kernel::GetNamedService<LogServiceI, L"Log">();
    if (log) log->AddOrderTraceNode(0, 0, 8);
    std::wstring text;
    if (const auto container = GetContainer()) {
        text = container->GetString(stringId);
        container->RemoveString(stringId);
    }
    if (!IsVisible() || drawRect.right - drawRect.left < 1) return;
    Veko::STKPTR key;
    key.FromText(text);
    if (key.MarketID != stock.MarketID || key.VKCode != stock.VKCode) return;
    RefreshQuote();
    if (log) log->AddOrderTraceNode(0, 0, 9);
}

void CItemInfoGraph::RefreshQuote()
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

void CItemInfoGraph::FlushPending(std::int32_t kind, UINT message)
{
    if (kind == IIQuoteUpdateKind) {
        quoteSnapshot = 0;
        quoteTicks = 0;
    } else {
        seriesSnapshot = 0;
        seriesTicks = 0;
    }
    if (subscriber) {
        subscriber->SetBusy(kind, false);
        subscriber->ResetPending(kind);
    }
    PostMsg(message, 0, 0);
}

void CItemInfoGraph::OnQuoteFlush()
{
    if (subscriber && subscriber->IsBusy(IIQuoteUpdateKind)) return;
    RefreshQuote();
}

void CItemInfoGraph::OnSeriesFlush()
{
    if (subscriber && subscriber->IsBusy(IISeriesDataKind)) return;
    if (listChild && listChild->IsVisible()) ReloadList(0);
}

void CItemInfoGraph::OnTimer(UINT elementTimerId)
{
    if (elementTimerId == ItemInfoFlushTimer) {
        if (!subscriber) return;
        if (subscriber->GetPending(IIQuoteUpdateKind) >= 1 && ++quoteTicks >= 2) {
            FlushPending(IIQuoteUpdateKind, ItemInfoQuoteFlushMsg);
            return;
        }
        if (subscriber->GetPending(IISeriesDataKind) >= 1 && ++seriesTicks >= 2)
            FlushPending(IISeriesDataKind, ItemInfoSeriesFlushMsg);
        return;
    }
    if (elementTimerId == ItemInfoMainContractTimer) {
        if (!mainContractCandidates.empty() && !mainContractDone)
            StartMainContractSearch(mainContractBlock, mainContractPrefix);
    }
}

void CItemInfoGraph::RefreshListAfterSettings()
{
    if (bottomTab != L"笔" && bottomTab != L"委") return;
    MeasureRows();
    ScrollList(0, true);
    if (listChild) listChild->SetVisible(true);
}

void CItemInfoGraph::OnCentreNotice(std::uint32_t msgId, Json::Value* array)
{
    const std::unique_ptr<Json::Value> held(array);
    const Json::Value payload = array && array->isArray() && array->size() > 0 ? (*array)[0u] : Json::Value();
    switch (msgId) {
    case 10000704:
        ReloadThemeMetrics();
        if (!IsVisible()) break;
        if (tab && tab->GetSafeHwnd()) tab->Invalidate(TRUE);
        Invalidate();
        RefreshListAfterSettings();
        break;
    case 10000866:
        quoteLevelSetting = JsonGetInt(payload, L"QuoteLevel", 0);
        levelCount = zrgraph::GetQuoteLevelCount(item.MarketID, item.AskBidCount, quoteLevelSetting);
        if (!IsVisible()) break;
        RefreshListAfterSettings();
        if (bottomTab == L"委") UpdateEmbeddedOrderArea();
        Relayout(GetWidth(), GetHeight());
        Invalidate();
        break;
    case 10000804: Invalidate(); break;
    case 58007008:
        listTop = noticeBottom;
        if (!IsVisible()) break;
        RedrawPanel();
        Invalidate();
        if (bottomTab == L"委") {
            const std::wstring kind = Veko::GetMarketCategoryName(stock);
            if (kind == L"外盘" || kind == L"期货") HideTradeWindow();
            ShowLockNotice(L"交易已锁定，请点此解锁", 1);
        }
        break;
    case 58007009:
        listTop = orderAreaBottom;
        if (!IsVisible()) break;
        RedrawPanel();
        if (bottomTab == L"委") UpdateEmbeddedOrderArea();
        break;
    case 58007055:
    case 58007056:
    case 58007057:
        if (!IsVisible()) break;
        if (msgId == 58007055) {
            listTop = orderAreaBottom;
            RedrawPanel();
        }
        if (bottomTab == L"委") UpdateEmbeddedOrderArea();
        Invalidate();
        break;
    default: break;
    }
}

void CItemInfoGraph::RefreshData() { infopanelcommon::DropSeries(stock, ListDataType()); }

int CItemInfoGraph::HandleMessage(const MSG* message)
{
    if (!message) return 0;
    if (message->message == WM_LBUTTONDOWN && IsVisible()) {
        if (windowMgrId == 0 || windowKind != 0) {
            if (GetHost() && GetHost()->hwnd) PostMessageW(GetHost()->hwnd, 10000, 0, 0);
        } else {
            PostMessageW(GetWndMsgAgent()->GetCustomerWnd(), 10000, static_cast<WPARAM>(windowMgrId),
                         static_cast<LPARAM>(GetElementId()));
        }
    }
    if (message->message == WM_MOUSEWHEEL && bottomTab == L"委" && ForwardWheelToForeignAddin(message)) return 1;
    return TickListGraphParent::HandleMessage(message);
}

void CItemInfoGraph::SetVisible(bool visible)
{
    m_visible = visible;
    if (tab && tab->GetSafeHwnd()) tab->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    if (listChild) listChild->SetVisible(visible);
    if (visible) Invalidate();
    else HideEmbeddedOrderArea();
}

int CItemInfoGraph::OnDestroyElement()
{
    UnregisterMessages();
    if (windowKind != 0) {
        CloseAddinWindow(827, L"VKTAddinPublic");
        CloseAddinWindow(1535, L"VKTAddinFuture");
    }
    return 1;
}
