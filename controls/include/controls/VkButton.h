// CVkButton: the first-generation button that paints push buttons, check boxes and radio
// buttons itself, chosen by the window's button type. Push buttons wear three-part face
// pictures (each a strip of normal, hover and pushed), horizontal or upright after the
// button's shape; check and radio marks are bitmaps indexed [checked][state]. None of the
// pictures is owned. The caption is drawn by DrawItem, reached through the parent's
// WM_DRAWITEM. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVkButton : public CButton {
    DECLARE_DYNAMIC(CVkButton)
public:
    CVkButton();
    ~CVkButton() override;

    void SetBkColor(COLORREF color);
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetTransparent(int transparent) { m_bTransparent = transparent; }
    void SetTextFont(int height, int weight, const std::wstring& face);
    void SetNumTextFont(int height, int weight, const std::wstring& face);
    // Every face and mark picture from the theme store.
    void InitDefaultBmps();
    void SetHButtonBmps(HBITMAP left, HBITMAP middle, HBITMAP right);
    void SetVButtonBmps(HBITMAP top, HBITMAP middle, HBITMAP bottom);
    void SetRadioButtonBmps(const HBITMAP marks[2][4]);
    void SetCheckButtonBmps(const HBITMAP marks[2][4]);

    void DrawButton(HDC dc);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TakeSize();
    void DrawHorizontalFace(HDC dc, const RECT& item, UINT frame) const;
    void DrawUprightFace(HDC dc, const RECT& item, UINT frame) const;
    void RedrawAround(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    int m_nWidth { 0 };
    int m_nHeight { 0 };
    int m_bHover { 0 };
    int m_nCtrlId { 0 };
    HWND m_hParent;
    COLORREF m_clrText { 0 };
    HBRUSH m_hBkBrush;
    int m_bTransparent { 0 };
    std::unique_ptr<CFont> m_pNumFont;
    std::unique_ptr<CFont> m_pTextFont;
    HBITMAP m_hHLeft, m_hHMid, m_hHRight;
    HBITMAP m_hVTop, m_hVMid, m_hVBottom;
    HBITMAP m_hRadio[2][4] {};
    HBITMAP m_hCheck[2][4] {};
};
