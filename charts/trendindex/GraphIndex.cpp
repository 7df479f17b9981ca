/*
 * Draws one indicator pane of a trend chart and handles the hits, clicks and menus inside it. The
 * base class splits the pane rectangle into title strip, scale column and plot and paints the
 * frame, while the derived class adds the indicator's lines, title and user drawings. SetRect
 * fixes the geometry and SetRange stores the visible bars and computes the value range, so both
 * must have run before DrawLines or HitTest can map values to pixels. The data key and indicator
 * name identify the pane's drawing view, which is rebuilt when either changes. Results come from
 * the chart's data library and are fetched again for each draw or hit test.
 */
#include "charts/trendindex/GraphIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <limits>

#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/FormulaHitTest.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/IndicatorLabels.h"
#include "controls/ToolTip.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/util/CodePage.h"
#include "platform/winmenu.h"
#include "charts/layers/ChartDrawUtils.h"
#include "sdk/component/ServiceGetter.h"

namespace {

// Left and top edges are inside, right and bottom edges outside, so two rectangles sharing an edge
// never both claim a point. With left 0 and right 10, x = 9 is inside and x = 10 is not. An empty
// rectangle contains nothing.
bool GraphIndexContains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Same market and code ignoring case.
bool GraphIndexSameStock(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    // The equal-length test must come first, because the loop below indexes both codes by the
    // length of the first.
    if (a.MarketID != b.MarketID || a.VKCode.size() != b.VKCode.size()) return false;
    for (std::size_t i = 0; i < a.VKCode.size(); ++i)
        if (std::towlower(a.VKCode[i]) != std::towlower(b.VKCode[i])) return false;
    return true;
}

// Output kinds that DrawLines paints in its first pass, so that they lie beneath the other lines.
bool GraphIndexIsBackground(int kind) { return kind == 13 || kind == 15 || kind == 28; }

// Looks the service up on each call. The result can be null, and callers test it before use.
auto GraphIndexLineKit() { return Veko::Kernel::GetNamedService<Veko::Interface::LineKitSvcI, L"LineKitSvr">(); }

}  // namespace

// ---- CGraph ----

CGraph::CGraph() : m_minimum(DBL_MAX), m_maximum(-DBL_MAX) {}

CGraph::~CGraph()
{
    // The graph owns this GDI object, so nothing else may delete the handle.
    if (m_gdiObject) DeleteObject(m_gdiObject);
}

void CGraph::Init() {}

void CGraph::Reserved2() {}

bool CGraph::RefreshKey(int, int) { return true; }

