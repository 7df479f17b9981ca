/*
 * Builds a magnifier for each kind of chart, returning null when the chart is missing or, for
 * K-lines, of another type.
 */
#include "charts/kline/KLineMagnifierGraph.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/Magnifier.h"
#include "charts/tradelines/TickMagnifierGraph.h"

CMagnifierI* MakeKLineMagnifier(CKLineWindowBaseGraph* window)
{
    auto* chart = dynamic_cast<CKLineWindowSingleGraph*>(window);
    if (!chart) return nullptr;
    // The adapter is made here, so the magnifier owns and deletes it.
    return new CMagnifier(new KLineMagnifierGraph(chart), false);
}

CMagnifierI* MakeTickMagnifier(CTickGraph* chart)
{
    if (!chart) return nullptr;
    return new CMagnifier(new CTickMagnifierGraph(chart), false);
}

CMagnifierI* MakeTrendMagnifier(IMagnifierRelateWnd* chart)
{
    if (!chart) return nullptr;
    // The chart is its own adapter here and is only borrowed.
    return new CMagnifier(chart, true);
}
