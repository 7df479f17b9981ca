// The K-line window's small operations: element-message mapping of the viewport's messages,
// keyboard routing, the cursor price, the paint steps that follow the cursor, the quote level,
// ex-rights and unit conversion, the pane divider, the indicator-entry queries, and the
// viewport's link to the layers and the series library.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/common/MemDC.h"
#include "charts/common/QuoteLevelChoice.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineCursors.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/layers/FormulaGdiCache.h"
#include "charts/kline/KLineSubscriberI.h"
#include "charts/kline/KLineInput.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/util/ItemData.h"

namespace {

// Whether a divider line is on the screen; one drag runs at a time in the process.
bool g_klineDividerLineShown = false;
// Means something only while g_klineDividerLineShown is true: the line is erased by drawing it
// once more at exactly this y, so the two are set together.
int g_klineDividerLineY = 0;
// The mouse drag mode all K-line windows share ("内容窗口.K线.鼠标移动K线").
bool g_klineMouseDragMode = false;

// The two refused numbers are the largest double and its negative, the usual start values of a
// minimum and maximum search. A range that still holds one of them has taken in no value. A flat
// range, with low equal to high, passes.
bool KLineOpsUsableRange(double low, double high)
{
    return std::isfinite(low) && std::isfinite(high) && low != 1.7976931348623157e308 &&
           high != -1.7976931348623157e308;
}

// An empty value becomes NaN rather than 0, so a gap in an indicator's output stays distinct from
// a real zero.
double KLineOpsCalcValue(const CalcParam& value)
{
    return value.type == CalcParam::Empty ? NAN : CalcParamToDouble(value);
}

}  // namespace

bool KLineWindowMouseDragMode() { return g_klineMouseDragMode; }

// Splits a key message into repeat count and flags: an lParam of 0x00480003 gives repeat 3 and
// flags 0x48. Every message other than key down and key up goes on to CBaseUI.
int CKLineWindowSingleGraph::HandleMessage(const MSG* message)
{
    if (!message) return 0;
    const UINT repeat = static_cast<UINT>(message->lParam & 0xFFFF);
    const UINT flags = static_cast<UINT>((message->lParam >> 16) & 0xFFFF);
    if (message->message == WM_KEYDOWN) return OnKeyDown(static_cast<UINT>(message->wParam), repeat, flags);
    if (message->message == WM_KEYUP) return OnKeyUp(static_cast<UINT>(message->wParam), repeat, flags);
    return CBaseUI::HandleMessage(message);
}

// The first layer that holds the point outside its title decides. The height maps linearly to the
// layer's extended range: with low 10, high 20, top 0 and bottom 200, a point at y 50 has the
// fraction 0.75 and gives 17.5, or 0.25 and 12.5 on a reversed axis. On false, value is left
// untouched.
bool CKLineWindowSingleGraph::PriceAtPoint(POINT point, double& value)
{
    for (std::size_t i = 0; i < m_graphs.size(); ++i) {
        KLineGraphLayerI* layer = m_graphs[i];
        if (!layer) continue;
        const RECT full = layer->GetRect();
        const RECT title = layer->GetTitleRect();
        // PtInRect leaves out the right and bottom edges, so a point on the line where two stacked
        // rectangles meet belongs to the lower one.
        if (!PtInRect(&full, point) || PtInRect(&title, point)) continue;
        double low = 0;
        double high = 0;
        // The point has found its layer, so an unusable range ends the search instead of trying
        // the next layer.
        if (!layer->GetExtendedRange(low, high) || !KLineOpsUsableRange(low, high)) return false;
        const int height = full.bottom - full.top;
        if (height <= 0) return false;
        // Layer 0 follows its own reverse flag, and all the layers below it share another.
        const bool reverse = i == 0 ? m_reverseCoord.load() : m_reverseSub;
        const double fraction = reverse ? double(point.y - full.top) / height : double(full.bottom - point.y) / height;
        value = low + (high - low) * fraction;
        return true;
    }
    return false;
}

