// CCustomComboBox: the first-generation owner-drawn combo box of the class
// "MFCCustomComboBoxCtrl". It paints its face straight on the screen (background in three
// looks, a normal-coloured strip under the drop button, a frame, the drop-button picture and
// the selection text ending in an ellipsis) and its list items in the same looks. The setters
// only store their values; the owner sets them before the control is shown. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

namespace Gdiplus {
class Image;
}

class ZRCTRLS_API CCustomComboBox : public CComboBox {
    DECLARE_DYNAMIC(CCustomComboBox)
public:
    CCustomComboBox();

    // Registers "MFCCustomComboBoxCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();

    void SetBtnImage(Gdiplus::Image* image, int frames);
    void SetBkClr(COLORREF normal, COLORREF over, COLORREF pressed);
    void SetTextClr(COLORREF normal, COLORREF over, COLORREF pressed);
    void SetFrameClr(COLORREF color) { m_clrFrame = color; }
    void SetTextFont(LOGFONTW& font) { m_logFont = font; }

    BOOL IsHover() const { return m_bHover; }
    BOOL IsPressed() const { return m_bPressed; }

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    // Draws `text` in a font made from the stored description, single line, vertically
    // centred, ending in an ellipsis when too long.
    void DrawFaceText(HDC dc, const wchar_t* text, RECT box, COLORREF color) const;

    BOOL m_bHover { FALSE };
    BOOL m_bPressed { FALSE };
    Gdiplus::Image* m_pBtnImage { nullptr };
    int m_nBtnFrames { 0 };
    LOGFONTW m_logFont {};
    COLORREF m_clrFrame { 0 };
    // Normal, mouse over, pressed.
    COLORREF m_clrBack[3] {};
    COLORREF m_clrText[3] {};
};
