// CStockCombox: an owner-drawn drop-down combo whose list may start with the header row "---"
// carrying an "编辑" button; a click on the button sends 1135 (wParam 0, lParam 0) to the combo's
// parent. Entries the owner marks are drawn in the highlight colour. The combo consumes its own
// drop-down notification. Its list is a CStockComboxListBox, subclassed at creation.
//
// Item heights, not scaled: 18 for item 0, 15 for the others and the selection field.
//
// Threads: the user-interface thread.
#pragma once

#include <set>

#include "platform/afx/afxctrls.h"

namespace zrtools {

inline constexpr UINT StockComboEditMsg = 1135;
inline constexpr int StockComboHeaderHeight = 18, StockComboItemHeight = 15;

class CStockCombox;

class CStockComboxListBox : public CListBox {
public:
    std::set<int> highlighted;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    bool HasHeader() const { return m_header; }
    CRect ButtonRect() const { return m_button; }
    CRect DrawnButtonRect() const { return m_drawnButton; }

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    friend class CStockCombox;
    // While the header shows and the list is at its top, the header's band takes the mouse.
    bool InHeaderBand(CPoint point) const;

    CRect m_button;
    CRect m_drawnButton;
    bool m_header { false };
    CStockCombox* m_combo { nullptr };
};

class CStockCombox : public CComboBox {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    CStockComboxListBox& List() { return m_list; }

protected:
    afx_msg BOOL OnDropDown() { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    CStockComboxListBox m_list;
};

}  // namespace zrtools