// Without a tick lookup, or with a tick of 1e-8 or less, the value stays as it is; a step near
// zero gives nothing to round to.
void CKLineWindowSingleGraph::RoundToTick(double& value)
{
    const double tick = m_priceTickOf ? m_priceTickOf(m_dataKey.Stock) : 0;
    if (tick > 1e-8) zrgraph::RoundToTick(value, tick);
}

// Returns 0 when there is no magnifier, when its point lies on no layer or on a title, or when the
// layer has no usable range. The price is taken at the magnifier's own point, not at the mouse.
double CKLineWindowSingleGraph::GetMagnifierPrice()
{
    double price = 0;
    if (!m_magnifier) return price;
    if (!PriceAtPoint(m_magnifier->GetPoint(), price)) return 0;
    RoundToTick(price);
    return price;
}

// Stores the price under the point both as a number and as text. It leaves the earlier price
// standing when the current trade line is of a kind other than 2 and 4, or when the quote service
// has no record for the instrument. A point that hits no layer stores 0.
void CKLineWindowSingleGraph::RefreshCursorPrice(POINT point)
{
    if (m_tradeLines) {
        if (CTradeLineI* line = m_tradeLines->GetCurrentLineEntry(); line && line->GetKind() != 2 && line->GetKind() != 4)
            return;
    }
    std::shared_ptr<Veko::BaseItemData> item = m_itemData;
    // The loaded instrument's record answers on a cursor move; a lookup would copy it each time.
    if (!item)
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
            item = quotes->GetItemData(m_dataKey.Stock);
            if (!item) return;
        }
    double price = 0;
    // Rounding applies only while a trade line is current; otherwise the plain price at the
    // cursor's height is kept.
    if (PriceAtPoint(point, price) && m_tradeLines && !m_tradeLines->GetCurrentLineId().empty()) RoundToTick(price);
    int decimals = m_priceDecimals;
    // A setting of -1 means the instrument's own number of decimals. If no record is at hand the
    // -1 is clamped to 0; printf would take a negative precision as absent and print six decimals.
    if (decimals == -1 && item) decimals = item->Deci;
    decimals = std::clamp(decimals, 0, 10);
    m_cursorPrice = price;
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, price);
    m_cursorPriceText = text;
    if (m_valueAxis.followMode == 1) {
        m_valueAxis.decimals = std::clamp(m_priceDecimals, 0, 10);
        m_valueAxis.value = m_cursorPrice;
    }
}

// The quick path for a cursor move: it draws straight on the host's DC, without the full
// composition of PaintNow. It does nothing while the magnifier is active, as DrawCursorInfo also
// does.
void CKLineWindowSingleGraph::RedrawCursorLayers(POINT point)
{
    if (IsRectEmpty(&m_rcClient) || !IsVisible() || (m_magnifier && m_magnifier->IsActive())) return;
    SetCursorPoint(point);
    // The layers' rectangles are the chart's own; on the host the chart stands at its place.
    if (HDC host = GetHostDC()) {
        POINT origin {};
        OffsetViewportOrgEx(host, m_rect.left, m_rect.top, &origin);
        for (KLineGraphLayerI* layer : m_graphs)
            if (layer) layer->RestoreCursorRect(host, CleanChartDC());
        // OffsetViewportOrgEx adds to the present origin, so without putting the old one back a
        // second move on the same DC would be shifted twice.
        SetViewportOrgEx(host, origin.x, origin.y, nullptr);
    }
    RefreshCursorPrice(point);
    UpdateTimeCursorLabel();
    UpdateQueryWindow(point);
}

// When this returns false, low and high may already have been written and must not be used.
bool CKLineWindowSingleGraph::MainLayerRange(double& low, double& high)
{
    if (m_panes.empty() || m_graphs.empty() || !m_graphs[0]) return false;
    if (!m_graphs[0]->GetExtendedRange(low, high) || !KLineOpsUsableRange(low, high)) return false;
    return true;
}