// Paints the day shading and a one-pixel frame around title and plot together. The scale column
// stays outside the frame because the strip takes its left and right from the area rectangle.
void CGraph::Draw(HDC dc, void*, int)
{
    if (!dc || !m_context) return;
    // The area rectangle starts below the title, so the title height is taken off its top to
    // include the title again.
    const RECT strip { m_areaRect.left, m_areaRect.top - m_titleHeight, m_areaRect.right, m_areaRect.bottom };
    HPEN pen = CreatePen(PS_SOLID, 1, GetUIPropertyMgr()->colors.separator);
    HGDIOBJ old = SelectObject(dc, pen);
    // Shading goes first so that the frame lines stay visible on top of it.
    m_context->DrawDayShading(dc, strip);
    // Right and bottom of a RECT are exclusive. The last pixel column and row inside the strip are
    // therefore one less, and a line drawn at the edge itself would fall outside.
    const int right = strip.right - 1;
    const int bottom = strip.bottom - 1;
    MoveToEx(dc, strip.left, strip.top, nullptr);
    LineTo(dc, strip.left, strip.bottom);
    MoveToEx(dc, right, strip.top, nullptr);
    LineTo(dc, right, strip.bottom);
    MoveToEx(dc, strip.left, strip.top, nullptr);
    LineTo(dc, strip.right, strip.top);
    MoveToEx(dc, strip.left, bottom, nullptr);
    LineTo(dc, strip.right, bottom);
    // The pen has to be out of the device context before it is deleted, as GDI does not free a pen
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CGraph::DrawTitle(HDC, int, int) {}

void CGraph::DrawDrawings(HDC, int) {}

bool CGraph::CalcRange() { return true; }

int CGraph::HitTestButtons(int, POINT) { return 0; }

bool CGraph::Contains(int, POINT) { return false; }

int CGraph::OnClick(int, POINT) { return 0; }

int CGraph::Reserved11() { return 0; }

int CGraph::Reserved12() { return 0; }

int CGraph::Reserved13() { return 0; }

int CGraph::Reserved14() { return 0; }

bool CGraph::BuildMenu(HMENU, UINT, std::vector<Json::Value>&) { return false; }

bool CGraph::OnMenuCommand(const Json::Value&, int) { return false; }

// The fields are stored before CalcRange runs, because the range is computed from the first index
// and visible count set here. The return value is CalcRange's own.
bool CGraph::SetRange(int firstIndex, int positionCount, int visibleCount, double barWidth, double barGap)
{
    m_firstIndex = firstIndex;
    m_positionCount = positionCount;
    m_visibleCount = visibleCount;
    m_barWidth = barWidth;
    m_barGap = barGap;
    return CalcRange();
}

// The base graph has nothing to select, so it clears the selection and reports a miss.
bool CGraph::HitTest(POINT, ChartSelection& selection)
{
    selection.Reset();
    return false;
}

// Derives all inner rectangles from the outer one. For a pane from 0 to 500 across and 100 to 300
// down, with a 20 pixel title and a 60 pixel right scale, the area becomes 0 to 440 across and 120
// to 300 down. The plot is that area less the top and bottom margins.
void CGraph::SetRect(int left, int top, int right, int bottom)
{
    m_wholeRect = { left, top, right, bottom };
    const int height = bottom - top;
    if (height > 0 && m_titleHeight < height) {
        // Only one scale column takes space. When both flags are set the left one wins and the
        // right edge stays at the pane's edge.
        m_areaRect.left = m_leftScale ? left + m_leftScaleWidth : left;
        m_areaRect.right = (m_rightScale && !m_leftScale) ? right - m_rightScaleWidth : right;
        m_areaRect.top = top + m_titleHeight;
        m_areaRect.bottom = bottom;
        m_plotRect = { m_areaRect.left, m_areaRect.top + m_topMargin, m_areaRect.right, m_areaRect.bottom - m_bottomMargin };
        m_titleRect = { m_areaRect.left, top, m_areaRect.right, m_areaRect.top };
    } else {
        // With no room below the title, all rectangles fall back to the whole pane, so none of
        // them comes out inverted.
        m_areaRect = m_plotRect = m_titleRect = m_wholeRect;
    }
    // Pulls the title in by one pixel on each side so that painting it does not cover the frame.
    InflateRect(&m_titleRect, -1, -1);
}

// ---- CGraphIndex ----

CGraphIndex::CGraphIndex() { m_context = std::make_unique<CGraphContext>(this); }

// The view was created with a pointer to m_context, so it is released here, while the context
// still exists. Members are destroyed only after this body ends.
CGraphIndex::~CGraphIndex()
{
    if (m_drawingView) {
        if (const auto lineKit = GraphIndexLineKit()) lineKit->ReleaseChartView(m_drawingView);
        m_drawingView = {};
    }
    FreeTitleSurface();
    FreeLineSurface();
}

// Picks the default indicator by pane position, so m_paneIndex has to be set before this call.
void CGraphIndex::Init() { m_indicatorName = m_context->DefaultPaneIndicator(m_paneIndex); }

// Takes over the current data key and indicator name, and rebuilds the drawing tools if either
// differs from the last one used. Returns true when the pane has no height.
bool CGraphIndex::RefreshKey(int, int)
{
    const Veko::DataKey old = m_dataKey;
    m_dataKey = m_context->GetDataKey();
    const std::wstring name = m_context->GetIndicatorName();
    if (m_dataKey != old || name != m_chartKey) {
        m_chartKey = name;
        SetupDrawingTools();
    }
    return m_wholeRect.bottom - m_wholeRect.top < 1;
}

// Paints the pane from back to front: shading and frame, scale, lines, title. User drawings are
// not included and come through DrawDrawings.
void CGraphIndex::Draw(HDC dc, void* chartState, int flags)
{
    if (!dc || m_wholeRect.right - m_wholeRect.left < 1 || m_wholeRect.bottom - m_wholeRect.top < 1) return;
    const std::wstring name = m_context->GetIndicatorName();
    // Without an indicator the pane is left untouched, even by the frame.
    if (name.empty()) return;
    const Veko::DataKey old = m_dataKey;
    m_dataKey = m_context->GetDataKey();
    m_renderContext = FormulaDrawContext {};
    FreeLineSurface();
    // Repeats the check made in RefreshKey, so the drawings match the data even if the key changed
    // since that call.
    if (m_dataKey != old || name != m_chartKey) {
        m_chartKey = name;
        SetupDrawingTools();
    }
    CGraph::Draw(dc, chartState, flags);
    DrawScale(dc);
    DrawLines(dc);
    DrawTitle(dc, 0, 0);
}

// Draws the user's drawings through the line kit's view, and does nothing while no view exists.
void CGraphIndex::DrawDrawings(HDC dc, int)
{
    if (!m_drawingView) return;
    if (m_coordTrans) {
        // Drawings must use scale type 1 without inversion, matching the scale kind that DrawLines
        // and HitTest pass for this pane. The scale is recomputed only when the type really
        // changed.
        if (m_coordTrans->m_scaleType != 1) {
            m_coordTrans->m_scaleType = 1;
            m_coordTrans->RecalcScale();
        }
        m_coordTrans->m_inverted = false;
    }
    m_drawingView->Draw(dc);
}

// Computes the lowest and highest value among the visible bars and the indicators' reference
// lines, then extends that range over the plot margins. DBL_MAX and -DBL_MAX together mean that no
// range is known, and HitTest checks for that pair. Returns false only when the data key has no
// valid market.
bool CGraphIndex::CalcRange()
{
    m_minimum = DBL_MAX;
    m_maximum = -DBL_MAX;
    m_topValue = -DBL_MAX;
    m_bottomValue = DBL_MAX;
    if (m_context->GetDataKey().Stock.MarketID < 0) return false;
    SubStockItemSet items;
    m_context->CollectEntries(items);
    CDataLib* lib = m_context->chart ? m_context->chart->GetSubIndexDataLib() : nullptr;
    if (!items.empty() && lib)
        lib->GetValueRange(items, m_firstIndex, m_firstIndex + m_visibleCount, m_minimum, m_maximum, false, false);
    for (const SubStockItem& item : items) {
        // Only ids from 1 up to, but not including, FirstStrategyIndicatorId are looked up. Other
        // items add their line values but no reference lines.
        const tag_INDEXINFO* info = item.indexId > 0 && item.indexId < FirstStrategyIndicatorId
                                        ? CalcInterface::GetIndexInfo(item.indexId)
                                        : nullptr;
        if (!info) continue;
        // The count comes from the record, so it is capped at IndexMaxRefLines before it is used
        // for reading.
        const int count = std::min<int>(info->refLineCount, IndexMaxRefLines);
        for (int i = 0; i < count; ++i) {
            double value;
            // Copying the bytes reads the double correctly whatever its alignment inside the
            // record.
            std::memcpy(&value, reinterpret_cast<const char*>(info->refLines) + i * sizeof(double), sizeof value);
            // One infinite reference line would stretch the range without limit, so such entries
            // are left out.
            if (!std::isfinite(value)) continue;
            m_maximum = std::max(m_maximum, value);
            m_minimum = std::min(m_minimum, value);
        }
    }
    if (m_minimum == DBL_MAX || !std::isfinite(m_minimum) || !std::isfinite(m_maximum)) {
        // No values in the span: the range stays unknown (widening it would reach infinity).
        m_minimum = DBL_MAX;
        m_maximum = -DBL_MAX;
        m_topValue = m_bottomValue = 0;
        return true;
    }
    // A flat series has no height to scale by, so the maximum is raised by the power of ten of the
    // value's size. At 250 the logarithm is about 2.4, the step 100 and the maximum 350. At 0.03
    // the step is 0.01. At exactly 0, where the logarithm is undefined, the step stays 1.
    if (m_maximum < m_minimum + 1e-8 || m_maximum == m_minimum) {
        double step = 1;
        if (std::fabs(m_minimum) > 0) step = std::pow(10.0, std::floor(std::log10(std::fabs(m_minimum))));
        m_maximum = m_minimum + step;
    }
    const int plotHeight = m_plotRect.bottom - m_plotRect.top;
    // Guards the division below against a plot whose margins use up all its height.
    if (plotHeight < 1) {
        m_topValue = m_bottomValue = 0;
    } else {
        // Value per pixel. With a range of 0 to 100 on 200 pixels it is 0.5, so a top margin of 10
        // pixels gives a top value of 105. Top and bottom values thus belong to the edges of the
        // area rectangle, which the coordinate transform covers.
        const double unit = (m_maximum - m_minimum) / plotHeight;
        m_topValue = m_maximum + unit * m_topMargin;
        m_bottomValue = m_minimum - unit * m_bottomMargin;
    }
    if (m_coordTrans) m_coordTrans->SetRange(m_firstIndex, m_positionCount, m_bottomValue, m_topValue);
    return true;
}

// Returns 1 over a title button, 2 elsewhere in the pane and 0 outside it.
int CGraphIndex::HitTestButtons(int, POINT point)
{
    // Button rectangles are kept relative to the title strip, so the point is moved into the
    // strip's coordinates first.
    const POINT inStrip { point.x - m_titleRect.left, point.y - m_titleRect.top };
    if (GraphIndexContains(m_cycleButtonRect, inStrip) || GraphIndexContains(m_listButtonRect, inStrip)) return 1;
    return GraphIndexContains(m_wholeRect, point) ? 2 : 0;
}

bool CGraphIndex::Contains(int, POINT point) { return GraphIndexContains(m_wholeRect, point); }

// Handles the two title buttons. Returning 0 tells the caller that the click hit neither of them.
int CGraphIndex::OnClick(int, POINT point)
{
    const POINT inStrip { point.x - m_titleRect.left, point.y - m_titleRect.top };
    const bool cycle = GraphIndexContains(m_cycleButtonRect, inStrip);
    // The cycle button takes precedence should the two rectangles overlap.
    const bool list = !cycle && GraphIndexContains(m_listButtonRect, inStrip);
    if (!cycle && !list) return 0;
    // The tip is hidden before the indicator changes or the menu opens, so it does not stay up
    // over them.
    if (m_toolTip && m_toolTip->IsShow()) m_toolTip->Hide();
    if (cycle) {
        m_context->CycleNext(m_indicatorName);
    } else {
        m_context->ShowIndicatorMenu(m_titleRect);
    }
    return TitleButtonTook;
}

// Appends the line kit's commands for the cursor position to a menu that may already hold other
// entries. The fetched entries stay in m_menuEntries, because OnMenuCommand needs them to run the
// chosen one.
bool CGraphIndex::BuildMenu(HMENU menu, UINT firstId, std::vector<Json::Value>& items)
{
    if (!menu || !m_drawingView) return false;
    m_menuEntries.clear();
    POINT cursor {};
    GetCursorPos(&cursor);
    const HWND host = m_context->chart ? m_context->chart->GetHostWindow() : HWND();
    if (host) ScreenToClient(host, &cursor);
    Veko::LineKit::gePoint bar(cursor.x - m_areaRect.left, cursor.y - m_areaRect.top);
    // The input is passed as a separate copy because bar also receives the result. Without a
    // transform the position stays in pixels relative to the area.
    if (m_coordTrans) m_coordTrans->Scs2Bar(Veko::LineKit::gePoint(bar.x, bar.y), bar);
    m_drawingView->BuildContextMenu(bar, m_menuEntries);
    for (const Json::Value& entry : m_menuEntries) {
        // The index counts all items in the shared list, not just those added here, which keeps
        // command ids unique. With three items present and a first id of 1000, the next entry gets
        // 1003.
        const UINT index = static_cast<UINT>(items.size());
        Json::Value identity(Json::objectValue);
        // Only the instruction name travels with the menu item. OnMenuCommand uses it to find the
        // full entry again.
        identity[L"Identity"] = entry.get(L"Instruct", Json::Value());
        items.push_back(identity);
        const std::wstring text = entry.get(L"Desc", Json::Value()).asString();
        MENUITEMINFOW info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE | MIIM_STATE;
        info.fType = MFT_STRING;
        info.wID = firstId + index;
        info.dwItemData = index;
        // The cast only satisfies the structure's type, as inserting an item reads the text
        // without writing to it. The string lives until the end of this turn of the loop.
        info.dwTypeData = const_cast<wchar_t*>(text.c_str());
        info.cch = static_cast<UINT>(text.size());
        InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    }
    return !m_menuEntries.empty();
}

// Runs the first remembered entry whose instruction equals the item's identity and returns whether
// one was found. A missing or non-text identity becomes an empty string.
bool CGraphIndex::OnMenuCommand(const Json::Value& item, int)
{
    const std::wstring identity =
        item.isObject() && item.get(L"Identity", Json::Value()).isString() ? item.get(L"Identity", Json::Value()).asString()
                                                                           : std::wstring();
    bool executed = false;
    const auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructs && !m_menuEntries.empty()) {
        for (const Json::Value& entry : m_menuEntries) {
            if (!entry.isObject() || entry.get(L"Instruct", Json::Value()).asString() != identity) continue;
            Veko::Interface::InstructParams params;
            // User data is passed on only when the entry has it, so the instruction can tell
            // absent from empty.
            if (entry.isMember(L"UserData")) params[L"UserData"] = entry.get(L"UserData", Json::Value()).asString();
            instructs->Execute(identity, params, {});
            executed = true;
            break;
        }
    }
    // The entries are dropped whether or not one matched, so each built menu answers at most one
    // command.
    m_menuEntries.clear();
    return executed;
}

