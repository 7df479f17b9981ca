/*
 * Connects the line drawing service to a trend chart: it owns one chart view, keeps that view's
 * coordinates in step with the pane and passes mouse, key and paint calls on to it. SetTrendData
 * fills m_lib, whose time axis gives Refresh the bar count. Refresh makes a new view when the data
 * key changes and otherwise only lays out again when the rectangle or the axis length has changed.
 * LayOut and SetLayout then carry the bar sizes, price range and pixel size into m_coordTrans,
 * which Forward uses to turn mouse points into bar coordinates. OnDestroyElement hands the view
 * back to the service.
 */
#include "charts/trendindex/DrawLine.h"

#include <algorithm>

#include "charts/common/CoordTrans.h"
#include "charts/common/LineKitMouseCapture.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/TrendBarLayout.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"


// The service is looked up at each use and may be missing, so callers test the result.
auto DrawLineKit() { return Veko::Kernel::GetNamedService<Veko::Interface::LineKitSvcI, L"LineKitSvr">(); }

CDrawLine::CDrawLine(ElementHost* host, CBaseUI* parent)
    : CBaseUI(host, parent), m_context(new CGraphContext(nullptr))
{
}

CDrawLine::~CDrawLine() = default;

void CDrawLine::SetChart(TrendChartI* chart)
{
    // A plain pointer is stored, so the chart must outlive its use here or be replaced through
    // another SetChart call.
    if (m_context) m_context->chart = chart;
}

void CDrawLine::PriceBounds(double& minimum, double& maximum)
{
    // Both bounds stay 0 when the chart, its item or its price range is missing. Otherwise the
    // whole-number prices are divided by the rate: 1050 with a rate of 100 becomes 10.5.
    minimum = maximum = 0;
    TrendChartI* chart = m_context ? m_context->chart : nullptr;
    if (!chart) return;
    const auto item = chart->GetChartItemData();
    int lowest = 0, highest = 0;
    if (!item || !chart->GetPriceRange(lowest, highest)) return;
    // A rate of 0 is read as 1.
    const double rate = item->PriceRate > 0 ? item->PriceRate : 1;
    minimum = lowest / rate;
    maximum = highest / rate;
}

RECT CDrawLine::ScreenRect()
{
    // Starts from the element's own origin, since RectToHost adds the offset to the host. Without
    // a host window the result stays in host coordinates.
    RECT rect { 0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top };
    RectToHost(&rect);
    const HWND window = m_host ? m_host->hwnd : HWND();
    POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
    if (window) {
        ::ClientToScreen(window, &corners[0]);
        ::ClientToScreen(window, &corners[1]);
    }
    return RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}

void CDrawLine::Refresh()
{
    const auto lineKit = DrawLineKit();
    if (!lineKit || !m_context) return;
    const Veko::DataKey key = m_context->GetDataKey();
    std::vector<Veko::Utility::VirDate> axis;
    const int axisSize = m_lib.GetTimeAxis(axis);
    // SetLayout sets m_firstBar to 0, so a negative value means that nothing has been laid out
    // yet, and the key then counts as new even if it is equal.
    const bool sameKey = key == m_dataKey && m_firstBar >= 0;
    // The price range is not part of this test; when only prices move, UpdateRange has to carry
    // them over.
    if (sameKey && ::EqualRect(&m_rect, &m_laidOutRect) && axisSize == m_laidOutAxisSize) return;
    if (!sameKey) {
        // The old view goes before the new one is made, so the service never holds two.
        if (m_view) lineKit->ReleaseChartView(m_view);
        m_view = {};
        if (!m_coordTrans) m_coordTrans = Veko::Utility::Handle<CCoordTrans>(new CCoordTrans);
        if (!m_mouseCapture) m_mouseCapture = Veko::Utility::Handle<CLineKitMouseCaptrue>(new CLineKitMouseCaptrue(ScreenRect()));
        lineKit->GetChartKey(m_chartKey, key, L"Trend");
        Veko::Utility::Handle<Veko::Interface::ChartViewI> made;
        m_view = lineKit->CreateChartView(made, m_context->chart, m_chartKey);
        if (m_view) {
            m_view->SetCoordTrans(m_coordTrans);
            Veko::LineKit::StockRecord record;
            record.IndexPeriod = L"分时";
            const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
            if (const auto item = quotes ? quotes->GetItemData(key.Stock) : nullptr) {
                record.Code = item->VKCode;
                record.Name = item->Name;
                record.Precision = item->Deci;
            }
            m_view->SetStockRecord(record);
            m_view->SetMouseCaptureHandler(m_mouseCapture);
            Veko::Utility::Handle<Veko::Interface::ChartViewI> current;
            // A new view does not push aside one that is already current. Forward makes this view
            // current once the mouse is used on it.
            if (!lineKit->GetCurrentChartView(current)) lineKit->SetCurrentChartView(m_view);
        }
    }
    // The key and axis length must be stored before LayOut, which reads the trading minutes for
    // m_dataKey.Stock and takes its bar count from m_laidOutAxisSize.
    m_dataKey = key;
    m_laidOutAxisSize = axisSize;
    LayOut();
}