// The layer's range is in converted units, so it is divided by the price factor before the trade
// lines see it: with a factor of 2, a range of 20 to 40 becomes 10 to 20. A factor of 0 is passed
// over to avoid the division. The magnifier comes last, over the lines, and is drawn even when the
// main layer has no range.
void CKLineWindowSingleGraph::DrawTradeLines(HDC dc)
{
    double low = 0;
    double high = 0;
    if (m_tradeLines && MainLayerRange(low, high)) {
        if (std::fabs(m_priceFactor - 1.0) > 1e-8 && m_priceFactor != 0) {
            low /= m_priceFactor;
            high /= m_priceFactor;
        }
        const int decimals = m_itemData ? m_itemData->Deci : m_priceDecimals;
        m_tradeLines->DrawLines(dc, m_mousePoint, decimals, m_graphs[0]->GetRect(), low, high);
    }
    if (m_magnifier) m_magnifier->Draw(dc);
}

// A negative MarketID is treated as no instrument, and nothing is rebuilt. The window is repainted
// only when the manager's rebuild returns true.
int CKLineWindowSingleGraph::RebuildTradeLines()
{
    if (m_tradeLines && m_dataKey.Stock.MarketID >= 0 && m_tradeLines->RebuildLines(m_dataKey)) Invalidate();
    return 1;
}

int CKLineWindowSingleGraph::GetStockText(std::wstring& out)
{
    out = m_dataKey.Stock.ToText();
    return 0;
}

int CKLineWindowSingleGraph::UpdateValueAxisColumn(HDC)
{
    if (m_persistentData) {
        const Json::Value state = m_persistentData->GetData();
        // Only a stored boolean false hides the item info; a state that is no object, lacks the
        // key or holds another type counts as visible. Without persistent data the flag keeps its
        // earlier value.
        m_itemInfoVisible = !(state.isObject() && state[L"ItemInfoVisible"].isBool()) || state[L"ItemInfoVisible"].asBool();
    }
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    const RECT& c = m_rcClient;
    // Hiding wins over the choice of side. The hidden column has zero width but keeps its top and
    // bottom.
    if (settings.hidePriceAxis) m_valueAxisColumn = { 0, c.top, 0, c.bottom };
    else if (settings.priceAxisRight) m_valueAxisColumn = { c.right - m_view.m_rightAxisWidth, c.top, c.right, c.bottom };
    else m_valueAxisColumn = { c.left, c.top, c.left + m_view.m_leftAxisWidth, c.bottom };
    return 1;
}

// With R2_NOTXORPEN, drawing the same line twice brings the pixels back, so erasing is simply
// drawing again at the remembered y. During a drag the old line goes and the new one comes; the
// first call after the drag takes the last line away.
int CKLineWindowSingleGraph::DrawDividerLine(HDC dc, POINT point, bool keepPrevious)
{
    if (!dc) return 0;
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    // Without the theme's pen a black one, which the mode turns into an inversion.
    HGDIOBJ oldPen = m_crossPen ? SelectObject(dc, m_crossPen) : SelectObject(dc, GetStockObject(BLACK_PEN));
    const auto line = [&](int y) {
        MoveToEx(dc, m_rcClient.left, y, nullptr);
        LineTo(dc, m_rcClient.right, y);
    };
    if (IsDraggingDivider()) {
        // keepPrevious skips the erasing. On a surface that no longer shows the old line, drawing
        // it again would add a line instead of removing one.
        if (g_klineDividerLineShown && !keepPrevious) line(g_klineDividerLineY);
        line(point.y);
        g_klineDividerLineShown = true;
        g_klineDividerLineY = point.y;
    } else if (g_klineDividerLineShown) {
        line(g_klineDividerLineY);
        g_klineDividerLineShown = false;
    }
    SelectObject(dc, oldPen);
    SetROP2(dc, oldMode);
    return 1;
}

