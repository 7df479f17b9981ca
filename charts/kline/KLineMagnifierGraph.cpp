/*
 * Connects the price magnifier with the K-line window: it supplies the lens with rectangles,
 * colours, a DC and instrument data, and turns a click in the lens into a price. Screen rows
 * become prices through the main layer's rectangle and value range, then snap to the instrument's
 * tick. OnPick builds on both steps, hands the price to the trade lines and closes the lens. The
 * accessors that read the window return an empty or neutral value when it is null.
 */
#include "charts/kline/KLineMagnifierGraph.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "charts/common/MemDC.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/Magnifier.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace {

int KLineMagnifierRowHeight()
{
    // Computed once, so a later change of scale does not alter it. The cast truncates: a scale of
    // 1.5 gives 25, not 25.5.
    static const int height = static_cast<int>(17 * GetDpiScaleY());
    return height;
}

}  // namespace

KLineMagnifierGraph::KLineMagnifierGraph(CKLineWindowSingleGraph* window)
    : m_window(window)
{
    m_rowStep = KLineMagnifierRowHeight();
}

Veko::STKPTR KLineMagnifierGraph::GetStockKey()
{
    if (m_window) return m_window->m_dataKey.Stock;
    Veko::STKPTR none(-1, L"");
    none.Market = -1;
    none.Serial = -1;
    return none;
}

// Returns 0 when no price can be worked out. With a rectangle from 100 to 300 and a range of 10 to
// 20, y 150 is 0.75 of the way up, so 17.5; with reversed coordinates it is 12.5.
double KLineMagnifierGraph::YToPrice(int y)
{
    if (!m_window || m_window->m_graphs.empty() || !m_window->m_graphs[0]) return 0;
    KLineGraphLayerI* main = m_window->m_graphs[0];
    const RECT rect = main->GetRect();
    double low = 0;
    double high = 0;
    if (!main->GetValueRange(low, high)) return 0;
    if (!std::isfinite(low) || !std::isfinite(high) || std::fabs(low) == DBL_MAX || std::fabs(high) == DBL_MAX) return 0;
    const int height = rect.bottom - rect.top;
    if (height <= 0) return 0;
    const double fraction = m_window->IsReverseCoord() ? double(y - rect.top) / height : double(rect.bottom - y) / height;
    // On the logarithmic scale, equal distances are equal ratios: halfway between 10 and 1000 is
    // 100, not 505. Bounds of zero or below have no logarithm and take the linear path.
    if (m_window->GetCoordSystem() == 2 && low > 0 && high > 0) {
        const double a = std::log10(low);
        return std::pow(10.0, a + (std::log10(high) - a) * fraction);
    }
    return low + (high - low) * fraction;
}

double KLineMagnifierGraph::NearestTick(double price)
{
    if (!m_window || !m_window->m_priceTickOf) return price;
    const double tick = m_window->m_priceTickOf(m_window->m_dataKey.Stock);
    if (!(tick > 1e-8)) return price;
    // Rounds halves away from zero on both sides. With a tick of 0.5, 10.3 gives trunc(20.6 + 0.5)
    // = 21 ticks, 10.5; -10.3 gives -10.5.
    return price > 0 ? tick * std::trunc(price / tick + 0.5) : tick * std::trunc(price / tick - 0.5);
}

double KLineMagnifierGraph::GetCursorPrice()
{
    if (!m_window) return 0;
    return NearestTick(YToPrice(m_window->m_cursorPoint.y));
}

std::shared_ptr<Veko::BaseItemData> KLineMagnifierGraph::GetStockInfo()
{
    return m_window ? m_window->m_itemData : nullptr;
}

// The client area moved to the origin: left 50 and right 850 become 0 and 800. GetPlotRect, by
// contrast, keeps the layer's own coordinates.
void KLineMagnifierGraph::GetMainRect(RECT* rect)
{
    if (!rect) return;
    *rect = RECT {};
    if (!m_window) return;
    const RECT& c = m_window->m_rcClient;
    *rect = RECT { 0, 0, c.right - c.left, c.bottom - c.top };
}

void KLineMagnifierGraph::GetPlotRect(RECT* rect)
{
    if (!rect) return;
    *rect = RECT {};
    if (m_window && !m_window->m_graphs.empty() && m_window->m_graphs[0]) *rect = m_window->m_graphs[0]->GetRect();
}

HDC KLineMagnifierGraph::GetViewDC() { return m_window && m_window->m_memDC ? m_window->CleanChartDC() : HDC(); }

COLORREF KLineMagnifierGraph::GetGridColor() { return GetUIPropertyMgr()->colors.axisLine; }

COLORREF KLineMagnifierGraph::GetBkColor() { return GetUIPropertyMgr()->colors.background; }

CBaseUI* KLineMagnifierGraph::GetGraph() { return m_window; }

// Acts only while the lens is active and a pick is pending. The row at the lens centre stands for
// the price there, and the other rows are whole ticks away from it.
void KLineMagnifierGraph::OnPick(POINT point)
{
    if (!m_window || !m_window->m_magnifier || !m_window->m_magnifier->IsActive() || !m_window->m_magnifierPending)
        return;
    const int centreY = m_window->m_magnifier->GetPoint().y;
    const double tick = m_window->m_priceTickOf ? m_window->m_priceTickOf(m_window->m_dataKey.Stock) : 0;
    const double centre = NearestTick(YToPrice(centreY));
    int chosen = 0;
    const bool found = NearestMagnifierRow(centreY, m_rowStep, point.y, chosen);
    // Shared ending for a pick and a miss, run after the lens is closed in both cases.
    const auto finish = [this] {
        m_window->m_leftDown = false;
        ReleaseCapture();
        m_window->m_magnifierPending = false;
        m_window->RepaintAll();
    };
    if (!found) {
        zrgraph::ShowFlushMsgBox(L"请在放大镜内进行此操作。");
        zrgraph::EndDrawLineOrder(true);
        if (m_window->m_tradeLines) m_window->m_tradeLines->SelectLine();
        ClipCursor(nullptr);
        if (const HWND host = m_window->GetHost() ? m_window->GetHost()->hwnd : HWND()) SetFocus(host);
        m_window->m_magnifier->Close();
        finish();
        return;
    }
    // Positive rows lie below the centre and lower the price: centre 10.5, tick 0.5 and row 2 give
    // 9.5. Snapping again removes floating-point residue. Without a usable tick, each row yields
    // the centre price.
    const double price = NearestTick(centre - chosen * (tick > 1e-8 ? tick : 0));
    // Without the contract's item record nothing is handed on and the lens stays open.
    if (!m_window->m_itemData) return;
    HandOnPickedPrice(m_window->m_tradeLines, price, m_window->m_mainUnitFactor);
    m_window->m_magnifier->Close();
    finish();
}
