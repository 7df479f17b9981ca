// The frame panels' own buttons.
//
// CDrawButton: a flat owner-drawn text button with rounded corners (5 x 5), a grey frame
// (0xBABABA), a fill colour the owner sets, an optional strip of state cells and a centred
// caption. States: 0 normal, 1 hot, 2 pressed, 3 disabled (while a disabled window is drawn),
// 4 locked (presses and releases are ignored, so no click reaches the owner). All CDrawButtons
// share one last pointer position: a move to the same client point is ignored.
//
// The frame's picture buttons are the control library's CVKBmpButtonEx made with the frame's
// caption height (FrameButtonCaptionHeight).
//
// User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

namespace Gdiplus {
class Image;
}

// "Tahoma" of 13 pixels times the vertical display factor.
int FrameButtonCaptionHeight();

class CDrawButton : public CButton {
public:
    CDrawButton();
    ~CDrawButton() override;

    // The strip (borrowed), its cell count and the state each cell shows, set together.
    void SetStrip(Gdiplus::Image* image, const std::vector<int>& cellStates);

    COLORREF fillColor { 0 };
    COLORREF textColor { 0x1000000 };
    int buttonState { 0 };
    std::vector<COLORREF> stateColors;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The cell drawn for a state: the first whose state matches, else 0.
    int CellFor(int state) const;
    // Back to the first pointer position of the process; for tests.
    static void ResetLastPointForTesting();

protected:
    void PreSubclassWindow() override;
    DECLARE_MESSAGE_MAP()
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnKillFocus(CWnd* next);
    void OnMouseLeave();

private:
    void DrawButton(HDC dc, int state);

    CFont m_captionFont;
    int m_tracking { 0 };
    std::wstring m_caption;
    RECT m_itemRect {};
    Gdiplus::Image* m_stripImage { nullptr };
    int m_cellCount { 0 };
    std::vector<int> m_cellStates;
};
