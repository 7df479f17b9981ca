// Up-down buttons. CVkSpin2 and CVkSpin keep the standard up-down behaviour and only paint
// themselves: CVkSpin2 with drawn arrows in theme colours, CVkSpin with the theme's six spin
// pictures. CSpinSelfCtrl and CSpinSelfCtrl2 step the number shown in their buddy edit with
// their own value, step and format, and tell the buddy before a step from a small value
// (1124 / 40214, wParam +1 or -1) and after writing its text (1125 / 40215). UI thread only.
#pragma once

#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxcmn.h"

class ZRCTRLS_API CVkSpin2 : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CVkSpin2)
public:
    void SetBackColor(COLORREF color) { m_clrBack = color; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnEnable(BOOL enable);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    COLORREF m_clrBack { RGB(255, 255, 255) };
    bool m_bUpperHot { false };
    bool m_bLowerHot { false };
    bool m_bPressed { false };
    bool m_bTracked { false };
};

class ZRCTRLS_API CVkSpin : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CVkSpin)
public:
    // 0 none, 1 the upper half, 2 the lower half.
    int GetHotPart() const { return m_nHot; }
    int GetPressedPart() const { return m_nPressed; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int PartAt(CPoint point) const;

    int m_nHot { 0 };
    int m_nPressed { 0 };
    int m_nWidth { 0 };
    int m_nHeight { 0 };
};

class ZRCTRLS_API CSpinSelfCtrl : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CSpinSelfCtrl)
public:
    // Set directly by the owners.
    double m_dValue { 0 };
    double m_dStep { 1.0 };
    std::wstring m_strFormat { L"%d" };
    bool m_bAllowMinus { false };

    // Writes the value into the buddy by the display rules and tells it (1125); the owners'
    // wheel uses it too.
    void ShowValue();

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnDeltaPos(NMHDR* header, LRESULT* result);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()
};

// The version-2 twin: 40214 and 40215, and the standard up-down also steps its position.
class ZRCTRLS_API CSpinSelfCtrl2 : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CSpinSelfCtrl2)
public:
    bool m_bAllowMinus { false };
    double m_dValue { 0 };
    double m_dStep { 1.0 };
    std::wstring m_strFormat { L"%d" };

    void ShowValue();

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};
