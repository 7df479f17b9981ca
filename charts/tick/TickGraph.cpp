// The tick chart's life: construction, initialisation, layout, loading the series, the element
// messages and notifications, the settings and the data-queue timer.
#include "charts/tick/TickGraph.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>

#include "charts/common/MemDC.h"
#include "charts/common/QuoteLevelChoice.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/ImageGraph.h"
#include "charts/layers/StockCategory.h"
#include "TickGraphDetail.h"
#include "charts/tick/TickQuoteSubscriber.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/component/ChartWindowMakers.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/UnitConversion.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace tick_graph_detail {

Json::Value QuoteConfig()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return Json::Value();
    const auto reference = options->GetOptionDataRef(Json::Value(false));
    if (!reference) return Json::Value();
    const Json::Value* tree = reference->GetValue();
    if (!tree || !tree->isObject()) return Json::Value();
    // The section is returned as a copy, so it stays usable after the option reference goes out of
    // scope here. A missing section comes back as null, the same as a missing service.
    return tree->get(L"行情配置", Json::Value());
}

bool QuoteFlag(const Json::Value& config, const wchar_t* key, bool fallback) { return JsonGetBool(config, key, fallback); }

int QuoteInt(const Json::Value& config, const wchar_t* key, int fallback) { return JsonGetInt(config, key, fallback); }

void RunInstruction(const std::wstring& name, const Json::Value& params)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    Json::Value extra;
    instructions->ExecuteJson(name, params, extra);
}

}  // namespace tick_graph_detail

namespace {

// The series are read as stored: the records are their own bytes.
static_assert(std::is_trivially_copyable_v<Veko::TickRecord> && sizeof(Veko::TickRecord) == Veko::TickRecord::Size);
static_assert(std::is_trivially_copyable_v<Veko::TrendPoint> && sizeof(Veko::TrendPoint) == Veko::TrendPoint::Size);

// Normal-centre notifications and the element message each becomes.
struct TickGraphNotice {
    std::uint32_t notice;
    // Zero registers the notice with the handler without posting anything for it: 10000855 is
    // added in Initialize, but OnVekoNotify skips it.
    UINT message;
};
constexpr TickGraphNotice TickGraphNotices[] = {
    { 10000879, 20004 }, { 58007160, 20003 }, { 10000880, 20003 }, { 10000874, 20003 },
    { 10000855, 0 },     { 58007159, 20003 }, { 10000304, 20003 }, { 10000303, 20003 },
    { 10000311, 20003 }, { 10000875, 1124 },  { 58007053, 1124 },  { 58007026, 1124 },
};

}  // namespace

// One set serves all tick charts in the process, so a settings reload handled by one chart changes
// what the others show after their next Recalculate.
TickChartSwitches& GetTickChartSwitches()
{
    static TickChartSwitches switches;
    return switches;
}

TickLineSwitches& GetTickLineSwitches()
{
    static TickLineSwitches switches;
    return switches;
}

bool CTickRelate2::IsShowAlarmLines() { return GetUIPropertyMgr()->settings.alarmLines; }

CTickUI::CTickUI(ElementHost* host, CBaseUI* parent) : CBaseUI(host, parent), m_back(new CTickBack(host, parent)) {}

CTickUI::~CTickUI() { delete m_back; }

bool CTickUI::Paint(HDC dc, const RECT* clip) { return m_back->Paint(dc, clip); }