// The base call comes first because it computes the bottom and top values that are handed to the
// transform afterwards. Swapping them would leave drawings on the previous scale.
bool CGraphIndex::SetRange(int firstIndex, int positionCount, int visibleCount, double barWidth, double barGap)
{
    const bool result = CGraph::SetRange(firstIndex, positionCount, visibleCount, barWidth, barGap);
    if (m_coordTrans) {
        m_coordTrans->SetRange(m_firstIndex, m_positionCount, m_bottomValue, m_topValue);
        m_coordTrans->m_spacing = m_barGap;
        m_coordTrans->m_barWidth = m_barWidth;
        m_coordTrans->m_dataKey = m_context->GetDataKey();
        m_coordTrans->m_items.clear();
        m_context->CollectEntries(m_coordTrans->m_items);
    }
    return result;
}

// Passes the area rectangle on to the transform, the view and the mouse handler, skipping those
// that do not exist yet. It must run again whenever the rectangles change.
void CGraphIndex::LayOutDrawingTools()
{
    const int width = m_areaRect.right - m_areaRect.left;
    const int height = m_areaRect.bottom - m_areaRect.top;
    if (m_coordTrans) {
        // The sizes are unsigned, so a negative width would turn into a huge one without the
        // clamp.
        m_coordTrans->m_width = static_cast<unsigned>(std::max(width, 0));
        m_coordTrans->m_height = static_cast<unsigned>(std::max(height, 0));
        m_coordTrans->RecalcScale();
    }
    if (m_drawingView) m_drawingView->SetRect(m_areaRect.left, m_areaRect.top, width, height);
    if (m_mouseCapture) {
        // The mouse handler's rectangle is in screen coordinates, unlike the view's, so the corner
        // is converted through the host window.
        POINT corner { m_areaRect.left, m_areaRect.top };
        if (const HWND host = m_context->chart ? m_context->chart->GetHostWindow() : HWND()) ClientToScreen(host, &corner);
        m_mouseCapture->m_rect = RECT { corner.x, corner.y, corner.x + width, corner.y + height };
    }
}

