// The framework's extended buttons. CMFCButton is an owner-drawn push button: each owner-draw
// pass fills its face (the face colour, else the system button face), draws its border, its
// content (image left of the centred caption) and, with the focus, the focus rectangle, through
// virtual steps that subclasses replace. CMFCColorButton shows a colour and opens the colour bar
// below itself on a click; a colour picked there becomes its colour and is announced to the
// parent as BN_CLICKED. The automatic colour is the marker (COLORREF)-1. Palettes are kept only
// for a display of 8 bits per pixel; on a 32-bit visual their steps do nothing. UI thread only.
#pragma once

#include "platform/afx/afxcolorbar.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

class CPalette;

class CMFCButton : public CButton {
    DECLARE_DYNAMIC(CMFCButton)
public:
    CMFCButton();
    ~CMFCButton() override;

    // CLR_DEFAULT goes back to the system button face.
    void SetFaceColor(COLORREF crFace, BOOL bRepaint = TRUE);
    COLORREF GetFaceColor() const { return m_face; }
    // A picture left of the caption; with bAutoDestroy the button deletes it.
    void SetImage(HBITMAP hBitmap, BOOL bAutoDestroy = TRUE);
    HBITMAP GetImage() const { return m_image; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    virtual void OnFillBackground(CDC* pDC, const CRect& rectClient);
    virtual void OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState);
    virtual void OnDraw(CDC* pDC, const CRect& rect, UINT uiState);
    virtual void OnDrawFocusRect(CDC* pDC, const CRect& rectClient);

private:
    void FreeImage();

    COLORREF m_face { CLR_DEFAULT };
    HBITMAP m_image {};
    bool m_ownsImage { false };
};

class CMFCColorButton : public CMFCButton {
    DECLARE_DYNAMIC(CMFCColorButton)
public:
    static constexpr COLORREF AutomaticColor = static_cast<COLORREF>(-1);

    CMFCColorButton();
    ~CMFCColorButton() override;

    COLORREF GetColor() const { return m_Color; }
    void SetColor(COLORREF color, BOOL bRedraw = TRUE);
    // The automatic choice's label and colour; the button shows the colour while its own is the
    // automatic marker.
    void EnableAutomaticButton(LPCWSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE);
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }
    const CString& GetAutomaticLabel() const { return m_strAutoColorText; }
    // The colour bar's button that opens the colour dialog.
    void EnableOtherButton(LPCWSTR lpszLabel, BOOL bAltColorDlg = TRUE, BOOL bEnable = TRUE);
    const CString& GetOtherLabel() const { return m_strOtherText; }
    void SetColumnsNumber(int nColumns) { m_nColumns = nColumns > 0 ? nColumns : 8; }
    int GetColumnsNumber() const { return m_nColumns; }

    // Opens the colour bar under the button; nothing while it is open.
    void OpenPopup();
    BOOL IsPopupOpen() const { return m_pPopup != nullptr; }
    // The open bar, or null.
    CMFCColorBar* GetPopup() const { return m_pPopup; }
    void ClosePopup();

protected:
    void OnDraw(CDC* pDC, const CRect& rect, UINT uiState) override;
    // A palette of the bar's colours, for a display of 8 bits per pixel.
    void RebuildPalette(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnDestroy();

    COLORREF m_Color { AutomaticColor };
    COLORREF m_ColorAutomatic { RGB(0, 0, 0) };
    CString m_strAutoColorText;
    CString m_strOtherText;
    int m_nColumns { 8 };
    CPalette* m_pPalette { nullptr };

private:
    class Popup;
    friend class Popup;
    // The bar's window is gone; `picked` is its colour then.
    void OnPopupClosed(COLORREF picked);

    CMFCColorBar* m_pPopup { nullptr };

    DECLARE_MESSAGE_MAP()
};