CTickGraph::CTickGraph(ElementHost* host)
    : CBaseUI(host, nullptr),
      m_page(std::make_unique<MemDC>()),
      m_axisLabel(std::make_unique<MemDC>()),
      m_timeLabel(std::make_unique<MemDC>()),
      m_spare(std::make_unique<MemDC>()),
      m_rightAxisWidth(ScaleX(60)),
      m_leftAxisWidth(ScaleX(60)),
      m_subscriber(new TickQuoteSubscriber),
      m_relate(this),
      m_painted(std::make_unique<tick_graph_detail::PaintedView>()),
      m_nextPainted(std::make_unique<tick_graph_detail::PaintedView>())
{
    // This is the widest spacing ZoomIn allows, so a new chart can at first only be zoomed out.
    m_model.tickSpacing = 5.0f;
    m_reportButton = std::make_unique<CPShowQutationList>(this);
    const wchar_t* const group = L"框架图片资源";
    Gdiplus::Bitmap* const report = GetSkinImage(group, L"复式报表");
    m_reportButton->SetImages(report, GetSkinImage(group, L"复式报表-悬浮"), report);
    Gdiplus::Bitmap* const report2 = GetSkinImage(group, L"复式报表2");
    m_reportButton->SetSecondImages(report2, GetSkinImage(group, L"复式报表-悬浮2"), report2);
    m_reportButton->m_offTip = L"显示复式报表\r\n";
    m_reportButton->m_onTip = L"隐藏复式报表\r\n";
    m_reportButton->UpdateImageSize();
    m_functionBar = std::make_unique<CPImageGraphGroup>(this);
    BuildFunctionBar(*m_functionBar, 2);
    // The quote-list button shows its tips in the function bar's tool tip.
    m_reportButton->SetToolTip(m_functionBar->GetToolTip());
    const Json::Value config = tick_graph_detail::QuoteConfig();
    TickChartSwitches& switches = GetTickChartSwitches();
    switches.timeZoneValue = tick_graph_detail::QuoteInt(config, L"系统.系统时区", 8);
    switches.timeZone = switches.timeZoneValue != 0;
    // The average line waits for the first settings reload.
    switches.averageLine = false;
    switches.redGreenVolume = tick_graph_detail::QuoteFlag(config, L"内容窗口.走势.成交量线以红绿柱显示", false);
    switches.raiseOpenInterest = tick_graph_detail::QuoteFlag(config, L"内容窗口.走势.持仓量线抬高显示", false);
    m_quoteLevel = std::clamp(tick_graph_detail::QuoteInt(config, L"行情档位", 1), 1, 3);
    // The cross holds the address of the pen member, not the pen itself, so the pens made later by
    // Initialize, ReloadSettings and OnThemeChanged reach it without another assignment.
    m_cross.m_pen = &m_crossPen;
}

CTickGraph::~CTickGraph()
{
    // Queued 1026 and 10060 calls must find no chart.
    if (WndMsgAgent* agent = GetWndMsgAgent()) agent->RemoveElement(this);
    if (m_subscriber) {
        // The target is cleared before unsubscribing, so an update that arrives in between finds
        // no half-destroyed chart to call.
        m_subscriber->SetTargetElement(nullptr);
        m_subscriber->Unsubscribe();
    }
    DetachHandler();
    // OnRButtonUp and StartAlarmLine confine the pointer to the price area; a chart closed in that
    // state would otherwise leave it confined.
    ClipCursor(nullptr);
    // The button goes before the function bar because it shows its tips in the bar's tool tip.
    m_reportButton.reset();
    if (m_crossPen) DeleteObject(m_crossPen);
    if (m_magnifier) m_magnifier->DeleteFont();
    GetUIPropertyMgr()->RemoveListener(this);
    delete m_background;
    m_background = nullptr;
    m_magnifier.reset();
    m_tradeLines.reset();
    m_functionBar.reset();
    if (m_queryWindow && m_queryWindow->GetSafeHwnd()) m_queryWindow->DestroyWindow();
    m_queryWindow.reset();
}

void CTickGraph::Initialize()
{
    if (m_initialized) return;
    m_initialized = true;
    m_background = new CTickUI(m_host, this);
    m_crossPen = CreatePen(GetUIPropertyMgr()->settings.dashedCross ? PS_DOT : PS_SOLID, 1,
                           GetUIPropertyMgr()->colors.crossCursor);
    if (m_magnifier) m_magnifier->RecreateFont();
    // The target is set before subscribing so that the first update already has a receiver.
    m_subscriber->SetTargetElement(this);
    m_subscriber->Subscribe();
    AttachHandler();
    for (const TickGraphNotice& notice : TickGraphNotices) m_msgHandler->AddMsg(notice.notice);

    MeasureTexts();
    // Trade lines or a magnifier handed in earlier are kept, and the makers fill in what is
    // absent. A null maker leaves the part null, which is why the other methods test both pointers
    // before use.
    if (!m_tradeLines) {
        const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
        if (parts.tickTradeLines) SetTradeLines(std::unique_ptr<TradeLineMgrI>(parts.tickTradeLines(&Relate())));
    }
    if (!m_magnifier) {
        const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
        if (parts.tickMagnifier) SetMagnifier(std::unique_ptr<CMagnifierI>(parts.tickMagnifier(this)));
    }
    RebuildTradeLines();
    if (GetUIPropertyMgr()->settings.dataQueueControl) SetTimer(TickQueueTimer, TickQueueTimerPeriod);
    // Theme and settings reloads come as 21000 and 10044.
    GetUIPropertyMgr()->AddListener(this);
    m_cross.m_hwnd = m_host ? m_host->hwnd : HWND();
}

