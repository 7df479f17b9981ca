/*
 * Sets up and tears down one K-line chart window and keeps its view, indicator requests, axis
 * labels and drawing resources in step. The constructor hangs callbacks on the view, the crosshair
 * and the value axis, so a new visible range reaches the layers, the value range and the published
 * state through one hook. UpdateIndexRequests gathers the panes' entries and the overlay stocks
 * into one request set for the data library, copies the resolved names and ids back, then
 * recalculates. CreateGdiResources and ReleaseGdiResources work as a pair and also count the
 * windows that hold one process-wide font.
 */
#include "charts/kline/KLineWindowSingleGraph.h"

#include <algorithm>
#include <cmath>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/dialogs/DlgKData.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineMessages.h"
#include "charts/kline/KLineSubscriberI.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "controls/ToolTip.h"
#include "platform/afx/afxwnd.h"
#include "platform/winuser.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// The "Arial" font every K-line window shares, and how many windows hold it.
HFONT g_klineSharedFont {};
int g_klineSharedFontUsers = 0;

// The caller owns the returned font. A negative lfHeight asks GDI for a character height instead
// of a cell height, and ScaleY ties it to the current scale, so a change of scale needs a new font
// (RemakeSharedFont).
HFONT KLineWindowMakeSharedFont()
{
    LOGFONTW font {};
    font.lfHeight = ScaleY(-12);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"Arial");
    return CreateFontIndirectW(&font);
}

// Listed from shortest to longest. The list is built on the first call and lives as long as the
// process, so the returned reference stays valid.
const std::vector<std::wstring>& KLineWindowBuiltInCycles()
{
    static const std::vector<std::wstring> cycles { L"KLine_5Second", L"KLine_15Second", L"KLine_30Second",
                                                    L"KLine_Min",     L"KLine_3Min",     L"KLine_5Min",
                                                    L"KLine_15Min",   L"KLine_30Min",    L"KLine_Hour",
                                                    L"KLine_2Hour",   L"KLine_4Hour",    L"KLine_Day",
                                                    L"KLine_Week",    L"KLine_Month",    L"KLine_Season" };
    return cycles;
}

const Json::Value& KLineWindowQuoteConfig(const Json::Value& tree)
{
    // Stands in when the tree is not an object or lacks the section, so the function can return a
    // reference in either case and callers read a null value instead of testing a pointer.
    static const Json::Value none;
    const Json::Value* config = tree.isObject() ? tree.find(L"行情配置", L"行情配置" + 4) : nullptr;
    return config ? *config : none;
}

}  // namespace

CKLineWindowBaseGraph::~CKLineWindowBaseGraph() = default;

