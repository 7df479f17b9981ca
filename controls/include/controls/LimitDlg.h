// CLimitDlg: a borderless child dialog (the library's template 9014) whose background follows
// the theme and which passes a size change on to its parent.
// CUnifyFontDlg2: a second-generation dialog base that puts the theme's common font on itself
// and its controls and colours its static texts from the second theme store. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"

// Sent to a limit dialog, which posts it on to its parent.
inline constexpr UINT DlgSizeChangedMsg = 40203;
// The theme changed: a unified-font dialog takes the new font.
inline constexpr UINT ThemeChangedMsg = 40090;

class ZRCTRLS_API CLimitDlg : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9014;

    explicit CLimitDlg(CWnd* parent);
    // The identifier is not used.
    CLimitDlg(UINT, CWnd* parent);
    ~CLimitDlg() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    // The second theme store's background in a second-generation window, else the theme's
    // pop-up background.
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnDlgSizeChanged(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class ZRCTRLS_API CUnifyFontDlg2 : public CDialogEx {
public:
    CUnifyFontDlg2(UINT templateId, CWnd* parent);
    ~CUnifyFontDlg2() override;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg LRESULT OnThemeChanged(WPARAM, LPARAM);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    HBRUSH OnCtlColorStatic(CDC* dc);
    DECLARE_MESSAGE_MAP()

    HFONT m_font;  // owned

private:
    void LoadNewFont();
};
