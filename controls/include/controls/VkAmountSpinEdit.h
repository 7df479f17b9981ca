// The order quantity fields: a whole number of lots typed in an inner edit or stepped with two
// buttons, never below a minimum; a click into the edit drops down a number pad.
// CVkAmountHSpinEdit2 (version 2, drawn buttons at the right) and CVkAmountVSpinEdit2 (the
// same, stacked) tell the parent 40209 (wParam the control's window) after text changes, often
// more than once for one change. CVkAmountHSpinEdit (version 1, picture buttons that repeat
// while held) tells 1127 after text changes and 1124 when a button, the wheel or the edit is
// used. CVkAmountSpinEdit (version 1) is an edit with a CSpinSelfCtrl at its right.
// Steps saturate at the int range. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/TradePopups.h"
#include "controls/VkAmountEdit.h"
#include "controls/VkSpin.h"
#include "platform/afx/afxwin.h"

namespace zrctrls {
class GlyphStepButtons;
class HeldStepButtons;
class StepPictures;
class StepRepeat;
}

class ZRCTRLS_API CVkAmountHSpinEdit2 : public CWnd {
    DECLARE_DYNAMIC(CVkAmountHSpinEdit2)
public:
    CVkAmountHSpinEdit2();
    ~CVkAmountHSpinEdit2() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId);

    // Shows the value at once, without a percent sign.
    void SetValue(int value);
    int GetValue() const;
    std::wstring GetValueStr() const;
    void SetIncrease(int increase) { m_nIncrease = increase; }
    void SetMin(int minimum) { m_nMin = minimum; }
    void SetButtonWidth(int width) { m_nButtonWidth = width; }
    void SetSpinDockType(int dockType);
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetBorderColor(COLORREF color) { m_clrBorder = color; }
    void SetBackColor(COLORREF color);
    void SetEditTextPosition(DWORD editStyles) { m_dwEditStyles = editStyles; }
    void SetTextFont(int height, int weight, const std::wstring& faceName);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    CWnd* GetFocus() const;
    CWnd* SetFocus();
    void EnableSetting(bool on) { m_bSetting = on; }
    void EnablePercent(bool on) { m_bPercent = on; }
    void SetDlgNumShow(bool show) { m_bNumPadOnClick = show; }
    void ClearAmountEdit();
    BOOL EnableWindow(BOOL enable = TRUE);

protected:
    virtual void CalcRects();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnErrorChangeText(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgMsgeditEnChange(WPARAM, LPARAM);
    afx_msg LRESULT OnNumDlgClose(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    void AddDigital();
    void SubDigital();
    void UpdateDigitalText();
    // Reads the text (a negative number starts from 1) and moves it by `delta` increases.
    void Step(int direction, int errorDirection);
    void PlaceEdit();
    void NotifyChanged();
    // The step buttons over this control's fields.
    zrctrls::GlyphStepButtons Buttons();

    int m_nMin { 0 };
    int m_nValue { 0 };
    int m_nIncrease { 1 };
    int m_nButtonWidth { 0 };
    bool m_bDownHot { false };
    bool m_bUpHot { false };
    bool m_bTracked { false };
    bool m_bNumPadOnClick { true };
    bool m_bSetting { false };
    bool m_bPercent { false };
    RECT m_rcUp {};
    RECT m_rcDown {};
    RECT m_rcEdit {};
    RECT m_rcClient {};
    int m_nDrawState { 1 };
    DWORD m_dwEditStyles { 0 };
    UINT m_nEditId { 0 };
    COLORREF m_clrText { 0 };
    COLORREF m_clrBack { 0 };
    COLORREF m_clrBorder { RGB(152, 162, 175) };
    std::unique_ptr<CMsgEdit2> m_pEdit;
    HFONT m_font;  // owned
    std::unique_ptr<CNumDlg2> m_pNumPad;
    HBRUSH m_backBrush;  // owned
    bool m_bShowPercent { false };
};

class ZRCTRLS_API CVkAmountVSpinEdit2 : public CVkAmountHSpinEdit2 {
    DECLARE_DYNAMIC(CVkAmountVSpinEdit2)
public:
    CVkAmountVSpinEdit2() = default;

protected:
    void CalcRects() override;
};

class ZRCTRLS_API CVkAmountHSpinEdit : public CWnd {
    DECLARE_DYNAMIC(CVkAmountHSpinEdit)
public:
    CVkAmountHSpinEdit();
    ~CVkAmountHSpinEdit() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId);

    void SetValue(int value);
    int GetValue() const;
    void SetIncrease(int increase) { m_nIncrease = increase; }
    void SetMin(int minimum) { m_nMin = minimum; }
    // Takes effect at the next size change.
    void SetSpinDockType(int dockType) { m_nDockType = dockType; }
    void SetShowNumSet(bool show) { m_bShowNumSet = show; }
    void SetKeyboardNum(std::vector<std::wstring>& numbers) { m_vecQuickNums = numbers; }
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetBorderColor(COLORREF color) { m_clrBorder = color; }
    void SetEditTextPosition(DWORD editStyles) { m_dwEditStyles = editStyles; }
    void SetTextFont(int height, int weight, const std::wstring& faceName);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    CWnd* GetFocus() const;
    CWnd* SetFocus();
    void SetDlgNumShow(bool show) { m_bNumPadOnClick = show; }
    void ClearAmountEdit();
    BOOL EnableWindow(BOOL enable = TRUE);
    CMsgEdit* GetEdit() { return m_pEdit.get(); }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnNcPaint();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCaptureChanged(CWnd* window);
    afx_msg LRESULT OnCancelMode(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnEditDown(WPARAM, LPARAM);
    afx_msg LRESULT OnEditLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnEditChange(WPARAM, LPARAM);
    afx_msg LRESULT OnErrorChangeText(WPARAM, LPARAM);
    afx_msg LRESULT OnNumPadSetting(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    void Step(int direction);
    void UpdateDigitalText();
    void CalcRect();
    void NotifyParent(UINT message);
    // The step buttons over this control's fields.
    zrctrls::HeldStepButtons Buttons();

    std::unique_ptr<CDlgNum> m_pNumPad;
    std::unique_ptr<CMsgEdit> m_pEdit;
    COLORREF m_clrBorder { RGB(152, 162, 175) };
    COLORREF m_clrText { 0 };
    RECT m_rcDown {};
    RECT m_rcUp {};
    RECT m_rcEdit {};
    RECT m_rcClient {};
    int m_nDrawState { 1 };
    std::unique_ptr<zrctrls::StepPictures> m_pPictures;
    HFONT m_font;  // owned
    DWORD m_dwEditStyles { 0 };
    int m_nValue { 0 };
    int m_nIncrease { 1 };
    int m_nMin { 1 };
    bool m_bTracked { false };
    int m_nUpPressed { 0 };
    int m_nDownPressed { 0 };
    bool m_bNumPadOnClick { true };
    int m_nDockType { 1 };
    bool m_bShowNumSet { true };
    std::vector<std::wstring> m_vecQuickNums;
    std::unique_ptr<zrctrls::StepRepeat> m_pRepeat;
};

class ZRCTRLS_API CVkAmountSpinEdit : public CEdit {
    DECLARE_DYNAMIC(CVkAmountSpinEdit)
public:
    CVkAmountSpinEdit();
    ~CVkAmountSpinEdit() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetBorderColor(COLORREF color) { m_clrBorder = color; }

protected:
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CSpinSelfCtrl> m_pSpin;
    std::unique_ptr<CDlgNum> m_pNumPad;
    COLORREF m_clrBorder { RGB(212, 212, 212) };
};
