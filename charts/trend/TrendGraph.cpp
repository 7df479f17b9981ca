/*
 * Runs a time-sharing chart: it owns the coordinate, price, volume and indicator panes, lays them
 * out, paints them through one memory surface and reacts to quotes, settings and timers.
 * Initialize follows construction, reads the owner's saved layout and subscribes. SetPos leads to
 * LayoutPanes, where the coordinate pane fixes the rectangles the others take. Paint composes the
 * surface, copies it to the target and ends in FinishPaint, which together with OnTimer works off
 * waiting data. OnDestroyElement frees the panes while the object lives on, which is why the
 * getters test for null.
 */
#include "charts/trend/TrendGraph.h"
#include "TrendQueryWindow.h"
#include "TrendSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <tuple>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/dialogs/DlgQueryData.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/layers/FormulaOutputRenderer.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/IndexPaneCache.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "charts/component/ThisComponent.h"
#include "charts/tradelines/CMagnifierI.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/ContentWindowI.h"

namespace trend_graph_detail {

// The Arial face of height -12 that every time-sharing chart shares, with its user count.
struct TrendSharedFont {
    // Owned by the charts together: the constructor that raises users from 0 creates it, and the
    // destructor that brings users back to 0 deletes it.
    HFONT font {};
    int users { 0 };
};

TrendSharedFont& TrendGraphSharedFont()
{
    static TrendSharedFont shared;
    return shared;
}

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> TrendGraphOptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}

// Whether a guide line is on screen, and where: the next call takes it off.
struct TrendGuideLineState {
    bool shown { false };
    int y { 0 };
};

// One state serves every chart in the process, so Paint clears shown for its fresh surface before
// it draws.
TrendGuideLineState& TrendGraphGuideLine()
{
    static TrendGuideLineState state;
    return state;
}

// Initialize registers these ids with the handler. An id added here also needs a case in
// OnVekoNotify, whose default branch drops it.
constexpr std::uint32_t TrendGraphNormalMessages[] = { 10000874, 10000879, 58007160, 10000880, 58007159, 10000304,
                                                       10000303, 10000311, 10000103,
                                                       Veko::Interface::MsgDrawingPanel, 10000802 };

}  // namespace trend_graph_detail

CTrendGraph::CTrendGraph(ElementHost* host)
    : CBaseUI(host, nullptr),
      m_valueAxis(host ? host->hwnd : HWND(), GetUIPropertyMgr()->fonts.cursor.font, GetUIPropertyMgr()->brushes.background,
                  GetUIPropertyMgr()->brushes.text),
      m_timeAxis(host ? host->hwnd : HWND(), GetUIPropertyMgr()->fonts.cursor.font, GetUIPropertyMgr()->brushes.background,
                 GetUIPropertyMgr()->brushes.text),
      m_stock(-1, L""),
      m_proportions(6, 0.0)
{
    // The coordinate pane comes first because the other three are handed its pointer, and because
    // Paint walks m_childList in this order. The list borrows the panes; the unique pointers own
    // them.
    m_coordinate = std::make_unique<CoordinateGraph>(host, this);
    m_mainGraph = std::make_unique<CTrendMainGraph>(host, this, m_coordinate.get());
    m_volumeGraph = std::make_unique<CVolumeGraph>(host, this, m_coordinate.get());
    m_subIndex = std::make_unique<CSubIndexGraph>(host, this, m_coordinate.get());
    m_childList = { m_coordinate.get(), m_mainGraph.get(), m_volumeGraph.get(), m_subIndex.get() };
    m_redrawFlags = 2;
    // Handed over as a pointer, so the side that ReadSettings reads afterwards reaches the pane
    // too.
    m_coordinate->m_valueAxisRight = &m_valueAxisRight;
    // No label before the pointer moved over the price pane (or a linkage placed one): the
    // pointer may stand over a new chart with no value of its own to show.
    m_valueAxis.enabled = m_timeAxis.enabled = false;
    // Writes to the coordinate and volume panes, so they must exist by now. The pane count and the
    // crosshair pen below are taken from its results.
    ReadSettings();
    m_subIndex->SetPaneCount(m_coordinate->m_viewCount - 2);

    // The shared face: made by the first chart, counted by each.
    trend_graph_detail::TrendSharedFont& shared = trend_graph_detail::TrendGraphSharedFont();
    if (shared.users++ == 0) {
        LOGFONTW face {};
        face.lfHeight = ScaleY(-12);
        face.lfWeight = FW_NORMAL;
        face.lfCharSet = DEFAULT_CHARSET;
        wcscpy(face.lfFaceName, L"Arial");
        shared.font = CreateFontIndirectW(&face);
    }
    m_fontCounted = true;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    // The cursor keeps the address of the pen handle, not the handle itself, so a handle replaced
    // in place is picked up at the next drawing.
    m_crossCursor.m_pen = m_dashedCross ? &ui->pens.crossDashed : &ui->pens.cross;
    m_crossCursor.m_hwnd = host ? host->hwnd : HWND();
    m_redrawFlags |= 0b11;
    m_rowStep = ScaleX(17);

    m_crossCursor.SetShowCallback([this](bool shown, bool previous) { OnCrosshairShown(shown, previous); });
    m_crossCursor.SetModeCallback([this](int mode) { OnCrosshairMode(mode); });
}

