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

class CTradeLine;
class TradeLineMgr;
// The line kinds this library makes (the trade-line factory the component installs); null for
// a kind it does not make.
CTradeLine* MakeLibraryTradeLine(TradeLineMgr* mgr, int kind);
