// The K-line window's operation whose behaviour comes with a later part of the indicators.
// Until then it does nothing, so the table is whole and callers link.
#include "charts/kline/KLineWindowSingleGraph.h"

// Indicators and their menus.
int CKLineWindowSingleGraph::ClearAllOverlayIndexes(WPARAM, LPARAM) { return 1; }