void CTickGraph::MeasureTexts()
{
    // Called again when the host changed: it holds nothing of the chart.
    ForgetPainted();
    HDC dc = m_host && m_host->dc ? m_host->dc : HDC();
    // Without a device context the former m_timeTextSize stays in force, so the method has to run
    // again once the host has one.
    if (!dc) return;
    const HGDIOBJ old = SelectObject(dc, GetUIPropertyMgr()->fonts.axisNumber.font);
    GetTextExtentPoint32W(dc, L"00-00 00:00:00", 14, &m_timeTextSize);
    SelectObject(dc, old);
}

void CTickGraph::RefreshData()
{
    LoadSeries();
    Recalculate();
    Invalidate();
}

void CTickGraph::SetTradeLines(std::unique_ptr<TradeLineMgrI> lines) { m_tradeLines = std::move(lines); }

void CTickGraph::SetMagnifier(std::unique_ptr<CMagnifierI> magnifier) { m_magnifier = std::move(magnifier); }

HDC CTickGraph::PageDC() const
{
    HealPage(m_local);
    return m_page->GetDC();
}

int CTickGraph::MarginUnit() const { return GetUIPropertyMgr()->metrics.tickRowHeight; }

// The result is in the element's own coordinates and leaves out the volume area. Callers that hand
// it to ClipCursor first convert it to the host's coordinates and then to the screen's.
RECT CTickGraph::PriceAreaRect() const
{
    const RECT& whole = m_model.chartRect;
    return { whole.left + m_model.leftMargin, whole.top + m_model.topMargin, whole.right - m_model.rightMargin,
             m_model.priceArea.bottom };
}

// The result stays above zero even without an item or with an unset rate, so it can be used as a
// divisor.
double CTickGraph::GetPriceRate() { return m_item && m_item->PriceRate > 0 ? m_item->PriceRate : 1.0; }

bool CTickGraph::GetTickRecord(int index, TickQueryRecord& out)
{
    if (!m_model.ticks || index < 0 || index >= m_model.tickCount) return false;
    const TickPoint& tick = m_model.ticks[index];
    out.time = tick.DateTime;
    out.price = tick.Now;
    out.volume = tick.Volume;
    out.averagePrice = tick.AveragePrice;
    out.openInterest = tick.Amount;
    return true;
}

int CTickGraph::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    WndMsgAgent* agent = GetWndMsgAgent();
    if (!agent || !m_owner) return 1;
    agent->PostCall(message, m_owner->GetCallTarget(), wParam, lParam);
    return 1;
}

int CTickGraph::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    WndMsgAgent* agent = GetWndMsgAgent();
    if (!agent || !m_owner) return 1;
    agent->SendCall(message, m_owner->GetCallTarget(), wParam, lParam);
    return 1;
}

void CTickGraph::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // The notice's parameters are dropped and a bare message is posted, whose handler in OnMsg
    // reads the current state again. The work is thus done later from the queue, not inside the
    // notification.
    for (const TickGraphNotice& notice : TickGraphNotices)
        if (notice.notice == msgId && notice.message != 0) PostMsg(notice.message, 0, 0);
}

void CTickGraph::SetPos(int x, int y, int width, int height)
{
    // m_rect is the place inside the host, m_local the same size moved to the origin. The model is
    // laid out in m_local, so points and rectangles have to be converted between the two: in an
    // element placed at (100, 50), the host point (130, 70) is (30, 20).
    m_rect = { x, y, x + width, y + height };
    m_local = { 0, 0, width, height };
    ForgetPainted();
    Layout();
    Invalidate();
}

