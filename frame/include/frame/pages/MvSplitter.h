// CMvSplitter: the splitter overlay. A transparent child that covers its owner's client area
// while a splitter bar is dragged; it never paints, so whatever lies under it stays visible,
// and the owner draws the tracking line on it with an XOR pen, a second drawing at the same
// place giving back the pixels under it.
//
// The protocol both owners follow: Cover (shown on top of the owner's children without
// activation or redrawing), DrawTrackingLine at the press point, on every move the old line
// again and then the new one, Uncover when the button goes up.
//
// User-interface thread only.
#pragma once

#include "frame/pages/VekoDlg.h"

// The overlay's control id in both owners.
inline constexpr UINT SplitterOverlayId = 149;

class CMvSplitter : public CVekoDlg {
public:
    BOOL CreateOverlay(CWnd* parent, LPCWSTR title, DWORD style, UINT id);

    // Over the whole client area of the parent.
    void Cover();
    void Uncover();
    // Three 1-pixel white XOR lines at position − 1, position and position + 1: a horizontal line at
    // y = position from x = from over `length` pixels, or a vertical one at x = position.
    void DrawTrackingLine(bool horizontal, int position, int from, int length);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
