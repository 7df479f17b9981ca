// The tick ("闪电走势") chart of one contract: every trade of the day as a point of a price line,
// with the average line, per-tick volume bars, the open-interest line, ten-minute time labels,
// the title and quote line, the crosshair with its floating labels and the query window, the
// function bar and the trade lines. The coordinate work is the embedded TickChartModel's; the
// price grid behind the lines is CTickBack's, installed in the host as CTickUI.
//
// The chart paints into its own page and copies it to the host in one transfer; a pointer move
// recomposes only the labels and the page. While the view follows the latest tick and no axis
// moved, a paint after new ticks shifts the lines on the page instead and redraws only the edges,
// the time labels and the title, and the host gets only those (the same pixels as a whole paint). Quote deliveries reach it through its
// TickQuoteSubscriber as element message 1026 (or, with the data-queue control on, folded by
// element timer 2223 into one 10060). Its owner (the tick content window) sits behind
// TickGraphOwner.
//
// The trade-line manager and the magnifier belong to the trade-line library; until it is linked
// in they are null and every step that needs them is skipped. User-interface thread only,
// except OnVekoNotify, which only posts element messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/dialogs/DlgQueryData.h"
#include "charts/element/BaseUI.h"
#include "charts/element/CrossCursor.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tick/TickBack.h"
#include "charts/tick/TickChartModel.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/winmenu.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

class CMagnifierI;
class CPImageGraphGroup;
class CPShowQutationList;
class CTickGraph;
class MemDC;
class TickQuoteSubscriber;
class TradeLineMgrI;

namespace Veko::Interface {
class ContentWindowI;
}

namespace tick_graph_detail {
struct PaintedView;
}

// What the chart asks of the window that owns it.
class TickGraphOwner {
public:
    // "ActiveStock" (the contract as text) and "ItemInfoVisible" among others.
    virtual Json::Value GetParams() = 0;
    virtual void SetParam(const std::wstring& name, const Json::Value& value) = 0;
    // Lays the chart and its companions out again.
    virtual void Relayout() = 0;
    // The handle the message agent's calls hold; its OnMsg hands them to the chart.
    virtual Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetCallTarget() = 0;

protected:
    ~TickGraphOwner() = default;
};

// The tick chart's overlay element in the host: the price grid, through its CTickBack.
class CTickUI : public CBaseUI {
public:
    CTickUI(ElementHost* host, CBaseUI* parent);
    ~CTickUI() override;

    bool Paint(HDC dc, const RECT* clip) override;
    CTickBack* GetBack() const { return m_back; }

private:
    CTickBack* m_back;
};

// The trade lines' view of the tick chart; answers from the chart's current state.
class CTickRelate2 : public CTradeLineRelateWnd {
public:
    explicit CTickRelate2(CTickGraph* chart) : m_chart(chart) {}

    int GetTopOffset() override;
    void GetMainRect(RECT* rect) override;
    void GetMainRectOnScreen(RECT* rect) override;
    HWND GetHwnd() override;
    void GetCursorPriceText(std::wstring& text) override;
    std::shared_ptr<Veko::BaseItemData> GetStockInfo() override;
    Veko::STKPTR GetStockKey() override;
    double GetPriceFactor() override;
    bool IsShowOrderLines() override;
    bool IsShowPositionLines() override;
    bool IsShowPositionProfit() override;
    bool IsShowConditionLines() override;
    bool IsShowStopLines() override;
    void OnLineMgrReset(int) override {}
    void CloseMagnifier() override;
    int GetLabelSideX() override;
    void GetAxisLabelRect(RECT* rect) override;
    bool IsShowLineDetails() override;
    bool IsInvertedAxis() override { return false; }
    CBaseUI* GetGraph() override;
    double GetMagnifierPrice() override;
    bool IsNowPriceLineAllowed() override { return true; }
    bool IsShowAlarmLines() override;
    // The same rectangle as GetMainRect.
    virtual void GetPriceAreaRect(RECT* rect);

private:
    CTickGraph* m_chart;
};