CTrendGraph::~CTrendGraph()
{
    // A notice being delivered on a worker reads the owner and the handler: it ends before
    // anything of the chart goes.
    DetachHandler();
    if (m_subscriber) m_subscriber->SetTargetElement(nullptr);
    m_crossCursor.ReleaseCallbacks();
    // A bitmap cannot be deleted while it is selected, so the DC gets its first bitmap back and is
    // deleted before m_memBitmap.
    if (m_memDC) {
        SelectObject(m_memDC, m_memOldBitmap);
        DeleteDC(m_memDC);
    }
    if (m_memBitmap) DeleteObject(m_memBitmap);
    FreeHistoryCaches();
    if (m_fontCounted) {
        trend_graph_detail::TrendSharedFont& shared = trend_graph_detail::TrendGraphSharedFont();
        if (--shared.users == 0 && shared.font) {
            DeleteObject(shared.font);
            shared.font = HFONT();
        }
    }
}

void CTrendGraph::PostTimeZoneState(int zone)
{
    Json::Value state(Json::objectValue);
    state[L"State"] = std::to_wstring(zone);
    PostJsonMsgMove(MsgTimeZoneStateChanged, std::move(state), m_msgHandler.get());
}

// Without the option service the members keep the values they have. Otherwise the settings go to
// the panes and, at the end, to the model; nothing is laid out or repainted here.
void CTrendGraph::ReadSettings()
{
    if (!trend_graph_detail::TrendGraphOptions()) return;
    const Json::Value q = TrendQuoteSettings();
    m_valueAxisRight = JsonGetBool(q, L"内容窗口.K线.纵坐标右侧显示", true);
    const int zone = JsonGetInt(q, L"系统.系统时区", 8);
    m_timeZoneFlag = zone != 0;
    m_centreOnRef = JsonGetBool(q, L"内容窗口.走势.以昨收/昨结作为中线", true);
    m_boldTrendLine = JsonGetBool(q, L"内容窗口.走势.走势线加粗", false);
    m_coordinate->m_reversed = JsonGetBool(q, L"内容窗口.走势.坐标反转", false) ? 1 : 0;
    m_volumeGraph->m_redGreenBars = JsonGetBool(q, L"内容窗口.走势.成交量线以红绿柱显示", false);
    m_raisedOpenInterest = JsonGetBool(q, L"内容窗口.走势.持仓量线抬高显示", false) ? 1 : 0;
    m_dashedCross = JsonGetBool(q, L"内容窗口.虚线十字光标", false);
    m_coordinate->m_viewCount = JsonGetInt(q, L"内容窗口.走势.视图个数", 2);
    const Json::Value heights = JsonGetValue(q, L"内容窗口.走势.视图高度", Json::Value());
    m_userPaneScale.clear();
    // Heights count only when there is one per view. An entry that is no number becomes 0, which
    // ComputePaneProportions rejects if it stands first.
    if (heights.isArray() && static_cast<int>(heights.size()) == m_coordinate->m_viewCount)
        for (Json::ArrayIndex i = 0; i < heights.size(); ++i)
            m_userPaneScale.push_back(heights[i].isDouble() || heights[i].isInt() ? heights[i].asFloat() : 0.0f);

    TrendChartModel& model = m_coordinate->m_model;
    model.centredScale = m_centreOnRef ? 1 : 0;
    model.raisedOpenInterest = m_raisedOpenInterest;
    model.timeZoneFlag = m_timeZoneFlag ? 1 : 0;
    PostTimeZoneState(zone);
}

// Reduces the chart to price and volume: two views and no indicator panes. The proportions are
// recomputed here, but the rectangles change only with the next LayoutPanes.
void CTrendGraph::SetSimpleMode()
{
    m_simpleMode = true;
    m_quoteListButton = false;
    m_displayFlags[0] = m_displayFlags[1] = m_displayFlags[2] = false;
    m_windowStyle = 3;
    m_coordinate->m_model.priceLineCount = 7;
    m_coordinate->m_model.volumeLineCount = 3;
    m_coordinate->m_viewCount = 2;
    m_subIndex->SetPaneCount(0);
    ComputePaneProportions();
}

