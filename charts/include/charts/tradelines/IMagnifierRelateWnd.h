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
    virtual double YToPrice(int y) = 0;
    virtual double GetCursorPrice() = 0;
    virtual std::shared_ptr<Veko::BaseItemData> GetStockInfo() = 0;
    virtual void GetMainRect(RECT* rect) = 0;
    virtual void GetPlotRect(RECT* rect) = 0;
    virtual HDC GetViewDC() = 0;
    virtual void Reserved7(int) = 0;
    virtual void OnPick(POINT point) = 0;
    virtual COLORREF GetGridColor() = 0;
    virtual COLORREF GetBkColor() = 0;
    virtual CBaseUI* GetGraph() = 0;
    virtual ~IMagnifierRelateWnd() = default;
};
