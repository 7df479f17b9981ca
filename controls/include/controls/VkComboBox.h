// Themed combo boxes in the look of the trade edit fields: the standard control paints itself,
// then the border is redrawn in the theme's edit colours and the drop button in the control's
// own look (a drawn chevron in CVkComboBox2, the theme's picture in CVkComboBox). Both widen
// the drop list to the longest item and track the mouse. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

// Style bits of CVkComboBox2 and CVkComboBox.
inline constexpr UINT VkComboHideBorder = 0x01;   // outer border in the edit background
inline constexpr UINT VkComboIgnoreWheel = 0x02;  // the wheel never moves the selection

class ZRCTRLS_API CVkComboBox2 : public CComboBox {
    DECLARE_DYNAMIC(CVkComboBox2)
public:
    explicit CVkComboBox2(UINT style = 0);
    ~CVkComboBox2() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    bool IsListOpen() const { return m_bListOpen; }
    bool IsHover() const { return m_bHover; }

    // Fills `box` with `face` and draws the chevron, pointing up when `open`.
    static void DrawDropButton(HDC dc, const RECT& box, COLORREF chevron, COLORREF face, bool open);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnCbnCloseUp();
    void OnCbnDropdown();
    DECLARE_MESSAGE_MAP()

    int m_nWidth { 0 };
    int m_nHeight { 0 };
    bool m_bHover { false };
    bool m_bListOpen { false };
    CFont m_font;
    UINT m_nStyle;
    COLORREF m_clrBack, m_clrSelBack, m_clrText, m_clrSelText;
};

class ZRCTRLS_API CVkComboBox : public CComboBox {
    DECLARE_DYNAMIC(CVkComboBox)
public:
    explicit CVkComboBox(UINT style = 0) : m_nStyle(style) {}

protected:
    void PreSubclassWindow() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnCbnDropdown();
    DECLARE_MESSAGE_MAP()

    bool m_bHover { false };
    int m_nWidth { 0 };
    int m_nHeight { 0 };
    UINT m_nStyle;
};