void CDrawLine::LayOut()
{
    m_laidOutRect = m_rect;
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const int minutes = time ? time->GetTradingMinutes(m_dataKey.Stock) : 0;
    const int width = m_rect.right - m_rect.left;
    const TrendBarLayout bars = LayOutTrendBars(width, minutes);
    // Without trading minutes there is nothing to lay the bars out on.
    if (!bars.valid) return;
    const int n = m_laidOutAxisSize > 0 ? m_laidOutAxisSize : 0;
    SetLayout(n, n, bars.barWidth, bars.spacing);
    if (m_view) m_view->SetRect(m_rect.left, m_rect.top, width, m_rect.bottom - m_rect.top);
}

void CDrawLine::SetLayout(int count, int secondCount, double barWidth, double spacing)
{
    m_firstBar = 0;
    m_barCount = count;
    m_secondCount = secondCount;
    m_barWidth = barWidth;
    m_spacing = spacing;
    if (!m_coordTrans) return;
    double minimum = 0, maximum = 0;
    PriceBounds(minimum, maximum);
    m_coordTrans->SetRange(0, count, minimum, maximum);
    m_coordTrans->m_dataKey = m_dataKey;
    // No items: the anchors of the bridge's drawings never snap to a line.
    m_coordTrans->m_items.clear();
    // A rectangle with its edges reversed gives a negative size, and a cast to unsigned would turn
    // -5 into more than four billion; such sizes become 0.
    m_coordTrans->m_width = static_cast<unsigned>(std::max<LONG>(0, m_rect.right - m_rect.left));
    m_coordTrans->m_height = static_cast<unsigned>(std::max<LONG>(0, m_rect.bottom - m_rect.top));
    m_coordTrans->RecalcScale();
    m_coordTrans->m_lib = &m_lib;
    m_coordTrans->m_barWidth = barWidth;
    m_coordTrans->m_spacing = spacing;
}

void CDrawLine::UpdateRange()
{
    if (!m_coordTrans) return;
    double minimum = 0, maximum = 0;
    PriceBounds(minimum, maximum);
    // Only the range is renewed; the bar count and sizes stay as SetLayout left them.
    m_coordTrans->SetRange(m_firstBar, m_barCount, minimum, maximum);
}

void CDrawLine::SetTrendData(const std::vector<const Veko::TrendPoint*>& days, const std::vector<int>& counts,
                             std::uint8_t flag)
{
    if (!m_context) return;
    const Veko::DataKey key = m_context->GetDataKey();
    // The series must be loaded before their times are collected, since both steps work on m_lib.
    // Refresh picks up the new axis length the next time it runs.
    m_lib.LoadTrendSeries(days, counts, key, flag);
    m_lib.CollectSeriesTimes(key.Stock);
}