void CTickGraph::Layout()
{
    const int width = m_local.right - m_local.left;
    const int height = m_local.bottom - m_local.top;
    // An empty area leaves the former page and model layout as they are. The query window is a
    // window of its own and would stay visible over the vanished chart, so it is hidden here.
    if (width < 1 || height < 1) {
        if (m_queryWindow && m_queryWindow->GetSafeHwnd()) ShowWindow(m_queryWindow->GetSafeHwnd(), SW_HIDE);
        return;
    }
    HDC reference = m_host && m_host->dc ? m_host->dc : HDC();
    HDC screen {};
    if (!reference) reference = screen = GetDC(HWND());
    m_page->Resize(reference, width, height);
    m_layerOnHost = false;
    m_pageStale.clear();
    ForgetPainted();
    if (screen) ReleaseDC(HWND(), screen);

    m_model.topMargin = MarginUnit();
    m_model.bottomMargin = MarginUnit();
    m_model.chartRect = m_local;
    // The left axis keeps its full width at any size, while the right one needs the chart to be
    // more than ten pixels wider than both axes. Two axes of 60 fit from a width of 131, where 120
    // < 121; at 130 the right margin drops to 2.
    m_model.leftMargin = m_leftAxisWidth;
    // A narrow chart keeps only a sliver of the right axis.
    m_model.rightMargin = m_leftAxisWidth + m_rightAxisWidth < width - 10 ? m_rightAxisWidth : 2;
    // The areas must be computed before the code below, which takes the places of the function bar
    // and the report button from priceArea and GetPriceRect.
    Recalculate();
    PlaceQueryWindow();

    const RECT price = m_model.GetPriceRect();
    const int right = m_model.priceArea.right - m_model.rightMargin - ScaleX(5);
    const RECT bar { right - ScaleX(80), ScaleY(2), right, ScaleY(20) };
    m_functionBar->SetRect(bar);
    RECT screenBar = bar;
    RectToHost(&screenBar);
    // MapWindowPoints takes the rectangle as its two corner points and, with a null target window,
    // gives screen coordinates. Without a host window the rectangle stays in host coordinates.
    if (m_host && m_host->hwnd) MapWindowPoints(m_host->hwnd, HWND(), reinterpret_cast<POINT*>(&screenBar), 2);
    m_functionBar->SetScreenRect(screenBar);

    const RECT button { price.left + 4, 2, price.left + 4 + m_reportButton->GetImageWidth(),
                        2 + m_reportButton->GetImageHeight() };
    m_reportButton->SetRect(button);
    RECT screenButton = button;
    RectToHost(&screenButton);
    if (m_host && m_host->hwnd) MapWindowPoints(m_host->hwnd, HWND(), reinterpret_cast<POINT*>(&screenButton), 2);
    m_reportButton->SetScreenRect(screenButton);
}

void CTickGraph::PlaceQueryWindow()
{
    const Json::Value config = tick_graph_detail::QuoteConfig();
    const int mode = tick_graph_detail::QuoteInt(config, L"内容窗口.查价窗口.显示模式", 0);
    const int x = tick_graph_detail::QuoteInt(config, L"内容窗口.查价窗口.X坐标", 0);
    const int y = tick_graph_detail::QuoteInt(config, L"内容窗口.查价窗口.Y坐标", 0);
    const int width = mode == 0 ? m_leftAxisWidth : 2 * m_leftAxisWidth;
    const int height = mode == 0 ? ScaleY(280) : ScaleY(160);
    RECT rect { x, y, x + width, y + height };
    // A place saved for a larger chart would leave the window outside.
    if (rect.left < m_local.left || rect.top < m_local.top || rect.right > m_local.right || rect.bottom > m_local.bottom)
        rect = { m_local.left, m_local.top, m_local.left + width, m_local.top + height };
    m_queryRect = rect;
    // The stored rectangle is relative to the element, while the window is moved in the host's
    // coordinates, hence the added offset of m_rect.
    if (m_queryWindow && m_queryWindow->GetSafeHwnd())
        MoveWindow(m_queryWindow->GetSafeHwnd(), m_rect.left + rect.left, m_rect.top + rect.top, width, height, TRUE);
}

