// The trade-line managers the three charts get through the chart part makers.
#pragma once

class CKLineWindowBaseGraph;
class CTradeLineRelateWnd;
class TradeLineMgrI;

// Over a new CTradeLineGraphKLine of the window, which the manager owns; null for a window
// that is not a K-line chart.
TradeLineMgrI* MakeKLineTradeLines(CKLineWindowBaseGraph* window);
// Over the chart's relate window, borrowed.
TradeLineMgrI* MakeTickTradeLines(CTradeLineRelateWnd* relate);
// Over the time-sharing chart (borrowed), with no last-price line.
TradeLineMgrI* MakeTrendTradeLines(CTradeLineRelateWnd* relate);
