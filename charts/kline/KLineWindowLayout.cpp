// The K-line window's layout (panes, plot area, graph layers) and its paint path: the chart
// picture with the graphs, the window picture with what follows the cursor, copied to the host.
#include <algorithm>
#include <cmath>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/dialogs/DlgKData.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineSubscriberI.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/layers/DataLib.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"

namespace {

// The differences are signed, so a rect turned inside out counts as having no area, just as one of
// zero width or height does.
bool KLineLayoutHasArea(const RECT& rect) { return rect.right - rect.left >= 1 && rect.bottom - rect.top >= 1; }

// The pane ratios by view count: the main graph's, then each sub-graph's.
bool KLineLayoutRatioRow(int count, double& main, double& sub)
{
    // Row 0 is for two views and the last row for twelve. In each row the main share plus count -
    // 1 sub shares makes 1: three views give 0.68 + 2 * 0.16, twelve give 0.175 + 11 * 0.075. A
    // changed row has to keep that sum.
    static const double rows[][2] = { { 0.8, 0.2 },    { 0.68, 0.16 },  { 0.52, 0.16 }, { 0.44, 0.14 },
                                      { 0.40, 0.12 },  { 0.34, 0.11 },  { 0.30, 0.10 }, { 0.28, 0.09 },
                                      { 0.235, 0.085 }, { 0.20, 0.08 }, { 0.175, 0.075 } };
    // A count of 1 has no row. The outputs are then left as the caller set them, and
    // InitPaneRatios gives the main pane the whole height.
    if (count < 2 || count > 12) return false;
    main = rows[count - 2][0];
    sub = rows[count - 2][1];
    return true;
}

// A pixel size of the chart scaled by the screen's horizontal factor, truncated.
int KLineLayoutScaleX(int value) { return static_cast<int>(value * GetDpiScaleX()); }

}  // namespace

bool CKLineWindowSingleGraph::Paint(HDC, const RECT*)
{
    // Both arguments are ignored: Render fetches the host's DC itself and redraws the whole
    // element, whatever part was asked for.
    if (IsRectEmpty(&m_rcClient)) return false;
    Render(0);
    return true;
}

void CKLineWindowSingleGraph::SetPos(int x, int y, int width, int height)
{
    // An unchanged place and size ends here, which spares the buffer resize and the whole layout.
    // Otherwise m_rect takes the place in the host's coordinates and m_rcClient the same size from
    // 0,0; both must be set before OnSize, which reads them.
    if (x == m_rect.left && y == m_rect.top && width == GetWidth() && height == GetHeight()) return;
    m_rect = { x, y, x + width, y + height };
    m_rcClient = { 0, 0, width, height };
    OnSize(0, width, height);
}

void CKLineWindowSingleGraph::SetVisible(bool visible)
{
    CBaseUI::SetVisible(visible);
    // This side only hides the query window. Making the element visible again does not bring that
    // window back from here.
    if (!visible || !KLineLayoutHasArea(m_rcClient)) HideQueryWindow();
}

void CKLineWindowSingleGraph::HideQueryWindow()
{
    if (!m_queryWindow) return;
    if (HWND window = m_queryWindow->GetSafeHwnd()) ShowWindow(window, SW_HIDE);
}