// The cursor point is set first because the layers draw at m_cursorPoint, not at the raw point.
// The closing steps match those of RedrawCursorLayers, so both paths leave the same price, time
// label and query window.
void CKLineWindowSingleGraph::DrawCursorInfo(HDC dc, POINT point, bool)
{
    if (m_magnifier && m_magnifier->IsActive()) return;
    SetCursorPoint(point);
    for (KLineGraphLayerI* layer : m_graphs)
        if (layer) layer->DrawCursorPart(dc, m_cursorPoint);
    RefreshCursorPrice(point);
    // The labels stand in host coordinates.
    POINT onHost = point;
    PointToHost(&onHost);
    OnCrossCursorMoved(onHost);
    UpdateTimeCursorLabel();
    UpdateQueryWindow(point);
}

// Composes the picture off screen: the finished chart is copied to the overlay bitmap and
// everything that moves is drawn over the copy, so the chart itself stays unmarked for the next
// paint. The order of the calls is the stacking order. m_overlayDC must exist before this is
// called.
void CKLineWindowSingleGraph::PaintNow(HDC dc, POINT point)
{
    HDC picture = m_overlayDC->GetDC();
    HDC chart = CleanChartDC();
    if (!picture || !chart) return;
    BitBlt(picture, 0, 0, m_rcClient.right, m_rcClient.bottom, chart, 0, 0, SRCCOPY);
    DrawTradeLines(picture);
    DrawManualDrawings(picture, point);
    DrawCursorInfo(picture, point, true);
    if (m_imageButtons) m_imageButtons->Paint(picture);
    // No copy is made when the caller passes no DC or passes the overlay's own.
    if (dc && dc != picture) m_overlayDC->BlitTo(dc, m_rect.left, m_rect.top);
    // The cross cursor goes directly on the target, so it must follow the copy, which would
    // otherwise cover it. It is left out while a trade line is current.
    if (dc && (!m_tradeLines || m_tradeLines->GetCurrentLineId().empty())) m_crossCursor.MoveTo(dc, &m_plotRectHost, this);
}

void CKLineWindowSingleGraph::DrawManualDrawings(HDC dc, POINT point)
{
    if (m_hideDrawings) return;
    for (KLineGraphLayerI* layer : m_graphs)
        if (layer) layer->DrawManualDrawings(dc, point);
}

int CKLineWindowSingleGraph::RefreshCountdown(WPARAM, LPARAM lParam)
{
    // lParam is the id of a string held by the container. It is removed before the countdown is
    // checked, so it goes even when no countdown is shown.
    if (lParam)
        if (auto container = GetContainer()) container->RemoveString(static_cast<std::int32_t>(lParam));
    if (m_showCountdown) RefreshCountdownBox();
    return 1;
}

int CKLineWindowSingleGraph::SetQuoteLevel(int level, LPARAM)
{
    // Level 0 is accepted but changes nothing: the present level stays and none is published.
    if (level == 0) return 1;
    m_quoteLevel = level;
    PublishQuoteLevel(level);
    return 1;
}

int CKLineWindowSingleGraph::ManageIndexes(WPARAM, LPARAM)
{
    CalcInterface::PopupManageDlg();
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->ReloadInstructs(Veko::Interface::InstructParams());
    return 1;
}

int CKLineWindowSingleGraph::ToggleDragMode(WPARAM, LPARAM)
{
    g_klineMouseDragMode = !g_klineMouseDragMode;
    return 1;
}

int CKLineWindowSingleGraph::ReapplyAndReload(WPARAM, LPARAM)
{
    NewParam(0, 0);
    ReloadAllSeries();
    Invalidate();
    return 1;
}

