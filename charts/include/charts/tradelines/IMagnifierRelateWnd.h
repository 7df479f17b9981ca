// What a chart's magnifier asks of its chart: the contract, prices at pixel rows, the chart's
// rectangles, surface and colours, and the pick inside the open lens. Slot order fixed.
// User-interface thread.
#pragma once

#include <memory>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/quote/STKPTR.h"

class CBaseUI;

namespace Veko {
struct BaseItemData;
}

class IMagnifierRelateWnd {
public:
    virtual Veko::STKPTR GetStockKey() = 0;
    // PriceAtY.
    virtual double YToPrice(int y) = 0;
    // The price at the lens centre, on the tick (GetMagnifierPrice).
    virtual double GetCursorPrice() = 0;
    // GetStockHandle.
    virtual std::shared_ptr<Veko::BaseItemData> GetStockInfo() = 0;
    // The chart's drawing rectangle (GetChartRect).
    virtual void GetMainRect(RECT* rect) = 0;
    // Where a right click may open the lens (GetMainElementRect).
    virtual void GetPlotRect(RECT* rect) = 0;
    // GetBackgroundDC.
    virtual HDC GetViewDC() = 0;
    virtual void Reserved7(int) = 0;
    // A click inside the open lens (PickPrice).
    virtual void OnPick(POINT point) = 0;
    // GetAxisLineColor.
    virtual COLORREF GetGridColor() = 0;
    // GetBackgroundColor.
    virtual COLORREF GetBkColor() = 0;
    // GetChartElement.
    virtual CBaseUI* GetGraph() = 0;
    virtual ~IMagnifierRelateWnd() = default;

    // Pixels between two rows of the lens scale; the chart scales it by its DPI.
    int m_rowStep { 17 };
};