void CTrendGraph::Initialize()
{
    if (m_initialised) return;
    m_initialised = true;
    if (m_owner) {
        const Json::Value params = m_owner->GetParams();
        if (params.isObject()) {
            // A member that is no text (a hand-edited page) hides nothing.
            if (JsonGetWString(params, L"QListButton", std::wstring()) == L"HIDE") m_quoteListButton = false;
            if (JsonGetWString(params, L"ItemInfoButton", std::wstring()) == L"HIDE") m_itemInfoButton = false;
            // The window's own layout; its pane indicators come through the graph context.
            const Json::Value userData = params.get(L"UserData", Json::Value());
            const Json::Value trend = userData.isObject() ? userData.get(L"Trend", Json::Value()) : Json::Value();
            if (trend.isObject()) {
                const Json::Value count = trend.get(L"ViewCount", Json::Value());
                if (count.isInt() && count.asInt() >= 1 && count.asInt() <= 12) m_coordinate->m_viewCount = count.asInt();
                const Json::Value scale = trend.get(L"Scale", Json::Value());
                if (scale.isArray() && scale.size() > 0) {
                    std::vector<float> heights;
                    for (Json::ArrayIndex i = 0; i < scale.size(); ++i)
                        if (scale[i].isDouble() || scale[i].isIntegral()) heights.push_back(scale[i].asFloat());
                    // One entry that is no number discards the whole list, since skipping it would
                    // shift the later heights to the wrong panes.
                    if (heights.size() == scale.size()) m_userPaneScale = heights;
                }
            }
            if (params.isMember(L"Trend.SubStks")) m_coordinate->m_model.OverlaysFromJson(params[L"Trend.SubStks"]);
            const Json::Value relative = params.get(L"Trend.RelativeCord", Json::Value());
            if (relative.isBool()) m_coordinate->m_model.relativeOverlay = relative.asBool() ? 1 : 0;
        }
    }
    m_mainGraph->Prepare(this);

    // The subscriber gets its target and idle state, and the handler its message ids, before
    // Subscribe is called, so that a first notice finds the receiver ready.
    m_subscriber = Veko::Utility::Handle<MyQuoteSubscriber>(new MyQuoteSubscriber);
    m_subscriber->SetTargetElement(this);
    m_subscriber->SetBusy(false);
    AttachHandler();
    if (m_msgHandler) {
        m_msgHandler->AddHPMsg(30007);
        for (std::uint32_t id : trend_graph_detail::TrendGraphNormalMessages) m_msgHandler->AddMsg(id);
    }
    m_subscriber->Subscribe();

    if (m_owner) {
        if (Veko::Utility::JsonDataUnit* transient = m_owner->GetTransientData()) {
            // The lock is given back before the message goes out, so a receiver can read the new
            // title height without waiting for this method.
            Json::Value* data = transient->Lock();
            (*data)[L"标题栏高度"] = m_coordinate->m_titleHeight;
            transient->Unlock();
            Json::Value body;
            body[L"ChangeParam"] = L"CaptionHeight";
            PostJsonMsg(MsgChartParamChanged, body);
        }
    }
    if (m_host && m_host->dc) {
        MeasureQueryFonts();
        HGDIOBJ old = SelectObject(m_host->dc, trend_graph_detail::TrendGraphSharedFont().font);
        GetTextExtentPoint32W(m_host->dc, L"-100.00%", 8, &m_percentLabelSize);
        GetTextExtentPoint32W(m_host->dc, L"88:88", 5, &m_timeLabelSize);
        SelectObject(m_host->dc, old);
        // Too narrow for margin and label together: with a side margin of 60 and a label of 50, a
        // chart 120 wide or less cuts the label width to 2.
        if (m_rect.right - m_rect.left - 10 <= m_coordinate->m_sideMargin + m_percentLabelSize.cx) m_percentLabelSize.cx = 2;
    }
    if (DataQueueControl()) SetTimer(TrendQueueTimer, 25);
    m_valueAxis.sideMargin = m_coordinate->m_sideMargin;
    m_timeAxis.labelHeight = m_coordinate->m_bottomAxisHeight;
    ComputePaneProportions();
    m_coordinate->m_model.SetDrawingMargins(m_coordinate->m_titleHeight, m_coordinate->m_bottomAxisHeight,
                                            m_coordinate->m_sideMargin, m_coordinate->m_sideMargin);
    // A page places its windows before it gives them their parent: the panes laid out then had
    // no proportions yet (a price pane of no height), and a move to the same place lays out
    // nothing again.
    if (!IsRectEmpty(&m_localRect)) {
        LayoutPanes();
        m_redrawFlags |= 0b11;
        Invalidate();
    }
}

// With two or more views the price pane gets about twice the height of another pane, 2 / (count +
// 1): 0.5 for 3 views, 0.25 for 7. A usable first saved height replaces this; the entries after it
// are not read here. A count outside 1 to 12 defaults to the full height for prices and no sub
// panes.
void CTrendGraph::ComputePaneProportions()
{
    const int count = m_coordinate->m_viewCount;
    double main = 1.0;
    bool known = true;
    switch (count) {
    case 1: main = 1.0; break;
    case 2: main = 0.6666; break;
    case 3: main = 0.5; break;
    case 4: main = 0.4; break;
    case 5: main = 0.33333; break;
    case 6: main = 0.286; break;
    case 12: main = 0.153; break;
    default:
        if (count >= 7 && count <= 11)
            main = 2.0 / (count + 1);
        else
            known = false;
    }
    // A saved height of nothing, below nothing or beyond the chart keeps the default.
    if (!m_userPaneScale.empty() && std::isfinite(m_userPaneScale.front()) && m_userPaneScale.front() > 0.0f &&
        m_userPaneScale.front() <= 1.0f)
        main = m_userPaneScale.front();
    // What remains below the price pane is stored as one share, and the other four entries stay 0.
    m_proportions.assign(6, 0.0);
    m_proportions[0] = main;
    m_proportions[1] = 1.0 - main;
    m_subPaneCount = known ? count - 1 : 0;
}

