// The K-line window's operations whose behaviour comes with the window's later parts (the
// strategies and the last indicator operation). Until then each keeps the element base's
// answer or does nothing, so the table is whole and callers link.
#include "charts/kline/KLineWindowSingleGraph.h"

// Indicators and their menus.
int CKLineWindowSingleGraph::ClearAllOverlayIndexes(WPARAM, LPARAM) { return 1; }

// Strategies on the chart.
int CKLineWindowSingleGraph::OnStrategyUpdated(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::OnStrategyStopped(WPARAM, LPARAM) { return 1; }
int CKLineWindowSingleGraph::OnStrategyStarted(WPARAM, LPARAM) { return 1; }
bool CKLineWindowSingleGraph::ExecuteStrategyCommand(const Json::Value&) { return false; }