// An unchanged mode returns early and spares a full reload. Otherwise the library must have the
// new mode before ReloadAllSeries runs. Mode 0 asks for no weight data.
int CKLineWindowSingleGraph::SetExcludeRight(int mode, LPARAM)
{
    if (mode == m_excludeRight) return 1;
    m_excludeRight = mode;
    m_dataLib->SetExRightsMode(mode);
    if (mode != 0)
        if (const auto subscribe = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
            subscribe->RequestWeightData(m_dataKey.Stock.MarketID, m_dataKey.Stock.VKCode, Json::Value());
    ReloadAllSeries();
    Render(0);
    return 1;
}

// The order matters: the indexes are recalculated first, then the value range and bar anchors are
// taken from the new results, and only then is the picture rendered.
int CKLineWindowSingleGraph::ToggleOverlayIndexes(WPARAM, LPARAM)
{
    m_showOverlayIndexes = !m_showOverlayIndexes;
    RecalcIndexes();
    UpdateValueRange();
    Render(0);
    return 1;
}

int CKLineWindowSingleGraph::RepaintTop(WPARAM, LPARAM)
{
    m_paintScope = 1;
    Invalidate();
    return 1;
}

int CKLineWindowSingleGraph::RepaintAll()
{
    m_paintScope = 17;
    Invalidate();
    return 1;
}

// The window's own resources are renewed first; the cache and the shared font are touched only
// when more than one chart uses that font.
int CKLineWindowSingleGraph::ReloadUIProperties(WPARAM, LPARAM)
{
    ReleaseGdiResources();
    CreateGdiResources();
    // Other charts still hold the old font: the renderer's cached fonts and pens go, and the
    // shared font is made again at the present DPI.
    if (SharedFontUsers() > 1) {
        FreeFormulaGdiCache();
        RemakeSharedFont();
    }
    MoveBars(0);
    Invalidate();
    return 1;
}

// The factor set here is the one DrawTradeLines divides by. Switching off sets it to 1.0 and takes
// the decimals from the instrument's record; without a record the decimals stay as they are.
int CKLineWindowSingleGraph::SetUnitConversion(bool on, LPARAM)
{
    m_unitConversion = on;
    if (on) {
        m_priceFactor = m_conversionRate;
        m_priceDecimals = m_conversionDeci;
    } else {
        if (m_itemData) m_priceDecimals = m_itemData->Deci;
        m_priceFactor = 1.0;
    }
    ApplyVisibleRange();
    Invalidate();
    return 1;
}

void CKLineWindowSingleGraph::RefreshCustomBlockIds()
{
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        m_customBlockIds = quotes->GetCustomBlockIds();
}

// Divider d lies between panes d-1 and d, so valid numbers start at 1, and -1 means no drag. With
// a client top of 0, a bottom of 530 and a time axis of 30, the height is 500; panes of 0 to 300
// and 300 to 500 dropped at 350 get the ratios 0.7 and 0.3.
int CKLineWindowSingleGraph::EndDividerDrag()
{
    const int d = m_dragDivider;
    const int height = m_rcClient.bottom - m_timeAxisHeight - m_rcClient.top;
    // An area without height has no shares to measure; the ratios stay.
    if (d > 0 && d < static_cast<int>(m_panes.size()) && height > 0) {
        m_panes[d - 1].rect.bottom = m_mousePoint.y;
        m_panes[d].rect.top = m_mousePoint.y;
        for (auto& pane : m_panes) pane.ratio = double(pane.rect.bottom - pane.rect.top) / height;
    }
    LayoutPanes();
    // Cleared even when the divider number was out of range, so the drag ends in every case.
    m_dragDivider = -1;
    Render(0);
    return 1;
}

// Either of an entry's two names counts as a match. A pane number out of range answers false here
// and in the two queries that follow.
bool CKLineWindowSingleGraph::HasIndex(int pane, const std::wstring& name)
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size())) return false;
    for (const auto& entry : m_panes[pane].entries)
        if (entry.name == name || entry.resultName == name) return true;
    return false;
}

// Entries of kind 2 are the main overlays.
bool CKLineWindowSingleGraph::HasMainOverlays(int pane)
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size())) return false;
    for (const auto& entry : m_panes[pane].entries)
        if (entry.kind == 2) return true;
    return false;
}

// Compares the result name only, whereas HasIndex also accepts the entry's plain name.
bool CKLineWindowSingleGraph::HasMainOverlay(const std::wstring& name, int pane)
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size())) return false;
    for (const auto& entry : m_panes[pane].entries)
        if (entry.kind == 2 && entry.resultName == name) return true;
    return false;
}

