// The controller of the time-sharing chart: it owns the coordinate graph (with the model of the
// shown days), the price and volume panes and the indicator panes, keeps the shown contract, the
// shown days (up to ten, or a past day in history mode), the settings of "行情配置", the
// crosshair with its two cursor labels and the quote subscription, and paints the whole chart
// on a memory surface with the older days from two caches. Its owner window (behind
// TrendOwnerI) keeps the day count and receives its element messages.
//
// Threads: everything on the user-interface thread except OnVekoNotify, which runs on a worker
// of the normal message centre and only posts element messages or sets the panel flag.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "charts/element/BaseUI.h"
#include "charts/element/CrossCursor.h"
#include "charts/trend/CursorLabels.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trend/TrendRecords.h"
#include "charts/trend/TrendRelateSides.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"
#include "sdk/window/MsgReceiver.h"

class CDlgQueryTrendData;
class CoordinateGraph;
class CGraphIndex;
class CSubIndexGraph;
class CTrendMainGraph;
class CVolumeGraph;
class MyQuoteSubscriber;
class TrendOwnerI;
class TrendQueryWindow;
namespace Veko {
struct BaseItemData;
class DataKey;
}

inline constexpr UINT TrendQueueTimer = 2223;
inline constexpr UINT TrendMainContractTimer = 2224;
inline constexpr UINT TrendRefreshMsg = 10060;
inline constexpr UINT TrendReloginMsg = 10061;
inline constexpr UINT CursorLinkageMsg = 1526;
inline constexpr UINT CursorLinkageHostMsg = 30113;

// The cursor linkage record, shared with the K-line chart: sent by address, never posted.
// 100 bytes, little-endian, 4-byte packed as the receivers read it.
#pragma pack(push, 4)
struct CursorLinkageRecord {
    double price { 0 };
    Veko::Utility::VirDate cursorTime;
    Veko::Utility::VirDate tradingDate;
    Veko::Utility::VirDate spare;
    std::int32_t sender { 0 };
    std::uint8_t set { 0 };
    std::uint8_t padding[3] {};
};
#pragma pack(pop)
static_assert(sizeof(CursorLinkageRecord) == 100);
static_assert(offsetof(CursorLinkageRecord, cursorTime) == 8);
static_assert(offsetof(CursorLinkageRecord, tradingDate) == 36);
static_assert(offsetof(CursorLinkageRecord, spare) == 64);
static_assert(offsetof(CursorLinkageRecord, sender) == 92);
static_assert(offsetof(CursorLinkageRecord, set) == 96);
// The price of a crosshair outside the plot (the single-precision -9999.99).
inline constexpr double CursorPriceOutside = static_cast<double>(-9999.99f);