void CKLineWindowSingleGraph::OnSize(UINT, int width, int height)
{
    // Without area nothing below runs: the buffers, slot count and first bar keep the values of
    // the last usable size, so the view survives a collapse to zero.
    if (!KLineLayoutHasArea(m_rcClient)) {
        HideQueryWindow();
        return;
    }
    HDC hostDC = GetHostDC();
    m_memDC->Resize(hostDC, width, height);
    m_overlayDC->Resize(hostDC, width, height);
    // The DC is fetched after the resize, so the crosshair and both axes work on the picture at
    // its present size. The origin goes with it because they draw in host coordinates while the
    // picture starts at 0,0.
    m_crossCursor.m_backBuffer = m_overlayDC->GetDC();
    m_crossCursor.m_backOrigin = { m_rect.left, m_rect.top };
    for (CVerticalAxisValue* axis : { static_cast<CVerticalAxisValue*>(&m_valueAxis), static_cast<CVerticalAxisValue*>(&m_timeAxis) }) {
        axis->backgroundDC = m_overlayDC->GetDC();
        axis->backgroundOffset = { m_rect.left, m_rect.top };
        axis->Erase(HDC());
    }

    KLineViewport& v = m_view;
    v.m_clientWidth = width;
    v.m_showLeftAxis = (m_showLeftAxis != 0);
    v.m_showRightAxis = (m_showRightAxis != 0);
    // The old slots and margin are read before they are overwritten; the test further down needs
    // them to tell whether the newest bar was in view before the resize.
    const int previousSlots = v.m_barSlots;
    const int previousMargin = v.m_rightMarginBars;
    // The floor of 1 rules out a division by zero. A pitch that is not a number passes through
    // std::max, but the isfinite test then turns the result into 0 slots; the 1e9 cap keeps the
    // int cast defined. A 900 pixel area at pitch 7 gives 128 slots.
    const double pitch = std::max(GetBarPitch(), 1.0);
    const double slots = v.GetBarAreaWidth() / pitch;
    v.m_barSlots = std::isfinite(slots) ? static_cast<int>(std::min(slots, 1e9)) : 0;
    UpdateRightMargin();

    const int o = v.m_totalBars;
    const int t = v.m_barSlots;
    const int u = v.m_rightMarginBars;
    // Picks the first bar so that the newest one ends just before the right margin. With 500 bars,
    // 120 slots and a margin of 10 it is 10 + 500 - 120 = 390: bars 390 to 499 fill 110 slots and
    // 10 stay free. If the bars all fit, it is 0.
    const auto newestAtMargin = [&] { return t - u >= o ? 0 : u + o - t; };
    // A first bar of -1 stands for a view not yet placed, which starts at the newest bars.
    if (v.m_firstBar == -1) {
        v.m_firstBar = newestAtMargin();
    } else {
        // d counts the bars from the first shown one to the newest. If they fitted before the
        // resize, the view stays pinned to the newest bar: first bar 390 of 500 becomes 410 when
        // 120 slots shrink to 100 at margin 10. A view scrolled back to bar 200 stays there,
        // unless the new width has room for all 300 bars from it on.
        const int d = o - v.m_firstBar;
        if (previousSlots - previousMargin >= d) v.m_firstBar = newestAtMargin();
        else if (t - u >= d) v.m_firstBar = newestAtMargin();
    }
    v.m_firstBar = std::max(v.m_firstBar, 0);
    // The count is held to the slots and to the bars left after the first one, and to 0 when there
    // are none, so the graphs never get a negative count.
    v.m_shownBarCount = std::max(std::min(t, o - v.m_firstBar), 0);
    ApplyVisibleRange();

    if (m_imageButtons) {
        int right;
        // The buttons sit near the client's right edge unless the right axis is shown alone, when
        // they move left of that axis. With both axes on, this first branch wins.
        if ((m_showLeftAxis != 0) || !(m_showRightAxis != 0)) {
            bool itemInfo = true;
            if (m_persistentData) {
                const Json::Value state = m_persistentData->GetData();
                // A missing or non-boolean setting leaves the item info counted as visible, which
                // means the 5 pixel gap and not the 20 pixel one.
                if (state.isObject() && state[L"ItemInfoVisible"].isBool()) itemInfo = state[L"ItemInfoVisible"].asBool();
            }
            right = m_rcClient.right - (itemInfo ? 5 : 20);
        } else {
            right = m_rcClient.right - m_view.m_rightAxisWidth - 5;
        }
        RECT buttons { right - 80, 2, right, 20 };
        m_imageButtons->SetRect(buttons);
        RECT screen = buttons;
        RectToScreen(&screen);
        m_imageButtons->SetScreenRect(screen);
    }
    // The order matters: the quote list button below is placed from m_plotRect, which
    // LayoutDrawingArea sets.
    LayoutPanes();
    LayoutDrawingArea();
    Invalidate();
    if (m_quoteListButton) {
        const RECT current = m_quoteListButton->GetRect();
        const int w = current.right - current.left;
        const int h = current.bottom - current.top;
        RECT placed { m_plotRect.left + 4, 2, m_plotRect.left + w + 4, h + 2 };
        m_quoteListButton->SetRect(placed);
        RECT screen = placed;
        RectToScreen(&screen);
        m_quoteListButton->SetScreenRect(screen);
    }
}