// Appends in entry order and keeps duplicates. The list is not emptied first, so a caller who
// wants only this pane's names must pass an empty one.
void CKLineWindowSingleGraph::GetMainOverlayNames(int pane, std::vector<std::wstring>& out)
{
    if (pane < 0 || pane >= static_cast<int>(m_panes.size())) return;
    for (const auto& entry : m_panes[pane].entries)
        if (entry.kind == 2) out.push_back(entry.resultName);
}

// The viewport's side of the window.

int CKLineWindowSingleGraph::ZoomBars(WPARAM zoomIn, LPARAM)
{
    if (zoomIn) ZoomIn();
    else ZoomOut();
    return 1;
}

void CKLineWindowSingleGraph::ZoomIn()
{
    // A missing subscriber counts as not busy.
    m_view.ZoomIn(m_subscriber && m_subscriber->IsBusy());
}

void CKLineWindowSingleGraph::ZoomOut()
{
    // The viewport works on its own copies of these two settings. They are refreshed on each zoom
    // out, so a changed setting takes effect at the next one.
    m_view.m_configuredBarWidth = GetUIPropertyMgr()->settings.barWidth;
    m_view.m_compressWhenAllShown = GetUIPropertyMgr()->settings.compressWhenAllShown;
    m_view.ZoomOut(m_subscriber && m_subscriber->IsBusy());
}

// Zooms by one step and, when the viewport reports that it centred on the cursor's bar, carries
// the mouse pointer along to the bar's new place. The returned number is the viewport's slot
// count.
int CKLineWindowSingleGraph::ZoomStep(bool zoomIn)
{
    m_view.m_crosshairOn = m_crossCursor.m_shown;
    const KLineBarAnchor* cursor = m_view.GetCursorBar();
    // The index is kept before the step because the step can change the anchors this pointer
    // refers to; -1 stands for no bar under the cursor.
    const int cursorIndex = cursor ? cursor->index : -1;
    bool centred = false;
    const int slots = m_view.ZoomStep(zoomIn, cursorIndex, &centred);
    if (centred) {
        for (const auto& anchor : m_view.Anchors())
            if (anchor.index == cursorIndex) {
                // Only x follows the bar and y stays with the mouse. The point goes from chart to
                // host to screen coordinates, the last being what SetCursorPos takes.
                POINT point { anchor.x, m_mousePoint.y };
                POINT screen = point;
                PointToHost(&screen);
                if (m_host && m_host->hwnd) ClientToScreen(m_host->hwnd, &screen);
                SetCursorPos(screen.x, screen.y);
                // Called directly with chart coordinates, so the window's cursor state is up to
                // date without waiting for a mouse message.
                OnMouseMove(0, point);
                break;
            }
    }
    Invalidate();
    return slots;
}

int CKLineWindowSingleGraph::MoveBars(int delta) { return m_view.MoveBars(delta); }