void CTickGraph::LoadSeries()
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    // With a service missing the model keeps the ticks it had, unlike an empty series, which
    // clears it below.
    if (!quotes || !time) return;
    Veko::DataKey tickKey;
    tickKey.Stock = m_contract;
    tickKey.DataType = L"FullTick";
    Veko::DataKey trendKey = tickKey;
    trendKey.DataType = L"Trend";
    std::int32_t tickCount = 0, trendCount = 0;
    // A null buffer of size 0 asks for the record count alone; the reads further down pass the
    // buffers.
    quotes->GetSeriesData(tickKey, nullptr, 0, &tickCount);
    quotes->GetSeriesData(trendKey, nullptr, 0, &trendCount);
    if (tickCount <= 0) {
        m_model.SetTicks(nullptr, 0, m_contract, 0);
        return;
    }
    // The records are stored as the quote data keeps them: read straight into the buffers.
    if (m_ticks.size() < static_cast<std::size_t>(tickCount)) m_ticks.assign(static_cast<std::size_t>(tickCount) * 4, {});
    // A buffer that is too small is replaced by one of four times the count, so that later growth
    // seldom needs another: 1000 records make room for 4000. A negative count is taken as zero.
    // Since the tick buffer may have been replaced by now, each exit from here on has to call
    // SetTicks, or the model would go on with what it was given before.
    if (m_trend.size() < static_cast<std::size_t>(std::max(trendCount, 0)))
        m_trend.assign(static_cast<std::size_t>(trendCount) * 4, {});
    std::int32_t readTicks = 0, readTrend = 0;
    // The capacity is passed in bytes and covers the whole buffer, not just the counted records,
    // so ticks added since the count can still fit. The count that comes back is in records.
    quotes->GetSeriesData(tickKey, m_ticks.data(), static_cast<std::int32_t>(m_ticks.size() * Veko::TickRecord::Size),
                          &readTicks);
    if (!m_trend.empty())
        quotes->GetSeriesData(trendKey, m_trend.data(),
                              static_cast<std::int32_t>(m_trend.size() * Veko::TrendPoint::Size), &readTrend);
    // A series that grew since it was counted is read only as far as the buffer goes.
    const int ticks = std::clamp<int>(readTicks, 0, static_cast<int>(m_ticks.size()));
    const int trend = std::clamp<int>(readTrend, 0, static_cast<int>(m_trend.size()));
    if (ticks == 0) {
        m_model.SetTicks(nullptr, 0, m_contract, 0);
        return;
    }

    const Veko::Utility::VirDate now = time->GetMarketTime(m_contract);
    const int index = time->GetMinuteIndex(now, m_contract);
    // The newest tick's price is the fallback for a market minute that has no trend point. With
    // 240 points read, index 239 takes the value from the trend, while 240 or -1 keeps the tick's
    // price.
    double opening = m_ticks[ticks - 1].Now;
    if (index >= 0 && index < trend) opening = m_trend[static_cast<std::size_t>(index)].Average;
    m_model.SetTicks(m_ticks.data(), ticks, m_contract, opening);
}

void CTickGraph::DropTickSeries()
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    Veko::DataKey key;
    key.Stock = m_contract;
    key.DataType = L"Tick";
    quotes->DropSeries(key);
}

void CTickGraph::Recalculate(UINT key)
{
    // The shared switches and settings are copied into the model on each call, so a changed option
    // takes effect here and not before.
    const TickChartSwitches& switches = GetTickChartSwitches();
    m_model.settings.showAverageLine = switches.averageLine;
    m_model.settings.raiseOpenInterest = switches.raiseOpenInterest;
    m_model.settings.changeMethod = GetUIPropertyMgr()->settings.changeMethod;
    m_model.priceShare = static_cast<float>(m_priceShare);
    m_model.Recalculate(m_contract, m_conversionActive, m_followLatest, key, m_priceShare);
}

