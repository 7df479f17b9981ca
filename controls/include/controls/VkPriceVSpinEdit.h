// CVkPriceVSpinEdit: the version-1 vertical price field. It is itself the edit; a CSpinSelfCtrl
// at its right steps the value, and a CDlgPrice list of price kinds drops down on a click. The
// spin holds the value, the step (0.2) and the format ("%.2f"); the field keeps the last typed
// number, from which the spin starts on a price-kind text and the wheel always starts.
// No tick snapping and no minimum. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/TradePopups.h"
#include "controls/VkSpin.h"
#include "platform/afx/afxctrls.h"

class ZRCTRLS_API CVkPriceVSpinEdit : public CEdit {
    DECLARE_DYNAMIC(CVkPriceVSpinEdit)
public:
    CVkPriceVSpinEdit();
    ~CVkPriceVSpinEdit() override;

    // The fifth argument is not used.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, UINT unused);

    void SetValue(float value);
    std::wstring GetValue() const;
    void SetDeci(int decimals);
    void SetIncrease(const std::wstring& increase);
    double GetIncrease() const;
    // Item data = the values in ascending order of their keys; the list shows the keys.
    void ResetStrings(const std::map<std::wstring, std::wstring>& entries);
    std::wstring GetCurData() const;
    void UpdatePrice(double first, double second);
    void EnablePriceVSpinEdit(bool enable);
    void SetTextFont(int height, int weight, const std::wstring& faceName);
    void SetBorderColor(COLORREF color) { m_clrBorder = color; }

protected:
    afx_msg void OnNcPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg BOOL OnEnChange();
    afx_msg BOOL OnEnUpdate() { return FALSE; }
    afx_msg LRESULT OnChangeText(WPARAM direction, LPARAM);
    afx_msg LRESULT OnUpdateText(WPARAM, LPARAM);
    afx_msg LRESULT OnChangePriceType(WPARAM index, LPARAM);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CSpinSelfCtrl> m_pSpin;
    std::unique_ptr<CDlgPrice> m_pPriceList;
    double m_dLastValue1 { 0 };
    double m_dLastValue2 { 0 };
    HFONT m_font;  // owned
    int m_nDecimals { 0 };
    COLORREF m_clrBorder { 0 };
    int m_nSelected { 0 };
    std::vector<std::wstring> m_vecItemData;
};
