// CCaptureButton: an image button of the capture's tools palette, 19 × 15 on the palette's
// colour, its theme picture blended over it.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/atlimage.h"

namespace zrtools {

class CCaptureButton : public CButton {
public:
    static constexpr int Width = 19;
    static constexpr int Height = 15;
    static constexpr int Top = 4;
    static constexpr COLORREF Ground = RGB(228, 254, 254);

    // The picture `name` of "框架图片资源"; then the button goes to (x, 4). A missing picture
    // leaves the button where its template put it.
    bool LoadPicture(const wchar_t* name, int x);
    bool HasPicture() const { return !m_image.IsNull(); }
    bool Tracking() const { return m_tracking; }

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    CImage m_image;
    bool m_tracking { false };
};

}  // namespace zrtools