void CTickGraph::OnTimer(UINT elementTimerId)
{
    if (elementTimerId != TickQueueTimer || !m_subscriber) return;
    // An empty queue restarts the count, so a refresh needs two timer ticks in a row that find
    // data waiting.
    if (m_subscriber->GetPending(TickSeriesKind) <= 0) {
        m_queueTicks = 0;
        return;
    }
    // Bursts fold into one refresh every second tick.
    if (++m_queueTicks < 2) return;
    m_queueTicks = 0;
    m_pendingSnapshot = 0;
    // The busy flag must be cleared before the message is posted, because OnMsg ignores
    // TickRefreshMsg while the subscriber is busy.
    m_subscriber->SetBusy(false);
    m_subscriber->ResetPending(TickSeriesKind);
    PostMsg(TickRefreshMsg, 0, 0);
}

void CTickGraph::RebuildTradeLines()
{
    if (!m_tradeLines) return;
    Veko::DataKey key;
    key.Stock = m_contract;
    m_tradeLines->RebuildLines(key);
}

void CTickGraph::ApplyDisplayDecimals()
{
    // An active conversion brings its own decimals and rate. Otherwise the item's decimals apply,
    // or 1 without an item, at a rate of 1. Both results are stored, so this has to run again
    // after a change to the item or to the conversion fields.
    m_displayDecimals = m_conversionActive ? m_convertedDecimals : (m_item ? m_itemDecimals : 1);
    m_unitRate = m_conversionActive ? m_conversionRate : 1.0;
}

void CTickGraph::ChangeContract()
{
    // All checks on the parameters come before the first change to a member, so a missing or
    // unreadable contract leaves the chart on the one it has.
    if (!m_owner) return;
    const Json::Value params = m_owner->GetParams();
    if (!params.isObject()) return;
    const Json::Value& active = params[L"ActiveStock"];
    if (!active.isString()) return;
    Veko::STKPTR contract;
    contract.FromText(active.asString());
    if (contract.MarketID < 0 || contract.VKCode.empty()) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    m_contract = contract;
    ForgetPainted();
    RebuildTradeLines();
    if (const auto order = zrgraph::GetDrawOrder()) {
        Json::Value stock(Json::objectValue);
        stock[L"STK"] = m_contract.ToJson();
        order->SetParam(0, stock);
    }
    // Without the quote service or a known item the chart still switches: the name is empty, the
    // code comes from the contract, and the decimals and the price factor are 0.
    m_item = quotes ? quotes->GetItemData(m_contract) : nullptr;
    m_name = m_item ? m_item->Name : std::wstring();
    m_code = m_item ? m_item->VKCode : m_contract.VKCode;
    m_itemDecimals = m_item ? m_item->Deci : 0;
    m_priceFactor = m_item ? m_item->PriceRate : 0;
    m_infoKind = m_item && quotes ? quotes->GetGroup(m_contract.MarketID, m_item->GroupID).Flag : 0;
    m_displayKind = GetStockCategory(m_contract);
    m_infoVisible = JsonGetBool(params, L"ItemInfoVisible", true);

    // These are reset first, so that a contract without a usable conversion does not inherit the
    // former contract's rate.
    m_conversionPossible = false;
    m_conversionActive = false;
    m_conversionRate = 1.0;
    m_convertedDecimals = m_itemDecimals;
    if (quotes && (m_infoKind == 130 || m_infoKind == 131)) {
        Veko::DataKey product;
        product.Stock = m_contract;
        product.DataType = L"ProductInfo";
        double rate = 1.0;
        int decimals = m_itemDecimals;
        std::wstring local, foreign;
        const std::wstring text = GetField2004Text(quotes->GetExtData(product, true));
        // Text that fails to convert, or a rate that is zero, negative or not finite, leaves the
        // quotes in their own unit. A usable rate is switched on at once, and SetUnitConversion
        // can turn it off.
        if (!text.empty() && ConvertQuoteUnit(text.c_str(), rate, decimals, local, foreign) && std::isfinite(rate) &&
            rate > 0) {
            m_conversionPossible = m_conversionActive = true;
            m_conversionRate = rate;
            m_convertedDecimals = decimals;
        }
    }
    ApplyDisplayDecimals();

    std::set<Veko::DataKey> requests;
    for (const wchar_t* type : { L"FullTick", L"Trend" }) {
        Veko::DataKey key;
        key.Stock = m_contract;
        key.DataType = type;
        requests.insert(key);
    }
    m_subscriber->SetRequests(requests);
    // The contract's quotes carry the newest trades into the tick series.
    m_subscriber->SetStocks({ m_contract });
    m_subscriber->Subscribe();
    LoadSeries();
    Recalculate();
    Invalidate();
}