// A null host is accepted: both axes then start with a null window handle. The UI property manager
// must be ready by now, because the axes take their font and brushes from it in the initialiser
// list.
CKLineWindowSingleGraph::CKLineWindowSingleGraph(ElementHost* host)
    : CBaseUI(host, nullptr),
      m_timeAxisHeight(ScaleY(18)),
      m_cycleNames(KLineWindowBuiltInCycles()),
      m_memDC(std::make_unique<MemDC>()),
      m_dataLib(std::make_unique<CDataLib>()),
      m_valueAxis(host ? host->hwnd : HWND(), GetUIPropertyMgr()->fonts.cursor.font, GetUIPropertyMgr()->brushes.background,
                  GetUIPropertyMgr()->brushes.boundary),
      m_timeAxis(host ? host->hwnd : HWND(), GetUIPropertyMgr()->fonts.cursor.font, GetUIPropertyMgr()->brushes.background,
                 GetUIPropertyMgr()->brushes.boundary),
      m_overlayDC(std::make_unique<MemDC>())
{
    // The key starts from the same cycle and parameter as the window's own fields. Requests are
    // stamped with m_dataKey while IsDayCycle reads m_cycle, so the two have to agree.
    m_dataKey.DataType = m_cycle;
    m_dataKey.Param = m_cycleParam;
    m_view.m_rightMarginRatio = 0.1;
    m_view.m_leftAxisWidth = ScaleX(60);
    m_view.m_rightAxisWidth = ScaleX(60);
    m_view.m_showLeftAxis = true;
    m_view.m_showRightAxis = false;
    m_view.m_barSlots = 130;
    m_view.m_firstBar = -1;
    m_view.hooks.requestHistory = [this] { RequestHistory(); };
    // The order counts: the time axis is fetched first because RememberFirstBarRecord reads it,
    // the layers then take the new bar range, and the value range and the published state follow
    // once both are in place.
    m_view.hooks.visibleRangeApplied = [this](bool) {
        m_dataLib->GetTimeAxis(m_timeAxisScratch);
        m_view.RememberFirstBarRecord(m_timeAxisScratch.data(), static_cast<int>(m_timeAxisScratch.size()));
        for (KLineGraphLayerI* layer : m_graphs)
            if (layer)
                layer->SetBarRange(m_view.m_firstBar, m_view.m_barSlots, m_view.m_shownBarCount, m_view.m_barWidth,
                                   m_view.m_barGap);
        UpdateValueRange();
        PublishViewState();
    };
    // No subscriber is set while the constructor runs, so the hook looks at m_subscriber when it
    // is called and does nothing while there is none.
    m_view.hooks.deferZoomIn = [this] {
        if (m_subscriber) m_subscriber->AddPending(1);
    };
    m_view.hooks.dropDeferredZoom = [this] {
        if (m_subscriber) m_subscriber->DropDeferredZoom();
    };
    m_priceTickOf = [](const Veko::STKPTR& stock) { return zrgraph::GetContractPriceTick(stock); };

    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    m_indexInfoWrap = settings.indexTitleWrap;
    m_indexInfoArrow = settings.indexTitleArrow;
    m_showDrawingDetails = settings.drawLineDetails;
    // Both lists share one loop body, and the address of the list tells which text is filled. The
    // comma goes in front of a name once the text has content, so the names MA and BOLL give
    // "MA,BOLL".
    for (const auto* list : { &settings.defaultMainIndexes, &settings.defaultSubIndexes }) {
        std::wstring& text = list == &settings.defaultMainIndexes ? m_defaultMainText : m_defaultSubText;
        for (const auto& name : *list) text += (text.empty() ? L"" : L",") + name;
    }

    m_crossCursor.SetShowCallback([this](bool shown, bool) { OnCrossCursorShown(shown); });
    // The crosshair has no position notification of its own: the cursor paint step passes
    // its point on (OnCrossCursorMoved), and the value-axis paint step draws the trade lines'
    // labels after the axis label (OnValueAxisDraw).
    m_valueAxis.SetDrawFilter([this](RECT*) { return CanShowValueLabel(); });
    // The price label comes with the first move of the pointer over the chart, which gives it
    // a price: a pointer resting where the chart opened showed a framed 0.
    m_valueAxis.enabled = false;
}

