// CVKColorButton: an owner-drawn button in flat colours. A background colour with hover and
// pressed shades (derived from it unless given), a centred title, an optional border and
// focus frame, and an order style that splits the face into a price line above a white rule
// and the title below, for the buy, sell, close and cancel buttons of order panels.
//
// Faces by kind: 0 normal, 1 hover, 2 disabled, 3 focused, 4 pressed. The button owns its
// border brush and its own font; a font handed to SetBtnFont is taken over. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVKColorButton : public CButton {
    DECLARE_DYNAMIC(CVKColorButton)
public:
    static constexpr COLORREF NoColor = 0xFFFFFFFF;
    static constexpr COLORREF DisabledFill = RGB(140, 140, 140);

    CVKColorButton();
    ~CVKColorButton() override;

    void SetButtonTitle(const CString& title);
    CString GetButtonTitle() const { return m_strTitle; }
    void SetButtonPrice(const CString& price);
    CString GetButtonPrice() const { return m_strPrice; }
    // Replaces the price line.
    void SetMoneyText(const std::wstring& text);
    // Always empty: the money text lives in the price line.
    std::wstring GetMoneyText() const { return std::wstring(); }

    // NoColor for a shade derives it from `back`: each channel times 11/10 (255 from 232 up)
    // for hover, times 9/10 for pressed. No redraw.
    void SetBackColor(COLORREF back, COLORREF hover, COLORREF pressed);
    void SetTextColor(COLORREF color) { m_clrText = color; }
    // Switches the border on in the colour; no redraw.
    void SetBorderColor(COLORREF color);
    // NoColor for none.
    void SetFocusBorderColor(COLORREF color) { m_clrFocusBorder = color; }
    // Non-zero: the price line above and the title below.
    void SetOrderButton(int order) { m_nOrderStyle = order; }
    // Takes the font's handle over (the given object is left empty); null is ignored.
    void SetBtnFont(CFont* font);

    void DrawBorder(CDC* dc, const RECT& rect);
    // One text line centred in `rect` in the face of `kind`, filled first when `fill`.
    void DrawString(CDC* dc, RECT* rect, const CString& text, int kind, bool fill);
    void DrawOrderString(CDC* dc, RECT rect, const CString& title, const CString& price, int kind);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int FaceKind(UINT itemState) const;
    COLORREF FillOf(int kind) const;

    bool m_bHover { false };
    int m_nTracking { 0 };
    bool m_bPressed { false };
    int m_nOrderStyle { 0 };
    COLORREF m_clrBack { RGB(244, 244, 244) };
    COLORREF m_clrHover;
    COLORREF m_clrPressed;
    COLORREF m_clrText { RGB(50, 50, 50) };
    COLORREF m_clrFocusBorder { NoColor };
    COLORREF m_clrBorder { RGB(50, 50, 50) };
    bool m_bBorder { false };
    CBrush m_brBorder;
    CString m_strTitle;
    CString m_strPrice { L"0.00" };
    CString m_strTitleFace { L"宋体" };
    int m_nTitleFontHeight { 30 };
    CString m_strPriceFace { L"微软雅黑" };
    int m_nPriceFontHeight { 16 };
    int m_nPriceFontWeight { 700 };
    int m_nTextAlign { 1 };  // centred; nothing changes it
    std::unique_ptr<CFont> m_pFont;
};
