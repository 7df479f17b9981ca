// CSpinEdit: the strategy dialogs' small numeric input: a rich-edit field with a spin knob at
// its right edge. A press on the knob's upper half steps the value up, on its lower half down,
// in whole numbers or decimals; every change goes to the parent as an edit-change command of
// the field (WM_COMMAND, 4036 and 0x300). A child dialog of template 5001. UI thread only.
#pragma once

#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxrichedit.h"

namespace zrfunc::stgy {

class CSpinEdit : public CDialogEx {
public:
    static constexpr UINT TemplateId = 5001;
    static constexpr int WholeNumbers = 0;
    static constexpr int DecimalNumbers = 1;
    // A decimal below this counts as not above zero.
    static constexpr double Epsilon = 1e-7;

    CSpinEdit(double doubleStep, int mode, int intStep, CWnd* parent);
    ~CSpinEdit() override;

    // A child dialog of the parent; the owner sets editStyle first.
    BOOL Create(CWnd* parent);
    // One step by the knob: up or down.
    void Step(bool up);

    CRichEditCtrl edit;
    int editId { 4036 };
    DWORD editStyle { WS_CHILD | WS_VISIBLE };
    int decimals { 2 };
    bool allowNonPositive { false };
    int mode;
    double doubleStep;
    int intStep;
    RECT editRect {};
    RECT knobRect {};

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnEditChange();
    DECLARE_MESSAGE_MAP()

private:
    void NotifyChange();

    bool m_stepping { false };
};

}  // namespace zrfunc::stgy