// The process-wide switches all tick charts share and write.
struct TickChartSwitches {
    bool timeZone { true };           // "系统.系统时区" is not 0
    bool averageLine { false };       // "内容窗口.走势.闪电图中显示均线"
    bool redGreenVolume { false };    // "内容窗口.走势.成交量线以红绿柱显示"
    bool raiseOpenInterest { false }; // "内容窗口.走势.持仓量线抬高显示"
    int timeZoneValue { 8 };

    bool operator==(const TickChartSwitches&) const = default;
};
TickChartSwitches& GetTickChartSwitches();

// The trade lines' display switches of the tick charts; each on only when stored as exactly 1.
struct TickLineSwitches {
    int orderLines { 1 };
    int positionLines { 1 };
    int positionProfit { 1 };
    int conditionLines { 0 };
    int stopLines { 0 };
};
TickLineSwitches& GetTickLineSwitches();

inline constexpr UINT TickQueueTimer = 2223;
inline constexpr UINT TickQueueTimerPeriod = 25;
inline constexpr UINT TickRefreshMsg = 10060;
inline constexpr int TickQueryWindowId = 501;

class CTickGraph : public CBaseUI,
                   public CBaseGraphControl,
                   public Veko::Kernel::MsgReceiver,
                   public TickBackSource,
                   public TickQueryOwner {
public:
    explicit CTickGraph(ElementHost* host);
    ~CTickGraph() override;

    int OnLButtonDown(UINT flags, POINT point) override;
    int OnLButtonUp(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    int OnRButtonUp(UINT flags, POINT point) override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(UINT flags, POINT point) override;
    void OnMouseLeave() override;
    int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void OnTimer(UINT elementTimerId) override;

    // Turns the normal centre's notifications into element messages.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // Called by the owner once the host window exists.
    void Initialize();
    void SetOwner(TickGraphOwner* owner) { m_owner = owner; }
    // The hosting combined window's customer of the message agent (its "WindowMgr"); the
    // multi-report button's requests carry it, and do nothing while it is 0.
    void SetReportWindowId(WPARAM id) { m_reportWindowId = id; }
    WPARAM ReportWindowId() const { return m_reportWindowId; }
    // The trade-line library's parts; the chart owns them. Null leaves the chart without.
    void SetTradeLines(std::unique_ptr<TradeLineMgrI> lines);
    void SetMagnifier(std::unique_ptr<CMagnifierI> magnifier);

    void LoadSeries();
    // Reads the series again and repaints.
    void RefreshData();
    // Measures the chart's texts against the host's DC (again after the host changed).
    void MeasureTexts();
    // Set while the arrow keys move the cursor across the ticks.
    bool KeyboardCursor() const { return m_cursorMovedByKey; }
    void ClearKeyboardCursor() { m_cursorMovedByKey = false; }
    void DropTickSeries();
    void Recalculate(UINT key = 37);
    void DrawCursor(int x, int y, const TickPoint* tick, bool fromKeyboard);
    // The owner's key handler; true when the key was used.
    bool OnKey(UINT key, bool shift, bool control);
    void ZoomIn();
    void ZoomOut();
    // The context menu: entries get ids from baseId on, one JSON item each.
    void BuildMenu(HMENU menu, UINT baseId, std::vector<Json::Value>& items);
    bool OnMenuCommand(const Json::Value& item);
    void ReloadSettings();
    void SetQuoteLevel(int level);
    void SetViewCombination(int combination);
    void SetUnitConversion(bool on);
    // The price-area share the separator takes when let go at y.
    double SeparatorShare(int y) const;

    // TickBackSource.
    void DrawTickBack(CTickBack& back, HDC dc) override;

    // TickQueryOwner.
    bool GetTickRecord(int index, TickQueryRecord& out) override;
    Veko::STKPTR GetItemKey() override { return m_contract; }
    double GetPriceFactor() override { return m_unitRate; }
    double GetPriceRate() override;
    int GetDecimals() override { return m_displayDecimals; }
    bool IsTimeConverted() override { return GetTickChartSwitches().timeZone; }
    void PlaceQueryWindow() override;
    void Repaint() override { CBaseUI::Repaint(); }

    // What the relation and the tests read.
    TickChartModel& Model() { return m_model; }
    const Veko::STKPTR& Contract() const { return m_contract; }
    const std::shared_ptr<Veko::BaseItemData>& Item() const { return m_item; }
    const RECT& LocalRect() const { return m_local; }
    HDC PageDC() const;
    // The price area inside the axes and the top margin, in element coordinates.
    RECT PriceAreaRect() const;
    double UnitRate() const { return m_unitRate; }
    int LastAverageX() const { return m_lastAverageX; }
    bool LineDetails() const { return m_lineDetails != 0; }
    CMagnifierI* Magnifier() const { return m_magnifier.get(); }
    TradeLineMgrI* TradeLines() const { return m_tradeLines.get(); }
    CTickRelate2& Relate() { return m_relate; }
    TickQuoteSubscriber* Subscriber() const { return m_subscriber.get(); }
    CDlgQueryData* QueryWindow() const { return m_queryWindow.get(); }
    CTickUI* Background() const { return m_background; }
    bool CrossMode() const { return m_crossMode; }
    int ViewCombination() const { return m_viewCombination; }
    int QuoteLevel() const { return m_quoteLevel; }
    bool FollowLatest() const { return m_followLatest; }
    double PriceShare() const { return m_priceShare; }
    int RightAxisWidth() const { return m_rightAxisWidth; }
    RECT ReportButtonRect() const;
    int LeftAxisWidth() const { return m_leftAxisWidth; }
    bool InfoWindowVisible() const { return m_infoVisible; }
    int HoverState() const { return m_hoverState; }
    std::wstring& PriceText() { return m_priceText; }
    // The time labels the last paint drew, in order.
    const std::vector<std::wstring>& TimeLabels() const { return m_timeLabels; }
    // The volume bars the last paint drew.
    int VolumeBarCount() const { return m_volumeBarCount; }
    bool OpenInterestDrawn() const { return m_openInterestDrawn; }
    // The magnifier's hover mark, cleared by the trade lines.
    bool magnifierHover { false };
    // The host lost what the chart put there (the window is drawn again): the next paint draws
    // the whole page and copies all of it.
    void ForgetPainted();
    // Paints that shifted the page and redrew only what new ticks changed.
    int StripPaints() const { return m_stripPaints; }
    // Whether a paint draws what lies in that box: always, but while it draws only some parts
    // of the page again, only what reaches them.
    bool DrawWanted(const RECT& box) const;

private:
    void Layout();
    void DrawPicture(HDC dc);
    // The lines, bars, labels and title over the background, with the current pens and font.
    void DrawForeground(HDC dc);
    TickBackInfo BackInfo() const;
    // What this paint shows, to be compared by the next.
    void CapturePainted(tick_graph_detail::PaintedView& view);
    // The paint after new ticks (see above); false, with nothing drawn, when the whole page must
    // be drawn.
    bool PaintNewTicks(HDC page, const tick_graph_detail::PaintedView& now);
    void DrawPriceLine(HDC dc, int begin, int end);
    void DrawVolumeArea(HDC dc, int begin, int end);
    void DrawTitle(HDC dc);
    // The title row: the contract, the chart's name, the average line's mark and the quote line.
    void DrawTitleRow(HDC dc);
    int PriceAtY(int y, double& price);
    void ChangeContract();
    void ApplyDisplayDecimals();
    void RebuildTradeLines();
    void StartAlarmLine();
    void ToggleInfoWindow();
    void OnThemeChanged();
    void SetCrossMode(bool on);
    void EndSeparatorDrag(int y);
    void ToggleHostMaximised();
    bool RunLineCommand(const std::wstring& identity, const Json::Value& data);
    // The local point of the pointer, or (-1, -1).
    POINT PointerInElement() const;
    int MarginUnit() const;

    bool m_crossMode { false };
    int m_quoteLevel { 1 };
    int m_viewCombination { 2 };
    int m_crossFirst { 0 };
    int m_crossSecond { 0 };
    std::unique_ptr<MemDC> m_page;
    std::unique_ptr<MemDC> m_axisLabel;
    std::unique_ptr<MemDC> m_timeLabel;
    std::unique_ptr<MemDC> m_spare;
    int m_rightAxisWidth;
    int m_leftAxisWidth;
    SIZE m_timeTextSize {};
    TickGraphOwner* m_owner { nullptr };
    int m_lastMouseX { -1 };
    int m_lastMouseY { -1 };
    CrossCursor m_cross;
    HPEN m_crossPen {};
    RECT m_local {};
    Veko::Utility::Handle<TickQuoteSubscriber> m_subscriber;
    TickChartModel m_model;
    Veko::STKPTR m_contract { -1, L"", -1, -1 };
    std::shared_ptr<Veko::BaseItemData> m_item;
    std::wstring m_name;
    std::wstring m_code;
    int m_displayKind { 0 };
    int m_itemDecimals { 0 };
    int m_infoKind { 0 };
    int m_priceFactor { 0 };
    bool m_conversionActive { false };
    bool m_conversionPossible { false };
    int m_displayDecimals { 0 };
    int m_convertedDecimals { 1 };
    double m_unitRate { 1.0 };
    double m_conversionRate { 1.0 };
    bool m_followLatest { true };
    bool m_downOnSeparator { false };
    bool m_downInPlot { false };
    bool m_draggingSeparator { false };
    double m_priceShare { 0.7 };
    int m_pendingSnapshot { 0 };
    int m_queueTicks { 0 };
    std::unique_ptr<CDlgQueryData> m_queryWindow;
    bool m_infoVisible { true };
    std::unique_ptr<TradeLineMgrI> m_tradeLines;
    CTickRelate2 m_relate;
    std::wstring m_priceText;
    int m_hoverState { 0 };
    int m_lastAverageX { 0 };
    bool m_cursorMovedByKey { false };
    std::unique_ptr<CMagnifierI> m_magnifier;
    std::unique_ptr<CPImageGraphGroup> m_functionBar;
    std::unique_ptr<CPShowQutationList> m_reportButton;
    WPARAM m_reportWindowId { 0 };
    int m_lineDetails { 1 };
    CTickUI* m_background { nullptr };
    bool m_initialized { false };
    // The series as read, grown fourfold and reused.
    // What the cursor layer drew over the host's copy of the page, to put back next time.
    std::vector<RECT> m_layerRects;
    bool m_layerOnHost { false };
    std::vector<Veko::TickRecord> m_ticks;
    std::vector<Veko::TrendPoint> m_trend;
    // What the last paint drew, for the chart's own checks.
    std::vector<std::wstring> m_timeLabels;
    // Where the time labels' texts stand under the plot: the cursor's time label hides those it
    // meets whole.
    std::vector<RECT> m_timeLabelBoxes;
    int m_volumeBarCount { 0 };
    bool m_openInterestDrawn { false };
    // What the last paint showed and what this one shows; swapped after each paint.
    std::unique_ptr<tick_graph_detail::PaintedView> m_painted;
    std::unique_ptr<tick_graph_detail::PaintedView> m_nextPainted;
    const RECT* m_drawOnly { nullptr };
    // Where the page still shows the picture before the last strip paints, which were drawn on
    // the host only; empty when the page is the picture. The cursor layer never covers it.
    mutable std::vector<RECT> m_pageStale;
    void MarkPageStale(const RECT& area);
    // Whether a line or bar of that paint reaches into the box.
    bool ReachesBox(const tick_graph_detail::PaintedView& view, const RECT& box) const;
    // Takes the host's picture into the page when `area` reaches the stale part: before the layer
    // covers it, or the page is read.
    void HealPage(const RECT& area) const;
    // Where the last paint put the volume area's title; empty without one.
    RECT m_volumeTitleBox {};
    int m_volumeTitleWidths[2] {};
    int m_timeLabelWidth { 0 };
    int m_stripPaints { 0 };
};
