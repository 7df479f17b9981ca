#include "charts/trend/TrendPanes.h"

#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/trendindex/GraphIndex2.h"

CTrendMainGraph::CTrendMainGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate)
    : CBaseUI(host, parent), m_coordinate(coordinate)
{
}

CTrendMainGraph::~CTrendMainGraph() = default;

void CTrendMainGraph::Prepare(TrendChartI* chart)
{
    if (!m_indicator) m_indicator = std::make_unique<CGraphIndex2>(m_host, this);
    m_indicator->SetChart(chart);
    if (!m_drawLine) m_drawLine = std::make_unique<CDrawLine>(m_host, this);
    m_drawLine->SetChart(chart);
}

int CTrendMainGraph::OnDestroyElement()
{
    if (m_drawLine) m_drawLine->OnDestroyElement();
    if (m_indicator) m_indicator->OnDestroyElement();
    m_drawLine.reset();
    m_indicator.reset();
    return 0;
}

int CTrendMainGraph::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    return m_drawLine ? m_drawLine->OnKeyDown(key, repeat, flags) : 0;
}

int CTrendMainGraph::OnLButtonDblClk(UINT, POINT) { return 0; }

CVolumeGraph::CVolumeGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate)
    : CBaseUI(host, parent), m_coordinate(coordinate)
{
}
