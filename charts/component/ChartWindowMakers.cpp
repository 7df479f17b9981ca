/*
 * Keeps two process-wide tables of factory functions, one for chart windows and one for their
 * parts, so that code creating a window or part needs no direct call to its maker. Both tables
 * start with this library's own functions and are read and replaced as whole values under one
 * mutex. ThisComponent::Start, for example, takes the draw-order service maker from the parts
 * table.
 */
#include "charts/component/ChartWindowMakers.h"

#include <mutex>

#include "charts/combo/CWWndCombo.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/infopanels/CWItemInfo.h"
#include "charts/infopanels/CWItemPanKouInfo.h"
#include "charts/infopanels/CWItemTradeDetailInfo.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/tick/CWTickChart.h"
#include "charts/tradelines/DlgDrawOrder.h"
#include "charts/tradelines/DrawOrderImp.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/Magnifier.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/DlgHisTrend.h"

namespace zrgraph {

namespace {

std::mutex g_chartMakersLock;
// The windows of this library that exist start in the table.
ChartWindowMakers LibraryWindowMakers()
{
    ChartWindowMakers makers;
    makers.tick = &MakeTickContentWindow;
    makers.trend = &MakeTrendContentWindow;
    makers.kline = &MakeKLineContentWindow;
    makers.itemInfo = &MakeItemInfoWindow;
    makers.panKouInfo = &MakeItemPanKouInfoWindow;
    makers.tradeDetail = &MakeItemTradeDetailWindow;
    makers.multiStock = &MakeMultiStockCombo;
    makers.pageCombo = &MakeWndComboWindow;
    return makers;
}
// The parts this library has itself; the others come from the libraries that make them.
ChartPartMakers LibraryPartMakers()
{
    ChartPartMakers makers;
    makers.klineGraphLayer = &MakeKLineGraphLayer;
    makers.hisTrendDialog = &MakeHisTrendDialog;
    makers.klineTradeLines = &MakeKLineTradeLines;
    makers.klineMagnifier = &MakeKLineMagnifier;
    makers.tickMagnifier = &MakeTickMagnifier;
    makers.trendMagnifier = &MakeTrendMagnifier;
    makers.tickTradeLines = &MakeTickTradeLines;
    makers.trendTradeLines = &MakeTrendTradeLines;
    makers.drawOrderService = &MakeDrawOrderService;
    makers.drawOrderDialog = &MakeDrawOrderDialog;
    return makers;
}

// Filled during static initialisation, so initialisers of other files must not count on these
// entries being there yet.
ChartWindowMakers g_chartWindowMakers = LibraryWindowMakers();
ChartPartMakers g_chartPartMakers = LibraryPartMakers();

}  // namespace

// A copy is returned, so the caller runs a maker without holding the lock, and a later Set does
// not change the table it has.
ChartWindowMakers GetChartWindowMakers()
{
    std::lock_guard guard(g_chartMakersLock);
    return g_chartWindowMakers;
}

// Replaces the whole table; to change one entry, start from what GetChartWindowMakers returns.
void SetChartWindowMakers(const ChartWindowMakers& makers)
{
    std::lock_guard guard(g_chartMakersLock);
    g_chartWindowMakers = makers;
}

ChartPartMakers GetChartPartMakers()
{
    std::lock_guard guard(g_chartMakersLock);
    return g_chartPartMakers;
}

// The parts table is replaced whole too; with an empty drawOrderService, Start registers no such
// service.
void SetChartPartMakers(const ChartPartMakers& makers)
{
    std::lock_guard guard(g_chartMakersLock);
    g_chartPartMakers = makers;
}

}  // namespace zrgraph