// Loads the transform with everything it needs to map bars and values, including the data library
// that SetRange does not set. The transform must exist, and SetupDrawingTools creates it just
// before calling.
void CGraphIndex::FeedTransform()
{
    m_coordTrans->SetRange(m_firstIndex, m_positionCount, m_bottomValue, m_topValue);
    m_coordTrans->m_dataKey = m_dataKey;
    m_coordTrans->m_items.clear();
    m_context->CollectEntries(m_coordTrans->m_items);
    m_coordTrans->m_lib = m_context->chart ? m_context->chart->GetSubIndexDataLib() : nullptr;
    m_coordTrans->m_spacing = m_barGap;
    m_coordTrans->m_barWidth = m_barWidth;
}

// Tests the title entries first and then each output line, and the first match wins where several
// lines cross. The selection is written only on a hit.
bool CGraphIndex::HitTest(POINT point, ChartSelection& selection)
{
    for (const TitleItem& item : m_titleItems) {
        // Title entries are stored relative to the title strip, so a copy is shifted to pane
        // coordinates before the test.
        RECT moved = item.rect;
        OffsetRect(&moved, m_titleRect.left, m_titleRect.top);
        if (!GraphIndexContains(moved, point)) continue;
        selection = item.selection;
        return true;
    }
    TrendChartI* chart = m_context->chart;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    // The untouched pair of start values means CalcRange found nothing, so there is no scale on
    // which to place a line.
    if (!lib || (m_maximum == -DBL_MAX && m_minimum == DBL_MAX)) return false;
    std::vector<Veko::Utility::VirDate> axis;
    lib->GetTimeAxis(axis);
    std::vector<const SubStockItem*> items;
    m_context->CollectEntryRefs(items);
    for (const SubStockItem* item : items) {
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib->GetSeries(item->key.Stock, bars);
        const int lines = static_cast<int>(QueryIndexInfo(item->resultName)->info.lineCount);
        for (int j = 0; j < lines; ++j) {
            _outputdata* record = nullptr;
            lib->GetOutput(*item, &record, j, nullptr);
            if (!record) continue;
            if (!HitTestOutputLine(point, m_plotRect, m_firstIndex, m_positionCount, 1, axis, bars, barCount, record,
                                   static_cast<int>(record->count), false, m_barWidth, m_barGap, m_minimum, m_maximum))
                continue;
            selection.Reset();
            selection.key = item->key.Stock;
            selection.indicator = item->indexId;
            selection.graphIndex = m_graphNumber;
            selection.name = item->resultName;
            selection.text = OutputLineName(*record);
            selection.outputLine = j;
            return true;
        }
    }
    return false;
}