// The order follows who still uses what. Objects that other steps call into, such as the trade
// lines and the magnifier, are deleted after those steps have run.
CKLineWindowSingleGraph::~CKLineWindowSingleGraph()
{
    delete m_quoteListButton;
    m_quoteListButton = nullptr;
    DestroyGraphs();
    if (m_subscriber) m_subscriber->Unsubscribe();
    // A null rectangle lifts any limit on where the mouse may go, so the pointer is not left
    // confined after the window is gone.
    ClipCursor(nullptr);
    m_view.ClearCursorBar();
    // Has to run before the trade lines and the magnifier are deleted below, because it calls into
    // both of them.
    ReleaseGdiResources();
    if (m_toolTip) {
        if (m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
        delete m_toolTip;
        m_toolTip = nullptr;
    }
    delete m_tradeLines;
    m_tradeLines = nullptr;
    delete m_magnifier;
    m_magnifier = nullptr;
    // The crosshair's callback captures this window, so it is let go before the members themselves
    // are destroyed.
    m_crossCursor.ReleaseCallbacks();
    if (WndMsgAgent* agent = GetWndMsgAgent()) agent->RemoveElement(this);
}

// Fills in what is still missing and leaves stored choices alone: index lists, pane map entries
// and helper objects that already exist are kept.
void CKLineWindowSingleGraph::ApplyDefaults()
{
    ApplyChartSettings(0);
    if (m_mainIndexes.empty()) m_mainIndexes = { L"K", L"MA" };
    // Tops the list up to five with the default at the same position. With two stored names and
    // five defaults, the defaults at positions 2, 3 and 4 are appended and the first two are
    // passed over.
    for (std::size_t i = m_subIndexes.size(); i < 5 && i < m_defaultSubIndexes.size(); ++i)
        m_subIndexes.push_back(m_defaultSubIndexes[i]);
    // Key 0 is the main pane and holds all the main indexes together; sub-index i gets a pane of
    // its own under key i + 1, so the first one lands on key 1.
    if (!m_graphIndexMap.count(0)) {
        auto& main = m_graphIndexMap[0];
        for (const auto& name : m_mainIndexes) main.push_back({ name, name });
    }
    for (std::size_t i = 0; i < m_subIndexes.size(); ++i) {
        const int key = static_cast<int>(i) + 1;
        if (!m_graphIndexMap.count(key)) m_graphIndexMap[key] = { { m_subIndexes[i], m_subIndexes[i] } };
    }
    // Without the option service the quote level and the view count keep the values they had; the
    // count still passes through the clamp below.
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        m_quoteLevel = options->GetIntOption(L"行情档位", 0);
        m_viewCount = options->GetIntOption(L"内容窗口.K线.视图个数", 3);
        // A page that stored its own overlays keeps them; others take the shared setting.
        if (!LoadOverSubIndex()) ReadOverSubIndexSetting(KLineWindowQuoteConfig(options->GetOptions()));
    }
    // A stored or configured count outside what the window draws is held to 1..12.
    m_viewCount = std::clamp(m_viewCount, 1, 12);
    m_showGuideOnPress = true;
    m_toolTip = nullptr;
    const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
    // The makers may be absent, in which case these pointers stay null. That is why the other
    // methods test them before use.
    if (!m_tradeLines && parts.klineTradeLines) m_tradeLines = parts.klineTradeLines(this);
    if (!m_magnifier && parts.klineMagnifier) m_magnifier = parts.klineMagnifier(this);
}

void CKLineWindowSingleGraph::CreateGdiResources()
{
    HDC hostDC = GetHostDC();
    m_memDC->Resize(hostDC, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top);
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    m_crossPen = properties->settings.dashedCross ? properties->pens.crossDashed : properties->pens.cross;
    // The crosshair gets the address of the member, not the handle's value, so a later change of
    // m_crossPen reaches it without another call.
    m_crossCursor.m_pen = m_crossPen ? &m_crossPen : nullptr;
    m_crossCursor.m_hwnd = m_host ? m_host->hwnd : HWND();
    // A window counts once however often it makes its resources again.
    const bool held = m_fillBrush != HBRUSH();
    // The brush doubles as the mark that this window already holds the shared font: a repeated
    // call replaces the brush but does not raise the user count.
    if (held) DeleteObject(m_fillBrush);
    m_fillBrush = CreateSolidBrush(properties->colors.historyBack);
    if (!g_klineSharedFont) g_klineSharedFont = KLineWindowMakeSharedFont();
    if (!held) ++g_klineSharedFontUsers;
    if (m_magnifier) m_magnifier->RecreateFont();
    if (m_tradeLines) m_tradeLines->ReloadSettings();
}