// The viewport decides the step and the window carries it out: repaint, cursor layers, then the
// real pointer. If the viewport did not act, the pointer stays where it is; the result is 1 either
// way.
int CKLineWindowSingleGraph::StepCursorBar(WPARAM direction, LPARAM)
{
    const KLineCursorStep step = m_view.StepCursorBar(static_cast<int>(direction), m_mousePoint.x, m_mousePoint.y);
    if (!step.acted) return 1;
    const POINT point { step.x, step.y };
    if (step.invalidate) Invalidate();
    if (step.redrawCursorLayers) RedrawCursorLayers(point);
    POINT screen = point;
    PointToHost(&screen);
    if (m_host && m_host->hwnd) ClientToScreen(m_host->hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    return 1;
}

// Gives the viewport the bar total and the cursor bar's index, found before the range changes. The
// return value tells only whether the range changed, not whether the newest bar did.
bool CKLineWindowSingleGraph::UpdateBarRange()
{
    m_dataLib->GetTimeAxis(m_timeAxisScratch);
    const int found = m_view.FindCursorBarIndex(m_timeAxisScratch.data(), static_cast<int>(m_timeAxisScratch.size()));
    const Veko::KLineBar* bars = nullptr;
    const int total = m_dataLib->GetSeries(m_dataKey.Stock, bars);
    const bool changed = m_view.UpdateBarRange(total, found);
    if (changed) m_suppressRecalc = true;
    // A new newest bar (or a changed one) asks for a fresh picture.
    if (total >= 1 && bars) {
        const Veko::Utility::VirDate& last = bars[total - 1].DateTime;
        // Only the time of the newest bar is compared, so a price change within the same bar does
        // not ask for a repaint here.
        if (!(last == m_lastBarRecord)) {
            m_lastBarRecord = last;
            m_suppressRecalc = true;
            Invalidate();
        }
    }
    return changed;
}

int CKLineWindowSingleGraph::FindCursorBarIndex()
{
    // The scratch list is a member that several methods refill, which saves an allocation on each
    // call. Its content holds only until the next of them runs.
    m_dataLib->GetTimeAxis(m_timeAxisScratch);
    return m_view.FindCursorBarIndex(m_timeAxisScratch.data(), static_cast<int>(m_timeAxisScratch.size()));
}

Veko::Utility::VirDate CKLineWindowSingleGraph::GetBarRecord(int index)
{
    m_dataLib->GetTimeAxis(m_timeAxisScratch);
    return KLineViewport::GetBarRecord(m_timeAxisScratch.data(), static_cast<int>(m_timeAxisScratch.size()), index);
}

// The parameters are refreshed before any layer calculates with them. Only the first m_viewCount
// layers take part, and fewer if the list is shorter.
void CKLineWindowSingleGraph::RecalcIndexes()
{
    m_dataLib->RefreshCalcParams();
    for (int i = 0; i < m_viewCount && i < static_cast<int>(m_graphs.size()); ++i)
        if (m_graphs[i]) m_graphs[i]->Recalculate();
}

// True means only that there are layers and the anchors were computed, not that the range has
// changed.
bool CKLineWindowSingleGraph::UpdateValueRange()
{
    if (m_graphs.empty()) return false;
    ComputeBarAnchors();
    return true;
}

// Collects what the viewport needs to place the bars: plot area, main layer's range, series, time
// axis and the main indicator's output. The source holds bare pointers into member lists, so those
// lists must not change before UpdateValueRange returns.
void CKLineWindowSingleGraph::ComputeBarAnchors()
{
    KLineAnchorSource source;
    source.plotLeft = m_plotRect.left;
    source.plotTop = m_plotRect.top;
    source.plotBottom = m_plotRect.bottom;
    // The extremes stand the wrong way round to mean no range, the same marks KLineOpsUsableRange
    // refuses. They stay when the main layer is absent or has no range.
    source.minValue = 1.7976931348623157e308;
    source.maxValue = -1.7976931348623157e308;
    if (!m_graphs.empty() && m_graphs[0]) {
        const RECT plot = m_graphs[0]->GetDrawRect();
        source.plotTop = plot.top;
        source.plotBottom = plot.bottom;
        double low = 0;
        double high = 0;
        if (m_graphs[0]->GetValueRange(low, high)) {
            source.minValue = low;
            source.maxValue = high;
        }
    }
    source.logarithmic = m_coordSystem == 2;
    source.reverse = m_reverseCoord.load();
    const Veko::KLineBar* bars = nullptr;
    source.barCount = m_dataLib->GetSeries(m_dataKey.Stock, bars);
    source.bars = bars;
    m_dataLib->GetTimeAxis(m_timeAxisScratch);
    source.timeAxis = m_timeAxisScratch.data();
    source.timeCount = static_cast<int>(m_timeAxisScratch.size());
    // A missing record or a rate of zero or less counts as 1.
    source.priceRate = m_itemData && m_itemData->PriceRate > 0 ? m_itemData->PriceRate : 1;
    source.mouseX = m_mousePoint.x;

    m_anchorFirst.clear();
    m_anchorSecond.clear();
    if (!m_panes.empty())
        for (const auto& entry : m_panes[0].entries) {
            // Only the first entry of kind 0 in the main pane is used. The loop ends there even if
            // it has no output, which leaves both value lists empty.
            if (entry.kind != 0) continue;
            _outputdata* output = nullptr;
            if (m_dataLib->GetOutput(entry, &output, 0, nullptr) && output) {
                source.outputKind = output->kind;
                // The pointer is tested along with the count, so an output that reports values but
                // has no array adds none.
                for (std::uint32_t i = 0; i < output->count && output->values; ++i)
                    m_anchorFirst.push_back(KLineOpsCalcValue(output->values[i]));
                for (std::uint32_t i = 0; i < output->furtherLength && output->further; ++i)
                    m_anchorSecond.push_back(KLineOpsCalcValue(output->further[i]));
                source.outputParam1 = CalcParamIsNumber(output->attr1) ? CalcParamToDouble(output->attr1) : 0;
                source.outputParam2 = CalcParamIsNumber(output->attr2) ? static_cast<int>(CalcParamToDouble(output->attr2)) : 0;
            }
            break;
        }
    // The addresses are taken only after the lists are complete, as push_back may move their
    // storage. For an empty list the pointer may be null, and the count of 0 says so.
    source.firstValues = m_anchorFirst.data();
    source.secondValues = m_anchorSecond.data();
    source.valueCount = static_cast<int>(m_anchorFirst.size());
    source.secondCount = static_cast<int>(m_anchorSecond.size());
    if (m_view.UpdateValueRange(source)) m_suppressRecalc = true;
}

// The main pane can become hot but never the active sub graph, so the sub pane last pointed at
// stays remembered. With the mouse outside all panes both values stay.
void CKLineWindowSingleGraph::UpdateHotGraph()
{
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (!PtInRect(&m_panes[i].rect, m_mousePoint)) continue;
        m_hotGraph = static_cast<int>(i);
        if (i != 0) m_activeSubGraph = static_cast<int>(i);
        Invalidate();
        return;
    }
}

