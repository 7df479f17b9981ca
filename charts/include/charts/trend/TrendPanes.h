// The price pane and the volume pane of the time-sharing chart. The price pane paints the header
// and the price lines, owns the chart's main indicator layer, its drawing-tool bridge and its
// function buttons (and holds the trade-line manager and the magnifier once those exist), and
// decides which of them gets each mouse and key event; the volume pane paints the volumes and
// the open interest. Both paint on the chart's memory surface, in the chart's coordinates.
// User-interface thread.
#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "charts/common/MemDC.h"
#include "charts/element/BaseUI.h"

class CDrawLine;
class CGraphIndex2;
class CPImageGraphGroup;
class CPShowQutationList;
class CMagnifierI;
class CoordinateGraph;
class CTrendGraph;
class TradeLineMgrI;
class TrendChartI;

// The columns a pane's paint may touch, in the chart's coordinates; all of them by default.
struct PaneSpan {
    int left { INT_MIN };
    int right { INT_MAX };
    bool Holds(int x) const { return x >= left && x <= right; }
};

class CTrendMainGraph : public CBaseUI {
public:
    CTrendMainGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate);
    ~CTrendMainGraph() override;

    int OnDestroyElement() override;
    // The element's input, in the chart's coordinates; each answers non-zero when it used the
    // event.
    int OnLButtonDown(UINT flags, POINT point) override;
    // 2 when the function buttons took the release.
    int OnLButtonUp(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    int OnRButtonUp(UINT flags, POINT point) override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // While a draw-line order is active the service follows the price under the mouse.
    int OnMouseMove(UINT flags, POINT point) override;
    void OnMouseLeave() override;
    // The header (contract tag, captions, indicator titles, overlay prices, quote summary) and
    // the shown day's lines, then the buttons, the indicator layer and the drawings.
    bool Paint(HDC dc, const RECT* clip) override;
    // Also places the buttons: the group at the top right, the quote-list button at the left.
    void SetPos(int x, int y, int width, int height) override;
    void Repaint() override;

    // Makes the indicator layer and the bridge for the chart.
    void Prepare(TrendChartI* chart);
    // The buttons from the chart's settings ("ItemInfoButton", the button-bar style, the
    // quote-list button unless hidden or in history mode); again after a new parent.
    void Init();

    // The buttons alone, for the chart's own handlers: true when they took the event. A point
    // off every button takes nothing; the buttons switched off take nothing either.
    bool OnButtonMouseMove(POINT point);
    bool OnButtonLButtonDown(POINT point);
    bool OnButtonLButtonUp(POINT point);
    // True when a button was hovered and is no longer.
    bool OnButtonMouseLeave();

    // Repaints the header's cursor-dependent part on `dc` (in the chart's coordinates): the
    // indicator titles, the overlay prices at the cursor's minute while the crosshair shows
    // (their latest otherwise) and the quote summary, over the header as the last paint found it
    // before drawing them (kept by the pane; `memDC` serves only when nothing was kept).
    void RefreshCursorPart(HDC dc, HDC memDC, POINT point);
    // The trade lines over the price area with the current price range; nothing without the
    // manager, the contract or a range.
    void DrawTradeLines(HDC dc);

    // The repaint of a live minute: when only today's latest minutes changed since the last
    // paint (the scales, the layout, the older days' pictures and the target as they were, no
    // crosshair, cursor label, overlay, main indicator, drawing, delivery line or trade line),
    // the chart's memory surface gets the strip from the first changed minute to the new last one
    // and the header again, the indicator panes are repainted over their frame (their kept
    // pictures take what did not change), and only those parts reach `dc`; the pixels are those
    // a full paint would give. False, with nothing drawn, when a full paint is needed.
    bool PaintLiveStrip(HDC dc);

    // "最近%d日" for several days, the date of a past day, else empty.
    std::wstring DayCaption(const CTrendGraph& chart) const;
    // The price at host y in the price pane, rounded to the contract's tick; false outside it
    // or without a scale.
    bool PriceAt(int y, double& price) const;
    // The same for a point, which must also lie across the price pane.
    bool PriceAtPoint(POINT point, double& price) const;
    // An overlay's price for its label: "%d" for a negative decimal count, "---" without a
    // divisor.
    static std::wstring OverlayPriceText(double price, int decimals, int rate);
    // Lets the draw-line order service draw its label over the price area.
    void DrawOrderLabel(HDC dc);

    CoordinateGraph* m_coordinate;
    // Empty until the trade lines and the magnifier come into the component.
    TradeLineMgrI* m_tradeLines { nullptr };
    CMagnifierI* m_magnifier { nullptr };
    // The page window is the active one: the contract tag is filled.
    bool m_windowActive { false };
    // The function buttons are off (neither drawn nor offered input).
    bool m_buttonsOff { false };
    std::unique_ptr<CGraphIndex2> m_indicator;
    std::unique_ptr<CDrawLine> m_drawLine;
    std::unique_ptr<CPImageGraphGroup> m_buttons;
    // Null when hidden ("ShowQList", "QListButton") or in history mode.
    std::unique_ptr<CPShowQutationList> m_quoteListButton;
    // The overlay labels' area of the last paint, in the chart's coordinates.
    RECT m_headerRect {};
    // The last mouse point the input routing saw, in the chart's coordinates.
    POINT m_lastPoint {};
    // Set while the live strip is painted: what lies outside is not drawn.
    PaneSpan m_span;
    // The cursor the routing asks of the chart: 0 over a drawing, 2 over a trade line, 10 or
    // 11 while one is moved or an order placed, 14 otherwise.
    int m_cursorMode { 14 };

private:
    // A drawn point of today's series, in the chart's coordinates; the close colours the volume
    // sticks.
    struct LivePoint {
        int x { 0 };
        int y { 0 };
        double close { 0 };
        bool operator==(const LivePoint&) const = default;
    };
    // What the last paint showed, for the live strip.
    struct LiveFrame {
        bool valid { false };
        HDC surface {};
        SIZE size {};
        RECT price {};
        RECT volume {};
        int scaleMin { 0 };
        int scaleMax { 0 };
        int scaleCentre { 0 };
        unsigned volumeMax { 0 };
        int openInterestMax { 0 };
        int openInterestMin { 0 };
        int reversed { 0 };
        int count { 0 };
        int refPrice { 0 };
        bool hasValue { false };
        // Today's price, average, volume, open-interest and leading points as drawn.
        std::vector<LivePoint> series[5];
    };
    // The frame as this chart would show it now; not valid when the strip cannot stand for a
    // full paint.
    LiveFrame CurrentFrame(CTrendGraph& chart) const;

    void PaintHeader(HDC dc, CTrendGraph& chart);
    void PaintPriceLines(HDC dc, CTrendGraph& chart);
    // "交割(估)" over the estimated delivery price, in a box in the right margin at y.
    void PaintDeliveryBox(HDC dc, CTrendGraph& chart, int y, int value);
    // The cursor-dependent part from x: the indicator titles, the overlay labels and the quote
    // summary; `atCursor` prices the overlays at the crosshair's minute.
    void PaintHeaderTail(HDC dc, CTrendGraph& chart, int x, bool atCursor, POINT cursor);
    // "[ name 价格: price ]" per overlay from x; where the labels end.
    int PaintOverlayLabels(HDC dc, CTrendGraph& chart, int x, const RECT& band, int limit, bool atCursor, POINT cursor);
    void PaintQuoteSummary(HDC dc, CTrendGraph& chart, int headerEnd, const RECT& band);
    // The indicator layer over the price area, then the drawings.
    void PaintLayers(HDC dc, CTrendGraph& chart);
    // The title band in the chart's coordinates and the header's right limit.
    RECT HeaderBand(int& limit) const;
    // The left edge of the function buttons, else the header limit.
    int ButtonsLeft(int limit) const;
    void SaveHeaderBack(HDC dc, const RECT& part);
    // The draw-order label for a surface whose origin is `origin` in the chart's coordinates.
    void DrawOrderLabelAt(HDC dc, POINT origin);

    // The header band behind the cursor-dependent part, as the last paint found it.
    MemDC m_headerBack;
    RECT m_headerBackRect {};
    // Where the cursor-dependent part of the header starts.
    int m_headerTailLeft { 0 };
    LiveFrame m_liveFrame;
};

class CVolumeGraph : public CBaseUI {
public:
    CVolumeGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate);

    // The titles, the columns of the shown day and its open-interest line; always true.
    bool Paint(HDC dc, const RECT* clip) override;

    CoordinateGraph* m_coordinate;
    bool m_redGreenBars { false };
    // Set while the live strip is painted: what lies outside is not drawn.
    PaneSpan m_span;
};
