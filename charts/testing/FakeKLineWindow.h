// A K-line window for the tests of what reads a window through its accessor interface (graph
// layers, trade-line and magnifier adapters, the price query window): every answer is a field
// the test sets, every request is counted. Test thread only.
#pragma once

#include <string>
#include <vector>

#include "charts/common/ChartRecords.h"
#include "charts/kline/KLineViewport.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "charts/layers/DataLib.h"

namespace chartstest {

// Answers the window's accessor calls straight from public fields, so a value a test changes shows
// at the next call. Fields do not affect one another: turning the cross cursor on, for example,
// sets no cursor bar. Index and menu requests only leave a trace in a list or counter, whereas
// SetCoordSystem changes what a later getter returns. The pointers held here are borrowed and
// never deleted, so what they point to must outlive its use through the window.
class FakeKLineWindow : public CKLineWindowBaseGraph {
public:
    std::wstring GetCWID() override { return cwid; }
    const Veko::DataKey& GetDataKey() override { return dataKey; }
    CDataLib* GetDataLib() override { return dataLib; }
    void GetPaneIndexRequests(int pane, std::vector<GraphIndexEntry>& out) override
    {
        // Appends without clearing, so entries the caller already holds stay in front. A pane
        // outside the list adds nothing: with two panes set, pane 2 or -1 leaves `out` as it was.
        if (pane >= 0 && pane < static_cast<int>(paneRequests.size()))
            for (const auto& entry : paneRequests[pane]) out.push_back(entry);
    }
    int IsRelativeCoord() override { return relativeCoord; }
    bool IsReverseCoord() override { return reverseCoord; }
    bool IsShowOverlayIndexes() override { return showOverlayIndexes; }
    // Overwrites the field GetCoordSystem returns; coordType keeps its own value.
    void SetCoordSystem(int system) override { coordSystem = system; }
    int GetCoordType() override { return coordType; }
    int GetCoordSystem() override { return coordSystem; }
    int GetOverlayStockCount() override { return static_cast<int>(overlayStocks.size()); }
    bool IsReverseSub() override { return reverseSub; }
    int GetActiveSubGraph() override { return activeSubGraph; }
    bool IsInactive() override { return inactive; }
    bool IsDayCycle() override { return dayCycle; }
    const ChartSelection& GetSelection() override { return selection; }
    bool IsCrossCursorOn() override { return crossCursorOn; }
    const KLineBarAnchor* GetCursorBar() override { return cursorBar; }
    int GetExcludeRight() override { return excludeRight; }
    // Replaces whatever the caller's list held, unlike GetPaneIndexRequests, which adds to it.
    void GetOverlayStocks(std::vector<Veko::STKPTR>& out) override { out = overlayStocks; }
    int IsDragging() override { return dragging; }
    int GetPriceDecimals() override { return priceDecimals; }
    int IsViewMoved() override { return viewMoved; }
    std::wstring GetPaneMainIndexName(int pane) override
    {
        return pane >= 0 && pane < static_cast<int>(paneMainNames.size()) ? paneMainNames[pane] : std::wstring();
    }
    const KLineBarAnchor* GetVisibleBar(int index) override
    {
        // The pointer goes straight into visibleBars, so adding or removing bars can leave it
        // dangling; an index out of range gives null.
        return index >= 0 && index < static_cast<int>(visibleBars.size()) ? &visibleBars[index] : nullptr;
    }
    int SwitchIndex(int graph, int step) override
    {
        // Calls are kept in order as (graph, step) pairs, and activeSubGraph does not move.
        switches.push_back({ graph, step });
        return 1;
    }
    int ShowSubGraphIndexMenu(int graph) override
    {
        subMenus.push_back(graph);
        return 1;
    }
    // Returns the count after this call, so the first request gives 1 and the second 2.
    int ShowMainIndexMenu() override { return ++mainMenus; }
    int ShowCycleMenu() override { return ++cycleMenus; }
    int CycleMainIndex() override { return ++mainCycles; }
    bool IsItemInfoVisible() override { return itemInfoVisible; }
    HDC GetHostDC() override { return hostDC; }
    CWnd* GetHostWnd() override { return hostWnd; }
    // Chart coordinates are screen coordinates offset by `screenOrigin`.
    void RectToScreen(RECT* rect) override
    {
        // Shifts in place: with an origin of (100, 50), the rectangle (0, 0, 10, 10) becomes (100,
        // 50, 110, 60). A null rectangle is ignored.
        if (rect) OffsetRect(rect, screenOrigin.x, screenOrigin.y);
    }
    CBaseUI* GetElement() override { return element; }

    std::wstring cwid;
    Veko::DataKey dataKey;
    CDataLib* dataLib { nullptr };
    std::vector<std::vector<GraphIndexEntry>> paneRequests;
    std::vector<std::wstring> paneMainNames;
    int relativeCoord { 1 };
    bool reverseCoord { false };
    bool showOverlayIndexes { false };
    int coordType { 1 };
    int coordSystem { 1 };
    std::vector<Veko::STKPTR> overlayStocks;
    bool reverseSub { false };
    int activeSubGraph { 0 };
    bool inactive { false };
    bool dayCycle { true };
    ChartSelection selection;
    bool crossCursorOn { false };
    // Null until a test sets it; if it points into visibleBars, set it again after that list
    // changes.
    const KLineBarAnchor* cursorBar { nullptr };
    int excludeRight { 0 };
    int dragging { 0 };
    int priceDecimals { 2 };
    int viewMoved { 0 };
    std::vector<KLineBarAnchor> visibleBars;
    std::vector<std::pair<int, int>> switches;
    std::vector<int> subMenus;
    int mainMenus { 0 };
    int cycleMenus { 0 };
    int mainCycles { 0 };
    bool itemInfoVisible { false };
    HDC hostDC {};
    CWnd* hostWnd { nullptr };
    POINT screenOrigin { 0, 0 };
    CBaseUI* element { nullptr };
};

}  // namespace chartstest