// Chooses the pointer's shape from m_cursorKind, the left button and the state of the draw order.
// A cursor that fails to load is not set, so the present shape stays.
int CKLineWindowSingleGraph::UpdateCursorShape()
{
    const bool leftDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    const auto order = zrgraph::GetDrawOrder();
    const bool orderPending = order && order->IsEraserActive();
    const int kind = m_cursorKind;
    const auto set = [](HCURSOR cursor) {
        if (cursor) SetCursor(cursor);
    };
    const auto system = [&set](LPCWSTR id) { set(LoadCursorW(HINSTANCE(), id)); };
    const auto own = [&set](UINT id) { set(LoadKLineCursor(id)); };
    // While the drawing panel is shown these kinds keep their usual shape. Kinds 0 and 1 get the
    // hand and all others the drawing cursor, so for them the switch below is not reached.
    const bool panelKeepsKind = kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 8 || kind == 9 || kind == 10;
    if (m_drawPanelShown && !panelKeepsKind) {
        if (kind == 0 || kind == 1) own(leftDown ? KLineClosedHandCursorId : KLineOpenHandCursorId);
        else own(KLineDrawCursorId);
        return 1;
    }
    switch (kind) {
    case 0:
    case 1: own(leftDown ? KLineClosedHandCursorId : KLineOpenHandCursorId); break;
    case 2:
    case 3:
    case 8:
    case 14: system(IDC_HAND); break;
    case 4:
    case 7:
    case 15:
        // With the button held the shape is left alone, so it does not change in the middle of a
        // press.
        if (!leftDown) set(m_cursor);
        break;
    case 5:
    case 6: system(IDC_SIZENS); break;
    case 9:
        // With the button down, the sizing shape needs m_leftDown as well; with the button up it
        // is shown at once.
        if (!leftDown || m_leftDown) system(IDC_SIZEWE);
        break;
    case 10: system(IDC_SIZEWE); break;
    case 11:
    case 13: own(orderPending ? KLineOrderPlaceCursorId : KLineDrawCursorId); break;
    case 12:
        // Without a pending order, kind 12 leaves the present shape.
        if (orderPending) own(KLineOrderPriceCursorId);
        break;
    default: break;
    }
    return 1;
}

void CKLineWindowSingleGraph::ResetView() { m_view.ResetView(); }

