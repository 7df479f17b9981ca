// The K-line chart's viewport: how many bar slots fit across the drawing width, the width of a
// bar and of the gap after it, which bars are shown (first bar, shown count, right margin),
// zooming and scrolling over them, and one anchor point per shown bar with the cursor bar.
//
// Pure arithmetic over the window's numbers: the window hands in its width, settings and series
// and is told through the hooks when it must ask for older bars or pass the range on. Empty
// indicator values are NaN. User-interface thread only, like the window that owns it.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "sdk/quote/VirDate.h"

namespace Veko {
struct KLineBar;
}

// One shown bar: centre x, y of its value, left x, a zero word, right x, a zero word, its
// position in the window's own bar series and its index on the time axis.
struct KLineBarAnchor {
    int x { 0 };
    int y { 0 };
    int left { 0 };
    int word1 { 0 };
    int right { 0 };
    int word2 { 0 };
    int seriesPos { 0 };
    int index { 0 };
};

// What the anchors are computed from: the main plot area, its value range and orientation, the
// window's bars and time axis, and the main output of the main pane's own indicator.
struct KLineAnchorSource {
    int plotLeft { 0 };
    int plotTop { 0 };
    int plotBottom { 0 };
    double minValue { 0 };
    double maxValue { 0 };
    bool logarithmic { false };
    bool reverse { false };
    const Veko::KLineBar* bars { nullptr };
    int barCount { 0 };
    const Veko::Utility::VirDate* timeAxis { nullptr };
    int timeCount { 0 };
    // Formula output kind; 1 when there is no output.
    int outputKind { 1 };
    // valueCount values in firstValues; secondValues holds secondCount values (kinds 12 and 17
    // read its third block, 25 its first).
    const double* firstValues { nullptr };
    const double* secondValues { nullptr };
    int valueCount { 0 };
    int secondCount { 0 };
    double outputParam1 { 0 };
    int outputParam2 { 0 };
    double priceRate { 1 };
    int mouseX { 0 };
};

// What a keyboard cursor step asks of the window: repaint the cursor layers at the point or
// invalidate, then move the mouse cursor to the point.
struct KLineCursorStep {
    bool acted { false };
    bool invalidate { false };
    bool redrawCursorLayers { false };
    int x { 0 };
    int y { 0 };
};

class KLineViewport {
public:
    // The window's answers to what the viewport decides.
    struct Hooks {
        std::function<void()> requestHistory;
        // Called by every ApplyVisibleRange; changed is set when the first bar or the shown
        // count differs from the previous call (then the series library needs the new range).
        std::function<void(bool changed)> visibleRangeApplied;
        std::function<void()> deferZoomIn;
        std::function<void()> dropDeferredZoom;
    };

    static constexpr int MinBarSlots = 4;

    // The step a zoom takes from count c when no remembered stop lies that way.
    static int ZoomInStep(int count);
    static int ZoomOutStep(int count);
    // Pixel of a value by the window's rule; a flat or unusable range gives the vertical centre,
    // a value at or below 0 in the logarithmic system the bottom edge.
    static int ValuePixel(double value, double minValue, double maxValue, int top, int bottom, bool logarithmic,
                          bool reverse);

    // Bar geometry.
    int GetBarAreaWidth() const;
    void UpdateRightMargin();
    void FitBarWidth();
    void ResetView();

    // Zoom: ZoomIn and ZoomOut decide whether a step is taken now; ZoomStep takes it and
    // returns the new slot count. cursorBarIndex is the cursor bar's time-axis index while the
    // crosshair is on, else -1; centred tells whether the view was centred on it.
    void ZoomIn(bool subscriberBusy);
    void ZoomOut(bool subscriberBusy);
    int ZoomStep(bool zoomIn, int cursorBarIndex = -1, bool* centred = nullptr);

    // Scrolling by delta bars (positive towards newer bars); returns the first bar.
    int MoveBars(int delta);
    void ApplyVisibleRange();
    // After the series changed: totalBars bars, foundFirst the index of the remembered first
    // bar on the new time axis or -1. True when the first bar changed.
    bool UpdateBarRange(int totalBars, int foundFirst);
    // The time record of bar index on the time axis; all zero outside it.
    static Veko::Utility::VirDate GetBarRecord(const Veko::Utility::VirDate* timeAxis, int count, int index);
    // Keeps the first shown bar's record so that the view can be found again after the series
    // changed; FindCursorBarIndex finds it on the (time-ordered) axis, -1 when it is gone or
    // none is kept.
    void RememberFirstBarRecord(const Veko::Utility::VirDate* timeAxis, int count);
    int FindCursorBarIndex(const Veko::Utility::VirDate* timeAxis, int count) const;
    const Veko::Utility::VirDate& FirstBarRecord() const { return m_firstBarRecord; }

    // Anchors and the cursor bar.
    void ComputeBarAnchors(const KLineAnchorSource& source);
    // Remembers the main plot's range and computes the anchors over it. True when the range
    // reaches beyond the remembered one (the window then suppresses the next recalculation).
    bool UpdateValueRange(const KLineAnchorSource& source);
    const std::vector<KLineBarAnchor>& Anchors() const { return m_visibleBars; }
    const KLineBarAnchor* GetCursorBar() const;
    const KLineBarAnchor* GetVisibleBar(int index) const;
    const KLineBarAnchor* GetLastVisibleBar() const;
    const KLineBarAnchor* GetPrevCursorBar();
    const KLineBarAnchor* GetNextCursorBar();
    const KLineBarAnchor* SetCursorBarAtX(int x);
    void ClearCursorBar() { m_cursorBar = -1; }
    // Direction 1 one bar back, 2 one bar forward, scrolling when the cursor bar is at an edge
    // of the view. The hooks must recompute the anchors when the range is applied.
    KLineCursorStep StepCursorBar(int direction, int mouseX, int mouseY);

    Hooks hooks;

    // Inputs from the window and its settings.
    int m_clientWidth { 0 };
    int m_leftAxisWidth { 0 };
    int m_rightAxisWidth { 0 };
    bool m_showLeftAxis { true };
    bool m_showRightAxis { false };
    bool m_hideValueAxes { false };
    double m_gapFraction { 0.25 };
    double m_configuredBarWidth { 0 };
    bool m_compressWhenAllShown { false };
    bool m_crosshairOn { false };

    // The viewport.
    double m_barWidth { 0 };
    double m_barGap { 0 };
    double m_rightMarginRatio { 0 };
    int m_rightMarginBars { 0 };
    int m_barSlots { 130 };
    int m_shownBarCount { 0 };
    int m_totalBars { 0 };
    int m_firstBar { -1 };
    bool m_viewMoved { false };
    int m_rightOffset { 0 };
    std::set<int> m_zoomStops;

private:
    std::vector<KLineBarAnchor> m_visibleBars;
    Veko::Utility::VirDate m_firstBarRecord;
    int m_cursorBar { -1 };
    int m_lastAppliedFirst { -1 };
    int m_lastAppliedShown { -1 };
    // The no-data range of an empty layer until a range is seen.
    double m_rangeMin { 1.7976931348623157e308 };
    double m_rangeMax { -1.7976931348623157e308 };
};
