// The time-sharing chart's two faces towards the trade lines and the magnifier. Both
// interfaces ask for a "main rectangle" under one name with two meanings (the lines mean the
// price area, the lens the chart's drawing rectangle), and the lens asks for a "plot rectangle"
// that the chart's layers mean otherwise: each face gives its rectangle a name of its own, so
// that the chart answers both. User-interface thread.
#pragma once

#include "charts/tradelines/IMagnifierRelateWnd.h"
#include "charts/tradelines/TradeLineRelateWnd.h"

class TrendLineSide : public virtual CTradeLineRelateWnd {
public:
    void GetMainRect(RECT* rect) final { GetPriceArea(rect); }
    virtual void GetPriceArea(RECT* rect) = 0;
};

class TrendMagnifierSide : public virtual IMagnifierRelateWnd {
public:
    void GetMainRect(RECT* rect) final { GetChartRect(rect); }
    void GetPlotRect(RECT* rect) final { GetMainElementRect(rect); }
    virtual void GetChartRect(RECT* rect) = 0;
    virtual void GetMainElementRect(RECT* rect) = 0;
};
