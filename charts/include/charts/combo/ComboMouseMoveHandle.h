// The hover tracker of the multi-stock window: the cell windows are children of one host
// window and get no mouse-leave of their own, so the window hands its mouse messages here and
// the tracker sends WM_MOUSELEAVE to the cell window the mouse left. User-interface thread.
#pragma once

#include "platform/winuser.h"

namespace zrgraph {

class CWMultiStockCombo;

class ComboMouseMoveHandle {
public:
    static constexpr int NoPart = 0;
    static constexpr int ChartPart = 1;
    static constexpr int InfoPart = 2;

    explicit ComboMouseMoveHandle(CWMultiStockCombo* owner) : m_owner(owner) {}
    virtual ~ComboMouseMoveHandle() = default;

    // 1 when the mouse is over a cell window; always 0 for WM_MOUSELEAVE.
    virtual int HandleMouse(const MSG* message);

    int GetHoverIndex() const { return m_hoverIndex; }
    int GetHoverPart() const { return m_hoverPart; }

private:
    // WM_MOUSELEAVE to the hovered window, when it is still one of the owner's cells.
    void LeaveHovered();

    int m_hoverIndex { -1 };
    int m_hoverPart { NoPart };
    CWMultiStockCombo* m_owner;
};

}  // namespace zrgraph
