// The framework's wrappers of the list, header, tree, toolbar and date controls. Each call is
// the control's own message; owner-drawn list and header items whose parent is a framework
// window get their WM_DRAWITEM reflected to DrawItem. UI thread only.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/commctrl.h"

// Gives list, header, tree, toolbar and date windows a typed C++ face, so that callers need not
// pack messages by hand. Each object stands for one window: Create makes that window as a child of
// pParentWnd, and the later calls act on it. Items live in the control, not in the object; lists,
// headers and toolbars address them by index, trees by handle. The list and tree classes also keep
// image list pointers next to the window. Drawing runs the other way, from the parent window back
// through OnChildNotify to the virtual DrawItem.
class CImageList;

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    // The mask in phdi says which fields count. The answer is the new index, or -1 on failure;
    // items from that index on move up by one.
    int InsertItem(int nPos, HDITEMW* phdi);
    BOOL DeleteItem(int nPos);
    BOOL GetItem(int nPos, HDITEMW* pHeaderItem) const;
    BOOL SetItem(int nPos, HDITEMW* pHeaderItem);
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    // The caller fills the struct's point in client coordinates; the control writes the item and
    // the flags back into the same struct.
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
    // The header does not move itself: it works out its place within the given rectangle, and the
    // caller applies the result with SetWindowPos.
    BOOL Layout(HDLAYOUT* pHeaderLayout);
    // An index names an item, an order is its place from the left. With the order array {2, 0, 1},
    // order 0 answers index 2.
    int OrderToIndex(int nOrder) const;
    BOOL GetOrderArray(int* piArray, int iCount) const;
    // The count comes first here, while GetOrderArray takes the array first.
    BOOL SetOrderArray(int iCount, int* piArray);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // The DRAWITEMSTRUCT behind lParam belongs to the sender and holds only for the length of the
    // call.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- Columns ----
    int InsertColumn(int nCol, const LVCOLUMNW* pColumn);
    // -1 is neither a real width nor a real sub-item; it stands for a value the caller did not
    // give.
    int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMNW* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMNW* pColumn);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    // The default count of -1 tells nothing about the buffer, so piArray needs room for every
    // column.
    BOOL GetColumnOrderArray(int* piArray, int iCount = -1);
    BOOL SetColumnOrderArray(int iCount, int* piArray);
    CHeaderCtrl* GetHeaderCtrl() const;

    // ---- Items ----
    int GetItemCount() const;
    // On an LVS_OWNERDATA list this sets the number of rows; on an ordinary list it only reserves
    // room and adds no item.
    BOOL SetItemCount(int nItems);
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = 0);
    // Use the index returned for later sub-item calls: a sorting list may place the item elsewhere
    // than asked. iSubItem must be 0, since sub-items are filled through SetItem or SetItemText.
    int InsertItem(const LVITEMW* pItem);
    int InsertItem(int nItem, LPCWSTR lpszItem);
    int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
    // Later items move down by one: after deleting 2, the former 3 is 2. Loops that delete by
    // index should run from the end.
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEMW* pItem) const;
    BOOL SetItem(const LVITEMW* pItem);
    CString GetItemText(int nItem, int nSubItem) const;
    // nLen counts the terminator, so a buffer of 10 receives at most 9 characters.
    int GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const;
    // Bits outside nMask keep their value. State 0 with mask LVIS_SELECTED deselects the item and
    // leaves its focus alone.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // The search starts after nItem and leaves it out, so -1 begins at the first item; -1 as the
    // answer ends the walk.
    int GetNextItem(int nItem, int nFlags) const;
    POSITION GetFirstSelectedItemPosition() const;
    // Answers the item at pos and moves pos on, to null after the last one. Deleting items inside
    // the loop shifts the indexes still to come.
    int GetNextSelectedItem(POSITION& pos) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);

    // ---- Geometry and scrolling ----
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // Unlike HitTest, it also fills iSubItem, which tells the column hit in report view.
    int SubItemHitTest(LPLVHITTESTINFO pInfo);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    BOOL Scroll(CSize size);
    // Marks the items for repainting; they are drawn with the next WM_PAINT.
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Update(int nItem);

    // ---- Looks ----
    DWORD GetExtendedStyle() const;
    // Replaces the whole set of extended styles, so combine a new bit with GetExtendedStyle to
    // keep the others.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    // The type is LVSIL_NORMAL (0), LVSIL_SMALL (1) or LVSIL_STATE (2). Without
    // LVS_SHAREIMAGELISTS the control destroys its image lists along with itself, which matters
    // when one list serves several controls.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);

    // An owner-drawn row comes as one call for all its columns; itemID is the row.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // Room for the LVSIL_ types 0 to 2. The pointers are raw and the class declares no destructor,
    // so the CImageList objects are not deleted with it.
    CImageList* m_imageLists[3] {};
};

