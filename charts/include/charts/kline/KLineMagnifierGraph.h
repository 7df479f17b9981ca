// The K-line window's side of its magnifier: prices at the main graph's rows, the window's
// rectangles and surface, and the pick that drops a dragged trade line or places a draw-line
// order at the price of the row clicked. The window owns it; it never owns the window.
// User-interface thread only.
#pragma once

#include "charts/tradelines/IMagnifierRelateWnd.h"

class CKLineWindowSingleGraph;

class KLineMagnifierGraph : public IMagnifierRelateWnd {
public:
    explicit KLineMagnifierGraph(CKLineWindowSingleGraph* window);

    // Stock key of the window; market -1 and an empty code without one.
    Veko::STKPTR GetStockKey() override;
    // The main layer's value at y; 0 without a window or a finite range.
    double YToPrice(int y) override;
    // The value at the cursor's y on the nearest tick.
    double GetCursorPrice() override;
    std::shared_ptr<Veko::BaseItemData> GetStockInfo() override;
    // The window's local rectangle (0, 0, width, height).
    void GetMainRect(RECT* rect) override;
    // The main layer's rectangle.
    void GetPlotRect(RECT* rect) override;
    // The surface of the window's cached chart picture.
    HDC GetViewDC() override;
    void Reserved7(int) override {}
    void OnPick(POINT point) override;
    COLORREF GetGridColor() override;
    COLORREF GetBkColor() override;
    CBaseUI* GetGraph() override;

    // The price on the nearest multiple of the contract's tick.
    double NearestTick(double price);

    CKLineWindowSingleGraph* m_window;
};