// m_rect is in host coordinates; m_localRect has the same size with its origin at 0, as the panes
// and the memory surface use it. An empty size keeps the old pane layout and hides the query
// window.
void CTrendGraph::SetPos(int x, int y, int width, int height)
{
    if (m_rect.left == x && m_rect.top == y && m_rect.right - m_rect.left == width && m_rect.bottom - m_rect.top == height)
        return;
    m_rect = RECT { x, y, x + width, y + height };
    m_localRect = RECT { 0, 0, width, height };
    if (width > 0 && height > 0) {
        LayoutPanes();
        Invalidate();
    } else {
        OnCrosshairShown(false, m_crossCursor.m_shown);
    }
}

void CTrendGraph::LayoutPanes()
{
    if (IsRectEmpty(&m_localRect)) {
        OnCrosshairShown(false, m_crossCursor.m_shown);
        return;
    }
    m_coordinate->SetPos(m_localRect.left, m_localRect.top, m_localRect.right, m_localRect.bottom);
    const RECT& price = m_coordinate->m_priceRect;
    m_mainGraph->SetPos(price.left, price.top, price.right - price.left, price.bottom - price.top);
    if (m_mainGraph->m_drawLine) m_mainGraph->m_drawLine->SetPos(price.left, price.top, price.right - price.left,
                                                                  price.bottom - price.top);
    const RECT& volume = m_coordinate->m_volumeRect;
    m_volumeGraph->SetPos(volume.left, volume.top, volume.right - volume.left, volume.bottom - volume.top);
    m_subIndex->SetPos(m_localRect.left, volume.bottom, m_localRect.right, m_localRect.bottom - volume.bottom);
    // Has to follow the placement of the panes, because the cache sizes derive from the new price
    // and volume rectangles.
    RebuildHistoryCaches();
}

// Each DC gets its old object back and is deleted before its bitmap. The handles are then reset to
// null, so Paint skips a missing cache and a repeated call finds nothing to free.
void CTrendGraph::FreeHistoryCaches()
{
    for (auto [dc, bitmap, old] : { std::tuple { &m_priceCacheDC, &m_priceCacheBitmap, &m_priceCacheOld },
                                    std::tuple { &m_volumeCacheDC, &m_volumeCacheBitmap, &m_volumeCacheOld } }) {
        if (*dc) {
            SelectObject(*dc, *old);
            DeleteDC(*dc);
        }
        if (*bitmap) DeleteObject(*bitmap);
        *dc = HDC();
        *bitmap = HBITMAP();
        *old = HGDIOBJ();
    }
    m_historyCachesValid = false;
}

// Makes blank pictures for the older days, which take (n - 1) / n of the width: with 5 days in a
// pane 1000 wide they cover the left 800 pixels and the last day keeps 200. A single day needs
// none. The price part leaves out the title row. The content follows when Paint finds
// m_historyCachesValid false.
void CTrendGraph::RebuildHistoryCaches()
{
    const int n = static_cast<int>(m_shownDays.size());
    m_priceHistoryPart = m_volumeHistoryPart = RECT {};
    FreeHistoryCaches();
    if (n <= 1) return;
    const RECT& price = m_coordinate->m_priceRect;
    const RECT& volume = m_coordinate->m_volumeRect;
    m_priceHistoryPart = RECT { 0, 0, static_cast<int>(static_cast<double>(n - 1) / n * (price.right - price.left)),
                                price.bottom - price.top - m_coordinate->m_titleHeight };
    m_volumeHistoryPart = RECT { 0, 0, static_cast<int>(static_cast<double>(n - 1) / n * (volume.right - volume.left)),
                                 volume.bottom - volume.top };
    HDC screen = m_host && m_host->dc ? m_host->dc : HDC();
    auto make = [&](HDC& dc, HBITMAP& bitmap, HGDIOBJ& old, const RECT& part) {
        if (part.right <= 0 || part.bottom <= 0) return;
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen ? screen : dc, part.right, part.bottom);
        old = SelectObject(dc, bitmap);
    };
    make(m_priceCacheDC, m_priceCacheBitmap, m_priceCacheOld, m_priceHistoryPart);
    make(m_volumeCacheDC, m_volumeCacheBitmap, m_volumeCacheOld, m_volumeHistoryPart);
}

