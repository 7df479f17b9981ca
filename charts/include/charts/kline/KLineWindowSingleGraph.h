// The K-line chart: one drawn element that shows the bars of one instrument in one cycle in a
// main graph and sub-graphs, each graph a layer with its indicators. It draws into two memory
// pictures (the chart picture with the graphs, the window picture with the decorations that
// follow the cursor) and copies the second to its host window.
//
// Its graph layers, trade lines and magnifier come from the chart part makers; without a maker
// the window works without that part. Element messages reach it through the message agent, so
// everything here runs on the user-interface thread; the one read from another thread is
// m_reverseCoord.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "charts/common/ChartRecords.h"
#include "charts/element/BaseUI.h"
#include "charts/element/CrossCursor.h"
#include "charts/kline/KLineViewport.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "charts/trend/AxisValueLabel.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/VirDate.h"

class CDataLib;
class CDlgKData;
class CMagnifierI;
class CPImageGraphGroup;
class CPShowQutationList;
class CToolTip;
class KLineGraphLayerI;
class KLineQueryOwner;
class MemDC;
class TradeLineMgrI;

namespace Veko {
struct BaseItemData;
}
namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}
class KLineSubscriberI;
struct KLineCrosshairLink;

// The marker base of the chart elements; the K-line window does not use its member.
class CBaseGraphControl {
public:
    std::int32_t m_controlValue { 0 };
};

// One graph of the window: its share of the graph area's height (the main graph takes what
// the sub-graphs leave), its rectangle and its indicators in drawing order.
struct GraphPane {
    double ratio { 0 };
    RECT rect {};
    std::vector<GraphIndexEntry> entries;
};

// One indicator of a graph in the graph-index map; both names hold the configured one when
// the map is built.
struct IndexNamePair {
    std::wstring name;
    std::wstring instName;
};

// The overlay flag of a pane entry rides in the item's range byte, which plain assignment
// keeps: set it after copying an entry.
inline bool IsOverlayEntry(const GraphIndexEntry& entry) { return entry.rangeFlag != 0; }
inline void SetOverlayEntry(GraphIndexEntry& entry, bool overlay) { entry.rangeFlag = overlay ? 1 : 0; }

// A notification of the common-indicator bar: 3039 moves entry `index` before `value`, 3040
// applies it, 3041 offers to drop it (a menu at the screen's x `value`).
struct IndexBarNotify {
    NMHDR header;
    std::int32_t index { 0 };
    std::int32_t value { 0 };
};

// The mouse drag mode all K-line windows share (inverted by element message 10033).
bool KLineWindowMouseDragMode();
// Whether a double click has enlarged a sub-graph, for all K-line windows.
bool& KLineSubGraphMaximised();

// The element timers.
inline constexpr UINT KLineCountdownTimer = 2222;
inline constexpr UINT KLinePollTimer = 2223;
inline constexpr UINT KLineMainContractTimer = 2224;

class CKLineWindowSingleGraph : public CBaseUI, public CBaseGraphControl, public CKLineWindowBaseGraph {
public:
    explicit CKLineWindowSingleGraph(ElementHost* host);

