// The K-line chart's face towards the code outside the window: the graph layers, the series
// library, the trade-line and magnifier adapters and the price query window hold a pointer to
// this and call only these operations, in this slot order. After them come the window-kind
// settings that the content window sets right after construction.
//
// User-interface thread only, like the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/layers/SubStockItem.h"
#include "charts/trend/PeakValleyMarks.h"
#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/quote/DataKey.h"

class CBaseUI;
class CDataLib;
class CWnd;
struct ChartSelection;
struct KLineBarAnchor;

class CKLineWindowBaseGraph {
public:
    CKLineWindowBaseGraph() = default;
    CKLineWindowBaseGraph(const CKLineWindowBaseGraph&) = delete;
    CKLineWindowBaseGraph& operator=(const CKLineWindowBaseGraph&) = delete;

    // Empties the swing points' maps.
    virtual ~CKLineWindowBaseGraph();
    // The content window's identifier; empty without one.
    virtual std::wstring GetCWID() = 0;
    virtual const Veko::DataKey& GetDataKey() = 0;
    virtual CDataLib* GetDataLib() = 0;
    // Appends the pane's indicator requests (overlaid instruments first on the main pane).
    virtual void GetPaneIndexRequests(int pane, std::vector<GraphIndexEntry>& out) = 0;
    virtual int IsRelativeCoord() = 0;
    virtual bool IsReverseCoord() = 0;
    virtual bool IsShowOverlayIndexes() = 0;
    virtual void SetCoordSystem(int system) = 0;
    virtual int GetCoordType() = 0;
    virtual int GetCoordSystem() = 0;
    virtual int GetOverlayStockCount() = 0;
    virtual bool IsReverseSub() = 0;
    virtual int GetActiveSubGraph() = 0;
    virtual bool IsInactive() = 0;
    // The cycle is a day cycle or longer.
    virtual bool IsDayCycle() = 0;
    virtual const ChartSelection& GetSelection() = 0;
    virtual bool IsCrossCursorOn() = 0;
    virtual const KLineBarAnchor* GetCursorBar() = 0;
    virtual int GetExcludeRight() = 0;
    virtual void GetOverlayStocks(std::vector<Veko::STKPTR>& out) = 0;
    virtual int IsDragging() = 0;
    virtual int Reserved22() { return 0; }
    virtual int GetPriceDecimals() = 0;
    virtual int IsViewMoved() = 0;
    // The instance name of the pane's own indicator; empty when it has none.
    virtual std::wstring GetPaneMainIndexName(int pane) = 0;
    virtual const KLineBarAnchor* GetVisibleBar(int index) = 0;
    virtual int SwitchIndex(int graph, int step) = 0;
    virtual int ShowSubGraphIndexMenu(int graph) = 0;
    virtual int ShowMainIndexMenu() = 0;
    virtual int ShowCycleMenu() = 0;
    virtual int CycleMainIndex() = 0;
    virtual bool IsItemInfoVisible() = 0;
    virtual HDC GetHostDC() = 0;
    virtual void Reserved34(int) {}
    virtual CWnd* GetHostWnd() = 0;
    // Chart coordinates to screen coordinates.
    virtual void RectToScreen(RECT* rect) = 0;
    virtual CBaseUI* GetElement() = 0;

    // 0 an ordinary window; 1 a member of a multi-cycle window; 2 of a multi-stock window.
    std::int32_t m_wndType { 0 };
    bool m_simple { false };
    bool m_showQuoteList { true };
    bool m_showZoomButtons { true };
    bool m_enableNextStock { true };
    bool m_showSubGraphButtons { true };
    bool m_activeWnd { false };
    bool m_multiMember { false };
    // Pixels at 96 DPI kept free right of the main plot; 60 in multi windows.
    std::int32_t m_mainRightPad { 100 };
    // 3 in simple charts and multi windows.
    std::int32_t m_functionBarType { 1 };
    // 0 default, 1 "DBOP_ESC", 2 in multi windows.
    std::int32_t m_dblClickOp { 0 };
    SwingPointFinder m_swingPoints;
};
