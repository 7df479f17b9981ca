// CCustomScrollBar: the first-generation owner-drawn scroll bar, a child window of the class
// "MFCCustomScrollBar" driven by its owner with a total, a page and a position, reporting
// through callback records. Values are stored as given; arrows step by 1; GDI objects are
// made per paint. CMyCustomScrollBar_1 is the same bar under the class
// "MYMFCCustomScrollBar_1", which its users register themselves. UI thread only.
#pragma once

#include <vector>

#include "controls/ControlsExport.h"
#include "controls/ScrollBarParts.h"
#include "platform/afx/afxwin.h"

class CCustomScrollBar;

struct SCROLLBARCALLBACK {
    // After every change of position by the user.
    void (*pfnScroll)(void* owner, CCustomScrollBar* bar, int vertical, int position) { nullptr };
    // Phase 0 on every left press, 1 on every release.
    void (*pfnClick)(void* owner, CCustomScrollBar* bar, int vertical, int phase) { nullptr };
    void* pOwner { nullptr };  // a record without owner is never called
};

class ZRCTRLS_API CCustomScrollBar : public CWnd {
public:
    static constexpr UINT_PTR AutoHideTimer = 1;

    explicit CCustomScrollBar(int vertical = 1);
    ~CCustomScrollBar() override;

    static BOOL RegisterWindowClass();

    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    using CWnd::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;
    // A child of this bar's window class.
    virtual BOOL Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Without multiple callbacks the record replaces the first one; with them it is appended.
    void SetCallbackFun(SCROLLBARCALLBACK record);
    void SetMultiCallback(int multi);
    void SetAutoHide(int autoHide);
    int GetPos() const;
    int GetTotal() const;
    int GetOnePageCount() const;

    // Both store the values unclamped.
    void SetScrollInfo(int total, int page);
    void SetScrollPos(int position);

    void SetScrollBarBKColor(COLORREF color);
    void SetScrollBarBlockLowColor(COLORREF color);
    void SetScrollBarBlockHighColor(COLORREF color);
    void SetScrollBarArrowLowColor(COLORREF color);
    void SetScrollBarArrowHighColor(COLORREF color);
    void SetScrollBarArrowUnableColor(COLORREF color);

protected:
    CCustomScrollBar(int vertical, const wchar_t* windowClass);

    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void DrawView(HDC hdc);
    void ComputeThumb();
    void DragTo(POINT point);
    void CallScroll();
    void CallClick(int phase);
    void CheckPointInRect(POINT point);

    const wchar_t* m_windowClass;
    std::vector<SCROLLBARCALLBACK> m_callbacks;
    zrctrls::ScrollBarParts m_parts;
    bool m_vertical;
    int m_total { 0 };
    int m_page { 0 };
    int m_position { 0 };
    bool m_prevHot { false };
    bool m_nextHot { false };
    bool m_thumbHot { false };
    bool m_dragging { false };
    int m_minThumb { 20 };
    bool m_createdByCreate { false };
    int m_multiCallback { 0 };
    bool m_tracking { false };
    int m_autoHide { 0 };
    COLORREF m_bkColor;
    COLORREF m_thumbColor;
    COLORREF m_thumbHotColor;
    COLORREF m_arrowColor;
    COLORREF m_arrowHotColor;
    COLORREF m_arrowUnableColor;  // kept; no state paints with it
};

class ZRCTRLS_API CMyCustomScrollBar_1 : public CCustomScrollBar {
public:
    explicit CMyCustomScrollBar_1(int vertical = 1);

    static BOOL RegisterWindowClass();
};
