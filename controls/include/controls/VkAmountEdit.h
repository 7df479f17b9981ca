// Number edits. CVkAmountEdit2 and CVkAmountEdit take only the characters of a number (digits,
// one ".", one "-" when allowed); typed characters only, pasted text passes. CMsgEdit2 and
// CMsgEdit are the inner typing fields of the spin edits: they also report clicks, the
// pointer leaving, text changes, the wheel and a chosen price kind to their parent, and a
// click into a field without a positive number selects the whole text. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"

class ZRCTRLS_API CVkAmountEdit2 : public CEdit {
    DECLARE_DYNAMIC(CVkAmountEdit2)
public:
    CVkAmountEdit2() = default;
    ~CVkAmountEdit2() override;

    virtual bool CheckChar(UINT ch);
    void SetMinus(bool minus) { m_minus = minus; }
    bool IsMinus() const { return m_minus; }
    // A one-pixel frame of the window in this colour from the next non-client paint.
    void SetFrameColor(COLORREF color);
    // Height of "|" in the edit's font (the window's font when it has none).
    int CalcLineHeight();

protected:
    void PreSubclassWindow() override;
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    bool IsV2Look() const;
    // The theme's common font on the edit, and the styles of the second-generation look.
    void ApplyV2Font();

    HFONT m_font;  // owned
    bool m_minus { false };
    HBRUSH m_frameBrush;  // owned
};

class ZRCTRLS_API CVkAmountEdit : public CEdit {
    DECLARE_DYNAMIC(CVkAmountEdit)
public:
    CVkAmountEdit();
    ~CVkAmountEdit() override;

    void SetMinus(bool minus) { m_minus = minus; }
    bool IsMinus() const { return m_minus; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

protected:
    virtual bool CheckChar(UINT ch);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

    bool m_minus { false };
    COLORREF m_textColor { 0 };
    COLORREF m_backColor { RGB(255, 255, 255) };
    HBRUSH m_backBrush;  // owned
};

class ZRCTRLS_API CMsgEdit2 : public CVkAmountEdit2 {
    DECLARE_DYNAMIC(CMsgEdit2)
public:
    bool CheckChar(UINT ch) override;

    // Set directly by the spin edits that own the edit.
    bool m_bFirstClick { true };
    bool m_bAllowMinus { false };
    bool m_bTracked { false };
    bool m_bDecimalPoint { true };
    int m_nSelectAllMode { 0 };  // 1: every first click selects the whole text

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnKillFocus(CWnd* newWindow);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEnChange();
    afx_msg LRESULT OnPriceKindChosen(WPARAM index, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class ZRCTRLS_API CMsgEdit : public CVkAmountEdit {
    DECLARE_DYNAMIC(CMsgEdit)
public:
    int m_nTracked { 0 };
    bool m_bFirstClick { true };
    bool m_bAllowMinus { false };

protected:
    bool CheckChar(UINT ch) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnKillFocus(CWnd* newWindow);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnEnChange();
    afx_msg LRESULT OnPriceKindChosen(WPARAM index, LPARAM);
    DECLARE_MESSAGE_MAP()
};
