// The draw-line order service, "Veko.VekoTools.DrawOrder": an order placed by drawing its price
// line on a chart. The slot order is shared by every library: extend only at the end, never
// reorder.
#pragma once

#include "platform/wintypes.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class DrawOrderI : public virtual ServiceInterfaceI {
public:
    virtual void AttachWindow(HWND window, int id) = 0;
    // 1 while an order is active (the point is kept), else 0.
    virtual int SetPoint(int tag, const POINT* point) = 0;
    // Finishes the armed order at the point last stored; 0 when nothing was armed.
    virtual int FinishDrawOrder(int tag, const void* unused) = 0;
    virtual int SetPendingPoint(int tag, const POINT* point) = 0;
    virtual void SetParam(int tag, const Json::Value& params) = 0;
    virtual void DrawLabel(HWND window, int id, HDC dc, const RECT* drawRect, const RECT* screenRect) = 0;
    virtual bool IsActive() = 0;
    virtual bool IsEraserActive() = 0;
    virtual void Reserved8() = 0;
    virtual void Reserved9() = 0;
};

}  // namespace Veko::Interface
