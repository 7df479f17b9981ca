// CDrager: the invisible drag frame around a resizable shadow dialog. A layered pop-up of class
// "DragerClass", clear inside its 8-pixel border and all but clear on it, so that only the
// border takes the mouse; a press there starts sizing the owning dialog from that edge or
// corner. UI thread only.
#pragma once

#include <memory>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

namespace dialogs {
class LayeredCanvas;
}

class ZRCTRLS_API CDrager : public CWnd {
public:
    static constexpr int Margin = 8;   // around the dialog, and the border that takes the mouse
    static constexpr int Corner = 32;  // a press this near a corner sizes diagonally

    CDrager();
    ~CDrager() override;

    // Adds to the batch a move onto `dialog` inflated by Margin.
    void DeferMove(HDWP& batch, const RECT& dialog);
    void DoAlphaBlend();
    // The sizing code (HTLEFT ... HTBOTTOMRIGHT) for a point in window coordinates.
    LRESULT SizingCodeAt(POINT point) const;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<dialogs::LayeredCanvas> m_canvas;
};