void CTickGraph::SetUnitConversion(bool on)
{
    // Switching on has no effect for a contract without a usable conversion, so the display stays
    // in the contract's own unit.
    m_conversionActive = on && m_conversionPossible;
    ApplyDisplayDecimals();
    Recalculate();
    Invalidate();
}

void CTickGraph::SetViewCombination(int combination)
{
    m_viewCombination = combination;
    // Combination 1 gives the price area the full height and any other 70 per cent of it; a share
    // set by dragging is lost. At 1.0 the separator cannot be grabbed, as the mouse handlers ask
    // for a share of at most 0.9.
    m_priceShare = combination == 1 ? 1.0 : 0.7;
    Recalculate();
    Invalidate();
}

void CTickGraph::SetQuoteLevel(int level)
{
    m_quoteLevel = level;
    PublishQuoteLevel(level);
}

void CTickGraph::ReloadSettings()
{
    ForgetPainted();
    const Json::Value config = tick_graph_detail::QuoteConfig();
    using tick_graph_detail::QuoteFlag;
    TickChartSwitches& switches = GetTickChartSwitches();
    switches.averageLine = QuoteFlag(config, L"内容窗口.走势.闪电图中显示均线", false);
    switches.redGreenVolume = QuoteFlag(config, L"内容窗口.走势.成交量线以红绿柱显示", false);
    switches.raiseOpenInterest = QuoteFlag(config, L"内容窗口.走势.持仓量线抬高显示", false);
    switches.timeZoneValue = tick_graph_detail::QuoteInt(config, L"系统.系统时区", 8);
    switches.timeZone = switches.timeZoneValue != 0;
    TickLineSwitches& lines = GetTickLineSwitches();
    lines.positionLines = QuoteFlag(config, L"内容窗口.公共参数.显示持仓线", true) ? 1 : 0;
    lines.orderLines = QuoteFlag(config, L"内容窗口.公共参数.显示委托线", true) ? 1 : 0;
    lines.positionProfit = QuoteFlag(config, L"内容窗口.公共参数.显示持仓线的盈亏", true) ? 1 : 0;
    m_lineDetails = QuoteFlag(config, L"内容窗口.公共参数.画线详情", true) ? 1 : 0;
    const bool dashed = QuoteFlag(config, L"内容窗口.虚线十字光标", false);
    if (m_crossPen) DeleteObject(m_crossPen);
    m_crossPen = CreatePen(dashed ? PS_DOT : PS_SOLID, 1, GetUIPropertyMgr()->colors.crossCursor);

    Json::Value state(Json::objectValue);
    state[L"State"] = std::to_wstring(switches.timeZoneValue);
    PostJsonMsg(10000803, state);
    // The trade lines take over their settings before RebuildTradeLines runs, so the rebuild works
    // with the new values.
    if (m_tradeLines) m_tradeLines->ReloadSettings();
    Recalculate();
    RebuildTradeLines();
    Invalidate();
}

void CTickGraph::ToggleInfoWindow()
{
    m_infoVisible = !m_infoVisible;
    if (m_owner) {
        // The flag is stored with the owner too, because ChangeContract and message 20004 read it
        // back from the parameters. Kept here alone, the choice would be undone by the next
        // contract.
        m_owner->SetParam(L"ItemInfoVisible", Json::Value(m_infoVisible));
        m_owner->Relayout();
    }
    if (m_reportWindowId != 0)
        if (WndMsgAgent* agent = GetWndMsgAgent()) ::PostMessageW(agent->GetCustomerWnd(), 1524, m_reportWindowId, 0);
}

