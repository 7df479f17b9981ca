// The price pane and the volume pane of the time-sharing chart, as far as the chart itself
// needs them: the price pane owns the chart's main indicator layer and its drawing-tool bridge
// (and holds the trade-line manager and the magnifier once those exist); the volume pane keeps
// the coordinate graph and its red-and-green-bars flag. Their own drawing belongs to the page
// that hosts the chart. User-interface thread.
#pragma once

#include <memory>
#include <string>

#include "charts/element/BaseUI.h"

class CDrawLine;
class CGraphIndex2;
class CMagnifierI;
class CoordinateGraph;
class CTrendGraph;
class TradeLineMgrI;
class TrendChartI;

class CTrendMainGraph : public CBaseUI {
public:
    CTrendMainGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate);
    ~CTrendMainGraph() override;

    int OnDestroyElement() override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Whether it consumed the double click.
    int OnLButtonDblClk(UINT flags, POINT point) override;
    // While a draw-line order is active the service follows the price under the mouse.
    int OnMouseMove(UINT flags, POINT point) override;

    // The header (contract tag, captions) and the shown day's lines: columns, the contract and
    // its overlays, the average line and the estimated delivery line.
    bool Paint(HDC dc, const RECT* clip) override;

    // Makes the indicator layer and the bridge for the chart.
    void Prepare(TrendChartI* chart);
    // "最近%d日" for several days, the date of a past day, else empty.
    std::wstring DayCaption(const CTrendGraph& chart) const;
    // The price at host y in the price pane, rounded to the contract's tick; false outside it
    // or without a scale.
    bool PriceAt(int y, double& price) const;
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
    // The header area painted last, in the chart's coordinates.
    RECT m_headerRect {};

private:
    void PaintHeader(HDC dc, CTrendGraph& chart);
    void PaintPriceLines(HDC dc, CTrendGraph& chart);
    // "[ name 价格: price ]" per overlay from x; where the labels end.
    int PaintOverlayLabels(HDC dc, CTrendGraph& chart, int x, const RECT& band, int limit);
    // The indicator layer over the price area, then the drawings.
    void PaintLayers(HDC dc, CTrendGraph& chart);
};

class CVolumeGraph : public CBaseUI {
public:
    CVolumeGraph(ElementHost* host, CBaseUI* parent, CoordinateGraph* coordinate);

    // The titles, the columns of the shown day and its open-interest line; always true.
    bool Paint(HDC dc, const RECT* clip) override;

    CoordinateGraph* m_coordinate;
    bool m_redGreenBars { false };
};