// Returns false without a width or a DC, and fills just the background while there is no item
// data. dc may be the memory surface itself: then nothing is copied and the crosshair stays on it.
bool CTrendGraph::Paint(HDC dc, const RECT*)
{
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (width < 1 || !dc) return false;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    if (!m_itemData || !m_coordinate) {
        FillRect(dc, &m_rect, ui->brushes.background);
        return true;
    }
    const bool queue = DataQueueControl() && m_subscriber;
    if (queue) {
        // The count is noted before painting starts, so that FinishPaint can tell whether more
        // data arrived meanwhile.
        m_paintedCount = m_subscriber->GetPending(2);
        m_subscriber->SetBusy(true);
    }
    // The new bitmap is selected before the old one is deleted, because a selected bitmap cannot
    // be deleted. Only the first selection returns the DC's own bitmap, which the destructor has
    // to put back.
    if (!m_memDC || m_memSize.cx != width || m_memSize.cy != height) {
        const bool first = !m_memDC;
        if (first) m_memDC = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, std::max(height, 1));
        const HGDIOBJ old = SelectObject(m_memDC, bitmap);
        if (first) m_memOldBitmap = old;
        if (m_memBitmap) DeleteObject(m_memBitmap);
        m_memBitmap = bitmap;
        m_memSize = SIZE { width, height };
    }
    // Cursor and labels work in host coordinates while the surface starts at 0,0. The offset leads
    // them to their background: with the chart at x 200, host x 250 is surface x 50.
    m_crossCursor.m_backBuffer = m_memDC;
    m_crossCursor.m_backOrigin = POINT { m_rect.left, m_rect.top };
    m_valueAxis.backgroundDC = m_timeAxis.backgroundDC = m_memDC;
    m_valueAxis.backgroundOffset = m_timeAxis.backgroundOffset = POINT { m_rect.left, m_rect.top };
    SetBkMode(m_memDC, TRANSPARENT);
    // A live minute inside the scales repaints only what it changed.
    if (m_mainGraph && m_mainGraph->PaintLiveStrip(dc)) {
        ++m_liveStripPaints;
        FinishPaint(queue);
        return true;
    }
    if (m_historyMode) FillRect(m_memDC, &m_localRect, ui->brushes.historyBack);

    // The frame spends the redraw flags; the older days redraw with it.
    // A new scale (a volume beyond the old maximum too) redraws the frame: the older days and
    // the panes' kept pictures (which hold the frame under them) go with it.
    if ((m_redrawFlags & 0b1011) || m_coordinate->m_model.layoutChanged) {
        m_historyCachesValid = false;
        m_subIndex->DropPaneCaches();
    }
    for (CBaseUI* child : m_childList) child->Paint(m_memDC, nullptr);

    // The older days are painted once and then copied over whatever the children drew there, so
    // their pictures must contain the frame too. Something meant to show above them has to be
    // drawn after this block, as the trade lines are.
    if (m_shownDays.size() > 1) {
        if (!m_historyCachesValid) {
            PaintHistoryPrices();
            PaintHistoryVolumes();
            m_historyCachesValid = true;
        }
        const RECT& price = m_coordinate->m_priceRect;
        const RECT& volume = m_coordinate->m_volumeRect;
        if (m_priceCacheDC)
            BitBlt(m_memDC, price.left, price.top + m_coordinate->m_titleHeight, m_priceHistoryPart.right,
                   m_priceHistoryPart.bottom, m_priceCacheDC, 0, 0, SRCCOPY);
        if (m_volumeCacheDC)
            BitBlt(m_memDC, volume.left, volume.top, m_volumeHistoryPart.right, m_volumeHistoryPart.bottom, m_volumeCacheDC,
                   0, 0, SRCCOPY);
    }

    // The trade lines (orders, positions, stops) over the prices of every day shown.
    if (m_mainGraph) m_mainGraph->DrawTradeLines(m_memDC);

    if (m_guideLine) {
        // The surface was painted afresh: no line of the last paint is on it.
        trend_graph_detail::TrendGraphGuideLine().shown = false;
        DrawGuideLine(m_memDC, m_crossPoint.y);
    }

    const RECT plot = m_coordinate->GetPlotRect();
    const auto order = zrgraph::GetDrawOrder();
    const bool orderActive = order && order->IsActive();
    if (dc == m_memDC) DrawCursorLabels(m_memDC);
    TradeLineMgrI* lines = m_mainGraph->m_tradeLines;
    const bool crosshair = m_crossCursor.m_shown && m_crossCursor.m_pen && *m_crossCursor.m_pen && !orderActive &&
                           !(lines && lines->GetCurrentLineEntry());
    // The lines go on the surface in the host's coordinates, as the mouse gives them.
    RECT plotHost = plot;
    OffsetRect(&plotHost, m_rect.left, m_rect.top);
    if (crosshair) m_crossCursor.MoveTo(m_memDC, &plotHost, this);

    if (dc != m_memDC) {
        BitBlt(dc, m_rect.left, m_rect.top, width, height, m_memDC, 0, 0, SRCCOPY);
        // Drawn again (inverting) the lines leave the surface: it stays the clean picture the
        // crosshair erases itself from, while the target keeps them.
        if (crosshair) m_crossCursor.DrawOnElement(m_memDC, this);
        // Comes after the copy, which would wipe out labels drawn on the target earlier.
        DrawCursorLabels(dc);
    }
    m_liveTarget = dc != m_memDC && !crosshair ? dc : HDC();
    m_liveOrigin = POINT { m_rect.left, m_rect.top };
    FinishPaint(queue);
    return true;
}