class CTrendGraph : public CBaseUI,
                    public Veko::Kernel::MsgReceiver,
                    public TrendChartI,
                    public TrendLineSide,
                    public TrendMagnifierSide {
public:
    using VirDate = Veko::Utility::VirDate;

    explicit CTrendGraph(ElementHost* host);
    ~CTrendGraph() override;

    // The element.
    int OnDestroyElement() override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The element messages of the page, the quote subscriber and other charts; always 1.
    int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam) override;
    // The mouse (host coordinates; non-zero when handled).
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnLButtonUp(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    int OnRButtonUp(UINT flags, POINT point) override;
    int OnMouseMove(UINT flags, POINT point) override;
    void OnMouseLeave() override;
    void SetVisible(bool visible) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void OnTimer(UINT elementTimerId) override;

    // The message centre's notifications (a centre worker).
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // Set-up by the owner window.
    void SetOwner(TrendOwnerI* owner) { m_owner = owner; }
    void SetMultiWindowKind(int kind) { m_multiKind = kind; }
    // The hosting combined window's customer of the message agent (its "WindowMgr").
    void SetContainerId(WPARAM id) { m_containerId = id; }
    void SetDoubleClickAction(int action) { m_doubleClickAction = action; }
    void SetSimpleMode();
    // Once; a second call does nothing.
    void Initialize();
    void LayoutPanes();
    void ComputePaneProportions();

    // Days.
    int ChangeStock(const Veko::STKPTR& stock, const VirDate& date);
    void SetDayCount(int n);
    void StepDayCount(bool fewer);
    void ShowMoreDays();
    void ShowFewerDays();
    void ShowDate(const Json::Value& params);
    void RequestHistoryDays() override;
    void ReloadHistoryDays();
    void RefreshReference();
    void FeedIndicatorData(const Veko::DataKey& key);
    void PaintHistoryPrices();
    void PaintHistoryVolumes();

    // Crosshair and keys.
    void DoubleClickAction(POINT point);
    void SendCursorRecord(bool forced, int x, int y);
    int ToTradingDate(const Veko::STKPTR& stock, VirDate& date);
    void UpdateCursorTimeFromMouse();

    // The horizontal guide line across the element in the crosshair pen, inverting what is
    // under it: a line still on screen from the last call is taken off first; with the flag
    // cleared only that happens.
    void DrawGuideLine(HDC dc, int y);

    // Context commands: a menu entry's parameter map ("Type", "Identity", "Data"); true when
    // the command was recognised and done.
    bool OnMenuCommand(const std::map<std::wstring, std::wstring>& command);
    // The named indicator in the pane where it belongs (a sub-chart pane or the main overlay).
    void ChangeIndicator(const std::wstring& name);
    // The indicator of the pane under the mouse, else the main overlay's; `name` is left as it
    // was when there is none.
    void IndicatorNameUnderCursor(std::wstring& name);

    // Window parameters: the layout, panes and overlays into the persistent unit (1028), the
    // contract, day and choices out of it (1027); both only with an owner window.
    void SaveParams();
    void RestoreParams();
    // Follows the main contract of the block's contracts whose codes start with `prefix`: a
    // cached choice of today loads at once, else the candidates' fields are requested and
    // timer 2224 refreshes them every 2 s.
    void FollowMainContract(const std::wstring& block, const std::wstring& prefix, bool skipCache);

    // The element messages that choose the contract, the day and the overlays (1029, 1030,
    // 1031, 9999, 10021, 10022's view count, 10060, 10061); true when the message was one of
    // them. 1029's wParam is 0 or the subscriber's heap text of the answered field request,
    // which this takes over; 9999's is the id of a data key's text in the container's table.
    bool OnFollowingMsg(UINT command, WPARAM wParam, LPARAM lParam);
    // The overlay contracts: one removed (with the base quote data service), the coordinates
    // relative to each overlay's own base or on the chart's scale.
    void RemoveOverlayStock(const Veko::STKPTR& stock);
    void SetRelativeOverlays(bool relative);
    // A fresh calculation record for the main layer's indicator, then the indicator panes'.
    void RebuildSubIndicatorSet();
    // The alarm line being placed confines the mouse to the main price area; this lets it go
    // (hide, destroy, capture loss, Esc, the temporary line dropped). Only a confinement of
    // this chart is released.
    void ReleaseAlarmConfinement();
    // The main price area in host coordinates: the price pane below its title, between the
    // side axes.
    RECT MainPriceArea() const;

    // The query window (查价窗口): made once the chart has a host window; laid out from the
    // settings, filled with the rows of the minute under x, hidden with the chart, moved with
    // the cursor, its surface and fonts rebuilt on a theme change.
    void CreateQueryWindow();
    void LayoutQueryWindow();
    using QueryRow = std::map<std::wstring, std::wstring>;
    void AppendQueryLayoutRows(std::vector<QueryRow>& rows);
    void AppendQueryDisplayRows(std::vector<QueryRow>& rows, int x);
    bool IsQueryWindowVisible() const;
    void HideQueryWindow();
    // Before a context menu: a window that follows the cursor is told through its
    // visibility callback that it no longer does.
    void DropQueryTracking();
    // While the window is shown it follows the cursor (x in chart coordinates).
    void QueryWindowFollow(int x);
    void RebuildQueryWindow();
    // Measures "标题" in the two query fonts.
    void MeasureQueryFonts();
    // The dialog of the query window; null until made.
    CDlgQueryTrendData* GetQueryDialog() const;

    // The crosshair's show and mode callbacks and the value axis's label hook.
    void OnCrosshairShown(bool shown, bool previous);
    void OnCrosshairMode(int mode);
    void DrawAxisLineLabels(HDC target, RECT& rect);

    // The relate windows' two answers that belong here.
    bool IsCoordinateReversed() const;
    CBaseUI* GetRelateElement() { return this; }

    // Cursor labels at a point (element coordinates): the price, indicator or volume value, the
    // time of the hovered minute, then the indicator panes and the query window follow.
    void UpdateCursorLabels(POINT point);
    // The price at a point for the main graph: "" outside the price area; on the tick while a
    // trade line is dragged or a draw-line order is active.
    std::wstring PriceTextAt(POINT point);
    // The cursor of the cursor mode.
    void UpdateCursorShape();
    // Ends a separator drag: the views meet at the cursor's y and the proportions follow.
    void EndSeparatorDrag();
    // The price-and-time area a click toggles the crosshair in (element coordinates).
    RECT ClickArea() const;
    // The coordinate graph's price area: its price rectangle less the title strip.
    RECT MainArea() const;
    // The price (in the contract's units, times the shown factor) at an element y.
    double PriceAtY(int y);
    // The element y of a stored price, mirrored on an inverted axis.
    int YOfPrice(int price);

    // Element message work.
    void OnCursorLinkage(const CursorLinkageRecord& record);
    void RefreshSettings();
    void OnUnitConversion(bool on);
    void OnThemeChanged();
    void RequestNewWindow();
    // True when a line changed.
    bool RebuildTradeLines();

    // CTradeLineRelateWnd (the other names the slots go by in comments there).
    int GetTopOffset() override;
    void GetPriceArea(RECT* rect) override;
    void GetMainRectOnScreen(RECT* rect) override;
    HWND GetHwnd() override;
    void GetCursorPriceText(std::wstring& text) override;
    std::shared_ptr<Veko::BaseItemData> GetStockInfo() override;
    Veko::STKPTR GetStockKey() override;
    double GetPriceFactor() override;
    bool IsShowOrderLines() override { return m_showOrderLines; }
    bool IsShowPositionLines() override { return m_showPositionLines; }
    bool IsShowPositionProfit() override { return m_showPositionProfit; }
    bool IsShowConditionLines() override { return m_showConditionLines; }
    bool IsShowStopLines() override { return m_showStopLines; }
    void OnLineMgrReset(int) override {}
    void CloseMagnifier() override;
    int GetLabelSideX() override;
    void GetAxisLabelRect(RECT* rect) override;
    bool IsShowLineDetails() override { return m_drawLineDetails; }
    bool IsInvertedAxis() override { return IsCoordinateReversed(); }
    CBaseUI* GetGraph() override { return GetRelateElement(); }
    double GetMagnifierPrice() override;
    bool IsNowPriceLineAllowed() override { return !m_historyMode; }
    // IMagnifierRelateWnd.
    double YToPrice(int y) override { return PriceAtY(y); }
    double GetCursorPrice() override { return GetMagnifierPrice(); }
    void GetChartRect(RECT* rect) override;
    void GetMainElementRect(RECT* rect) override;
    HDC GetViewDC() override;
    void Reserved7(int) override {}
    void OnPick(POINT point) override;
    COLORREF GetGridColor() override;
    COLORREF GetBkColor() override;

    // TrendChartI.
    bool GetMainOverlayRange(double& highest, double& lowest) override;
    Veko::STKPTR GetChartStock() override { return m_stock; }
    std::shared_ptr<Veko::BaseItemData> GetChartItemData() override { return m_itemData; }
    std::vector<VirDate> GetShownDays() override { return m_shownDays; }
    bool ShowsHistory() override { return m_historyMode || m_shownDays.size() > 1; }
    bool GetCursorTime(VirDate& time) override;
    CDataLib* GetSubIndexDataLib() override;
    bool GetSubIndexSelection(ChartSelection& selection) override;
    RECT GetPlotRect() override;
    int GetTitleHeight() override;
    bool GetPriceRange(int& lowest, int& highest) override;
    bool IsReversed() override { return IsCoordinateReversed(); }
    void SetSelectedPane(int pane) override { m_selectedPane = pane; }
    void SetMaximisedPane(int pane) override { m_maximisedPane = pane; }
    int GetViewCount() override;
    void SetViewCount(int count) override;
    void ResetPaneProportions() override { m_proportions.assign(6, 0.0); }
    void RecomputePaneProportions() override { ComputePaneProportions(); }
    void RemoveIndicatorPanes(int paneIndex) override;
    void SetIndicatorPaneCount(int count) override;
    void RebuildIndicators() override;
    void MarkMainRecalc() override { m_redrawFlags = 2; }
    void RefreshPriceData() override;
    void RepaintChart() override { Invalidate(); }
    HWND GetHostWindow() override;
    POINT ElementToScreen(POINT point) override;
    Json::Value GetPersistentData() override;
    std::vector<double> GetPaneProportions() override { return m_proportions; }
    void SetPaneRects(const std::vector<RECT>& rects) override { m_paneRects = rects; }
    int GetSubPaneCount() override { return m_subPaneCount; }
    bool IsHistoryMode() override { return m_historyMode; }
    bool IsSimpleMode() override { return m_simpleMode; }
    bool CanRemovePanes() override { return m_displayFlags[2]; }
    int GetRedrawFlags() override { return m_redrawFlags; }
    void SetRedrawFlags(int flags) override { m_redrawFlags = flags; }
    int GetPriceDecimals() override { return m_priceDecimals; }
    int GetMaximisedPane() override { return m_maximisedPane; }
    Veko::Utility::JsonDataUnit* GetTransientData() override;

    // Members, in this order.
    std::unique_ptr<CoordinateGraph> m_coordinate;
    std::unique_ptr<CTrendMainGraph> m_mainGraph;
    std::unique_ptr<CVolumeGraph> m_volumeGraph;
    std::unique_ptr<CSubIndexGraph> m_subIndex;
    // Painted and destroyed in this order.
    std::vector<CBaseUI*> m_childList;
    int m_selectedPane { -1 };
    CrossCursor m_crossCursor;
    CTrendVerticalAxisValue m_valueAxis;
    CHorizontalAxisValue m_timeAxis;
    Veko::Utility::Handle<MyQuoteSubscriber> m_subscriber;
    WPARAM m_containerId { 0 };
    int m_multiKind { 0 };
    bool m_simpleMode { false };
    bool m_quoteListButton { true };
    bool m_itemInfoButton { true };
    bool m_displayFlags[3] { true, true, true };
    bool m_fourthFlag { false };
    int m_windowStyle { 1 };
    int m_doubleClickAction { 0 };
    int m_subPaneCount { 0 };
    std::vector<VirDate> m_shownDays;
    Veko::STKPTR m_stock;
    std::shared_ptr<Veko::BaseItemData> m_itemData;
    int m_priceDecimals { 0 };
    int m_convertedDecimals { 0 };
    bool m_unitConversion { false };
    // The contract's unit-conversion factor, whether conversion is shown or not.
    double m_conversionFactor { 1.0 };
    int m_refPrice { 0 };
    std::wstring m_dataType;
    VirDate m_latestDate;
    bool m_historyMode { false };
    VirDate m_chosenDate;
    bool m_centreOnRef { true };
    bool m_timeZoneFlag { false };
    int m_raisedOpenInterest { 0 };
    bool m_dashedCross { false };
    bool m_boldTrendLine { false };
    bool m_valueAxisRight { true };
    int m_redrawFlags { 2 };
    TrendOwnerI* m_owner { nullptr };
    std::vector<double> m_proportions;
    std::vector<RECT> m_paneRects;
    std::vector<float> m_userPaneScale;
    VirDate m_cursorTime;
    HDC m_memDC {};
    HBITMAP m_memBitmap {};
    SIZE m_memSize {};
    // The target that holds the surface as the last paint left it (the cursor labels aside), and
    // where; null when the last paint left the crosshair on it.
    HDC m_liveTarget {};
    POINT m_liveOrigin {};
    // The target lost what it showed (the window is drawn again): the next paint copies all.
    void ForgetTarget() { m_liveTarget = HDC(); }
    // Paints that repainted only a live minute's strip.
    int m_liveStripPaints { 0 };
    // The cursor labels the last paint drew on the surface (price, time); empty when not drawn.
    RECT m_surfaceLabels[2] {};
    // The cursor labels over the finished picture on `target`: the surface (a paint into it)
    // or the host window; only the surface's are kept in m_surfaceLabels.
    void DrawCursorLabels(HDC target);
    POINT m_crossPoint {};
    RECT m_localRect {};
    int m_maximisedPane { -1 };
    std::atomic<bool> m_panelShown { false };
    HDC m_priceCacheDC {};
    HBITMAP m_priceCacheBitmap {};
    HDC m_volumeCacheDC {};
    HBITMAP m_volumeCacheBitmap {};
    // The older days' parts of the price pane (below its title) and of the volume pane.
    RECT m_priceHistoryPart {};
    RECT m_volumeHistoryPart {};
    bool m_historyCachesValid { false };
    bool m_guideLine { false };
    // Extents of "-100.00%" and "88:88" in the shared Arial face; the first 2 wide when the
    // chart is too narrow for it.
    SIZE m_percentLabelSize {};
    SIZE m_timeLabelSize {};
    bool m_initialised { false };
    int m_paintedCount { 0 };
    int m_repaintCounter { 0 };
    // Window parameters and main-contract following.
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> m_persistentData;
    Json::Value m_windowParams;
    std::wstring m_activeBlock;
    bool m_itemInfoVisible { true };
    std::set<Veko::STKPTR> m_mainCandidates;
    std::wstring m_mainBlock;
    std::wstring m_mainPrefix;
    bool m_mainHold { false };
    bool m_mainTimerRunning { false };
    // Input.
    bool m_mouseDown { false };
    // Element coordinates.
    POINT m_lastPoint { -1, -1 };
    // 14 normal, 4 on or dragging a separator; the others come from the children.
    int m_cursorMode { 14 };
    bool m_separatorDrag { false };
    int m_separatorIndex { 0 };
    // The indicator pane that receives the mouse; -1 for every one.
    int m_subViewIndex { -1 };
    HCURSOR m_savedCursor {};
    // The last cursor price text.
    std::wstring m_priceLabelText;
    TrendScreenPoint m_hoveredMinute;
    // The trade lines' display switches.
    bool m_drawLineDetails { true };
    bool m_showPositionLines { true };
    bool m_showConditionLines { true };
    bool m_showStopLines { true };
    bool m_showOrderLines { true };
    bool m_showPositionProfit { true };
    // The variety's choice is made (1029).
    bool m_candidatesComplete { false };
    // Placing an alarm line by drawing: the mouse confined by this chart, the line's text.
    bool m_alarmConfined { false };
    std::wstring m_alarmLineText;
    // m_cursorMode: 0 and 1 are the two drawing modes.
    bool m_drawLineAlarm { false };
    // The query window: its placement in host coordinates and the heights of "标题" in the
    // title and value fonts.
    std::shared_ptr<TrendQueryWindow> m_queryWindow;
    RECT m_queryRect {};
    int m_queryTitleHeight { 0 };
    int m_queryValueHeight { 0 };

private:
    void ReadSettings();
    // 10000803 {"State": the time zone as text}, this chart's handler named as its sender.
    void PostTimeZoneState(int zone);
    void RebuildHistoryCaches();
    void FreeHistoryCaches();
    int ComputeReferencePrice();
    void Subscribe();
    bool MoveCrosshair(bool forward);
    bool OnEscape();
    // The item-info flag into the page's persistent data.
    void StoreItemInfoVisible();
    void PendingRepaint();
    // The end of every paint: the query window follows, the data queue is released.
    void FinishPaint(bool queue);
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> PersistentUnit();
    bool RunFuncLineCommand(const std::wstring& identity, const std::wstring& dataText);
    void SetCentreOnRef(bool centred);

    std::vector<std::unique_ptr<CGraphIndex>> m_retiredPanes;
    HGDIOBJ m_memOldBitmap {};
    HGDIOBJ m_priceCacheOld {};
    HGDIOBJ m_volumeCacheOld {};
    bool m_fontCounted { false };
};