// An HTREEITEM stays good while other items come and go, but not after its own item is deleted.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    HTREEITEM InsertItem(LPTVINSERTSTRUCTW lpInsertStruct);
    HTREEITEM InsertItem(LPCWSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Takes the whole subtree along, so handles of the descendants become stale too.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    // TVE_COLLAPSERESET works only together with TVE_COLLAPSE, and it deletes the children.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL SelectItem(HTREEITEM hItem);
    BOOL SelectSetFirstVisible(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);

    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetCount() const;
    // Counts the rows that fit in the window, not the items now expanded.
    UINT GetVisibleCount() const;

    BOOL GetItem(TVITEMW* pItem) const;
    BOOL SetItem(TVITEMW* pItem);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCWSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // The check box of a TVS_CHECKBOXES tree: ticked when the state image is 2.
    BOOL GetCheck(HTREEITEM hItem) const;
    // The state image number sits in bits 12 to 15: ticked is 2 << 12 = 0x2000, unticked 1 << 12 =
    // 0x1000.
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    // Fails for an item hidden under a collapsed parent, leaving no usable rectangle.
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;

    SHORT SetItemHeight(SHORT cyHeight);
    SHORT GetItemHeight() const;
    UINT GetIndent() const;
    void SetIndent(UINT nIndent);
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(UINT nImageList) const;

private:
    // TVSIL_NORMAL is 0 and TVSIL_STATE is 2, so three slots are needed to index by type.
    CImageList* m_imageLists[3] {};
};

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Must come before buttons are added, because the control reads the TBBUTTON array by this
    // size.
    void SetButtonStructSize(int nSize);
    BOOL SetBitmapSize(CSize size);
    BOOL SetButtonSize(CSize size);
    CSize GetButtonSize() const;
    // Adds strings to the pool: one text, or several each ended by a null and the list by two.
    int AddStrings(LPCWSTR lpszStrings);
    // A button's iString may be the pool index AddStrings answered, so add the strings first.
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons);
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton);
    BOOL DeleteButton(int nIndex);
    int GetButtonCount() const;
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
    int CommandToIndex(UINT nID) const;
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    int GetButtonText(UINT nID, LPWSTR lpszText) const;
    BOOL EnableButton(int nID, BOOL bEnable = TRUE);
    BOOL CheckButton(int nID, BOOL bCheck = TRUE);
    BOOL PressButton(int nID, BOOL bPress = TRUE);
    BOOL HideButton(int nID, BOOL bHide = TRUE);
    BOOL IsButtonEnabled(int nID) const;
    BOOL IsButtonChecked(int nID) const;
    BOOL IsButtonPressed(int nID) const;
    int GetState(int nID) const;
    // Sets the whole state at once: leaving out TBSTATE_ENABLED disables the button.
    BOOL SetState(int nID, UINT nState);
    // Any negative answer means no button, not just -1; test for >= 0.
    int HitTest(LPPOINT ppt) const;
    int GetHotItem() const;
    int SetHotItem(int nHot);
    void AutoSize();
};

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // GDT_VALID with the time filled, GDT_NONE when the picker shows no date.
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
    // Null sets the picker to no date, which needs the DTS_SHOWNONE style.
    BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr);
    BOOL SetFormat(LPCWSTR pstrFormat);
    // The calendar exists only while it is dropped down.
    CWnd* GetMonthCalCtrl() const;
};

class CMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL GetCurSel(LPSYSTEMTIME pDateTime) const;
    // The const binds to the pointer, not to the SYSTEMTIME it points to.
    BOOL SetCurSel(const LPSYSTEMTIME pDateTime);
    BOOL GetToday(LPSYSTEMTIME pDateTime) const;
    void SetToday(const LPSYSTEMTIME pDateTime);
    // Gives the size that shows one full month; the caller does the resizing.
    BOOL GetMinReqRect(RECT* pRect) const;
};
