// The K-line window's operations whose behaviour comes with the window's later parts (data
// loading, cycles, indicators, cursor data, overlays, strategies, interval statistics, state saving and menus). Until then each keeps
// the element base's answer or does nothing, so the table is whole and callers link.
#include "charts/kline/KLineWindowSingleGraph.h"

// Indicators and their menus.
int CKLineWindowSingleGraph::ClearAllOverlayIndexes(WPARAM, LPARAM) { return 1; }

// Overlaid instruments.
int CKLineWindowSingleGraph::AddOverlayStocks(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::SetRelativeCoord(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::ShowQuickOverlayMenu(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::DeleteOverlayStocks(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::ClearOverlayStocks() { return 1; }

// Strategies on the chart.
int CKLineWindowSingleGraph::OnStrategyUpdated(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::OnStrategyStopped(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::OnStrategyStarted(WPARAM, LPARAM) { return 1; }
bool CKLineWindowSingleGraph::ExecuteStrategyCommand(const Json::Value&) { return false; }
