// The in-place cell editor and chooser of CVkOwnerDrawList2. The editor takes digits and one
// decimal point (and, when its spin allows a sign, one minus and "l"); in spin mode it gives
// its rightmost 20 pixels to a CSpinSelfCtrl2 (id 7500) beside it. The chooser closes itself
// through the list when it loses the focus or its selection changes. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "controls/VkSpin.h"
#include "platform/afx/afxwin.h"

class CVkOwnerDrawList2;

class ZRCTRLS_API CVkOwerDrawListEdit2 : public CEdit {
public:
    static constexpr UINT SpinId = 7500;
    static constexpr int SpinWidth = 20;

    CVkOwerDrawListEdit2();
    ~CVkOwerDrawListEdit2() override;

    void SetList(CVkOwnerDrawList2* list) { m_pList = list; }
    CSpinSelfCtrl2& GetSpin() { return m_spin; }
    void SetSpinMode(bool on) { m_bSpinMode = on; }
    bool IsSpinMode() const { return m_bSpinMode; }
    void SetEditTxt(const wchar_t* text, int decimals, double step, bool allowSign);

    POINT m_ptCell { -1, -1 };
    int m_bFilter { 1 };

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    HFONT m_hFont { nullptr };
    RECT m_rcWindow {};
    CSpinSelfCtrl2 m_spin;
    bool m_bSpinMode { false };
    CVkOwnerDrawList2* m_pList { nullptr };
};

class ZRCTRLS_API CVkOwerDrawListComboBox2 : public CComboBox {
public:
    void SetList(CVkOwnerDrawList2* list) { m_pList = list; }

protected:
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg BOOL OnSelChange();
    DECLARE_MESSAGE_MAP()

    CVkOwnerDrawList2* m_pList { nullptr };
};
