// CMyListBox: an owner-drawn list box with a hot item, a hover action and drag-out of an item.
// The owner draws the items (reading hoverIndex for the hot one); an item dragged more than 10
// pixels from where the button went down and released there posts DraggedOutMsg to the parent
// with the selected index in wParam. A pointer resting 1000 ms on the list runs the user guide
// of the hidden navigation bar.
//
// User-interface thread only.
#pragma once

#include "platform/afx/afxctrls.h"

// Posted to the parent: wParam the selected item, lParam 0.
inline constexpr UINT DraggedOutMsg = 30099;
// How the frame's list boxes are made.
inline constexpr DWORD MyListBoxStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

class CMyListBox : public CListBox {
public:
    static constexpr int DragDistance = 10;
    static constexpr DWORD HoverTime = 1000;

    int GetHoverIndex() const { return hoverIndex; }
    bool IsDragging() const { return itemDragging; }
    void SetBackColor(COLORREF color) { backColor = color; }

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The item under a client point; -1 for none.
    int ItemAt(CPoint point) const;

    bool trackArmed { true };
    bool itemPressed { false };
    bool itemDragging { false };
    CPoint pressPoint { 0, 0 };
    int hoverIndex { -1 };
    COLORREF backColor { RGB(255, 255, 255) };
};
