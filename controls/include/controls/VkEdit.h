// Plain edits. CVkEdit2 (version 2) filters keystrokes by its style bits and a decimal limit,
// draws a one-pixel border in the theme's edit colours, takes the theme's text font, fits its
// height to it and may show a thin custom scroll bar. CVkEdit is its version-1 twin. Both
// send their parent WM_NOTIFY (a VkEditNotify) on a press, and CVkEdit2 also on Enter.
// CVEdit2 is a skinned edit drawn from a strip of background pictures (normal, hover,
// focused) or from three background colours. UI thread only.
#pragma once

#include <memory>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/wingdi.h"

class CCustomScrollBar2;

namespace Gdiplus {
class Image;
}

// Style bits of CVkEdit2 and CVkEdit; a key must pass every filter that is on.
inline constexpr UINT VkEditOpenRight = 0x01;       // no border on the right
inline constexpr UINT VkEditSignedDecimal = 0x02;   // digits, one ".", "-" only first
inline constexpr UINT VkEditSignedInteger = 0x04;   // digits, "-" only first
inline constexpr UINT VkEditPositiveInteger = 0x08; // digits, no "0" at the very start
inline constexpr UINT VkEditDigitsOnly = 0x10;      // digits only
inline constexpr UINT VkEditUnsignedDecimal = 0x20; // digits and one "."
inline constexpr UINT VkEditNoBorder = 0x40;        // outer frame in the edit background (version 2)

class ZRCTRLS_API CVkEdit2 : public CEdit {
    DECLARE_DYNAMIC(CVkEdit2)
public:
    explicit CVkEdit2(UINT style = 0);
    ~CVkEdit2() override;

    void SetStyle(UINT style) { m_nStyle = style; }
    void SetDecimal(int decimals) { m_nDecimal = decimals; }
    void CreateEditFont(LOGFONTW& font);
    int CalcLineHeight();
    void UseCustomScrollBar();
    void UpdateScrollPos();
    void ScrollBarPosChanged(void* bar, int vertical, int position);
    static void CustomScrollBarCallback(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnEnable(BOOL enable);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void ResizeScrollBar();

    HFONT m_font;  // owned
    UINT m_nStyle { 0 };
    int m_nHeight { 0 };
    int m_nCtrlId { 0 };
    HWND m_hParent;
    std::unique_ptr<CCustomScrollBar2> m_pScrollBar;
    int m_nDecimal { -1 };
};

class ZRCTRLS_API CVkEdit : public CEdit {
    DECLARE_DYNAMIC(CVkEdit)
public:
    explicit CVkEdit(UINT style = 0) : m_nStyle(style) {}

    void SetStyle(UINT style) { m_nStyle = style; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    UINT m_nStyle { 0 };
    int m_nCtrlId { 0 };
    HWND m_hParent;
};

class ZRCTRLS_API CVEdit2 : public CEdit {
    DECLARE_DYNAMIC(CVEdit2)
public:
    CVEdit2() = default;
    ~CVEdit2() override;

    // Borrowed: the caller keeps the picture alive. No repaint.
    void SetBackImage(Gdiplus::Image* strip, int frameCount);
    void SetTextStartShift(int shift) { m_nTextStartShift = shift; }
    void SetBGColor(COLORREF normal, COLORREF focused, COLORREF disabled);
    void SetBGColor(COLORREF color) { SetBGColor(color, color, color); }
    // Only the first colour is applied, to every state.
    void SetTextColor(COLORREF first, COLORREF second, COLORREF third);
    void SetTextColor(COLORREF color) { SetTextColor(color, color, color); }
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

protected:
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    // Paints the window from the strip; false without a usable strip.
    bool PaintStrip();

    HBRUSH m_backBrush;  // owned
    bool m_bHover { false };
    COLORREF m_clrFocusBack { 0 };
    COLORREF m_clrNormalBack { 0 };
    COLORREF m_clrDisabledBack { 0 };
    COLORREF m_clrText[3] {};
    int m_nFrameCount { 0 };
    int m_nTextStartShift { 0 };
    Gdiplus::Image* m_pStrip { nullptr };
};
