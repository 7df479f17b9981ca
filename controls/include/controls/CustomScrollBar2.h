// CCustomScrollBar2: the second-generation owner-drawn scroll bar, a child window of the class
// "MFCCustomScrollBar" that its owner drives with a total, a page and a position and that
// reports back through callback records. Values are kept in [0, total - page]; arrow presses
// repeat while held, the wheel moves 20 positions a notch. Pens and brushes exist only for
// the colours whose setters ran. UI thread only.
#pragma once

#include <vector>

#include "controls/ControlsExport.h"
#include "controls/ScrollBarParts.h"
#include "platform/afx/afxwin.h"

class CCustomScrollBar2;

struct SCROLLBARCALLBACK2 {
    // After each change of position by the user.
    void (*pfnScroll)(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position) { nullptr };
    // State 0 on each press and repeat tick, 1 on each release.
    void (*pfnClick)(CWnd* owner, CCustomScrollBar2* bar, int vertical, int state) { nullptr };
    CWnd* pOwner { nullptr };  // a record without owner is never called
};

class ZRCTRLS_API CCustomScrollBar2 : public CWnd {
public:
    static constexpr UINT_PTR RepeatTimer = 1000;
    static constexpr UINT_PTR AutoHideTimer = 1;

    explicit CCustomScrollBar2(int vertical = 1);
    ~CCustomScrollBar2() override;

    static BOOL RegisterWindowClass();

    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    using CWnd::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;
    // A child of the class "MFCCustomScrollBar".
    virtual BOOL Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Without multiple callbacks the record replaces the first one; with them it is appended.
    void SetCallbackFun(SCROLLBARCALLBACK2 record);
    void SetMultiCallback(int multi);
    void SetAutoHide(int autoHide);
    void SetScrollSpeed(int speed);
    void SetDrawMode(int mode);  // 0 triangles, 1 theme images
    int GetPos() const;
    int GetTotal() const;
    int GetOnePageCount() const;

    void SetScrollInfo(int total, int page);
    void SetScrollPos(int position);
    void UpdateArrowEnabled();
    // Paints the whole bar; with a null DC through the window's own.
    void DrawView(HDC hdc);

    void SetScrollBarBKColor(COLORREF color);
    void SetScrollBarArrowLowColor(COLORREF color);
    void SetScrollBarArrowHighColor(COLORREF color);
    void SetScrollBarArrowUnableColor(COLORREF color);
    void SetScrollBarBlockLowColor(COLORREF color);
    void SetScrollBarBlockHighColor(COLORREF color);

protected:
    struct Solid {
        HPEN pen;
        HBRUSH brush;
    };

    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

    void Recompute();  // flags and thumb
    void StepArrow();
    void MoveTo(int position);
    void CallScroll();
    void CallClick(int state);
    void ReplaceSolid(Solid& solid, COLORREF color);
    void FreeGdiObjects();
    void MakeBackBuffer();
    void UpdateHot(POINT point);

    bool m_vertical;
    int m_total { 0 };
    int m_page { 0 };
    int m_position { 0 };
    int m_speed { 1 };
    int m_minThumb { 20 };
    bool m_atStart { false };
    bool m_atEnd { false };
    bool m_prevPressed { false };
    bool m_nextPressed { false };
    bool m_dragging { false };
    bool m_thumbHot { false };
    bool m_tracking { false };
    bool m_createdByCreate { false };
    int m_multiCallback { 0 };
    int m_autoHide { 0 };
    int m_drawMode { 0 };
    COLORREF m_bkColor;
    COLORREF m_arrowLowColor;
    COLORREF m_arrowHighColor;
    COLORREF m_arrowUnableColor;
    COLORREF m_thumbLowColor;
    COLORREF m_thumbHighColor;
    zrctrls::ScrollBarParts m_parts;
    HDC m_backDc;
    HBITMAP m_backBitmap;
    HGDIOBJ m_backOld;
    HBRUSH m_bkBrush;
    Solid m_arrowLow {};
    Solid m_arrowUnable {};
    Solid m_thumbLow {};
    Solid m_thumbHigh {};
    std::vector<SCROLLBARCALLBACK2> m_callbacks;
};
