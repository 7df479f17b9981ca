// The base of the drawing operators: the name, the step count, the last pointer position and the
// owns-mouse flag. Its handlers answer 0, as a chart view without an operator does.
//
// User-interface thread only.
#pragma once

#include <string>

#include "drawing/engine/DrawOperatorI.h"

namespace Veko::LineKit {

class DrawOperatorBase : public DrawOperatorI {
public:
    explicit DrawOperatorBase(std::wstring name) : m_name(std::move(name)) {}

    std::wstring GetName() override { return m_name; }
    void Reset() override { m_step = 0; }
    int OnLButtonDown(UINT, const gePoint&) override { return 0; }
    int OnLButtonUp(UINT, const gePoint&) override { return 0; }
    int OnLButtonDblClk(UINT, const gePoint&) override { return 0; }
    int OnMouseMove(UINT, const gePoint&) override { return 0; }
    int OnKeyDown(UINT, UINT) override { return 0; }
    int OnKeyUp(UINT, UINT) override { return 0; }
    int OnRButtonDown(UINT, const gePoint&) override { return 0; }
    int OnRButtonUp(UINT, const gePoint&) override { return 0; }
    int OnAuxCommand() override { return 0; }

    int GetStep() const { return m_step; }

protected:
    std::wstring m_name;
    int m_step { 0 };
    gePoint m_lastPoint { -1.0, -1.0 };
    bool m_ownsMouse { false };
};

}  // namespace Veko::LineKit
