// CCustomColorBar: the framework's pop-up colour bar telling its parent the outcome with one
// posted WM_COLORBAR_RESULT (wParam the chosen COLORREF, or -1 when dismissed; lParam 0). Its
// button for more colours is the one labelled "更多颜色…". UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxcolorbar.h"

constexpr UINT WM_COLORBAR_RESULT = 40323;

class ZRCTRLS_API CCustomColorBar : public CMFCColorBar {
public:
    CCustomColorBar();
    ~CCustomColorBar() override;

    BOOL OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    // One result an opening: closing the bar after a result takes its focus, which must not
    // report a dismissal as well.
    void PostResult(WPARAM result);

    CString m_moreColorsLabel;
    BOOL m_colorDialogOpen { FALSE };
    bool m_resultPosted { false };
};
