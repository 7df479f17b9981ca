// CVkListCtrl: a first-generation report list whose native scroll bars are hidden and
// mirrored into two external CVkScrollBar windows that the parent places, with a skinned
// header (CVkHeaderCtrl) offering a column menu. The row height is the parent's answer to
// WM_MEASUREITEM; presses, hovering and keyboard selection reach the parent as
// notifications. UI thread only.
#pragma once

#include <cstdint>

#include "controls/ControlsExport.h"
#include "platform/afx/afxcmn.h"

class CVkScrollBar;
class CVkListCtrl;

// The list's cell notifications (NM_LDOWN and the hover code -158): a header and six words.
struct VkListCellNotify {
    NMHDR hdr;
    std::int32_t reserved[3] { 0, 0, 0 };
    std::int32_t item { -1 };
    std::int32_t subItem { -1 };
    std::int32_t flags { 0 };  // 1 press, 0 release; the hover code's mouse bit, -1 on leaving
};
static_assert(sizeof(VkListCellNotify) == sizeof(NMHDR) + 6 * sizeof(std::int32_t));

class ZRCTRLS_API CVkHeaderCtrl : public CHeaderCtrl {
public:
    static constexpr UINT AutoSizeCommand = 1;
    static constexpr UINT DefaultsCommand = 2;
    static constexpr UINT HideCommand = 3;

    CVkHeaderCtrl() = default;
    ~CVkHeaderCtrl() override = default;

    // The column menu; "隐藏该列 (&H)" only over an item. The caller destroys it.
    static HMENU BuildColumnMenu(bool onItem);
    // Runs a command of the column menu for `item`.
    void RunColumnCommand(UINT command, int item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg LRESULT OnHdmLayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()

    CVkListCtrl* OwnerList();

    int m_nWidth { 0 };
    int m_nHeight { 0 };
    CVkListCtrl* m_pList { nullptr };
};

class ZRCTRLS_API CVkListCtrl : public CListCtrl {
public:
    static constexpr UINT NM_LDOWN = static_cast<UINT>(-20);
    static constexpr UINT HoverCode = static_cast<UINT>(-158);
    static constexpr UINT_PTR MirrorTimer = 43;
    static constexpr int MaxDefaultColumns = 32;

    CVkListCtrl(CVkScrollBar* horizontal, CVkScrollBar* vertical);
    ~CVkListCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // 0 horizontal, 1 vertical, 3 both.
    virtual void UpdateScrollBar(int which);

    void SetTopIndex(int index);
    void SetRowHeight(int height);
    // Default widths from "|"-separated fields of a CP936 text, one per header item.
    void SetColumnsDefault(const char* text);
    void LoadColumnsDefaul();
    int GetColumnCount() const;
    int GetRowHeight() const { return m_nRowHeight; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int IsMouseIn() const { return m_bMouseIn; }
    void ExportData(const char*) {}
    const int* GetDefaultWidths() const { return m_defaultWidths; }

protected:
    void PreSubclassWindow() override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnEndScroll(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnItemsChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnsureVisible(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void Setup();
    void PostNudge();
    void ScrollRows(int rows);
    void MoveOnCell(int item, int subItem, int flags);
    void SendCell(UINT code, int item, int subItem, int flags, UINT_PTR id);
    bool HitCell(CPoint point, int& item, int& subItem);

    int m_bMouseIn { 0 };
    int m_nCtrlId { 0 };
    HWND m_hParent;
    int m_nWidth { 0 };
    int m_nHeight { 0 };
    int m_nLastSelected { -1 };
    int m_nRowHeight;
    int m_defaultWidths[MaxDefaultColumns] {};
    int m_defaultOrder[MaxDefaultColumns] {};
    int m_hoverItem { -1 };
    int m_hoverSubItem { -1 };
    CVkScrollBar* m_pHorizontal;
    CVkScrollBar* m_pVertical;
    CVkHeaderCtrl m_header;
    bool m_setUp { false };
};
