/*
 * Serves a price magnifier laid over a tick chart: it supplies the chart's rectangles, colours and
 * contract, and converts pixel rows to prices. The chart-based getters read the pointer given at
 * construction and answer with a neutral value when it is null. A click in the lens reaches
 * OnPick, which counts rows from the lens centre, snaps the result to the contract's tick, hands
 * the price on and closes the lens.
 */
#include "charts/tradelines/TickMagnifierGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tick/TickGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/Magnifier.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

CTickMagnifierGraph::CTickMagnifierGraph(CTickGraph* chart) : m_chart(chart)
{
    m_rowStep = static_cast<int>(17 * GetDpiScaleX());
}

Veko::STKPTR CTickMagnifierGraph::GetStockKey()
{
    if (m_chart) return m_chart->Contract();
    Veko::STKPTR none(-1, L"");
    none.Market = -1;
    none.Serial = -1;
    return none;
}

double CTickMagnifierGraph::YToPrice(int y)
{
    if (!m_chart) return 0;
    const float value = m_chart->Model().YToValue(y, false);
    // Written as a negated test so that NaN, which fails every comparison, also ends here and not
    // in a price.
    if (!(value >= 0)) return 0;
    double price = value / m_chart->GetPriceRate();
    const double factor = m_chart->UnitRate();
    if (std::fabs(factor - 1) > 1e-8) price *= factor;
    return price;
}

double CTickMagnifierGraph::GetCursorPrice()
{
    CMagnifierI* lens = m_chart ? m_chart->Magnifier() : nullptr;
    if (!lens) return 0;
    return CMagnifier::SnapToTick(YToPrice(lens->GetPoint().y), zrgraph::GetContractPriceTick(GetStockKey()));
}

std::shared_ptr<Veko::BaseItemData> CTickMagnifierGraph::GetStockInfo() { return m_chart ? m_chart->Item() : nullptr; }

void CTickMagnifierGraph::GetMainRect(RECT* rect)
{
    if (!rect) return;
    *rect = RECT {};
    if (!m_chart) return;
    const TickChartModel& model = m_chart->Model();
    *rect = m_chart->PriceAreaRect();
    // The main rectangle reaches down over the volume area; GetPlotRect calls this and then cuts
    // the bottom back to the price area.
    rect->bottom = std::max(model.priceArea.bottom, model.volumeArea.bottom);
}

void CTickMagnifierGraph::GetPlotRect(RECT* rect)
{
    if (!rect) return;
    GetMainRect(rect);
    if (m_chart) rect->bottom = m_chart->PriceAreaRect().bottom;
}

COLORREF CTickMagnifierGraph::GetGridColor() { return GetUIPropertyMgr()->colors.axisLine; }

COLORREF CTickMagnifierGraph::GetBkColor() { return GetUIPropertyMgr()->colors.background; }

CBaseUI* CTickMagnifierGraph::GetGraph() { return m_chart; }

void CTickMagnifierGraph::OnPick(POINT point)
{
    CMagnifierI* lens = m_chart ? m_chart->Magnifier() : nullptr;
    if (!lens || !lens->IsActive() || m_chart->Contract().MarketID < 0) return;
    const Veko::STKPTR key = m_chart->Contract();
    const double tick = zrgraph::GetContractPriceTick(key);
    const int centreY = lens->GetPoint().y;
    const double centre = CMagnifier::SnapToTick(YToPrice(centreY), tick);
    TradeLineMgrI* lines = m_chart->TradeLines();
    int row = 0;
    // A click that matches no row abandons the pick: the drawn order ends, the cursor is freed and
    // focus goes back to the chart before the lens closes.
    if (!NearestMagnifierRow(centreY, m_rowStep, point.y, row)) {
        zrgraph::ShowFlushMsgBox(L"请在放大镜内进行此操作。");
        zrgraph::EndDrawLineOrder(true);
        if (lines) lines->SelectLine();
        ClipCursor(nullptr);
        if (m_chart->GetHost() && m_chart->GetHost()->hwnd) SetFocus(m_chart->GetHost()->hwnd);
        lens->Close();
        m_chart->Repaint();
        return;
    }
    // Rows below the centre carry positive numbers and lower prices: centre 100, tick 0.5 and row
    // 3 give 98.5. A tick that is not finite or not above 1e-8 makes the step 0, so any row gives
    // the centre price.
    const double price = CMagnifier::SnapToTick(centre - row * (std::isfinite(tick) && tick > 1e-8 ? tick : 0), tick);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !quotes->GetItemData(key)) return;
    HandOnPickedPrice(lines, price, m_chart->UnitRate());
    lens->Close();
    m_chart->Repaint();
}
