// CVkPassEditEx2: the version-2 password edit with a picture look. Its non-client area is
// painted from a background strip (frames: normal, pointer over, focused) or in flat colours,
// the text may start further right, and the keyboard button is a frame of a GDI+ strip
// (normal, hover, pressed). Input, storage, menu and messages are CVkPassEdit2's. A timer
// (1000, every 50 ms) follows the pointer. The pictures are borrowed. UI thread only.
#pragma once

#include "controls/VkPassEdit2.h"

namespace Gdiplus {
class Image;
}

class ZRCTRLS_API CVkPassEditEx2 : public CVkPassEdit2 {
    DECLARE_DYNAMIC(CVkPassEditEx2)
public:
    static constexpr UINT_PTR PointerTimer = 1000;

    CVkPassEditEx2();
    ~CVkPassEditEx2() override;

    // Frame counts below 1 count as 1.
    void SetBackImage(Gdiplus::Image* image, int frames);
    void SetKeyBoardImage(Gdiplus::Image* image, int frames);
    void SetTextStartShift(int shift) { m_nTextStartShift = shift; }
    void SetShowKeyBoard(int show);

protected:
    void OnNcPaintIcon(int frame, int force);
    void OnDrawSoftKeyboardIcon(CDC* pDC, CRect& rect, int frame);

    void PreSubclassWindow() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

    int m_bPointerInside { 0 };
    int m_nBackFrames { 0 };
    int m_nTextStartShift { 0 };
    int m_nKeyboardFrames { 0 };
    int m_nKeyboardFrame { 0 };
    Gdiplus::Image* m_pBackImage { nullptr };
    Gdiplus::Image* m_pKeyboardImage { nullptr };

private:
    int KeyboardButtonWidth() const;
    bool Disabled() const;
    bool Focused() const;
    // The flat colour of the frame in the current state.
    COLORREF FrameColour() const;
    void SetPointerInside(int inside);
};