void CKLineWindowSingleGraph::LayoutPanes()
{
    if (!KLineLayoutHasArea(m_rcClient)) return;
    // The strip of m_timeAxisHeight at the bottom is left out here; LayoutDrawingArea gives the
    // same strip to m_timeAxisRect.
    m_graphArea = { m_rcClient.left, m_rcClient.top, m_rcClient.right, m_rcClient.bottom - m_timeAxisHeight };
    const RECT& area = m_graphArea;
    if (!m_panes.empty()) {
        const QuoteSettings& settings = GetUIPropertyMgr()->settings;
        // In a window lower than the configured height the main graph takes the whole area and the
        // other panes get an empty rect. Their ratios stay untouched, so the panes return once
        // there is room.
        const bool compact = settings.autoHideSubGraphs && area.bottom - area.top < settings.autoHideHeight;
        const int height = area.bottom - area.top;
        int bottom = area.bottom;
        // Panes are stacked from the bottom up and the main one takes what is left, rounding
        // included; its own ratio is not used for its height. At height 503 with two sub-graphs of
        // 0.16 each, 80.48 is cut to 80 and the main pane gets 343.
        for (int i = std::min<int>(m_viewCount, static_cast<int>(m_panes.size())) - 1; i >= 0; --i) {
            GraphPane& pane = m_panes[i];
            if (compact) {
                pane.rect = i == 0 ? area : RECT {};
            } else if (i >= 1) {
                // A stored ratio may be anything; keep the int cast defined.
                const double share = std::isfinite(pane.ratio) ? std::clamp(pane.ratio, 0.0, 1.0) : 0.0;
                const int top = bottom - static_cast<int>(height * share);
                pane.rect = { area.left, top, area.right, bottom };
                bottom = top;
            } else {
                // Sub shares adding up to more than 1 push bottom above the area's top. The
                // maximum then gives the main pane zero height instead of a negative one.
                pane.rect = { area.left, area.top, area.right, std::max(bottom, static_cast<int>(area.top)) };
            }
        }
    }
    for (std::size_t j = 0; j < m_graphs.size(); ++j) {
        KLineGraphLayerI* layer = m_graphs[j];
        if (!layer) continue;
        if (j == 0) {
            const bool wrap = GetUIPropertyMgr()->settings.indexTitleWrap;
            // A wrapping title gets two rows, and it concerns the main graph alone. It is set
            // again at each layout, so a changed setting takes effect at the next one.
            layer->SetTitleHeight(wrap ? 2 * m_titleHeight : m_titleHeight, wrap);
        }
        layer->SetAxes((m_showLeftAxis != 0), (m_showRightAxis != 0), m_view.m_leftAxisWidth, m_view.m_rightAxisWidth);
        if (j < m_panes.size()) layer->SetPos(m_panes[j].rect);
    }
    UpdateValueRange();
    if (!m_graphs.empty() && m_graphs[0]) {
        const int r = m_graphs[0]->GetTitleRect().right;
        const int b = m_graphs[0]->GetRect().bottom;
        // The box hangs in the main graph's lower right corner, measured from the title's right
        // edge. At a scale of 1.5 and a right edge of 1000 it runs from 841 to 997 and is 30 high.
        m_countdownRect = { r - KLineLayoutScaleX(106), b - KLineLayoutScaleX(20), r - KLineLayoutScaleX(2), b };
    }
}

void CKLineWindowSingleGraph::LayoutDrawingArea()
{
    LayoutQueryWindow();
    const RECT& c = m_rcClient;
    const RECT& e = m_rect;
    const int t = m_titleHeight;
    const int a = m_timeAxisHeight;
    int left = 0;
    int right = 0;
    // One axis at most narrows the plot, and the left one goes first when both flags are set.
    if ((m_showLeftAxis != 0)) left = m_view.m_leftAxisWidth;
    else if ((m_showRightAxis != 0)) right = m_view.m_rightAxisWidth;
    m_timeAxisRect = { c.left + left, c.bottom - a, c.right - right, c.bottom };
    m_plotRect = { c.left + left, c.top + t, c.right - right, c.bottom - a };
    // The same plot area in the host's coordinates, for what Render draws straight to the host's
    // DC, such as the axis labels.
    m_plotRectHost = { e.left + left, e.top + t, e.right - right, e.bottom - a };
}

