// CDrager: the invisible resize frame around a resizable shadow dialog. A layered pop-up of
// class "DragerClass", 8 pixels larger than the dialog on every side, clear inside its 8-pixel
// border and all but clear on it, so that only the border takes the mouse; a press there
// starts the system's sizing of the owning dialog from the edge or corner under the pointer
// (corners reach 32 pixels along each edge). UI thread only.
#pragma once

#include <memory>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

namespace dialogs {
class LayeredCanvas;
}

// Where a point lies on the frame.
enum DragerMode {
    DragerNone = 0,
    DragerLeft = 1,
    DragerTop = 2,
    DragerRight = 3,
    DragerBottom = 4,
    DragerTopLeft = 5,
    DragerTopRight = 6,
    DragerBottomLeft = 7,
    DragerBottomRight = 8,
};

class ZRCTRLS_API CDrager : public CWnd {
public:
    static constexpr int Margin = 8;  // around the dialog, and the border that takes the mouse
    static constexpr int Band = 32;   // how far along an edge a corner reaches

    CDrager();
    ~CDrager() override;

    // Adds to the batch a move onto the dialog's rectangle inflated by Margin, without
    // activation or z-order change.
    void DeferMove(HDWP& batch, const RECT& dialog);
    // Black at alpha 1 on the border, alpha 0 inside it (the whole window when 16 pixels wide
    // or less); nothing without a window.
    void DoAlphaBlend();
    // For a point in client coordinates.
    DragerMode HitTest(POINT point) const;
    // HTLEFT ... HTBOTTOMRIGHT for a mode, HTNOWHERE for DragerNone.
    static LRESULT SizingCode(DragerMode mode);

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<dialogs::LayeredCanvas> m_canvas;
};
