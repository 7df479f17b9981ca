// The framework's colour bar: a pop-up palette of colour buttons and, when its owner gives it
// a label, one text button that opens the colour dialog. The bar holds the mouse capture while
// it is open: a click on a colour chooses it and closes the bar, a click outside closes it.
// UI thread only.
#pragma once

#include <vector>

#include "platform/afx/afxwin.h"

class CMFCColorBar : public CWnd {
    DECLARE_DYNAMIC(CMFCColorBar)
public:
    // The standard forty colours in eight columns, without a text button.
    CMFCColorBar();
    CMFCColorBar(const std::vector<COLORREF>& colors, COLORREF color, LPCWSTR lpszOtherColor, int nColumns = 8);
    ~CMFCColorBar() override;

    // Shows the bar with its top-left corner at a screen point, owned by pParentWnd, with the
    // focus and the mouse capture.
    BOOL CreatePopup(CWnd* pParentWnd, POINT ptScreen);
    // The text button's label; empty removes the button.
    void SetOtherColorText(LPCWSTR lpszText);

    // The colour buttons first, in palette order, then the text button.
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CRect GetButtonRect(int nIndex) const;
    CString GetButtonText(int nIndex) const;  // empty for a colour button
    COLORREF GetButtonColor(int nIndex) const;  // CLR_DEFAULT for the text button
    int HitTest(POINT ptClient) const;          // -1 where there is no button

    // The colour of the button under the mouse, CLR_DEFAULT over no colour button.
    COLORREF GetHighlightedColor() const { return m_highlighted; }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);

    // Runs the colour dialog; TRUE with the chosen colour in colorRes when the user confirms.
    virtual BOOL OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    // Closes the pop-up: gives the capture back and destroys the window.
    void ClosePopup();

private:
    struct Button {
        CRect rect;
        COLORREF color { CLR_DEFAULT };
        CString text;
    };
    void Layout();
    CSize BarSize() const;

    std::vector<COLORREF> m_colors;
    std::vector<Button> m_buttons;
    CString m_otherText;
    int m_columns { 8 };
    COLORREF m_color { CLR_DEFAULT };
    COLORREF m_highlighted { CLR_DEFAULT };
    int m_hot { -1 };

    DECLARE_MESSAGE_MAP()
};