void CKLineWindowSingleGraph::InitPaneRatios()
{
    // Further down m_panes[0] is written without a check, so the list must not be empty from here
    // on.
    if (m_panes.empty()) m_panes.resize(6);
    const std::vector<std::wstring>& configured = GetUIPropertyMgr()->settings.viewRatios;
    // The configured ratios count only when each of the shown graphs' is a share of 0..1.
    std::vector<double> configuredRatios;
    for (std::size_t i = 0; i < configured.size(); ++i) {
        wchar_t* end = nullptr;
        const double value = std::wcstod(configured[i].c_str(), &end);
        // Text counts as a number if wcstod can read its start, so trailing characters are
        // ignored. One unusable value among the shown graphs drops the whole list, while one
        // beyond them becomes 0.0 and does no harm.
        const bool usable = end != configured[i].c_str() && std::isfinite(value) && value >= 0 && value <= 1;
        if (!usable && static_cast<int>(i) < m_viewCount) {
            configuredRatios.clear();
            break;
        }
        configuredRatios.push_back(usable ? value : 0.0);
    }
    // Saved scales come first, if there is exactly one for each view, then the configured ratios,
    // then the built-in table. The scales are copied as they are; LayoutPanes holds them to 0..1
    // when it uses them.
    if (static_cast<int>(m_viewScales.size()) == m_viewCount) {
        for (std::size_t i = 0; i < m_viewScales.size() && i < m_panes.size(); ++i) m_panes[i].ratio = m_viewScales[i];
    } else if (static_cast<int>(configuredRatios.size()) >= m_viewCount) {
        for (std::size_t i = 0; i < configuredRatios.size() && i < m_panes.size(); ++i) m_panes[i].ratio = configuredRatios[i];
    } else {
        double main = 1.0;
        double sub = 0;
        if (KLineLayoutRatioRow(m_viewCount, main, sub)) {
            m_panes[0].ratio = main;
            for (int i = 1; i < m_viewCount && i < static_cast<int>(m_panes.size()); ++i) m_panes[i].ratio = sub;
        } else {
            m_panes[0].ratio = 1.0;
        }
    }
}

void CKLineWindowSingleGraph::MeasureTitleHeight()
{
    HDC dc = GetHostDC();
    // Without a host DC the screen's is borrowed, and only that one is released here. The old font
    // goes back in before the release, since a DC should not be given back with a foreign font
    // selected.
    const bool ownDC = !dc;
    if (ownDC) dc = GetDC(HWND());
    HGDIOBJ old = SelectObject(dc, GetUIPropertyMgr()->fonts.graphTitle.font);
    SIZE size {};
    GetTextExtentPoint32W(dc, L"标题", 2, &size);
    SelectObject(dc, old);
    if (ownDC) ReleaseDC(HWND(), dc);
    m_titleHeight = size.cy + KLineLayoutScaleX(2);
}