    // The main table: the element base's operations, then the window's own.
    ~CKLineWindowSingleGraph() override;
    int OnDestroyElement() override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnLButtonUp(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    int OnRButtonUp(UINT flags, POINT point) override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(UINT flags, POINT point) override;
    void OnMouseLeave() override;
    int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam) override;
    int HandleMessage(const MSG* message) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void SetVisible(bool visible) override;
    void OnTimer(UINT elementTimerId) override;
    virtual int Initialize();
    virtual void OnSize(UINT type, int width, int height);
    virtual bool AlwaysTrue() { return true; }
    virtual int OnSeriesDataMsg(WPARAM wParam, LPARAM lParam);
    virtual int OnSeriesRebuiltMsg(WPARAM wParam, LPARAM lParam);
    virtual int RefreshCountdown(WPARAM wParam, LPARAM lParam);
    virtual int OnMainContractAnswer(WPARAM wParam, LPARAM lParam);
    virtual int ApplyCycleFromData(WPARAM wParam, LPARAM lParam);
    virtual int AddOverlayStocks(WPARAM wParam, LPARAM lParam);
    virtual int SetViewCount(int count, int flag);
    virtual int SetQuoteLevel(int level, LPARAM unused = 0);
    virtual int ChangeTechIndex(WPARAM wParam, LPARAM lParam);
    virtual int ManageIndexes(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int Activate(WPARAM wParam, LPARAM lParam);
    virtual int NewParam(WPARAM wParam, LPARAM lParam);
    virtual int SaveParam(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int DeleteIndex(WPARAM wParam, LPARAM lParam);
    virtual int EditFormula(WPARAM wParam, LPARAM lParam);
    virtual int ShowIndexHelp(WPARAM wParam, LPARAM lParam);
    virtual int EditIndexParam(WPARAM wParam, LPARAM lParam);
    virtual int PrevIndex(WPARAM wParam, LPARAM lParam);
    virtual int NextIndex(WPARAM wParam, LPARAM lParam);
    virtual int ReverseCoord(WPARAM wParam, LPARAM lParam);
    virtual int ChangeCoordSystem(WPARAM wParam, LPARAM lParam);
    // The coordinate state record for the content window (seven members replaced in `out`).
    int GetCoordState(Json::Value& out);
    virtual int SetRelativeCoord(WPARAM wParam, LPARAM lParam);
    virtual int ReturnsTrue(WPARAM = 0, LPARAM = 0) { return 1; }
    virtual int ToggleDragMode(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int SetMarkedInterval(WPARAM wParam, LPARAM lParam);
    virtual int ShowIntervalStatistics(WPARAM wParam, LPARAM lParam);
    // 1 zooms in, 0 out.
    virtual int ZoomBars(WPARAM zoomIn, LPARAM lParam = 0);
    virtual int ReapplyAndReload(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int OnMarketReinit(WPARAM wParam, LPARAM lParam);
    virtual int SetExcludeRight(int mode, LPARAM unused = 0);
    virtual int OnStrategyUpdated(WPARAM wParam, LPARAM lParam);
    virtual int OnStrategyStopped(WPARAM wParam, LPARAM lParam);
    virtual int OnStrategyStarted(WPARAM wParam, LPARAM lParam);
    virtual int ShowQuickOverlayMenu(WPARAM wParam, LPARAM lParam);
    virtual int ShowMainOverlayMenu(WPARAM wParam, LPARAM lParam);
    virtual int ToggleItemInfo(WPARAM wParam, LPARAM lParam);
    virtual int ToggleOverlayIndexes(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int ReloadSettings(WPARAM wParam, LPARAM lParam);
    virtual int CirculateKLineCycle(WPARAM wParam, LPARAM lParam);
    virtual int DeleteOverlayStocks(WPARAM wParam, LPARAM lParam);
    virtual int RepaintTop(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int ClearAllOverlayIndexes(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int ReloadUIProperties(WPARAM wParam = 0, LPARAM lParam = 0);
    virtual int SetUnitConversion(bool on, LPARAM unused = 0);
    // 1 one bar back, 2 one bar forward.
    virtual int StepCursorBar(WPARAM direction, LPARAM lParam = 0);
    virtual int UpdateCursorShape();
    virtual int SetCycle(const std::wstring& cycle, const std::wstring& param);
    // Normalises a requested cycle and applies it; mode 1: the caller has set m_cycle.
    void ApplyCycle(int mode, std::wstring cycle, std::wstring interval);
    // The bar width from the page's UserData or the settings, and the bars that fit.
    void ApplyBarWidth(bool forced);
    bool LoadBarWidth();
    void SaveBarWidth();
    void ApplySubStks(const Json::Value& value);
    bool IsCountdownShown();
    Json::Value BuildSubStks();
    void WriteKLineUserData(Json::Value& kline);
    void WriteIndexLists(const std::wstring& mainList, const std::wstring& subList);
    // The main and sub-graph lists from the page's transient lists or the settings' defaults.
    void LoadIndexLists(bool forced);
    void ReadOverSubIndexSetting(const Json::Value& section);
    bool LoadOverSubIndex();
    // Indicators and sub-graphs: applying by placement code (graph -1: the default graph),
    // overlays, the common-indicator bar and the lists of older pages.
    void ApplyIndex(bool overlap, int graph, std::wstring name);
    int AddOverlayIndex(const std::wstring& name);
    void ClearOverlayIndexes();
    void ClearMainOverlays();
    void RemoveMainExtraIndexes();
    int OnIndexBarNotify(const IndexBarNotify& notify);
    void RestoreIndexLists(const Json::Value& kline);
    // The time left in the current bar (true when something may have been drawn), and the
    // time axis strip.
    bool DrawCountdown(HDC dc);
    // Draws the countdown box into the window picture and copies the box to the screen.
    void RefreshCountdownBox();
    void DrawTimeAxis(HDC dc);
    virtual int SetStock(const Veko::STKPTR& stock);
    virtual double GetBarPitch() { return m_view.m_barWidth + m_view.m_barGap; }
    virtual bool HasSelectedIndex() { return m_selection.key.MarketID >= 0 && !m_selection.name.empty(); }
    virtual bool IsDraggingDivider() { return m_dragDivider != -1; }
    virtual bool IsMarkingInterval() { return m_markingInterval; }
    virtual bool HasMainOverlays(int pane);
    virtual bool HasMainOverlay(const std::wstring& name, int pane);
    virtual void GetMainOverlayNames(int pane, std::vector<std::wstring>& out);
    virtual bool IsTodayOnlyMinuteView();
    virtual bool HasIndex(int pane, const std::wstring& name);
    virtual int DrawDividerLine(HDC dc, POINT point, bool keepPrevious);
    virtual int UpdateTimeCursorLabel();
    virtual int SetCursorPoint(POINT point);
    // The rows of the price query window for the bar under the cursor (appended to `out`):
    // one line each when `oneLine`; x and y are not used.
    virtual void GetCursorBarItems(bool oneLine, int x, int y, Veko::STKPTR stock,
                                   std::vector<std::map<std::wstring, std::wstring>>& out);
    virtual void LayoutQueryWindow();
    virtual void Render(int flag);
    virtual int UpdateQueryWindow(POINT point);
    virtual int UpdateValueAxisColumn(HDC dc);
    virtual void DrawIntervalBand(HDC dc);
    virtual void DrawGraphs(HDC windowPicture, int flag);
    // The chart's picture without what goes over it, drawn again first when the last render
    // drew the graphs straight into the window's picture.
    HDC CleanChartDC();
    virtual void DrawCursorInfo(HDC dc, POINT point, bool full = true);
    virtual void PaintNow(HDC dc, POINT point);
    virtual void DrawManualDrawings(HDC dc, POINT point);
    virtual void DrawIntervalFrame(bool restore);
    virtual void ResetView();
    virtual int GetBarAreaWidth() { return m_view.GetBarAreaWidth(); }
    virtual void FitBarWidth() { m_view.FitBarWidth(); }
    virtual void UpdateRightMargin() { m_view.UpdateRightMargin(); }
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual int ApplyChartSettings(int flag);
    virtual void InitPaneRatios();
    virtual void ApplyVisibleRange() { m_view.ApplyVisibleRange(); }
    virtual int EndDividerDrag();
    virtual void LayoutPanes();
    virtual void LayoutDrawingArea();
    virtual const KLineBarAnchor* GetLastVisibleBar() { return m_view.GetLastVisibleBar(); }
    virtual const KLineBarAnchor* GetPrevCursorBar() { return m_view.GetPrevCursorBar(); }
    virtual const KLineBarAnchor* GetNextCursorBar() { return m_view.GetNextCursorBar(); }
    virtual const KLineBarAnchor* SetCursorBarAtX(int x) { return m_view.SetCursorBarAtX(x); }
    virtual void ClearCursorBar() { m_view.ClearCursorBar(); }
    virtual int MoveBars(int delta);
    virtual bool UpdateBarRange();
    virtual int FindCursorBarIndex();
    virtual int ZoomStep(bool zoomIn);
    virtual Veko::Utility::VirDate GetBarRecord(int index);
    virtual void PublishViewState();
    virtual void RefreshCustomBlockIds();
    virtual int RepaintAll();
    virtual bool ExecuteStrategyCommand(const Json::Value& attributes);
    // The strategy of the pane under m_mousePoint (empty when none), the screen point of the hot
    // graph's strategy windows ((0, 0) without one) and whether the platform runs a strategy.
    void GetStrategyIdAtCursor(std::wstring& out);
    void GetStrategyMenuPoint(POINT& out);
    bool IsStrategyRunning(const std::wstring& id);
    virtual int ResubscribeData();
    virtual void RecalcIndexes();
    virtual bool UpdateValueRange();
    virtual void ComputeBarAnchors();
    virtual void ReloadAllSeries();
    virtual int RepaintAll2() { return RepaintAll(); }
    virtual int ClearOverlayStocks();
    virtual void UpdateIndexRequests();
    virtual void RequestHistory();
    virtual void UpdateHotGraph();
    virtual void CreateGraphs();
    virtual void DestroyGraphs();
    virtual void RebuildGraphIndexMap();

    // The accessor interface.
    std::wstring GetCWID() override;
    const Veko::DataKey& GetDataKey() override { return m_dataKey; }
    CDataLib* GetDataLib() override { return m_dataLib.get(); }
    void GetPaneIndexRequests(int pane, std::vector<GraphIndexEntry>& out) override;
    int IsRelativeCoord() override { return m_relativeCoord; }
    bool IsReverseCoord() override { return m_reverseCoord.load(); }
    bool IsShowOverlayIndexes() override { return m_showOverlayIndexes; }
    void SetCoordSystem(int system) override;
    int GetCoordType() override { return m_coordType; }
    int GetCoordSystem() override { return m_coordSystem; }
    int GetOverlayStockCount() override { return static_cast<int>(m_overlayStocks.size()); }
    bool IsReverseSub() override { return m_reverseSub; }
    int GetActiveSubGraph() override { return m_activeSubGraph; }
    bool IsInactive() override { return m_inactive; }
    bool IsDayCycle() override;
    const ChartSelection& GetSelection() override { return m_selection; }
    bool IsCrossCursorOn() override { return m_crossCursor.m_shown; }
    const KLineBarAnchor* GetCursorBar() override { return m_view.GetCursorBar(); }
    int GetExcludeRight() override { return m_excludeRight; }
    void GetOverlayStocks(std::vector<Veko::STKPTR>& out) override { out = m_overlayStocks; }
    int IsDragging() override { return m_dragging; }
    int GetPriceDecimals() override { return m_priceDecimals; }
    int IsViewMoved() override { return m_view.m_viewMoved ? 1 : 0; }
    std::wstring GetPaneMainIndexName(int pane) override;
    const KLineBarAnchor* GetVisibleBar(int index) override { return m_view.GetVisibleBar(index); }
    int SwitchIndex(int graph, int step) override;
    int ShowSubGraphIndexMenu(int graph) override;
    int ShowMainIndexMenu() override;
    int ShowCycleMenu() override;
    int CycleMainIndex() override;
    bool IsItemInfoVisible() override { return m_itemInfoVisible; }
    HDC GetHostDC() override { return m_host ? m_host->dc : HDC(); }
    CWnd* GetHostWnd() override;
    void RectToScreen(RECT* rect) override;
    CBaseUI* GetElement() override { return this; }

    // Set-up.
    void ApplyDefaults();
    void CreateGdiResources();
    void ReleaseGdiResources();
    void OnCrossCursorShown(bool shown);
    void OnCrossCursorMoved(POINT position);
    bool CanShowValueLabel();
    void OnValueAxisDraw(RECT* labelRect);
    // Hands the layers' value-axis label boxes to the price tag before it draws.
    void TakeAxisLabelBoxes();
    void MeasureTitleHeight();
    void SetGraphCount(int count);

    // Input: the sub-graph count buttons beside the time axis, the cursor held inside a local
    // rectangle, the press's activation notice and the double-click action.
    void ComputeViewButtons();
    void ConfineCursorToLocal(const RECT& local);
    void NotifyActivation();
    void RunDoubleClickAction(POINT point);
    // Moves the crosshair one bar with Left (forward false) or Right.
    void StepCrosshairByKey(bool forward);
    // The hot graph's layer; null when there is none.
    KLineGraphLayerI* HotLayer();
    // The sub-graph buttons' tip and hand cursor under the point.
    void UpdateViewButtonsHover(POINT point);
    void HideToolTip();
    // The mouse cursor's position in chart coordinates.
    POINT GetCursorLocalPoint();
    // No indicator line is selected, or its output is missing or of draw kind 3: a click may
    // toggle the crosshair.
    bool SelectionLeavesCrosshair();
    // The history time-sharing dialog of the daily bar under the cursor.
    void OpenHistoryTrendAtCursor();
    // The draw-line order parameters of the cursor price: the instrument, the condition price
    // (in the instrument's own unit) and the price shown.
    Json::Value DrawOrderPriceParams();

    // The chart's cycle is a seconds cycle.
    bool IsSecondCycle();
    double GetPriceFactor() { return m_priceFactor; }

    // Interval marking, zoom and statistics.
    const KLineBarAnchor* FindBarAtX(int x);
    // The series indexes of the bars under the press point and the mouse point (0 for none).
    void IntervalEnds(int& a, int& b);
    bool IsIntervalWide();
    void ShowIntervalMenu();
    void ZoomToInterval();
    void ShowMarkedIntervalStatistics();
    // The rectangle a marking must stay in: the hot pane below its title, less the value axis.
    RECT IntervalMarkingRect();
    // The dialog's bars: the first one the statistics may use and how many follow.
    void IntervalStatisticsBars(const Veko::KLineBar*& first, int& count);
    // Creates, fills and runs the statistics dialog modally.
    void RunIntervalStatisticsDialog(const Veko::KLineBar* first, int count);

    // The cursor price and the trade lines.
    bool PriceAtPoint(POINT point, double& value);
    void RoundToTick(double& value);
    double GetMagnifierPrice();
    void RefreshCursorPrice(POINT point);
    void RedrawCursorLayers(POINT point);
    void DrawTradeLines(HDC dc);
    int RebuildTradeLines();
    int GetStockText(std::wstring& out);

    // Element messages: the crosshair linkage with the other charts (sent while the crosshair
    // moves, followed from another chart's record) and the start of placing an alarm line.
    void ReportCrosshair(bool force, POINT point);
    int OnCrosshairLinkage(const KLineCrosshairLink& record);
    void StartAlarmLinePlacement();
    // A member of a combined window shows itself as a full K-line page ("ChangeCurCW"); its own
    // double click there returns ("UndoCW").
    void OpenAsFullKLine();
    // The bar's moment as a chart of the other kind of cycle finds it: for day charts
    // (forDayCharts) or for intraday ones.
    Veko::Utility::VirDate LinkageTime(const Veko::Utility::VirDate& barTime, bool forDayCharts);
    // The page's context menu: the chart's items added to the menu and to the rows.
    virtual bool BuildContextMenu(HMENU menu, UINT firstId, std::vector<std::map<std::wstring, std::wstring>>& rows);
    virtual int OnContextMenuCommand(const std::map<std::wstring, std::wstring>& row, int value);
    // The context menu's drawing, interval and main menus, and its three trade-line commands
    // (`data` the hit record's JSON text).
    bool BuildDrawingContextMenu(HMENU menu, UINT firstId, std::vector<std::map<std::wstring, std::wstring>>& attrs);
    bool BuildIntervalContextMenu(HMENU menu, UINT firstId, std::vector<std::map<std::wstring, std::wstring>>& attrs);
    void BuildMainContextMenu(HMENU menu, UINT firstId, std::vector<std::map<std::wstring, std::wstring>>& attrs);
    int RunTradeLineCommand(const std::wstring& identity, const std::wstring& data);
    // Drops the cached series so that the next request fetches them again.
    int RefreshData();

    // The shared "Arial" font and how many windows hold it.
    static HFONT SharedFont();
    static int SharedFontUsers();
    // The shared font again at the present DPI, for the windows that hold it.
    static void RemakeSharedFont();

    // The instrument's price tick; the contract information unless replaced.
    std::function<double(const Veko::STKPTR&)> m_priceTickOf;

    // Own fields.
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_contentWindow;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> m_persistentData;
    CToolTip* m_toolTip { nullptr };
    std::wstring m_cycle { L"KLine_Day" };
    std::wstring m_cycleParam { L"1" };
    Veko::DataKey m_dataKey;
    double m_cursorPrice { 0 };
    std::wstring m_cursorPriceText;
    std::shared_ptr<Veko::BaseItemData> m_itemData;
    std::map<std::wstring, std::wstring> m_overSubIndex;
    // Read by the content window on a worker.
    std::atomic<bool> m_reverseCoord { false };
    bool m_reverseSub { false };
    bool m_showCountdown { false };
    RECT m_addViewRect {};
    RECT m_removeViewRect {};
    RECT m_valueAxisColumn {};
    RECT m_plotRect {};
    RECT m_plotRectHost {};
    RECT m_timeAxisRect {};
    RECT m_graphArea {};
    int m_queryTitleHeight { 0 };
    int m_queryValueHeight { 0 };
    RECT m_queryRect {};
    int m_titleHeight { 0 };
    int m_timeAxisHeight;
    int m_hideValueAxis { 0 };
    int m_showRightAxis { 0 };
    int m_showLeftAxis { 1 };
    int m_relativeCoord { 1 };
    int m_hollowUpBars { 1 };
    int m_hollowDownBars { 0 };
    int m_antiAlias { 0 };
    int m_showDayDivider { 0 };
    int m_timeZoneAdjust { 0 };
    Veko::Utility::VirDate m_tradingDate;
    int m_todayOnlyMinutes { 0 };
    int m_ignoreMouseMove { 0 };
    int m_hotGraph { 0 };
    int m_activeSubGraph { 0 };
    int m_dragDivider { -1 };
    std::vector<std::wstring> m_cycleNames;
    std::map<int, std::vector<IndexNamePair>> m_graphIndexMap;
    int m_excludeRight { 0 };
    std::vector<std::wstring> m_customBlockIds;
    std::shared_ptr<KLineSubscriberI> m_subscriber;
    std::vector<std::wstring> m_defaultSubIndexes { L"MACD", L"KDJ", L"DMI", L"DMA", L"RSI", L"ASI", L"WR" };
    RECT m_rcClient {};
    bool m_leftDown { false };
    bool m_rightDown { false };
    std::vector<GraphPane> m_panes;
    int m_viewCount { 3 };
    int m_quoteLevel { 0 };
    std::vector<KLineGraphLayerI*> m_graphs;
    std::vector<float> m_viewScales;
    std::vector<Veko::STKPTR> m_overlayStocks;
    Veko::STKPTR m_pendingOverlay;
    ChartSelection m_selection;
    int m_paintScope { 17 };
    std::wstring m_activeBlock;
    Json::Value m_savedParam;
    std::unique_ptr<MemDC> m_memDC;
    // m_memDC does not hold the last render's graphs (CleanChartDC draws them on demand).
    bool m_cleanChartStale { false };
    POINT m_pressPoint {};
    POINT m_mousePoint {};
    int m_dragging { 0 };
    int m_suppressRightUp { 0 };
    int m_overGraph { 0 };
    int m_coordSystem { 1 };
    int m_coordType { 1 };
    // Set while SetCoordSystem recomputes, so that a layer's fallback only stores.
    bool m_coordSystemRecomputing { false };
    int m_selectionGraph { -1 };
    int m_intervalFirst { -1 };
    int m_intervalLast { -1 };
    std::unique_ptr<CDataLib> m_dataLib;
    // The bar geometry, the shown bars and their anchors (m_barWidth, m_barGap, m_barSlots,
    // m_firstBar, m_shownBarCount, m_totalBars, m_rightMarginBars, m_zoomStops, ...).
    KLineViewport m_view;
    bool m_showOverlayIndexes { false };
    bool m_inactive { false };
    bool m_unitConversion { false };
    int m_conversionDeci { 1 };
    double m_priceFactor { 0 };
    double m_conversionRate { 1.0 };
    std::vector<std::wstring> m_mainIndexes;
    std::vector<std::wstring> m_subIndexes;
    bool m_itemInfoVisible { false };
    POINT m_cursorPoint {};
    HDC m_queryDC {};
    HBITMAP m_queryBitmap {};
    std::vector<Veko::STKPTR> m_quickOverlayCandidates;
    std::vector<std::wstring> m_switchIndexes;
    RECT m_countdownRect {};
    HCURSOR m_cursor {};
    CrossCursor m_crossCursor;
    CVerticalAxisValue m_valueAxis;
    CHorizontalAxisValue m_timeAxis;
    int m_cursorKind { 15 };
    std::unique_ptr<MemDC> m_overlayDC;
    bool m_drawPanelShown { false };
    CDlgKData* m_queryWindow { nullptr };
    // What the price query window asks of the chart; it owns the window it made.
    std::shared_ptr<KLineQueryOwner> m_queryOwner;
    int m_paintPendingCount { 0 };
    int m_pollTicks { 0 };
    bool m_suppressRecalc { true };
    HPEN m_crossPen {};
    HBRUSH m_fillBrush {};
    bool m_indexInfoWrap { true };
    bool m_indexInfoArrow { true };
    bool m_showGuideOnPress { false };
    TradeLineMgrI* m_tradeLines { nullptr };
    CMagnifierI* m_magnifier { nullptr };
    // A dragged trade line or a draw-line order waits for its price in the magnifier.
    bool m_magnifierPending { false };
    // The main layer's prices are divided by this for the orders (1: none).
    double m_mainUnitFactor { 1.0 };
    std::unique_ptr<CPImageGraphGroup> m_imageButtons;
    bool m_itemInfoButtonHidden { false };
    CPShowQutationList* m_quoteListButton { nullptr };
    CBaseUI* m_wrapper { nullptr };
    std::set<Veko::STKPTR> m_varietyContracts;
    std::wstring m_mainContractBlock;
    std::wstring m_mainContractPrefix;
    bool m_mainContractFound { false };
    int m_mainContractTimer { 0 };
    bool m_showDrawingDetails { false };
    std::wstring m_defaultMainText;
    std::wstring m_defaultSubText;
    bool m_pressedHere { false };
    int m_priceDecimals { 0 };
    bool m_hideDrawings { false };
    bool m_hideMainIndexes { false };
    bool m_initialised { false };
    bool m_markingInterval { false };

private:
    // The main layer's extended range, in displayed units; false without one.
    bool MainLayerRange(double& low, double& high);
    void HideQueryWindow();
    // The subscriber side of a paint; nothing without subscriber or queue control.
    void PaintStart();
    void PaintEnd();
    // The main output of the main pane's own indicator, as the anchors read it.
    std::vector<double> m_anchorFirst;
    std::vector<double> m_anchorSecond;
    std::vector<Veko::KLineBar> m_anchorBarsScratch;
    std::vector<Veko::Utility::VirDate> m_timeAxisScratch;
    // The time label's text as it is made, kept so that a cursor move needs no new memory.
    std::wstring m_timeLabelScratch;
    // The time of the newest bar when the bar range was last updated.
    Veko::Utility::VirDate m_lastBarRecord;
};
