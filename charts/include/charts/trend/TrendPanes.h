// The price pane and the volume pane of the time-sharing chart, as far as the chart itself
// needs them: the price pane owns the chart's main indicator layer and its drawing-tool bridge
// (and holds the trade-line manager and the magnifier once those exist); the volume pane keeps
// the coordinate graph and its red-and-green-bars flag. Their own drawing belongs to the page
// that hosts the chart. User-interface thread.
#pragma once

#include <memory>

#include "charts/element/BaseUI.h"

class CDrawLine;
class CGraphIndex2;
class CMagnifierI;
class CoordinateGraph;
class TradeLineMgrI;
class TrendChartI;

class CTrendMainGraph : public CBaseUI {
public:
    CTrendMainGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate);
    ~CTrendMainGraph() override;

    int OnDestroyElement() override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Whether it consumed the double click.
    int OnLButtonDblClk(UINT flags, POINT point) override;

    // Makes the indicator layer and the bridge for the chart.
    void Prepare(TrendChartI* chart);

    CoordinateGraph* m_coordinate;
    // Empty until the trade lines and the magnifier come into the component.
    TradeLineMgrI* m_tradeLines { nullptr };
    CMagnifierI* m_magnifier { nullptr };
    std::unique_ptr<CGraphIndex2> m_indicator;
    std::unique_ptr<CDrawLine> m_drawLine;
};

class CVolumeGraph : public CBaseUI {
public:
    CVolumeGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate);

    CoordinateGraph* m_coordinate;
    bool m_redGreenBars { false };
};