// Draws the value and time labels of the pointer, either into the surface or straight onto the
// host. Only labels on the surface leave their rectangles in m_surfaceLabels. An active magnifier
// or draw order holds back the value label but not the time label.
void CTrendGraph::DrawCursorLabels(HDC target)
{
    const RECT plot = m_coordinate->GetPlotRect();
    const auto order = zrgraph::GetDrawOrder();
    const bool orderActive = order && order->IsActive();
    const bool onSurface = target == m_memDC;
    // On the host the labels stand in its coordinates over a surface kept clean, so that their
    // erase (a copy from the surface) finds them where they are and leaves no trace.
    RECT area = plot;
    if (!onSurface) {
        RectToHost(&area);
        m_valueAxis.Erase(target);
        m_timeAxis.Erase(target);
    }
    m_surfaceLabels[0] = m_surfaceLabels[1] = RECT {};
    m_valueAxis.axisLabels = m_coordinate->RightLabelBoxes();
    m_valueAxis.axisLabelArea = plot;
    if (!(m_mainGraph->m_magnifier && m_mainGraph->m_magnifier->IsActive()) && !orderActive && m_valueAxis.Draw(target, area)) {
        if (onSurface) m_surfaceLabels[0] = m_valueAxis.CoverRect();
        RECT label = m_valueAxis.LabelRect();
        // The value label covers trade line labels beneath it, so those parts within its rectangle
        // are drawn again on top.
        if (!IsRectEmpty(&label)) DrawAxisLineLabels(target, label);
    }
    if (m_timeAxis.Draw(target, area) && onSurface) m_surfaceLabels[1] = m_timeAxis.LabelRect();
}

// Ends a full paint and a live strip alike; queue says whether Paint marked the subscriber busy.
// Pending kind 1 goes first and leads to a day step. If kind 2 grew past m_paintedCount, say from
// 3 to 5, the subscriber stays busy and the timer counts towards another repaint. Otherwise it is
// released.
void CTrendGraph::FinishPaint(bool queue)
{
    // The query window shows the minute at the crosshair as painted.
    QueryWindowFollow(m_crossCursor.m_set.x);

    if (queue) {
        if (m_subscriber->GetPending(1) > 0) {
            m_subscriber->ClearPending(1);
            m_subscriber->SetBusy(false);
            StepDayCount(true);
        } else if (m_subscriber->GetPending(2) > m_paintedCount) {
            // More came while painting: the timer paints again.
            m_repaintCounter = 0;
        } else {
            m_subscriber->SetBusy(false);
        }
    }
}

// Drawing with R2_NOTXORPEN undoes itself: a second pass with the same pen over the same pixels
// restores them. The line at state.y is therefore drawn once more to remove it before a new one
// goes to y. With m_guideLine off the call just erases.
void CTrendGraph::DrawGuideLine(HDC dc, int y)
{
    trend_graph_detail::TrendGuideLineState& state = trend_graph_detail::TrendGraphGuideLine();
    if (!dc || !m_crossCursor.m_pen) return;
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    const HGDIOBJ oldPen = SelectObject(dc, *m_crossCursor.m_pen);
    const int width = m_rect.right - m_rect.left;
    if (state.shown) {
        MoveToEx(dc, 0, state.y, nullptr);
        LineTo(dc, width, state.y);
        state.shown = false;
    }
    if (m_guideLine) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, width, y);
        state = { true, y };
    }
    SelectObject(dc, oldPen);
    SetROP2(dc, oldMode);
}

// Pending data is cleared before the message is posted, so data arriving afterwards counts towards
// the next repaint.
void CTrendGraph::PendingRepaint()
{
    m_repaintCounter = 0;
    if (m_subscriber) {
        m_subscriber->SetBusy(false);
        m_subscriber->ClearPending(2);
    }
    PostMsg(TrendRefreshMsg, 0, 0);
}

// Waiting data is painted on the second tick that finds it, which gathers a burst of notices into
// one repaint. A tick without pending data leaves the counter as it is.
void CTrendGraph::OnTimer(UINT elementTimerId)
{
    if (elementTimerId == TrendMainContractTimer) {
        if (!m_mainCandidates.empty() && !m_mainHold) FollowMainContract(m_mainBlock, m_mainPrefix, false);
        return;
    }
    if (elementTimerId != TrendQueueTimer || !m_subscriber) return;
    if (m_subscriber->GetPending(2) <= 0) return;
    if (++m_repaintCounter > 1) PendingRepaint();
}

// The result is 1 even without an owner or an agent, so it tells nothing about delivery. The same
// holds for SendMsg.
int CTrendGraph::PostMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_owner) return 1;
    if (WndMsgAgent* agent = GetWndMsgAgent()) agent->PostCall(message, m_owner->GetContentWindow(), wParam, lParam);
    return 1;
}