void CKLineWindowSingleGraph::CreateGraphs()
{
    const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
    // The maker may be absent or return null. Such a layer is left out, so m_graphs can end up
    // shorter than m_viewCount, and code that indexes it has to check the size.
    const auto makeLayer = [this, &parts](int i) -> KLineGraphLayerI* {
        KLineGraphLayerI* layer = parts.klineGraphLayer ? parts.klineGraphLayer(this, i) : nullptr;
        if (!layer) return nullptr;
        if (i == 0 && m_quoteListButton) {
            const RECT button = m_quoteListButton->GetRect();
            layer->SetQuoteListButton(m_quoteListButton, button.right - button.left + 4);
        }
        layer->Initialize();
        return layer;
    };
    // The pane list grows to a stored count above six, so that every graph has a pane.
    m_viewCount = std::clamp(m_viewCount, 1, 12);
    for (int i = 0; i < m_viewCount; ++i)
        if (KLineGraphLayerI* layer = makeLayer(i)) m_graphs.push_back(layer);
    MeasureTitleHeight();
    for (KLineGraphLayerI* layer : m_graphs) {
        layer->SetTitleHeight(m_titleHeight, false);
        layer->SetAxes((m_showLeftAxis != 0), (m_showRightAxis != 0), m_view.m_leftAxisWidth, m_view.m_rightAxisWidth);
    }
    m_hotGraph = 1;
    InitPaneRatios();
    if (static_cast<int>(m_panes.size()) < m_viewCount) m_panes.resize(m_viewCount);
    // The sub-graph the user is on is the hot one until another is used: an indicator picked
    // before any was used went to the last and showed a second MACD in place of the KDJ.
    if (m_viewCount > 1) m_activeSubGraph = m_hotGraph;
    for (int n = 0; n < m_viewCount; ++n) {
        const auto found = m_graphIndexMap.find(n);
        if (found == m_graphIndexMap.end()) continue;
        auto& entries = m_panes[n].entries;
        entries.clear();
        for (std::size_t j = 0; j < found->second.size(); ++j) {
            GraphIndexEntry entry;
            // The first name of a pane gets kind 0 and the others kind 1. Overlays from
            // m_overSubIndex, keyed by the pane number as text, follow with kind 2 on the main
            // pane and 3 on a sub-graph.
            entry.kind = j == 0 ? 0 : 1;
            entry.name = found->second[j].name;
            entries.push_back(entry);
        }
        const auto overlays = m_overSubIndex.find(std::to_wstring(n));
        if (overlays == m_overSubIndex.end()) continue;
        std::wstring::size_type start = 0;
        const std::wstring& text = overlays->second;
        // The test includes start == size, which substr still accepts, so a trailing comma yields
        // one empty name that is skipped. "A,,B" gives two entries, A and B.
        while (start <= text.size()) {
            const auto comma = text.find(L',', start);
            const std::wstring name = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
            if (!name.empty()) {
                GraphIndexEntry entry;
                entry.kind = n == 0 ? 2 : 3;
                entry.name = name;
                SetOverlayEntry(entry, true);
                entries.push_back(entry);
            }
            if (comma == std::wstring::npos) break;
            start = comma + 1;
        }
    }
}

void CKLineWindowSingleGraph::DestroyGraphs()
{
    // m_graphs owns its layers through raw pointers, so they are deleted before the list is
    // cleared. The panes go too, and with them their ratios and entries.
    for (KLineGraphLayerI* layer : m_graphs) delete layer;
    m_graphs.clear();
    m_panes.clear();
}

void CKLineWindowSingleGraph::SetGraphCount(int count)
{
    count = std::max(count, 0);
    if (count == static_cast<int>(m_graphs.size())) return;
    if (count < static_cast<int>(m_graphs.size())) {
        // The surplus layers are deleted before the resize, which would otherwise drop the last
        // pointers to them.
        for (std::size_t i = count; i < m_graphs.size(); ++i) delete m_graphs[i];
        m_graphs.resize(count);
        return;
    }
    const zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
    if (!parts.klineGraphLayer) return;
    for (int i = static_cast<int>(m_graphs.size()); i < count; ++i) {
        KLineGraphLayerI* layer = parts.klineGraphLayer(this, i);
        // Growth stops at the first layer that can't be made, so a layer's position in the list
        // stays equal to the index it was created with.
        if (!layer) break;
        if (i == 0 && m_quoteListButton) {
            const RECT button = m_quoteListButton->GetRect();
            layer->SetQuoteListButton(m_quoteListButton, button.right - button.left + 4);
        }
        layer->Initialize();
        layer->SetTitleHeight(m_titleHeight, false);
        layer->SetAxes((m_showLeftAxis != 0), (m_showRightAxis != 0), m_view.m_leftAxisWidth, m_view.m_rightAxisWidth);
        m_graphs.push_back(layer);
    }
}