void CTickGraph::OnThemeChanged()
{
    ForgetPainted();
    m_hoverState = 0;
    if (m_crossPen) DeleteObject(m_crossPen);
    m_crossPen = CreatePen(GetUIPropertyMgr()->settings.dashedCross ? PS_DOT : PS_SOLID, 1,
                           GetUIPropertyMgr()->colors.crossCursor);
    if (m_magnifier) {
        m_magnifier->DeleteFont();
        m_magnifier->RecreateFont();
    }
    // The cached background still holds the old colours, so the flag asks for it to be drawn anew.
    if (m_background)
        if (TickBackCache* cache = m_background->GetBack()->GetCache()) cache->forceRedraw = 1;
    if (m_queryWindow && m_queryWindow->GetSafeHwnd()) m_queryWindow->RebuildSurface();
    Invalidate();
}

int CTickGraph::OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam)
{
    switch (command) {
    case 1026:
    case 1030:
        // Message 1030 carries a market in wParam. If it is this chart's, the contract is checked
        // and may be replaced; a result with a negative market is dropped and the present contract
        // kept. Both messages then reload the series.
        if (command == 1030) {
            const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
            if (quotes && static_cast<std::int32_t>(wParam) == m_contract.MarketID) {
                const Veko::STKPTR found = quotes->ValidStockOrFirst(m_contract);
                if (found.MarketID >= 0) m_contract = found;
            }
        }
        LoadSeries();
        Recalculate();
        Invalidate();
        if (command == 1026)
            if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
                log->AddOrderTraceNode(0, 0, 6);
        break;
    case 1031: StartAlarmLine(); break;
    case 1035: ChangeContract(); break;
    case 1037: ToggleInfoWindow(); break;
    case 1038:
        m_lineDetails = m_lineDetails ? 0 : 1;
        Invalidate();
        break;
    // wParam is the address of the caller's bool, so the caller has to wait for the answer: a
    // queued message could write to a variable that is gone. Message 1525 works the same way.
    case 1039:
        if (wParam) *reinterpret_cast<bool*>(wParam) = m_lineDetails != 0;
        break;
    // Message 1040 is passed on as 31002 with its lParam, 31000 under its own number with 0.
    // Without a report window both are dropped.
    case 1040:
    case 31000:
        if (m_reportWindowId != 0)
            if (WndMsgAgent* agent = GetWndMsgAgent())
                ::SendMessageW(agent->GetCustomerWnd(), command == 1040 ? 31002 : 31000, m_reportWindowId,
                               command == 1040 ? lParam : 0);
        break;
    case 1124:
        RebuildTradeLines();
        Invalidate();
        break;
    case 1525:
        if (wParam) *reinterpret_cast<bool*>(wParam) = m_infoVisible;
        break;
    case 10025:
    case 10044: ReloadSettings(); break;
    case 10035:
        if (wParam) ZoomIn();
        else ZoomOut();
        break;
    case TickRefreshMsg:
        // A refresh that arrives while the subscriber is busy is dropped, not delayed. OnTimer
        // clears the flag and posts a fresh one once data has waited for two timer ticks.
        if (!m_subscriber || !m_subscriber->IsBusy()) {
            LoadSeries();
            Recalculate();
            Invalidate();
        }
        break;
    // The steps after RunInstruction use no member of the chart, so they do not depend on what the
    // switch to the other view does to it.
    case 10099: {
        Json::Value params(Json::objectValue);
        params[L"NewType"] = L"VekoKLine";
        tick_graph_detail::RunInstruction(L"ChangeCurCW", params);
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->ReloadInstructs(Veko::Interface::InstructParams());
        CalcInterface::PopupManageDlg();
        break;
    }
    case 20001: SetUnitConversion(wParam != 0); break;
    case 20002: SetViewCombination(static_cast<int>(wParam)); break;
    case 20003:
        if (m_tradeLines) {
            Veko::DataKey key;
            key.Stock = m_contract;
            // This repaints only when RebuildLines returns true, whereas 1124 repaints each time.
            if (m_tradeLines->RebuildLines(key)) Invalidate();
        }
        break;
    case 20004:
        if (m_owner) {
            m_infoVisible = JsonGetBool(m_owner->GetParams(), L"ItemInfoVisible", true);
            m_owner->Relayout();
        }
        break;
    case 21000: OnThemeChanged(); break;
    default: break;
    }
    return 1;
}