int CTrendGraph::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_owner) return 1;
    if (WndMsgAgent* agent = GetWndMsgAgent()) agent->SendCall(message, m_owner->GetContentWindow(), wParam, lParam);
    return 1;
}

// Notices may arrive on a worker thread, so the work is passed on by posted messages and the panes
// are not touched here. Payload members are read only after the check for an object.
void CTrendGraph::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    switch (msgId) {
    case 10000802: {
        if (!trend_graph_detail::TrendGraphOptions()) return;
        PostTimeZoneState(JsonGetInt(TrendQuoteSettings(), L"系统.系统时区", 8));
        return;
    }
    case 10000874: PostMsg(20003, 0, 0); return;
    case 10000879: PostMsg(20004, 0, 0); return;
    case 58007160:
    case 10000880:
    case 58007159: PostMsg(10053, 0, 0); return;
    case 10000304:
    case 10000303:
    case 10000311: PostMsg(10056, 0, 0); return;
    case 10000103:
        if (payload.isObject() && payload.get(L"SessionType", Json::Value()).asString() == L"QuoteSession" &&
            payload.get(L"Relogin", false).asBool())
            PostMsg(TrendReloginMsg, 0, 0);
        return;
    case Veko::Interface::MsgDrawingPanel: m_panelShown = payload.isObject() && payload.get(L"PanelShow", false).asBool(); return;
    default: return;
    }
}

// Stops what could still call in before freeing what it would touch: handler, subscriber, query
// window and timers go ahead of the panes. The child list is emptied before the panes it points to
// are freed, and the coordinate pane goes last because the others were given its pointer. The
// memory surface and the shared font stay for the destructor.
int CTrendGraph::OnDestroyElement()
{
    // Waits for a notice being delivered, which could otherwise run on into the panes freed here.
    DetachHandler();
    if (m_subscriber) {
        m_subscriber->Unsubscribe();
        m_subscriber->SetTargetElement(nullptr);
    }
    ReleaseAlarmConfinement();
    ClipCursor(nullptr);
    m_panelShown = false;
    OnCrosshairShown(false, m_crossCursor.m_shown);
    KillTimer(TrendQueueTimer);
    if (m_mainTimerRunning) KillTimer(TrendMainContractTimer);
    m_mainTimerRunning = false;
    for (CBaseUI* child : m_childList) child->OnDestroyElement();
    m_childList.clear();
    m_subIndex.reset();
    m_volumeGraph.reset();
    m_mainGraph.reset();
    m_coordinate.reset();
    FreeHistoryCaches();
    return 0;
}

bool CTrendGraph::IsCoordinateReversed() const { return m_coordinate && m_coordinate->m_reversed != 0; }

// The indicator reports its minimum first, while this method takes the highest value first. On
// false both arguments keep their values.
bool CTrendGraph::GetMainOverlayRange(double& highest, double& lowest)
{
    if (!m_mainGraph || !m_mainGraph->m_indicator) return false;
    double minimum = 0, maximum = 0;
    if (!m_mainGraph->m_indicator->GetValueRange(minimum, maximum)) return false;
    highest = maximum;
    lowest = minimum;
    return true;
}

bool CTrendGraph::GetCursorTime(VirDate& time)
{
    if (!m_crossCursor.m_shown) return false;
    time = m_cursorTime;
    return true;
}

CDataLib* CTrendGraph::GetSubIndexDataLib() { return m_subIndex ? &m_subIndex->m_lib : nullptr; }

bool CTrendGraph::GetSubIndexSelection(ChartSelection& selection)
{
    if (!m_subIndex || m_subIndex->m_clickRecord.IsEmpty()) return false;
    selection = m_subIndex->m_clickRecord;
    return true;
}

RECT CTrendGraph::GetPlotRect() { return m_coordinate ? m_coordinate->GetPlotRect() : RECT {}; }

int CTrendGraph::GetTitleHeight() { return m_coordinate ? m_coordinate->m_titleHeight : 0; }

// INT_MAX and INT_MIN mark a model without a scale, and the arguments then stay unchanged. The
// range is in the model's integer units, which DrawAxisLineLabels divides by PriceRate to get
// prices.
bool CTrendGraph::GetPriceRange(int& lowest, int& highest)
{
    if (!m_coordinate || m_coordinate->m_model.scaleMin == INT_MAX || m_coordinate->m_model.scaleMax == INT_MIN) return false;
    lowest = m_coordinate->m_model.scaleMin;
    highest = m_coordinate->m_model.scaleMax;
    return true;
}

int CTrendGraph::GetViewCount() { return m_coordinate ? m_coordinate->m_viewCount : 0; }

// Price and volume take the first two views, so 5 views mean 3 indicator panes. Saved heights
// belong to the old count and are dropped before the proportions are worked out, which in turn
// must happen before LayoutPanes.
void CTrendGraph::SetViewCount(int count)
{
    if (!m_coordinate) return;
    m_subIndex->SetPaneCount(count - 2);
    m_coordinate->m_viewCount = count;
    m_userPaneScale.clear();
    ComputePaneProportions();
    LayoutPanes();
    m_redrawFlags |= 0b10;
    Invalidate();
}