int CKLineWindowSingleGraph::SetViewCount(int count, int)
{
    // Counts beyond what the pane table knows are held to 1..12.
    if (count == 0) return 1;
    count = std::clamp(count, 1, 12);
    if (count == m_viewCount) return 1;
    const int before = m_viewCount;
    m_viewCount = count;
    SetGraphCount(count);
    // The panes must exist before the ratios and rects are worked out. The list is not cut when
    // the count falls; the panes left over have their entries blanked below.
    if (static_cast<int>(m_panes.size()) < m_viewCount) m_panes.resize(m_viewCount);
    InitPaneRatios();
    LayoutPanes();
    if (count < before) {
        for (int i = count; i < before && i < static_cast<int>(m_panes.size()); ++i)
            for (auto& entry : m_panes[i].entries) {
                entry.name.clear();
                entry.resultName.clear();
                entry.kind = 1;
                SetOverlayEntry(entry, false);
            }
    } else {
        for (int i = before; i < count; ++i) {
            auto& entries = m_panes[i].entries;
            entries.clear();
            GraphIndexEntry entry;
            // Sub-graph names start at pane 1, hence the offset. Going from two views to four,
            // panes 2 and 3 take names 1 and 2; a pane beyond the list repeats the first name.
            const std::size_t at = static_cast<std::size_t>(i - 1);
            if (!m_subIndexes.empty()) entry.name = at < m_subIndexes.size() ? m_subIndexes[at] : m_subIndexes[0];
            entry.kind = 0;
            entries.push_back(entry);
        }
    }
    UpdateIndexRequests();
    // The hot graph has to be one that is shown. Going from four views to two with graph 3 hot
    // makes it graph 1; leaving a single view makes the last sub-graph hot.
    if (count == 1) m_hotGraph = 0;
    else if (m_hotGraph >= count || (before == 1 && count > 1)) m_hotGraph = count - 1;
    Render(0);
    SaveParam();
    return 1;
}

void CKLineWindowSingleGraph::RebuildGraphIndexMap()
{
    if (m_mainIndexes.empty()) m_mainIndexes = { L"K", L"MA" };
    // Defaults fill only the places after the names already there, up to five in all, so a chosen
    // indicator keeps its position.
    for (std::size_t i = m_subIndexes.size(); i < 5 && i < m_defaultSubIndexes.size(); ++i)
        m_subIndexes.push_back(m_defaultSubIndexes[i]);
    m_graphIndexMap.clear();
    auto& main = m_graphIndexMap[0];
    for (const auto& name : m_mainIndexes) main.push_back({ name, name });
    // Remembers where the overlays begin, since they join the same list. With K and MA plus the
    // overlay BOLL the count is 2, and the kinds come out as 0, 1 and 2.
    const std::size_t mainCount = main.size();
    if (const auto overlays = m_overSubIndex.find(L"0"); overlays != m_overSubIndex.end()) {
        const std::wstring& text = overlays->second;
        std::wstring::size_type start = 0;
        while (start <= text.size()) {
            const auto comma = text.find(L',', start);
            const std::wstring name = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
            if (!name.empty()) main.push_back({ name, name });
            if (comma == std::wstring::npos) break;
            start = comma + 1;
        }
    }
    for (std::size_t i = 0; i < m_subIndexes.size(); ++i)
        m_graphIndexMap[static_cast<int>(i) + 1] = { { m_subIndexes[i], m_subIndexes[i] } };
    for (int n = 0; n < m_viewCount && n < static_cast<int>(m_panes.size()); ++n) {
        const auto found = m_graphIndexMap.find(n);
        if (found == m_graphIndexMap.end()) continue;
        auto& entries = m_panes[n].entries;
        entries.clear();
        for (std::size_t j = 0; j < found->second.size(); ++j) {
            GraphIndexEntry entry;
            entry.kind = j == 0 ? 0 : (n == 0 && j >= mainCount ? 2 : 1);
            entry.name = found->second[j].name;
            if (entry.kind == 2) SetOverlayEntry(entry, true);
            entries.push_back(entry);
        }
    }
}

void CKLineWindowSingleGraph::PaintStart()
{
    if (!m_subscriber || !DataQueueControl()) return;
    m_subscriber->SetBusy(true);
    // The number waiting at the start is kept so that PaintEnd can tell whether more came in
    // during the paint.
    m_paintPendingCount = m_subscriber->GetPending(2);
}

