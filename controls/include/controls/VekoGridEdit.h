// CVekoGridEdit and CVekoGridSpinEdit: the Veko grid's in-cell editors, children of the grid
// made on first use. An editor opens over its cell where the user clicked and reports its text
// to the grid with GridEditNotifyMsg (sent): wParam the control id OR the kind, lParam
// column << 16 | row. The spin editor keeps its text in the column's number pattern and turns
// the wheel into step requests. UI thread only.
#pragma once

#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVekoGridEdit : public CEdit {
    DECLARE_DYNAMIC(CVekoGridEdit)
public:
    static constexpr DWORD KindTextChanged = 0x03000000;
    static constexpr DWORD KindWheelUp = 0x10000000;
    static constexpr DWORD KindWheelDown = 0x10010000;

    ~CVekoGridEdit() override;

    // A password editor wipes its text once it has reported it.
    void SetSecret(bool secret) { m_bSecret = secret; }
    void Show(const RECT& rect, const wchar_t* text, int row, int col, const POINT& screenPoint);
    virtual std::wstring GetText();
    virtual void EndEdit();
    const std::wstring& GetLastText() const { return m_strLast; }
    int GetRow() const { return m_nRow; }
    int GetCol() const { return m_nCol; }

protected:
    void Report();
    void Wipe();
    void Notify(DWORD kind, bool send);

    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnEnChange();
    DECLARE_MESSAGE_MAP()

    int m_nRow { -1 };
    int m_nCol { -1 };
    std::wstring m_strLast;
    POINT m_ptClick {};
    bool m_bSecret { false };
};

class ZRCTRLS_API CVekoGridSpinEdit : public CVekoGridEdit {
    DECLARE_DYNAMIC(CVekoGridSpinEdit)
public:
    void Show(const RECT& rect, double value, int row, int col, const POINT& screenPoint, int decimals);
    std::wstring GetText() override;
    double GetValue() const;
    void SetValue(double value);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

    std::wstring Format(double value) const;

    std::wstring m_strPattern { L"%0.2lf" };
};
