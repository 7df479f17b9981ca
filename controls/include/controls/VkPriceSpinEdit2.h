// CVkPriceHSpinEdit2: the version-2 order price field. A frame (a static) draws a border and a
// minus and a plus button; an inner CMsgEdit2 takes the typed price; a CPriceDlg2 list of
// named price kinds drops down when the edit is clicked. A step moves the value by the
// increase (the price tick) and snaps it toward zero onto the tick grid. The parent hears
// 40208 (wParam the control's window, lParam 0) after text changes, often more than once for
// one change, and 40210 (the window, the chosen entry) when a kind is chosen.
// CVkPriceVSpinEdit2 stacks the two buttons. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/TradePopups.h"
#include "controls/VkAmountEdit.h"
#include "platform/afx/afxctrls.h"

namespace zrctrls {
class GlyphStepButtons;
}

class ZRCTRLS_API CVkPriceHSpinEdit2 : public CStatic {
    DECLARE_DYNAMIC(CVkPriceHSpinEdit2)
public:
    CVkPriceHSpinEdit2();
    ~CVkPriceHSpinEdit2() override;

    virtual BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT editId);

    // Value, buy and sell price; the text stays.
    void SetValue(double value);
    std::wstring GetValue() const;
    std::wstring GetWindowTextW() const { return GetValue(); }
    // With the list's window only: shows the text, selects its list entry, tells the parent.
    void SetWindowTextW(const std::wstring& text);
    void SetIncrease(double increase) { m_dIncrease = increase; }
    float GetIncrease() const { return static_cast<float>(m_dIncrease); }
    void SetDeci(int decimals);
    void AllowMinus(bool allow);
    void LimitMinValue(bool on, double minimum);
    void SetBuyPrice(double price) { m_dBuyPrice = price; }
    void SetSellPrice(double price) { m_dSellPrice = price; }
    // Display text -> item data; the map in ascending order of display text.
    void ResetStrings(const std::map<std::wstring, std::wstring>& entries);
    void ResetStrings(const std::vector<std::pair<std::wstring, std::wstring>>& entries);
    void Clear();
    // Empty when no entry is selected or the selection is past the list's end.
    std::wstring GetCurData() const;
    void SetSelByItemData(const std::wstring& itemData);
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetBorderColor(COLORREF color) { m_clrBorder = color; }
    void SetBackColor(COLORREF color);
    void SetButtonWidth(int width) { m_nButtonWidth = width; }
    void SetButtonBorder(bool border) { m_bButtonBorder = border; }
    void SetEditTextPosition(DWORD editStyles) { m_dwEditStyles = editStyles; }
    void SetSpinDockType(int dockType);
    void SetTextFont(int height, int weight, const std::wstring& faceName);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // On (after Create): the first click into the field selects its whole text, so that typing
    // replaces it.
    void SetSelectAllOnClick(bool on);
    CWnd* GetFocus() const;
    CWnd* SetFocus();
    void AddDigital();
    void SubDigital();
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

protected:
    virtual void CalcRects();
    virtual void UpdateDigitalText();
    virtual void UpdatePrice(double buy, double sell);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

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
    afx_msg LRESULT OnMsgMsgeditDown(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgMsgeditMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgMsgeditEnChange(WPARAM, LPARAM);
    afx_msg LRESULT OnChangePriceType(WPARAM index, LPARAM);
    afx_msg LRESULT OnErrorChangeText(WPARAM direction, LPARAM);
    afx_msg LRESULT OnUpdateText(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // One step of `direction` (+1 or -1) from the text.
    void Step(int direction);
    // Moves the inner edit onto the edit rectangle and centres one line of text in it.
    void PlaceEdit();
    void NotifyParent(UINT message, LPARAM lParam);
    void DestroyChildren();
    // The step buttons over this control's fields.
    zrctrls::GlyphStepButtons Buttons();

    RECT m_rcUp {};
    RECT m_rcDown {};
    RECT m_rcEdit {};
    RECT m_rcClient {};
    std::wstring m_strFormat { L"%d" };
    std::vector<std::wstring> m_vecDisplay;
    std::vector<std::wstring> m_vecItemData;
    COLORREF m_clrText { 0 };
    COLORREF m_clrBack { 0 };
    COLORREF m_clrBorder { RGB(152, 162, 175) };
    int m_nDrawState { 1 };
    DWORD m_dwEditStyles { 0 };
    UINT m_nEditId { 0 };
    int m_nDecimals { 0 };
    int m_nSelected { -1 };
    int m_nButtonWidth { 0 };
    double m_dValue { 0 };
    double m_dMinimum { 0 };
    double m_dIncrease { 1.0 };
    double m_dBuyPrice { 0 };
    double m_dSellPrice { 0 };
    bool m_bUpHot { false };
    bool m_bDownHot { false };
    bool m_bTracked { false };
    bool m_bAllowMinus { false };
    bool m_bLimitMin { false };
    bool m_bButtonBorder { true };
    bool m_bSnapToTick { true };
    HFONT m_font;  // owned
    std::unique_ptr<CMsgEdit2> m_pEdit;
    std::unique_ptr<CPriceDlg2> m_pPriceList;
    HBRUSH m_backBrush;  // owned
};

class ZRCTRLS_API CVkPriceVSpinEdit2 : public CVkPriceHSpinEdit2 {
    DECLARE_DYNAMIC(CVkPriceVSpinEdit2)
public:
    CVkPriceVSpinEdit2() = default;

protected:
    void CalcRects() override;
};