void CKLineWindowSingleGraph::PaintEnd()
{
    if (!m_subscriber || !DataQueueControl()) return;
    if (m_subscriber->GetPending(1) >= 1) {
        m_subscriber->ClearPending(1);
        m_subscriber->SetBusy(false);
        // The zoom-in requests counted while painting collapse into one step.
        ZoomStep(true);
    } else if (m_subscriber->GetPending(2) > m_paintPendingCount) {
        // More requests arrived while painting, so the busy flag stays set; the poll timer in
        // OnTimer clears it later. Restarting the ticks gives that wait its full length.
        m_pollTicks = 0;
    } else {
        m_subscriber->SetBusy(false);
    }
}

void CKLineWindowSingleGraph::Render(int flag)
{
    if (!IsVisible() || IsRectEmpty(&m_rcClient)) return;
    HDC hostDC = GetHostDC();
    HDC picture = m_overlayDC->GetDC();
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    // Without an item there is just the background, copied to the host. Both early returns come
    // before PaintStart, so neither leaves the subscriber marked busy.
    if (!m_itemData) {
        if (picture) {
            FillRect(picture, &m_rcClient, properties->brushes.background);
            m_overlayDC->BlitTo(hostDC, m_rect.left, m_rect.top);
        }
        return;
    }
    if (!picture) return;
    SetDrawn(true);
    PaintStart();
    // The graphs go first because DrawGraphs fills the whole background; what follows is laid over
    // them in the window's picture.
    DrawGraphs(picture, flag);
    DrawTimeAxis(picture);
    if (m_imageButtons) m_imageButtons->Paint(picture);
    const auto order = zrgraph::GetDrawOrder();
    if (order && !m_graphs.empty() && m_graphs[0]) {
        const RECT draw = m_graphs[0]->GetDrawRect();
        RECT screen = draw;
        RectToScreen(&screen);
        order->DrawLabel(m_host ? m_host->hwnd : HWND(), GetElementId(), picture, &draw, &screen);
    }
    // An armed draw-line order has its own line at the pointer: no crosshair over it.
    const bool ordering = order && order->IsActive();
    DrawTradeLines(picture);
    DrawManualDrawings(picture, m_mousePoint);
    if (m_showCountdown) DrawCountdown(picture);
    DrawCursorInfo(picture, m_mousePoint, true);
    DrawDividerLine(picture, m_mousePoint, true);
    if (ordering) {
        // The armed order's label names the price: no price box at the axis beside it.
        m_valueAxis.Erase(hostDC);
    } else if (!m_magnifier || !m_magnifier->IsActive()) {
        TakeAxisLabelBoxes();
        if (m_valueAxis.Draw(hostDC, m_plotRectHost)) {
            RECT label = m_valueAxis.LabelRect();
            OnValueAxisDraw(&label);
        }
    }
    m_timeAxis.Draw(hostDC, m_plotRectHost);
    HRGN clip {};
    // The copy keeps off the tag and the axis labels it hid.
    const RECT valueLabel = m_valueAxis.CoverRect();
    const RECT timeLabel = m_timeAxis.LabelRect();
    // The labels were drawn straight onto the host's DC, so the copy of the picture would wipe
    // them out. Their rects are cut from the clip region, which is in host coordinates like
    // m_rect.
    if (!IsRectEmpty(&valueLabel) || !IsRectEmpty(&timeLabel)) {
        clip = CreateRectRgnIndirect(&m_rect);
        for (const RECT* label : { &valueLabel, &timeLabel }) {
            if (IsRectEmpty(label)) continue;
            HRGN cut = CreateRectRgnIndirect(label);
            CombineRgn(clip, clip, cut, RGN_DIFF);
            DeleteObject(cut);
        }
        SelectClipRgn(hostDC, clip);
    }
    const bool crosshair = (!m_tradeLines || m_tradeLines->GetCurrentLineId().empty()) && !ordering;
    if (crosshair) m_crossCursor.MoveTo(picture, &m_plotRectHost, this);
    m_overlayDC->BlitTo(hostDC, m_rect.left, m_rect.top);
    if (crosshair) m_crossCursor.DrawOnElement(picture, this);
    if (clip) {
        // A null region lifts the clip, so that later drawing on the host is not cut.
        // SelectClipRgn works on a copy, which is why the region itself still has to be deleted.
        SelectClipRgn(hostDC, HRGN());
        DeleteObject(clip);
    }
    DrawIntervalFrame(false);
    PaintEnd();
}

