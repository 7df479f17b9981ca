// CVkSplitter: a horizontal bar that the user drags up and down with the system's move loop
// to share its parent's height between the window above it and the window below it. The
// owner sets the two windows directly; either may be missing. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"

class ZRCTRLS_API CVkSplitter : public CStatic {
    DECLARE_DYNAMIC(CVkSplitter)
public:
    CVkSplitter() = default;
    ~CVkSplitter() override = default;

    // Adds SS_NOTIFY, so that the bar gets the mouse.
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    CWnd* m_pUpWnd { nullptr };    // borrowed
    CWnd* m_pDownWnd { nullptr };  // borrowed

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    // The bar keeps its left edge; the two windows follow wherever it is dropped.
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    DECLARE_MESSAGE_MAP()
};
