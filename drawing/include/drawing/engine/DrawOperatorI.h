// What turns a chart's mouse and key events into drawing edits. Each handler answers the event
// result word the chart view hands on: bits 0-15 ask for a repaint, 16-19 say the event concerned
// a drawing, 20-23 that the pointer moved to a new place during hover or drag, bit 31 that the
// drawing layer owns the mouse. Mouse points are bar points. The slot order is fixed.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/component/CoordTransI.h"

namespace Veko::LineKit {

class DrawOperatorI {
public:
    virtual std::wstring GetName() = 0;
    // The step count back to 0.
    virtual void Reset() = 0;
    virtual int OnLButtonDown(UINT flags, const gePoint& point) = 0;
    virtual int OnLButtonUp(UINT flags, const gePoint& point) = 0;
    virtual int OnLButtonDblClk(UINT flags, const gePoint& point) = 0;
    virtual int OnMouseMove(UINT flags, const gePoint& point) = 0;
    virtual int OnKeyDown(UINT key, UINT flags) = 0;
    virtual int OnKeyUp(UINT key, UINT flags) = 0;
    virtual int OnRButtonDown(UINT flags, const gePoint& point) = 0;
    virtual int OnRButtonUp(UINT flags, const gePoint& point) = 0;
    virtual int OnAuxCommand() = 0;
    virtual ~DrawOperatorI() = default;
};

}  // namespace Veko::LineKit
