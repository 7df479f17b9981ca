// CVekoHSBCtrl and CVekoVSBCtrl: one family scroll bar each as a child control of its own, for
// dialogs that place a Veko scroll bar. The control is one bar thick, at the bottom (right)
// strip of the rectangle it is given, and posts the bar's WM_HSCROLL (WM_VSCROLL) unchanged to
// its parent. UI thread only.
#pragma once

#include "controls/VekoControl.h"

// What the two directions share; not created on its own.
class ZRCTRLS_API CVekoSBCtrlBase : public CVekoControl {
    DECLARE_DYNAMIC(CVekoSBCtrlBase)
public:
    ~CVekoSBCtrlBase() override;

    using CVekoControl::Create;
    // A child over the bottom (right) strip of `r`, the bar over all of it.
    virtual BOOL Create(DWORD dwStyle, const RECT& r, CWnd* pParentWnd, UINT nID);
    // A placeholder's control moves to the bottom (right) strip of where it was.
    void AfterSubclassWindow() override;

    int GetScrollPos() const { return Bar().GetScrollPos(); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return Bar().SetScrollPos(pos, redraw); }
    void GetScrollRange(int* min, int* max) const { Bar().GetScrollRange(min, max); }
    void SetScrollRange(int min, int max, BOOL redraw = TRUE) { Bar().SetScrollRange(min, max, redraw); }
    BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE) { return Bar().SetScrollInfo(info, redraw); }
    BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) const { return Bar().GetScrollInfo(info, mask); }
    void ShowScrollBar(BOOL show);

    void DrawMem() override {}
    void DrawBG(CDC*, RECT*) override {}
    void DrawFG(CDC*, RECT*) override {}

protected:
    explicit CVekoSBCtrlBase(bool vertical);
    virtual CVekoScrollBarBase& Bar() = 0;
    virtual const CVekoScrollBarBase& Bar() const = 0;
    RECT Strip(const RECT& r) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int m_nThickness;
    bool m_bVertical;
};

class ZRCTRLS_API CVekoHSBCtrl : public CVekoSBCtrlBase {
    DECLARE_DYNAMIC(CVekoHSBCtrl)
public:
    CVekoHSBCtrl() : CVekoSBCtrlBase(false) {}

protected:
    CVekoScrollBarBase& Bar() override { return m_bar; }
    const CVekoScrollBarBase& Bar() const override { return m_bar; }

    CHVekoScrollBar m_bar;
};

class ZRCTRLS_API CVekoVSBCtrl : public CVekoSBCtrlBase {
    DECLARE_DYNAMIC(CVekoVSBCtrl)
public:
    CVekoVSBCtrl() : CVekoSBCtrlBase(true) {}

protected:
    CVekoScrollBarBase& Bar() override { return m_bar; }
    const CVekoScrollBarBase& Bar() const override { return m_bar; }

    CVVekoScrollBar m_bar;
};