// May be called more than once. The second call finds no brush, so it leaves the font's user count
// alone.
void CKLineWindowSingleGraph::ReleaseGdiResources()
{
    const bool held = m_fillBrush != HBRUSH();
    // A fresh, empty MemDC takes the place of the old one, so m_memDC is not null afterwards and
    // CreateGdiResources can size it again.
    m_memDC = std::make_unique<MemDC>();
    // The pen belongs to the UI properties; the crosshair draws nothing until it has one again.
    m_crossCursor.m_pen = nullptr;
    if (m_fillBrush) DeleteObject(m_fillBrush);
    m_fillBrush = HBRUSH();
    // Only a window that created its resources holds the font.
    if (held && g_klineSharedFontUsers > 0 && --g_klineSharedFontUsers == 0) {
        // With two windows open the first release takes the count from 2 to 1 and the font stays;
        // the second brings it to 0 and the font goes.
        DeleteObject(g_klineSharedFont);
        g_klineSharedFont = HFONT();
    }
    if (m_tradeLines) m_tradeLines->ResetSettingsFlag();
    if (m_magnifier) m_magnifier->DeleteFont();
}

// Null until a window has created its resources. Callers borrow the handle: they must not delete
// it, and must ask again after RemakeSharedFont, which deletes the old one.
HFONT CKLineWindowSingleGraph::SharedFont() { return g_klineSharedFont; }

int CKLineWindowSingleGraph::SharedFontUsers() { return g_klineSharedFontUsers; }

// Replaces the font for the windows that already hold it, so the user count does not change. With
// no users there is nothing to replace, and the next CreateGdiResources makes the font.
void CKLineWindowSingleGraph::RemakeSharedFont()
{
    if (g_klineSharedFontUsers <= 0) return;
    if (g_klineSharedFont) DeleteObject(g_klineSharedFont);
    g_klineSharedFont = KLineWindowMakeSharedFont();
}

// Hiding the crosshair clears the cursor bar even when there is no query window. The query window
// is shown when the crosshair is on, the setting does not hide it, and the chart is visible with a
// non-empty area; otherwise it is hidden.
void CKLineWindowSingleGraph::OnCrossCursorShown(bool shown)
{
    if (!shown) ClearCursorBar();
    if (!m_queryWindow) return;
    const bool show = shown && !GetUIPropertyMgr()->settings.hideQueryWindow && IsVisible() && !IsRectEmpty(&m_rcClient);
    if (HWND window = m_queryWindow->GetSafeHwnd()) ShowWindow(window, show ? SW_SHOW : SW_HIDE);
}

void CKLineWindowSingleGraph::OnCrossCursorMoved(POINT position)
{
    m_valueAxis.fixedPoint = position;
    m_timeAxis.fixedPoint = position;
}

// While a trade line is being dragged the axis label is held back, unless no current line can be
// found or that line is of kind 8.
bool CKLineWindowSingleGraph::CanShowValueLabel()
{
    if (!m_tradeLines || !m_tradeLines->IsDragging()) return true;
    CTradeLineI* line = m_tradeLines->GetCurrentLineEntry();
    return !line || line->GetKind() == 8;
}

void CKLineWindowSingleGraph::TakeAxisLabelBoxes()
{
    // The list is built anew from the layers' current boxes, so boxes from an earlier picture do
    // not linger.
    m_valueAxis.axisLabels.clear();
    for (KLineGraphLayerI* layer : m_graphs) {
        if (!layer) continue;
        const std::vector<RECT> boxes = layer->GetAxisLabelBoxes();
        m_valueAxis.axisLabels.insert(m_valueAxis.axisLabels.end(), boxes.begin(), boxes.end());
    }
    // The layers draw on the picture, the tag on the host.
    m_valueAxis.axisLabelArea = m_plotRect;
}

