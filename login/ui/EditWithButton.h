// CEditWithButton: the search box of the server choice dialog. Instead of its own border it
// draws a one-pixel frame on its parent around its window rectangle, widened on the right by
// the right extension, so that a button the owner places there sits inside the frame. UI
// thread only.
#pragma once

#include "platform/afx/afxctrls.h"

namespace Veko::Login {

class CEditWithButton : public CEdit {
public:
    static constexpr COLORREF FrameColor = RGB(173, 173, 173);

    void SetRightExtension(int pixels) { m_rightExtension = pixels; }
    int RightExtension() const { return m_rightExtension; }
    // The frame in the parent's client coordinates.
    CRect FrameRect() const;

protected:
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

private:
    int m_rightExtension { 0 };
};

}  // namespace Veko::Login