// Moves the panes with this index into m_retiredPanes and keeps the others in their order. The
// cached pane pictures go as well, since they were made for the old set of panes.
void CTrendGraph::RemoveIndicatorPanes(int paneIndex)
{
    if (!m_subIndex) return;
    auto& panes = m_subIndex->m_panes;
    // The pane asking may be among them: it lives until the next removal.
    m_retiredPanes.clear();
    m_subIndex->m_paneCaches.clear();
    std::vector<std::unique_ptr<CGraphIndex>> kept;
    for (auto& pane : panes) (pane->m_paneIndex == paneIndex ? m_retiredPanes : kept).push_back(std::move(pane));
    panes = std::move(kept);
}

// Leaves the view count, the proportions and the rectangles as they are, unlike SetViewCount.
void CTrendGraph::SetIndicatorPaneCount(int count)
{
    if (m_subIndex) m_subIndex->SetPaneCount(count);
}

void CTrendGraph::RebuildIndicators()
{
    if (!m_subIndex) return;
    SubStockItemSet items;
    m_subIndex->AddPaneItems(items);
    FeedIndicatorData(Veko::DataKey {});
}

void CTrendGraph::RefreshPriceData()
{
    if (!m_coordinate) return;
    m_coordinate->m_model.Layout();
    Invalidate();
}

HWND CTrendGraph::GetHostWindow() { return m_host ? m_host->hwnd : HWND(); }

// Adds the chart's origin, then lets the host window convert to the screen. With m_rect at 100,50
// the point 10,20 becomes 110,70 in the host; without a host window that is the result.
POINT CTrendGraph::ElementToScreen(POINT point)
{
    point.x += m_rect.left;
    point.y += m_rect.top;
    if (m_host && m_host->hwnd) ClientToScreen(m_host->hwnd, &point);
    return point;
}

Json::Value CTrendGraph::GetPersistentData() { return m_owner ? m_owner->GetParams() : Json::Value(); }

Veko::Utility::JsonDataUnit* CTrendGraph::GetTransientData() { return m_owner ? m_owner->GetTransientData() : nullptr; }

// Besides being the cursor's callback, it is called directly when the chart loses its size or is
// destroyed. The query window is created when it is first to be shown, and hiding creates none.
// The setting is read at each call, so a change takes effect at the next one.
void CTrendGraph::OnCrosshairShown(bool shown, bool)
{
    const bool hidden = JsonGetBool(TrendQuoteSettings(), L"内容窗口.隐藏查价窗口", false);
    const bool show = shown && !hidden && m_localRect.right > 0 && m_localRect.bottom > 0;
    if (show) CreateQueryWindow();
    CDlgQueryTrendData* dialog = GetQueryDialog();
    if (!dialog) return;
    if (!show) {
        HideQueryWindow();
        return;
    }
    LayoutQueryWindow();
    m_queryWindow->m_queryShown = true;
    dialog->SetQueryPosition(m_crossCursor.m_set.x, 0);
    // Shown only once it is laid out and positioned, and with SW_SHOWNA so that it does not take
    // the activation from the window in use.
    ShowWindow(dialog->GetSafeHwnd(), SW_SHOWNA);
}

void CTrendGraph::OnCrosshairMode(int mode)
{
    m_valueAxis.followMode = mode;
    m_timeAxis.followMode = mode;
}

// rect limits the drawing and must be in the target's coordinates: the chart's own for the memory
// surface, the host's for another DC. The price rectangle is converted to match.
void CTrendGraph::DrawAxisLineLabels(HDC target, RECT& rect)
{
    TradeLineMgrI* lines = m_mainGraph ? m_mainGraph->m_tradeLines : nullptr;
    if (!lines || !m_coordinate || !target) return;
    RECT price = m_coordinate->m_priceRect;
    if (target != m_memDC) RectToHost(&price);
    // Held from the check for lines to the end of drawing. A return added in between would leave
    // the lines locked.
    lines->Lock();
    const TrendChartModel& model = m_coordinate->m_model;
    if (lines->HasLines() && model.scaleMin != INT_MAX && model.scaleMax != INT_MIN && m_itemData) {
        // A rate of 0 counts as 1. With a rate of 100, a scaleMin of 350000 becomes a low of 3500.
        const double rate = m_itemData->PriceRate != 0 ? m_itemData->PriceRate : 1.0;
        const double low = model.scaleMin / rate;
        const double high = model.scaleMax / rate;
        // SelectClipRgn works on a copy, so clip remains to be deleted here. The null region lifts
        // the clipping again for whatever is drawn next.
        HRGN clip = CreateRectRgnIndirect(&rect);
        SelectClipRgn(target, clip);
        lines->DrawPriceLabels(target, price, m_priceDecimals, low, high);
        SelectClipRgn(target, HRGN());
        DeleteObject(clip);
    }
    lines->Unlock();
}
