#include "charts/tradelines/TradeLineGraphKLine.h"

#include <cmath>

#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/CMagnifierI.h"

namespace {

KLineGraphLayerI* TradeLineKLineMainLayer(CKLineWindowSingleGraph* chart)
{
    return chart && !chart->m_graphs.empty() ? chart->m_graphs[0] : nullptr;
}

}  // namespace

// The lines are converted over the main layer's whole rectangle with the range the chart maps
// the mouse over (its title strip included), so rows count from that rectangle's top: the
// conversion adds one row to the offset. The title's height here put every line that many
// rows below its price.
int CTradeLineGraphKLine::GetTopOffset()
{
    KLineGraphLayerI* layer = TradeLineKLineMainLayer(m_chart);
    return layer ? layer->GetRect().top - 1 : 0;
}

void CTradeLineGraphKLine::GetMainRect(RECT* rect)
{
    if (!rect) return;
    KLineGraphLayerI* layer = TradeLineKLineMainLayer(m_chart);
    *rect = layer ? layer->GetRect() : RECT {};
}

void CTradeLineGraphKLine::GetMainRectOnScreen(RECT* rect)
{
    if (!rect) return;
    GetMainRect(rect);
    if (m_chart) m_chart->RectToScreen(rect);
}

HWND CTradeLineGraphKLine::GetHwnd() { return m_chart && m_chart->GetHost() ? m_chart->GetHost()->hwnd : HWND(); }

void CTradeLineGraphKLine::GetCursorPriceText(std::wstring& text)
{
    if (m_chart) text = m_chart->m_cursorPriceText;
}

std::shared_ptr<Veko::BaseItemData> CTradeLineGraphKLine::GetStockInfo() { return m_chart ? m_chart->m_itemData : nullptr; }

Veko::STKPTR CTradeLineGraphKLine::GetStockKey() { return m_chart ? m_chart->m_dataKey.Stock : Veko::STKPTR(); }

double CTradeLineGraphKLine::GetPriceFactor()
{
    // A chart that never set a factor shows its prices as they are.
    const double factor = m_chart ? m_chart->GetPriceFactor() : 1.0;
    return factor == 0 || !std::isfinite(factor) ? 1.0 : factor;
}

bool CTradeLineGraphKLine::IsShowOrderLines() { return GetUIPropertyMgr()->settings.showOrderLines; }
bool CTradeLineGraphKLine::IsShowPositionLines() { return GetUIPropertyMgr()->settings.showPositionLines; }
bool CTradeLineGraphKLine::IsShowPositionProfit() { return GetUIPropertyMgr()->settings.positionProfitLoss; }
bool CTradeLineGraphKLine::IsShowConditionLines() { return GetUIPropertyMgr()->settings.conditionOrderLines; }
bool CTradeLineGraphKLine::IsShowStopLines() { return GetUIPropertyMgr()->settings.stopLines; }
bool CTradeLineGraphKLine::IsShowAlarmLines() { return GetUIPropertyMgr()->settings.alarmLines; }

void CTradeLineGraphKLine::CloseMagnifier()
{
    if (m_chart && m_chart->m_magnifier) m_chart->m_magnifier->Close();
}

void CTradeLineGraphKLine::GetAxisLabelRect(RECT* rect)
{
    if (!rect) return;
    *rect = RECT {};
    KLineGraphLayerI* layer = TradeLineKLineMainLayer(m_chart);
    if (!layer) return;
    const RECT main = layer->GetRect();
    const RECT column = m_chart->m_valueAxisColumn;
    const QuoteSettings& settings = GetUIPropertyMgr()->settings;
    *rect = RECT { column.left, main.top, column.right, main.bottom };
    // No value axis: a strip of no width at the right edge.
    if (settings.hidePriceAxis || column.right <= column.left) rect->left = rect->right = main.right;
}

// The layers draw their labels on the chart's picture, where the lines draw too.
std::vector<RECT> CTradeLineGraphKLine::GetAxisValueLabels()
{
    std::vector<RECT> labels;
    if (!m_chart) return labels;
    for (KLineGraphLayerI* layer : m_chart->m_graphs) {
        if (!layer) continue;
        const std::vector<RECT> boxes = layer->GetAxisLabelBoxes();
        labels.insert(labels.end(), boxes.begin(), boxes.end());
    }
    return labels;
}

bool CTradeLineGraphKLine::IsShowLineDetails() { return m_chart && m_chart->m_showDrawingDetails; }

bool CTradeLineGraphKLine::IsInvertedAxis() { return m_chart && m_chart->IsReverseCoord(); }

CBaseUI* CTradeLineGraphKLine::GetGraph() { return m_chart; }

double CTradeLineGraphKLine::GetMagnifierPrice() { return m_chart ? m_chart->GetMagnifierPrice() : 0; }
