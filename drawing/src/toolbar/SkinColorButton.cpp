/*
 * Draws a colour button as two nested frames around a filled swatch, and closes its popup when a
 * click lands elsewhere. Drawing builds the palette on first need and hands the device context
 * back with its old palette. Other messages, and the focus rectangle, go on to the MFC base
 * classes.
 */
#include "drawing/toolbar/SkinColorButton.h"

#include "platform/afx/afxgdi.h"
#include "platform/afx/afxpalette.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CSkinColorButton, CMFCColorButton)

void CSkinColorButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    if (!m_pPalette) RebuildPalette(pDC);
    CPalette* const oldPalette = m_pPalette ? pDC->SelectPalette(m_pPalette, FALSE) : nullptr;
    if (m_pPalette) pDC->RealizePalette();

    if (m_Color == AutomaticColor) m_Color = m_ColorAutomatic;
    CRect inner = rect;
    // Each ring costs one pixel a side, so in a 20 × 20 button the outermost pixels stay untouched
    // and the swatch is 14 × 14.
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    inner.DeflateRect(1, 1);
    // On an 8-bit display the realised palette gives the nearest entry.
    if (m_Color != AutomaticColor && !(uiState & ODS_DISABLED)) pDC->FillSolidRect(&inner, m_Color);

    if (oldPalette) pDC->SelectPalette(oldPalette, FALSE);
}

void CSkinColorButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient)
{
    // Over the whole button: it has no arrow part to leave out.
    CMFCButton::OnDrawFocusRect(pDC, rectClient);
}

BOOL CSkinColorButton::PreTranslateMessage(MSG* pMsg)
{
    // MSG::pt and GetWindowRect both use screen coordinates, so no conversion is needed. A click
    // on the button itself is left to the base class.
    if (pMsg && IsPopupOpen() && pMsg->message == WM_LBUTTONDOWN) {
        CRect popup, button;
        GetPopup()->GetWindowRect(&popup);
        GetWindowRect(&button);
        if (!popup.PtInRect(pMsg->pt) && !button.PtInRect(pMsg->pt)) ClosePopup();
    }
    m_inputSeen = true;
    return CMFCColorButton::PreTranslateMessage(pMsg);
}

}  // namespace Veko::LineKit
