// One chart pane's view of the user's drawings, made by the drawing tools' service and driven by
// the chart: its area, transform, cursor confinement and description, its paint, the mouse and
// key events and its context-menu entries. Mouse points are bar points (the window point less
// the area's top-left, through the transform's Scs2Bar), except for the double click, which
// gets the window point. The slot order is shared by every library: extend only at the end,
// never reorder. The bodies answer nothing, as a view without drawings would.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/CoordTransI.h"
#include "sdk/component/MouseCaptureI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::LineKit {

// The description of what the chart shows.
struct StockRecord {
    std::wstring Code { L"000000" };
    std::wstring Name { L"empty" };
    std::wstring IndexPeriod { L"empty" };
    int Precision { 1 };
};

}  // namespace Veko::LineKit

namespace Veko::Interface {

class ChartViewI : public virtual Utility::Shared {
public:
    virtual Utility::Handle<LineKit::CoordTransI> GetCoordTrans() { return {}; }
    virtual std::wstring GetChartKey() { return {}; }
    virtual const LineKit::StockRecord& GetStockRecord()
    {
        static const LineKit::StockRecord none;
        return none;
    }
    virtual void Repaint() {}
    virtual std::wstring GetViewId() { return {}; }
    // Confines the cursor (on) or frees it through the handler.
    virtual void SetMouseCapture(bool) {}
    virtual void SetRect(int, int, int, int) {}
    virtual void GetRect(int& left, int& top, int& right, int& bottom) { left = top = right = bottom = 0; }
    virtual void SetCoordTrans(Utility::Handle<LineKit::CoordTransI>) {}
    virtual void SetStockRecord(const LineKit::StockRecord&) {}
    virtual bool Draw(HDC) { return true; }
    virtual int OnLButtonDown(UINT, const LineKit::gePoint&) { return 0; }
    virtual int OnLButtonUp(UINT, const LineKit::gePoint&) { return 0; }
    virtual int OnMouseMove(UINT, const LineKit::gePoint&) { return 0; }
    virtual int OnKeyDown(UINT, UINT) { return 0; }
    virtual int OnKeyUp(UINT, UINT) { return 0; }
    virtual int OnRButtonDown(UINT, const LineKit::gePoint&) { return 0; }
    virtual int OnRButtonUp(UINT, const LineKit::gePoint&) { return 0; }
    virtual void SetMouseCaptureHandler(Utility::Handle<LineKit::MouseCaptureI>) {}
    // Appends objects with "Instruct", "Desc" and, where the entry has one, "UserData".
    virtual void BuildContextMenu(const LineKit::gePoint&, std::vector<Json::Value>&) {}
    // While true the chart neither paints the view nor passes it double clicks.
    virtual bool IsIdle() { return true; }
    virtual int OnLButtonDblClk(UINT, POINT) { return 0; }
    virtual bool IsCreating() { return false; }
    virtual bool HasActiveDrawing() { return false; }
    ~ChartViewI() override = default;
    virtual int OnAuxCommand() { return 0; }
};

}  // namespace Veko::Interface