// Recomputes the rectangles and then builds an off-screen surface of exactly the title's size. A
// title without width or height gets no surface, so m_titleDC may be null.
void CGraphIndex::SetRect(int left, int top, int right, int bottom)
{
    CGraph::SetRect(left, top, right, bottom);
    LayOutDrawingTools();
    // The old surface has to be freed before its handles are overwritten below, or its bitmap and
    // device context would leak.
    FreeTitleSurface();
    const int width = m_titleRect.right - m_titleRect.left;
    const int height = m_titleRect.bottom - m_titleRect.top;
    if (width <= 0 || height <= 0) return;
    const HWND window = m_context->chart ? m_context->chart->GetHostWindow() : HWND();
    HDC windowDC = GetDC(window);
    m_titleDC = CreateCompatibleDC(windowDC);
    // Made compatible with the window rather than with the new memory context, which starts out
    // with a monochrome bitmap and would yield another monochrome one.
    m_titleBitmap = CreateCompatibleBitmap(windowDC, width, height);
    ReleaseDC(window, windowDC);
    if (m_titleDC && m_titleBitmap) m_titleOldBitmap = SelectObject(m_titleDC, m_titleBitmap);
}

// Replaces the pane's drawing view with one for the current data key and indicator. Without the
// line kit service m_drawingView stays empty, and the methods that use it test for that.
void CGraphIndex::SetupDrawingTools()
{
    const auto lineKit = GraphIndexLineKit();
    if (lineKit && m_drawingView) lineKit->ReleaseChartView(m_drawingView);
    m_drawingView = {};
    m_chartKey = m_context->GetIndicatorName();
    if (!lineKit) return;
    lineKit->GetChartKey(m_drawingKey, m_dataKey, m_chartKey);
    Veko::Utility::Handle<Veko::Interface::ChartViewI> view;
    // Transform and mouse handler are created once and then reused by every later view of this
    // pane.
    if (!m_coordTrans) m_coordTrans = Veko::Utility::Handle<CCoordTrans>(new CCoordTrans);
    if (!m_mouseCapture) m_mouseCapture = Veko::Utility::Handle<CLineKitMouseCaptrue>(new CLineKitMouseCaptrue(RECT {}));
    FeedTransform();
    LayOutDrawingTools();
    m_drawingView = lineKit->CreateChartView(view, m_context.get(), m_drawingKey);
    if (!m_drawingView) return;
    // The earlier call ran while there was no view, so this one gives the new view its rectangle.
    LayOutDrawingTools();
    m_drawingView->SetCoordTrans(m_coordTrans);
    Veko::LineKit::StockRecord record;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // If there is no quote item, code, name and precision keep the record's defaults and the view
    // is still set up.
    if (const auto item = quotes ? quotes->GetItemData(m_dataKey.Stock) : nullptr) {
        record.Code = item->VKCode;
        record.Name = item->Name;
        record.Precision = item->Deci;
    }
    std::wstring cycle = CycleTypeToDisplayName(m_dataKey.DataType);
    // The length is bounded by the array size, so a description that fills the array without a
    // terminating zero is still read correctly.
    if (const IndexInfoRecord* info = QueryIndexInfo(m_chartKey))
        cycle += AnsiToWide(info->info.desc, static_cast<int>(strnlen(info->info.desc, sizeof info->info.desc)));
    if (!cycle.empty()) record.IndexPeriod = cycle;
    m_drawingView->SetStockRecord(record);
    m_drawingView->SetMouseCaptureHandler(m_mouseCapture);
    Veko::Utility::Handle<Veko::Interface::ChartViewI> current;
    // Graph number 0 makes its view the current one, but only if none is current yet, so an
    // existing choice is kept.
    if (!lineKit->GetCurrentChartView(current) && m_graphNumber == 0) lineKit->SetCurrentChartView(m_drawingView);
}

