#include "TrendDataWindow.h"

#include "charts/common/InstrumentTests.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/format.h"
#include "sdk/util/DpiScale.h"

namespace {

CursorBarItem DataWindowRow(const wchar_t* title, const std::wstring& value)
{
    return CursorBarItem { { L"Title", title }, { L"Value1", value } };
}

std::wstring DataWindowNumber(double value, int decimals)
{
    // "%-8.2f" for two decimals.
    const std::wstring format = platform::FormatW(L"%%-8.%df", decimals < 0 ? 0 : decimals);
    return platform::FormatW(format.c_str(), value);
}

}  // namespace

void TrendDataWindowOwner::GetQueryRows(int, int, std::vector<CursorBarItem>& out)
{
    out.clear();
    if (!m_chart.m_coordinate) return;
    const Veko::Utility::VirDate time = m_chart.m_cursorTime;
    Veko::Utility::VirDate day = time;
    day.ClearTime();
    const TrendDay* found = m_chart.m_coordinate->m_model.FindDay(day);
    if (!found) return;
    const int n = std::min<int>(found->count, static_cast<int>(found->pricePoints.size()));
    for (int i = 0; i < n; ++i) {
        const TrendScreenPoint& point = found->pricePoints[static_cast<std::size_t>(i)];
        if (point.time.Hour != time.Hour || point.time.Minute != time.Minute || point.time.Day != time.Day) continue;
        const int decimals = m_chart.m_priceDecimals;
        out.push_back(DataWindowRow(L"时间", platform::FormatW(L"%02d-%02d %02d:%02d", point.time.Month, point.time.Day,
                                                            point.time.Hour, point.time.Minute)));
        out.push_back(DataWindowRow(L"价格", DataWindowNumber(point.close, decimals)));
        if (i < static_cast<int>(found->averagePoints.size()) && HasAveragePriceLine(m_chart.m_stock))
            out.push_back(DataWindowRow(L"均价", DataWindowNumber(found->averagePoints[static_cast<std::size_t>(i)].value,
                                                               decimals)));
        out.push_back(DataWindowRow(L"成交量", DataWindowNumber(point.volume, 0)));
        if (HasOpenInterest(m_chart.m_stock))
            out.push_back(DataWindowRow(L"持仓量", DataWindowNumber(static_cast<double>(point.openInterest), 0)));
        return;
    }
}

Veko::STKPTR TrendDataWindowOwner::GetItemKey() { return m_chart.m_stock; }

int TrendDataWindowOwner::GetLabelLineHeight() { return m_chart.m_dataTitleHeight; }

int TrendDataWindowOwner::GetValueLineHeight() { return m_chart.m_dataValueHeight; }

int TrendDataWindowOwner::GetQueryWindowWidth() { return ScaleX(94); }

void TrendDataWindowOwner::PlaceQueryWindow()
{
    if (!m_chart.m_coordinate) return;
    const RECT plot = m_chart.m_coordinate->GetPlotRect();
    const RECT* at = m_chart.GetRect();
    const int width = m_queryRect.right - m_queryRect.left;
    const int height = m_queryRect.bottom - m_queryRect.top;
    m_queryRect.left = at->left + plot.left + 2;
    m_queryRect.top = at->top + plot.top + m_chart.m_coordinate->m_titleHeight + 2;
    m_queryRect.right = m_queryRect.left + width;
    m_queryRect.bottom = m_queryRect.top + height;
}

void TrendDataWindowOwner::Repaint() { m_chart.Invalidate(); }
