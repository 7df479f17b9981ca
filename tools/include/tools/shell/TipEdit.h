// CTipEdit: the information panel of the screen capture, an edit used as a read-only panel. It
// paints the theme picture "屏幕截图" and five lines of its owner's text, and hops to the other
// upper corner of the screen whenever the pointer moves over it, so that it never hides what
// is being captured.
//
// Threads: the user-interface thread of its dialog.
#pragma once

#include "platform/afx/afxctrls.h"

namespace Gdiplus {
class Bitmap;
}

namespace zrtools {

class CTipEdit : public CEdit {
public:
    // Written by the owner; painted at tops 30, 52, 74, 96 and 118.
    CString m_lines[5];
    // Cleared by every pointer move over the panel; the owner sets it after repainting around.
    int m_painted { 1 };

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The corner the next move selects: set, the upper left.
    int m_left { 1 };
    Gdiplus::Bitmap* m_picture { nullptr };  // the theme's; loaded at the first painting
    bool m_pictureLoaded { false };
};

}  // namespace zrtools
