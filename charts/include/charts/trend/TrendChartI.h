// What the time-sharing data model and the chart's indicator layers (the panes, the main-chart
// overlay and their graph context) ask of the chart that owns them. The layers' questions have
// answers that mean "no chart part there", so that a chart may leave out what it lacks.
// User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/wingdi.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

class CDataLib;
struct ChartSelection;
namespace Veko {
struct BaseItemData;
}
namespace Veko::Utility {
class JsonDataUnit;
}

class TrendChartI {
public:
    // The visible value range of the indicator shown on the main pane, in display units;
    // false when no indicator shows a range.
    virtual bool GetMainOverlayRange(double& highest, double& lowest) = 0;

    // The chart's instrument and its shared item record (empty without one).
    virtual Veko::STKPTR GetChartStock() { return {}; }
    virtual std::shared_ptr<Veko::BaseItemData> GetChartItemData() { return {}; }
    // The trading days shown, oldest first.
    virtual std::vector<Veko::Utility::VirDate> GetShownDays() { return {}; }
    // True while a past day or more than one day is shown.
    virtual bool ShowsHistory() { return false; }
    // The cursor's time while the crosshair is shown.
    virtual bool GetCursorTime(Veko::Utility::VirDate&) { return false; }
    // The series library of the sub-index graph; null without that graph.
    virtual CDataLib* GetSubIndexDataLib() { return nullptr; }
    // The sub-index graph's current selection; false without one.
    virtual bool GetSubIndexSelection(ChartSelection&) { return false; }

    // The coordinate graph: its plot rectangle, title height, integer price range (false
    // while there is none) and reversal.
    virtual RECT GetPlotRect() { return {}; }
    virtual int GetTitleHeight() { return 0; }
    virtual bool GetPriceRange(int& /*lowest*/, int& /*highest*/) { return false; }
    virtual bool IsReversed() { return false; }

    // Panes: the selected one (Home and End keys), the maximised one, the view count (main,
    // volume and indicator panes) and the proportions.
    virtual void SetSelectedPane(int) {}
    virtual void SetMaximisedPane(int) {}
    virtual int GetViewCount() { return 0; }
    virtual void SetViewCount(int) {}
    // Six zero entries.
    virtual void ResetPaneProportions() {}
    virtual void RecomputePaneProportions() {}
    virtual void LayoutPanes() {}
    // The sub-index graph drops its panes of that pane index. The pane asking may be one of
    // them: the chart keeps it alive until the call that asked has returned.
    virtual void RemoveIndicatorPanes(int) {}
    virtual void SetIndicatorPaneCount(int) {}

    // Work the layers hand back: the indicator calculations rebuilt, the history days asked
    // for again, the main area marked for a full recalculation, the price data refreshed, a
    // repaint.
    virtual void RebuildIndicators() {}
    virtual void RequestHistoryDays() {}
    virtual void MarkMainRecalc() {}
    virtual void RefreshPriceData() {}
    virtual void RepaintChart() {}

    // What the coordinate and sub-index graphs read of the chart: the pane proportions (main
    // pane first) and the pane rectangles the layout writes back, the view count less one (0
    // for a count the chart has no proportions for), the history mode (a past day shown), simple
    // mode, whether the remove-pane button works, the redraw flags (bits 0, 1 and 3 make the
    // frame redraw), the price decimals, the maximised pane and the window's transient data
    // (null without).
    virtual std::vector<double> GetPaneProportions() { return {}; }
    virtual void SetPaneRects(const std::vector<RECT>&) {}
    virtual int GetSubPaneCount() { return 0; }
    virtual bool IsHistoryMode() { return false; }
    virtual bool IsSimpleMode() { return false; }
    virtual bool CanRemovePanes() { return true; }
    virtual int GetRedrawFlags() { return 0; }
    virtual void SetRedrawFlags(int) {}
    virtual int GetPriceDecimals() { return 0; }
    virtual int GetMaximisedPane() { return -1; }
    virtual Veko::Utility::JsonDataUnit* GetTransientData() { return nullptr; }

    // The window the chart draws in, and a point of the chart element in screen coordinates.
    virtual HWND GetHostWindow() { return {}; }
    virtual POINT ElementToScreen(POINT point) { return point; }
    // The chart window's own persistent data (its "UserData" member and the rest); null when
    // it has none.
    virtual Json::Value GetPersistentData() { return {}; }

protected:
    ~TrendChartI() = default;
};