int CDrawLine::Forward(int (Veko::Interface::ChartViewI::*call)(UINT, const Veko::LineKit::gePoint&), UINT flags,
                       POINT point)
{
    if (!m_view) return 0;
    if (const auto lineKit = DrawLineKit()) lineKit->SetCurrentChartView(m_view);
    // The point is first made relative to the pane: with the pane at 40,100 a click at 55,130
    // becomes 15,30. Scs2Bar gets a copy as its input because it writes its result into bar;
    // without a transform the pixels go through unchanged.
    Veko::LineKit::gePoint bar(point.x - m_rect.left, point.y - m_rect.top);
    if (m_coordTrans) m_coordTrans->Scs2Bar(Veko::LineKit::gePoint(bar.x, bar.y), bar);
    return ((*m_view).*call)(flags, bar);
}

int CDrawLine::OnLButtonDown(UINT flags, POINT point) { return Forward(&Veko::Interface::ChartViewI::OnLButtonDown, flags, point); }
int CDrawLine::OnLButtonUp(UINT flags, POINT point) { return Forward(&Veko::Interface::ChartViewI::OnLButtonUp, flags, point); }
int CDrawLine::OnRButtonDown(UINT flags, POINT point) { return Forward(&Veko::Interface::ChartViewI::OnRButtonDown, flags, point); }
int CDrawLine::OnRButtonUp(UINT flags, POINT point) { return Forward(&Veko::Interface::ChartViewI::OnRButtonUp, flags, point); }
int CDrawLine::OnMouseMove(UINT flags, POINT point) { return Forward(&Veko::Interface::ChartViewI::OnMouseMove, flags, point); }

int CDrawLine::OnLButtonDblClk(UINT flags, POINT point)
{
    // Only a view busy with a drawing takes the double click.
    if (!m_view || m_view->IsIdle()) return 0;
    return m_view->OnLButtonDblClk(flags, point);
}

int CDrawLine::OnKeyDown(UINT key, UINT, UINT)
{
    if (!m_view) return 0;
    const int answer = m_view->OnKeyDown(key, 1);
    // Delete answered with 1 in the upper half ends the drawing under way.
    if (key == 0x2E && (static_cast<unsigned>(answer) >> 16) == 1) m_view->SetMouseCapture(false);
    // The view's answer is cut down to handled or not, so an answer of 0x00010000, whose lower
    // half is empty, still counts as handled.
    return answer != 0 ? 1 : 0;
}

bool CDrawLine::Paint(HDC dc, const RECT*)
{
    if (!m_view) return false;
    if (m_coordTrans) {
        // The scale is recalculated only when its type has changed, while the reversed state is
        // read from the chart at each paint, so a flip shows without a new layout.
        if (m_coordTrans->m_scaleType != m_scaleType) {
            m_coordTrans->m_scaleType = m_scaleType;
            m_coordTrans->RecalcScale();
        }
        TrendChartI* chart = m_context ? m_context->chart : nullptr;
        m_coordTrans->m_inverted = chart && chart->IsReversed();
    }
    m_view->Draw(dc);
    return true;
}

void CDrawLine::SetPos(int x, int y, int width, int height)
{
    // The base call comes first because ScreenRect and SetRect below read m_rect. m_laidOutRect is
    // left alone, so the next Refresh sees the difference and works out the bar widths again.
    CBaseUI::SetPos(x, y, width, height);
    if (m_coordTrans) {
        m_coordTrans->m_width = static_cast<unsigned>(std::max(0, width));
        m_coordTrans->m_height = static_cast<unsigned>(std::max(0, height));
        m_coordTrans->RecalcScale();
    }
    if (!m_view) return;
    // The capture handler is given its screen rectangle when it is made, so a move or resize needs
    // a new one, which the view must then be told about.
    m_mouseCapture = Veko::Utility::Handle<CLineKitMouseCaptrue>(new CLineKitMouseCaptrue(ScreenRect()));
    m_view->SetRect(m_rect.left, m_rect.top, width, height);
    m_view->SetMouseCaptureHandler(m_mouseCapture);
}

int CDrawLine::OnDestroyElement()
{
    // With the context gone, later calls to Refresh, SetChart and SetTrendData return without
    // doing anything, so no new view can be made during teardown.
    m_context.reset();
    if (m_view)
        if (const auto lineKit = DrawLineKit()) lineKit->ReleaseChartView(m_view);
    m_view = {};
    return 0;
}
