// CVekoControl: the base of the Veko controls (grid, tab strip, stand-alone scroll bars). A
// member composes its picture off screen (DrawMem: DrawBG, whose background the parent may
// paint on ParentBkPaintMsg, then DrawFG) and each paint copies it with the family scroll bars
// and the border on top. The control keeps its own copy of its text, so that setting a new
// text repaints it. A process-wide map names every live Veko control window with its class
// number. UI thread only, m_CtrlMap included.
#pragma once

#include <map>
#include <string>

#include "controls/ControlsExport.h"
#include "controls/VekoScrollBar.h"
#include "platform/afx/afxwin.h"

// Private messages of the Veko controls: the control id in the low word of wParam.
constexpr UINT ParentBkPaintMsg = 0x0800;   // wParam a BkPaintRequest*, non-zero answer: painted
constexpr UINT PopListCaptureMsg = 0x0C01;  // a pop-up list takes the mouse capture
constexpr UINT GridNotifyMsg = 0x2400;
constexpr UINT PopListNotifyMsg = 0x2401;   // wParam 1, lParam the chosen item
constexpr UINT GridEditNotifyMsg = 0x2402;

struct BkPaintRequest {
    HWND hWnd;
    RECT rcPaint;  // control client coordinates
    HDC hDC;       // the control's memory DC
    RECT rcPaint2;
};

class ZRCTRLS_API CVekoControl : public CWnd {
    DECLARE_DYNAMIC(CVekoControl)
public:
    static constexpr UINT_PTR LeaveTimer = 3000;
    static constexpr UINT LeaveTimerMs = 50;
    static constexpr int ClassTab = 4;
    static constexpr int ClassScrollBar = 6;
    static constexpr int ClassGrid = 7;

    CVekoControl();
    ~CVekoControl() override;

    // A child with the style bit 0x100 added, entered into m_CtrlMap. The bars come with
    // AfterSubclassWindow, which the creator calls next.
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // The client rectangle without the scroll-bar strips.
    virtual void GetRealClientRect(RECT* r);
    virtual void AfterSubclassWindow();
    virtual BOOL ShowWindow(int nCmdShow);
    virtual void Redraw();
    virtual void DoPaint(CDC& dc);
    virtual void DrawMem();
    virtual void DrawBG(CDC* dc, RECT* r);
    virtual void DrawFG(CDC* dc, RECT* r) = 0;
    virtual void DrawBorder(CDC* dc, RECT* r);
    virtual void DrawHScroll(CDC* dc);
    virtual void DrawVScroll(CDC* dc);
    virtual void CalcLayout();
    virtual void ReLayout();

    void SetBkColor(COLORREF color, bool redraw);
    void SetColor(COLORREF color, bool redraw);
    int GetVekoCtrlClass() const { return m_nCtrlClass; }

    static void RegVekoCtrl(HWND hwnd, int classNumber);
    static void UnRegVekoCtrl(HWND hwnd);
    static int GetCtrlClass(HWND hwnd);  // 0 when not registered
    // Walks every descendant of `w` depth-first; changes nothing.
    static void SubclassWindowList(CWnd* w);

    static std::map<HWND, int> m_CtrlMap;

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    afx_msg void OnPaint();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    COLORREF m_clrCorner;
    COLORREF m_clrText { RGB(0, 0, 0) };
    COLORREF m_clrBk;
    int m_nCtrlClass { 0 };
    HBITMAP m_bmpMem {};
    int m_nStaticAlign { 0 };  // 2 for a centred or right-aligned text static; for members
    std::wstring m_strText;
    bool m_bTrackLeave { false };
    bool m_bPointerOutside { true };
    bool m_bShowHScroll { false };
    bool m_bShowVScroll { false };
    CHVekoScrollBar m_hScroll;
    CVVekoScrollBar m_vScroll;
    bool m_bBarsCreated { false };
};
