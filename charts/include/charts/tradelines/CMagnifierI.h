// What a chart asks of its magnifier, the lens that picks a price while a trade line is
// dragged or a draw-line order is placed. It comes with the trade-line library through the
// chart part makers; a chart without one skips the steps that need it. User-interface thread.
#pragma once

#include "platform/wingdi.h"
#include "platform/wintypes.h"

class CKLineWindowBaseGraph;

class CMagnifierI {
public:
    virtual ~CMagnifierI() = default;

    virtual bool IsActive() = 0;
    // The magnified point in chart coordinates.
    virtual POINT GetPoint() = 0;
    // 1 when active.
    virtual int OnLButtonDown(UINT flags, int x, int y) = 0;
    virtual int OnRButton(UINT flags, int x, int y) = 0;
    virtual int OnMouseMove(UINT flags, int x, int y) = 0;
    virtual int OnKey(UINT key) = 0;
    virtual void Draw(HDC dc) = 0;
    virtual void RecreateFont() = 0;
    virtual void DeleteFont() = 0;
    // Closes the lens; a lens that cannot be closed from outside does nothing.
    virtual void Close() {}
};

// A magnifier for the window; null when none can be made.
using MagnifierMaker = CMagnifierI* (*)(CKLineWindowBaseGraph* window);