// Draws every output line of every item in the pane. Nothing is drawn without a quote item for the
// first stock, since the renderer needs its data.
void CGraphIndex::DrawLines(HDC dc)
{
    std::vector<const SubStockItem*> items;
    m_context->CollectEntryRefs(items);
    TrendChartI* chart = m_context->chart;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    if (items.empty() || !lib) return;
    m_chartKey = m_context->GetIndicatorName();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    m_itemData = quotes ? quotes->GetItemData(items.front()->key.Stock) : nullptr;
    if (!m_itemData) return;
    // All lines of this draw are rendered from one copy of the quote item.
    m_itemSnapshot = *m_itemData;
    std::vector<Veko::Utility::VirDate> axis;
    lib->GetTimeAxis(axis);
    ChartSelection selection;
    const bool hasSelection = chart->GetSubIndexSelection(selection);
    int turn = 0;
    // Pass 0 paints the background kinds of all items and pass 1 the rest, so one item's fill
    // cannot cover another item's line.
    for (int pass = 0; pass < 2; ++pass) {
        for (const SubStockItem* item : items) {
            const Veko::KLineBar* bars = nullptr;
            const int barCount = lib->GetSeries(item->key.Stock, bars);
            const bool current = item->resultName == m_chartKey && item->key == m_dataKey;
            const int lines = static_cast<int>(QueryIndexInfo(item->resultName)->info.lineCount);
            // Stock, indicator name and pane must all match, because the same indicator may be
            // shown in more than one pane.
            const bool selected = hasSelection && GraphIndexSameStock(selection.key, item->key.Stock) &&
                                  selection.name == item->resultName && selection.graphIndex == m_graphNumber;
            for (int j = 0; j < lines; ++j) {
                _outputdata* record = nullptr;
                lib->GetOutput(*item, &record, j, nullptr);
                if (!record) continue;
                const int kind = record->kind;
                // Skips records that belong to the other pass. Kind 13 is drawn in pass 0 and kind
                // 0 in pass 1.
                if ((pass == 0) != GraphIndexIsBackground(kind)) continue;
                int colour = record->colour;
                if (pass == 1) {
                    if (record->width == 0 && HiddenAtWidthZero(kind)) continue;
                    if (!PassesAlertEdge(*lib, *item, j, *record)) continue;
                    // A line without its own colour (-1) takes the next palette colour, and a set
                    // range flag replaces even a fixed one. The turn advances only when a palette
                    // colour is used, so lines coloured -1, fixed, -1 get palette entries 0 and 1
                    // around the fixed one.
                    if ((TakesLinePaletteColour(kind) && colour == -1) || item->rangeFlag ||
                        (item->kind == 2 && colour == -1 && kind != 12 && kind != 17))
                        colour = PaletteColour(turn++);
                }
                // Starts from a blank context for each record so that no setting carries over from
                // the previous line.
                m_renderContext = FormulaDrawContext {};
                m_renderContext.visibleCount = m_visibleCount;
                m_renderContext.firstIndex = m_drawFrom;
                m_renderContext.originIndex = 0;
                m_renderContext.scaleKind = 1;
                m_renderContext.gap = m_barGap;
                m_renderContext.bodyWidth = m_barWidth;
                m_renderContext.minimum = m_minimum;
                m_renderContext.maximum = m_maximum;
                m_renderContext.selected = selected ? 1 : 0;
                // Only the pane's own indicator on its own data key gets the labels at its
                // extremes.
                m_renderContext.extremesLabels = current ? 1 : 0;
                m_renderContext.decimals = 2;
                FormulaOutputRenderer(dc, colour, record->width, record, bars, barCount, axis, m_itemSnapshot,
                                      m_renderContext, m_plotRect);
            }
        }
    }
}