void CKLineWindowSingleGraph::OnValueAxisDraw(RECT* labelRect)
{
    if (!labelRect || m_panes.empty() || m_graphs.empty() || !m_graphs[0] || !m_tradeLines) return;
    // The lines stay locked until Unlock at the end. An early return added in between would leave
    // them locked.
    m_tradeLines->Lock();
    if (m_tradeLines->HasLines()) {
        const RECT mainRect = m_graphs[0]->GetRect();
        double low = 0;
        double high = 0;
        // The range the lines were drawn by (the extended one): the labels and the rows the
        // mouse finds the lines on stay on the lines as drawn.
        if (MainLayerRange(low, high) && low != -1.7976931348623157e308 && low != 1.7976931348623157e308 &&
            high != -1.7976931348623157e308 && high != 1.7976931348623157e308) {
            // The chart's range carries the price factor and the lines' prices do not, so the
            // range is divided back. With a factor of 2, a range of 20 to 40 becomes 10 to 20. A
            // factor of 0 is left out to avoid dividing by it.
            if (std::fabs(m_priceFactor - 1.0) > 1e-8 && m_priceFactor != 0) {
                low /= m_priceFactor;
                high /= m_priceFactor;
            }
            HDC dc = CleanChartDC();
            // Keeps the labels inside the label rectangle. SelectClipRgn works with a copy of the
            // region, so the region is still ours to delete, and selecting a null region
            // afterwards lifts the clip.
            HRGN clip = CreateRectRgnIndirect(labelRect);
            SelectClipRgn(dc, clip);
            m_tradeLines->DrawPriceLabels(dc, mainRect, m_priceDecimals, low, high);
            SelectClipRgn(dc, HRGN());
            DeleteObject(clip);
        }
    }
    m_tradeLines->Unlock();
}

// Run this after the panes, the overlay stocks or the data key change. It makes the library's
// calculations match them and refreshes series, results and value range.
void CKLineWindowSingleGraph::UpdateIndexRequests()
{
    SubStockItemSet requests;
    // Keeps the set free of repeats but compares the kind as well, so the same index asked for
    // with two kinds stays as two requests.
    const auto addRequest = [&requests](const GraphIndexEntry& request) {
        for (const auto& kept : requests)
            if (kept == request && kept.kind == request.kind) return;
        requests.push_back(request);
    };
    GraphIndexEntry mainIndex;
    // Becomes the pattern for the overlay stocks: the first entry of kind 0, searched pane by
    // pane.
    mainIndex.indexId = -1;
    bool mainFound = false;
    for (auto& pane : m_panes) {
        for (auto& entry : pane.entries) {
            // The formula engine's number; else, for a catalogue strategy, the manager's.
            if (const IndexInfoRecord* info = QueryIndexInfo(entry.name); info && info->id != 0) entry.indexId = info->id;
            else if (const std::int32_t strategy = StrategyIndicatorIdOf(entry.name); strategy != 0) entry.indexId = strategy;
            if (!mainFound && entry.kind == 0) {
                mainFound = true;
                mainIndex.name = entry.name;
                mainIndex.resultName = entry.resultName;
                mainIndex.indexId = entry.indexId;
            }
            entry.key = m_dataKey;
            addRequest(entry);
        }
    }
    // Each overlay stock is asked for with the main index under its own key. Without a main index
    // the request has no name: the library makes no calculation for it, but the request still
    // keeps that stock's bars from being dropped.
    for (const auto& stock : m_overlayStocks) {
        GraphIndexEntry request = mainIndex;
        request.key = m_dataKey;
        request.key.Stock = stock;
        request.kind = 0;
        addRequest(request);
    }
    m_dataLib->SetItems(requests);
    // SetItems wrote the result names and ids of newly made items into the requests; they go back
    // to the entries of the same name. Overlay requests carry another stock in their key and are
    // skipped.
    for (const auto& request : requests) {
        if (request.key != m_dataKey) continue;
        for (auto& pane : m_panes)
            for (auto& entry : pane.entries)
                if (entry.name == request.name) {
                    entry.resultName = request.resultName;
                    entry.indexId = request.indexId;
                }
    }
    // The value range is read from the calculated results, so it comes after the bars and the
    // recalculation.
    ReloadAllSeries();
    RecalcIndexes();
    UpdateValueRange();
}

