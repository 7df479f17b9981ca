// CVkScrollBar: a small bitmap-skinned scroll bar standing in for a report list's native bar.
// The list hands it its scroll information; the bar posts the list the WM_HSCROLL and
// WM_VSCROLL commands a native bar would and scrolls it with LVM_SCROLL while the thumb is
// dragged. An orientation other than 0 (horizontal) and 1 (vertical) makes the corner box,
// which only paints. Skins and thickness come from the first-generation theme store. UI
// thread only.
#pragma once

#include <array>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class CListCtrl;

class ZRCTRLS_API CVkScrollBar : public CWnd {
public:
    static constexpr UINT_PTR RepeatTimer = 1;
    static constexpr UINT RepeatMs = 100;
    static constexpr DWORD RepeatDelayMs = 500;
    static constexpr int MinThumb = 8;

    // The five lengths along the bar: first arrow, track before, thumb, track after, second arrow.
    using Parts = std::array<int, 5>;

    CVkScrollBar(CListCtrl* list, int orientation);
    ~CVkScrollBar() override;

    // A visible child "KvsScroll" with an empty rectangle; the list places it.
    BOOL Create(CWnd* parent);
    // TRUE when the bar's visibility changed; FALSE also when nothing changed at all.
    BOOL SetScrollInfo(SCROLLINFO* info);
    BOOL IsVisible() const;
    const Parts& GetParts() const { return m_parts; }
    const SCROLLINFO& GetScrollInfo() const { return m_info; }

    // The lengths for a bar `length` pixels long and `thickness` thick.
    static Parts Layout(int length, int thickness, const SCROLLINFO& info);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    bool IsBar() const { return m_nOrientation == 0 || m_nOrientation == 1; }
    int Length() const { return m_nOrientation == 1 ? m_nHeight : m_nWidth; }
    void Relayout();
    void PostCommand(int part) const;
    void PaintBar(HDC dc) const;
    void StopRepeat();

    CListCtrl* m_pList;
    int m_nOrientation;
    int m_nWidth { 0 };
    int m_nHeight { 0 };
    SCROLLINFO m_info {};
    Parts m_parts {};
    int m_nPressed { -1 };
    int m_nPressCoord { 0 };
    int m_nPressPos { 0 };
    int m_nApplied { 0 };
    DWORD m_dwPressTime { 0 };
    UINT_PTR m_nTimer { 0 };
};