// Puts the original bitmap back before deleting, because a bitmap cannot be freed while selected.
// Clearing the handles lets this be called again without deleting twice.
void CGraphIndex::FreeTitleSurface()
{
    if (m_titleDC) {
        if (m_titleOldBitmap) SelectObject(m_titleDC, m_titleOldBitmap);
        DeleteDC(m_titleDC);
    }
    if (m_titleBitmap) DeleteObject(m_titleBitmap);
    m_titleDC = {};
    m_titleBitmap = {};
    m_titleOldBitmap = {};
}

void CGraphIndex::FreeLineSurface()
{
    // The context goes first, since a bitmap still selected into it could not be deleted.
    if (m_lineDC) DeleteDC(m_lineDC);
    if (m_lineBitmap) DeleteObject(m_lineBitmap);
    m_lineDC = {};
    m_lineBitmap = {};
}

// Flattens the pane's lines into plain numbers, and returns true only if every line can be drawn
// bar by bar in separate columns. On false the vectors may hold a partial result and should not be
// used.
bool CGraphIndex::LineValues(std::vector<double>& values, std::vector<int>& lines, int& maxWidth)
{
    values.clear();
    lines.clear();
    maxWidth = 1;
    std::vector<const SubStockItem*> items;
    m_context->CollectEntryRefs(items);
    TrendChartI* chart = m_context->chart;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    // Smoothed lines are excluded here, and so is a pane that holds the current selection just
    // below.
    if (items.empty() || !lib || GetUIPropertyMgr()->settings.antiAlias) return false;
    ChartSelection selection;
    if (chart->GetSubIndexSelection(selection) && selection.graphIndex == m_graphNumber) return false;
    std::vector<Veko::Utility::VirDate> axis;
    lib->GetTimeAxis(axis);
    for (const SubStockItem* item : items) {
        const IndexInfoRecord* info = QueryIndexInfo(item->resultName);
        if (!info) return false;
        // Bar i at axis position i: a drawing from a later position pairs them as a full one.
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib->GetSeries(item->key.Stock, bars);
        if (!bars || barCount != static_cast<int>(axis.size())) return false;
        for (int i = 0; i < barCount; ++i) {
            // The bar's time at its offset 0, read by value (the record is packed).
            Veko::Utility::VirDate at;
            std::memcpy(static_cast<void*>(&at), reinterpret_cast<const char*>(bars + i), sizeof at);
            if (!(at == axis[static_cast<std::size_t>(i)])) return false;
        }
        for (int j = 0; j < static_cast<int>(info->info.lineCount); ++j) {
            _outputdata* record = nullptr;
            lib->GetOutput(*item, &record, j, nullptr);
            if (!record) continue;
            // Curves in a solid pen and sticks place each bar in its own column; other kinds
            // reach across bars (texts, fills, dashes, extremes).
            const int kind = record->kind;
            if (kind != 0 && kind != 3 && kind != 6 && kind != 1 && kind != 29) return false;
            // Five numbers per record: kind, colour, width, value count and range flag. The colour
            // is stored before any palette choice, so -1 stays -1, and the flag shows whether the
            // palette would replace it.
            lines.insert(lines.end(), { kind, static_cast<int>(record->colour), record->width,
                                        static_cast<int>(record->count), item->rangeFlag ? 1 : 0 });
            maxWidth = std::max<int>(maxWidth, record->width);
            // Each position adds exactly one value, even an empty one, so the counts in lines are
            // enough to split the flat list by record.
            for (std::uint32_t i = 0; i < record->count; ++i) {
                const CalcParam* value = GetOutputValue(record, 0, static_cast<int>(i));
                const double v = value && value->type != CalcParam::Empty ? CalcParamToDouble(*value)
                                                                          : std::numeric_limits<double>::quiet_NaN();
                // Empty and infinite results all become NaN, which is not equal even to itself, so
                // a plain comparison of two lists would always report a difference there.
                values.push_back(std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN());
            }
        }
    }
    return !lines.empty();
}
