// CVekoButton: a picture button that draws nothing itself; its parent blends its picture at
// the button's place (Draw), so that the picture's transparent parts show the parent's own.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxstr.h"
#include "platform/atlimage.h"

class CDC;

namespace zrtools {

class CVekoButton : public CButton {
public:
    CString m_imagePath;

    // Loads the picture at m_imagePath again and moves the button; false without a picture.
    bool SetPosition(int x, int y, int width, int height);
    // Blends the picture at the button's place on the parent's device context.
    void Draw(HDC parentDc);
    const CImage& Image() const { return m_image; }
    bool Tracking() const { return m_tracking; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    CImage m_image;
    bool m_tracking { false };
};

}  // namespace zrtools
