// CVkPriceHSpinEdit: the version-1 order price field. As the version-2 field, with these
// differences: the step buttons are theme pictures, a held button repeats the step (at once,
// then every 50 ms from 150 ms on), the messages are 1124 (button pressed, wheel, edit clicked),
// 1126 (text changed) and 40210 (wParam the entry, lParam the window: a kind chosen), and in
// stop-profit/stop-loss mode the field holds a price or a whole number of ticks and drops down
// a CDlgProfitLoss panel instead of the price list. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/TradePopups.h"
#include "controls/VkAmountEdit.h"
#include "platform/afx/afxctrls.h"

namespace zrctrls {
class HeldStepButtons;
class StepPictures;
class StepRepeat;
}

class ZRCTRLS_API CVkPriceHSpinEdit : public CStatic {
    DECLARE_DYNAMIC(CVkPriceHSpinEdit)
public:
    CVkPriceHSpinEdit();
    ~CVkPriceHSpinEdit() override;

    virtual BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId);

    void SetValue(float value);
    std::wstring GetValue() const;
    std::wstring GetWindowTextW() const { return GetValue(); }
    void SetWindowTextW(std::wstring text);
    void SetIncrease(double increase) { m_dIncrease = increase; }
    float GetIncrease() const { return static_cast<float>(m_dIncrease); }
    void SetDeci(int decimals);
    void AllowMinus(bool allow);
    // The map's own iteration order.
    void ResetStrings(const std::unordered_map<std::wstring, std::wstring>& entries);
    void ResetStrings(const std::vector<std::pair<std::wstring, std::wstring>>& entries);
    void Clear();
    std::wstring GetCurData() const;
    void SetSelByItemData(std::wstring itemData);
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetBorderColor(COLORREF color) { m_clrBorder = color; }
    void SetEditTextPosition(DWORD editStyles) { m_dwEditStyles = editStyles; }
    // Takes effect at the next size change.
    void SetSpinDockType(int dockType) { m_nDockType = dockType; }
    void SetTextFont(int height, int weight, const std::wstring& faceName);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    CWnd* GetFocus() const;
    CWnd* SetFocus();
    void AddDigital();
    void SubDigital();
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    // Before Create, which makes the matching pop-up.
    void SetProfitLossMode(bool on) { m_bProfitLossMode = on; }
    void SetProfitLossPriceType(bool relative);
    bool IsRelativeStopProfitLoss() const { return m_bRelative; }
    void EnableChangeProfitLossSetting(bool allow) { m_bAllowChangeSetting = allow; }
    void SetKeyboardNum(std::vector<std::wstring>& numbers);
    CMsgEdit* GetEdit() { return m_pEdit.get(); }
    LRESULT OnUpdateText(WPARAM, LPARAM);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual void UpdatePrice(double first, double second);
    virtual void UpdateDigitalText();
    void CalcRect();

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCaptureChanged(CWnd* window);
    afx_msg LRESULT OnCancelMode(WPARAM, LPARAM);
    afx_msg LRESULT OnEditDown(WPARAM, LPARAM);
    afx_msg LRESULT OnEditLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnEditChange(WPARAM, LPARAM);
    afx_msg LRESULT OnChangePriceType(WPARAM index, LPARAM);
    afx_msg LRESULT OnErrorChangeText(WPARAM direction, LPARAM);
    afx_msg LRESULT OnProfitLossSetting(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnProfitLossEdit(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    bool RelativeMode() const { return m_bProfitLossMode && m_bRelative; }
    void Step(int direction);
    CWnd* Popup() const;
    // The step buttons over this control's fields.
    zrctrls::HeldStepButtons Buttons();
    void NotifyParent(UINT message, WPARAM wParam, LPARAM lParam);
    void DestroyChildren();

    double m_dLastValue1 { 0 };
    double m_dLastValue2 { 0 };
    bool m_bSnapToTick { true };
    int m_nDockType { 1 };
    bool m_bProfitLossMode { false };
    bool m_bRelative { false };
    bool m_bAllowChangeSetting { true };
    COLORREF m_clrText { 0 };
    RECT m_rcUp {};
    RECT m_rcDown {};
    RECT m_rcClient {};
    RECT m_rcEdit {};
    bool m_bTracked { false };
    bool m_bAllowMinus { false };
    int m_nUpPressed { 0 };
    int m_nDownPressed { 0 };
    int m_nDrawState { 1 };
    std::unique_ptr<CMsgEdit> m_pEdit;
    std::unique_ptr<CDlgPrice> m_pPriceList;
    std::unique_ptr<CDlgProfitLoss> m_pProfitLoss;
    double m_dValue { 0 };
    double m_dIncrease { 1.0 };
    std::wstring m_strFormat { L"%d" };
    int m_nDecimals { 0 };
    COLORREF m_clrBorder { RGB(152, 162, 175) };
    std::unique_ptr<zrctrls::StepPictures> m_pPictures;
    int m_nSelected { -1 };
    std::vector<std::wstring> m_vecItemData;
    std::vector<std::wstring> m_vecDisplay;
    DWORD m_dwEditStyles { 0 };
    HFONT m_font;  // owned
    std::vector<std::wstring> m_vecQuickNums;
    std::unique_ptr<zrctrls::StepRepeat> m_pRepeat;
};