// Appends to out without clearing it; a pane number out of range adds nothing. On the main pane
// the overlay stocks come first, as copies of the first entry of kind 0 with the stock exchanged,
// and the pane's own entries follow.
void CKLineWindowSingleGraph::GetPaneIndexRequests(int pane, std::vector<GraphIndexEntry>& out)
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size())) return;
    const GraphPane& p = m_panes[pane];
    GraphIndexEntry templ;
    for (const auto& entry : p.entries)
        if (entry.kind == 0) {
            templ = GraphIndexEntry(entry);
            break;
        }
    if (pane == 0)
        for (const auto& stock : m_overlayStocks) {
            GraphIndexEntry copy(templ);
            copy.key = m_dataKey;
            copy.key.Stock = stock;
            SetOverlayEntry(copy, true);
            out.push_back(copy);
        }
    for (const auto& entry : p.entries) {
        // Once overlay stocks are present, the main pane's entries of kind 1 are left out.
        if (pane == 0 && !m_overlayStocks.empty() && entry.kind == 1) continue;
        GraphIndexEntry copy(entry);
        copy.key = m_dataKey;
        SetOverlayEntry(copy, false);
        out.push_back(copy);
    }
}

// Gives the result name of the pane's first entry of kind 0, or an empty string when the pane
// number is out of range or there is no such entry.
std::wstring CKLineWindowSingleGraph::GetPaneMainIndexName(int pane)
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size())) return {};
    for (const auto& entry : m_panes[pane].entries)
        if (entry.kind == 0) return entry.resultName;
    return {};
}

int CKLineWindowSingleGraph::OnDestroyElement()
{
    if (m_dataKey.Stock.MarketID >= 0)
        if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
            behaviour->RecordFirstTime(18, m_dataKey.Stock.ToText(), true);
    if (m_subscriber) {
        m_subscriber->Unsubscribe();
        m_subscriber->ClearPendingCounters();
        m_subscriber->SetBusy(false);
    }
    if (m_cursor) DestroyCursor(m_cursor);
    // Cleared so that a second call does not destroy the same cursor again.
    m_cursor = HCURSOR();
    return 1;
}

// Returns 1 with or without an agent, so the result does not tell whether the message was handed
// on. SendMsg does the same and drops the handler's answer.
int CKLineWindowSingleGraph::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (WndMsgAgent* agent = GetWndMsgAgent())
        agent->PostCall(message, WndMsgAgent::ContentWindowHandle(m_contentWindow), wParam, lParam,
                        KLineMessagePayload(message));
    return 1;
}

int CKLineWindowSingleGraph::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (WndMsgAgent* agent = GetWndMsgAgent())
        agent->SendCall(message, WndMsgAgent::ContentWindowHandle(m_contentWindow), wParam, lParam,
                        KLineMessagePayload(message));
    return 1;
}

std::wstring CKLineWindowSingleGraph::GetCWID()
{
    return m_contentWindow ? m_contentWindow->GetCWID() : std::wstring();
}

// The names are compared exactly: KLine_Day gives true, KLine_4Hour false. A new cycle of a day or
// longer has to be added to this list.
bool CKLineWindowSingleGraph::IsDayCycle()
{
    // The day-or-longer types of the data keys, without making a key on every cursor move.
    for (const wchar_t* cycle : { L"KLine_Year", L"KLine_Season", L"KLine_Month", L"KLine_Week", L"KLine_Day", L"KLine_AnyDay" })
        if (m_cycle == cycle) return true;
    return false;
}

CWnd* CKLineWindowSingleGraph::GetHostWnd()
{
    return m_host && m_host->hwnd ? CWnd::FromHandle(m_host->hwnd) : nullptr;
}

// Goes in two steps, from the element to the host window and from there to the screen. Without a
// host window the rectangle stays in host coordinates.
void CKLineWindowSingleGraph::RectToScreen(RECT* rect)
{
    if (!rect) return;
    RectToHost(rect);
    if (!m_host || !m_host->hwnd) return;
    POINT corners[2] = { { rect->left, rect->top }, { rect->right, rect->bottom } };
    ClientToScreen(m_host->hwnd, &corners[0]);
    ClientToScreen(m_host->hwnd, &corners[1]);
    *rect = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}
