// Resizable dialog bases on the layout kit: anchored children, a minimum tracking size equal to
// the size the dialog opened with and, on request, the window rectangle saved and restored
// under a settings section. CResizableDialog is the first generation on CDialogEx;
// CResizableDialog2 the second, on the shadow dialog. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "controls/ShadowDlg.h"
#include "platform/afx/afxresizable.h"

class ZRCTRLS_API CResizableDialog : public CDialogEx,
                                     public CResizableLayout,
                                     public CResizableGrip,
                                     public CResizableMinMax,
                                     public CResizableState {
public:
    CResizableDialog(UINT templateId, CWnd* parent);
    ~CResizableDialog() override;

    // Stores the section and flag and loads the window rectangle saved under it at once.
    void EnableSaveRestore(LPCWSTR section, BOOL rectOnly);

    BOOL OnInitDialog() override;
    CWnd* GetResizableWnd() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CString m_sSection;
    BOOL m_bInitDone { FALSE };
    BOOL m_bEnableSaveRestore { FALSE };
    BOOL m_bRectOnly { FALSE };
};

class ZRCTRLS_API CResizableDialog2 : public CShadowDlg,
                                      public CResizableLayout,
                                      public CResizableGrip,
                                      public CResizableMinMax,
                                      public CResizableState {
public:
    CResizableDialog2(UINT templateId, CWnd* parent);
    ~CResizableDialog2() override;

    BOOL OnInitDialog() override;
    CWnd* GetResizableWnd() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    // Leaves the background to the painting: only keeps the children out of the DC.
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CString m_sSection;
    BOOL m_bInitDone { FALSE };
    BOOL m_bEnableSaveRestore { FALSE };  // never set in this generation
    BOOL m_bRectOnly { FALSE };
};