void CKLineWindowSingleGraph::DrawGraphs(HDC windowPicture, int flag)
{
    // While neither the mouse nor the crosshair is over the chart, no cursor paint will soon
    // need the graphs without what goes over them: they go straight into the window's picture,
    // a whole-frame copy less per render, and CleanChartDC draws them again when asked.
    const bool direct = windowPicture && m_memDC->GetDC() && !m_overGraph && !m_crossCursor.m_shown &&
                        !(m_magnifier && m_magnifier->IsActive());
    HDC chart = direct ? windowPicture : m_memDC->GetDC();
    if (!chart) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    SetBkMode(chart, TRANSPARENT);
    FillRect(chart, &m_rcClient, m_view.m_viewMoved ? properties->brushes.historyBack : properties->brushes.background);
    // A full recalculation needs a nonzero flag and draw mode 1, and m_suppressRecalc can veto it.
    // That veto lasts for one pass: it is reset after the loop, even if the pass had asked for no
    // recalculation.
    const bool recalc = flag && properties->settings.drawMode == 1 && !m_suppressRecalc;
    const Veko::KLineBar* bars = nullptr;
    const int count = m_dataLib->GetSeries(m_dataKey.Stock, bars);
    if (count > 0 && bars && properties->settings.highLowMarkType == 2) {
        const int slots = m_view.m_barSlots - m_view.m_rightMarginBars;
        // The swing points are kept between paints and computed anew only when this check asks for
        // it. The range is set in percent, so 5 is passed as 0.05.
        if (m_swingPoints.NeedsRecompute(bars, count, slots, properties->settings.swingRange / 100.0f))
            m_swingPoints.Compute(bars, count);
    }
    for (std::size_t i = 0; i < m_graphs.size(); ++i) {
        if (!m_graphs[i]) continue;
        if (i == 0) m_graphs[0]->SetHideMainIndexes(m_hideMainIndexes);
        m_graphs[i]->Draw(chart, m_view.m_firstBar, m_view.m_shownBarCount, recalc);
    }
    m_suppressRecalc = false;
    DrawIntervalBand(chart);
    UpdateValueAxisColumn(chart);
    // A direct pass left m_memDC untouched, so it no longer matches the chart; the flag makes
    // CleanChartDC draw it before handing it out.
    m_cleanChartStale = direct;
    if (!direct && windowPicture && windowPicture != chart)
        BitBlt(windowPicture, 0, 0, m_rcClient.right, m_rcClient.bottom, chart, 0, 0, SRCCOPY);
}

HDC CKLineWindowSingleGraph::CleanChartDC()
{
    // The null window picture rules out the direct path, so this pass fills m_memDC, copies
    // nothing and clears the stale flag.
    if (m_cleanChartStale) DrawGraphs(HDC(), 0);
    return m_memDC->GetDC();
}

void CKLineWindowSingleGraph::OnTimer(UINT elementTimerId)
{
    // Ticks are dropped while the chart is hidden or has no area, the poll's included, so a busy
    // flag left set by PaintEnd is not cleared from here until the chart shows again.
    if (!KLineLayoutHasArea(m_rcClient) || !IsVisible()) return;
    switch (elementTimerId) {
    case KLineCountdownTimer:
        if (m_showCountdown && m_itemData) RefreshCountdownBox();
        break;
    case KLinePollTimer:
        // The tick counter moves only while requests are waiting, and it must pass 1. After
        // PaintEnd has reset it, the first such tick makes it 1 and the second clears the requests
        // and posts the message.
        if (m_subscriber && m_subscriber->GetPending(2) >= 1 && ++m_pollTicks > 1) {
            m_pollTicks = 0;
            m_paintPendingCount = 0;
            m_subscriber->SetBusy(false);
            m_subscriber->ClearPending(2);
            PostMsg(10060, 0, 0);
        }
        break;
    case KLineMainContractTimer:
        // The request is repeated at each tick until m_mainContractFound is set, and is not made
        // without variety contracts.
        if (!m_varietyContracts.empty() && !m_mainContractFound)
            RequestKLineMainContract(*this, m_mainContractBlock, m_mainContractPrefix);
        break;
    default:
        break;
    }
}
