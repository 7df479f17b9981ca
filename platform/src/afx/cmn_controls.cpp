// The list, header, tree, toolbar, date, track bar and tab control wrappers: each call is the
// control's own message.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxslider.h"
#include "platform/afx/afxwndof.h"

namespace {

template <class T = LRESULT>
T Send(const CWnd* wnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<T>(::SendMessageW(wnd->GetSafeHwnd(), message, wParam, lParam));
}

template <class P>
LPARAM Ptr(P* p)
{
    return reinterpret_cast<LPARAM>(p);
}

HTREEITEM Item(LRESULT value) { return reinterpret_cast<HTREEITEM>(value); }
WPARAM ItemParam(HTREEITEM item) { return reinterpret_cast<WPARAM>(item); }

// Reads a text into a buffer grown until it fits, as a 1 MB cell would not in a fixed one.
// `read(buffer, size)` gives the length copied, or -1 when there is nothing to read.
template <class Read>
CString GrownText(Read read)
{
    for (int size = 256;; size *= 4) {
        std::wstring buffer(static_cast<size_t>(size), L'\0');
        const int n = read(buffer.data(), size);
        if (n < 0) return CString();
        if (n < size - 1) return CString(buffer.c_str());
    }
}

// An image list handle given to a control, and the wrapper that was set with it.
CImageList* SwapImageList(CImageList*& slot, CImageList* next)
{
    CImageList* old = slot;
    slot = next;
    return old;
}

// A reflected WM_DRAWITEM goes to the control's DrawItem.
template <class C>
bool DrawReflected(C* control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM) return false;
    control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return true;
}

LPARAM ImageListParam(CImageList* list) { return list ? static_cast<LPARAM>(list->GetSafeHandle().value) : 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

// ---- CHeaderCtrl ----
BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_HEADERW, L"", dwStyle, rect, pParentWnd, nID);
}
int CHeaderCtrl::GetItemCount() const { return Send<int>(this, HDM_GETITEMCOUNT); }
int CHeaderCtrl::InsertItem(int nPos, HDITEMW* phdi) { return Send<int>(this, HDM_INSERTITEMW, static_cast<WPARAM>(nPos), Ptr(phdi)); }
BOOL CHeaderCtrl::DeleteItem(int nPos) { return Send<BOOL>(this, HDM_DELETEITEM, static_cast<WPARAM>(nPos)); }
BOOL CHeaderCtrl::GetItem(int nPos, HDITEMW* pHeaderItem) const
{
    return Send<BOOL>(this, HDM_GETITEMW, static_cast<WPARAM>(nPos), Ptr(pHeaderItem));
}
BOOL CHeaderCtrl::SetItem(int nPos, HDITEMW* pHeaderItem)
{
    return Send<BOOL>(this, HDM_SETITEMW, static_cast<WPARAM>(nPos), Ptr(pHeaderItem));
}
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return Send<BOOL>(this, HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), Ptr(lpRect));
}
int CHeaderCtrl::HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) { return Send<int>(this, HDM_HITTEST, 0, Ptr(pHeaderHitTestInfo)); }
BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout) { return Send<BOOL>(this, HDM_LAYOUT, 0, Ptr(pHeaderLayout)); }
int CHeaderCtrl::OrderToIndex(int nOrder) const { return Send<int>(this, HDM_ORDERTOINDEX, static_cast<WPARAM>(nOrder)); }
BOOL CHeaderCtrl::GetOrderArray(int* piArray, int iCount) const
{
    return Send<BOOL>(this, HDM_GETORDERARRAY, static_cast<WPARAM>(iCount), Ptr(piArray));
}
BOOL CHeaderCtrl::SetOrderArray(int iCount, int* piArray)
{
    return Send<BOOL>(this, HDM_SETORDERARRAY, static_cast<WPARAM>(iCount), Ptr(piArray));
}
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return DrawReflected(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CListCtrl ----
BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEWW, L"", dwStyle, rect, pParentWnd, nID);
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMNW* pColumn)
{
    return Send<int>(this, LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), Ptr(pColumn));
}
int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNW column;
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) column.mask |= LVCF_WIDTH, column.cx = nWidth;
    if (nSubItem != -1) column.mask |= LVCF_SUBITEM, column.iSubItem = nSubItem;
    return InsertColumn(nCol, &column);
}
BOOL CListCtrl::DeleteColumn(int nCol) { return Send<BOOL>(this, LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMNW* pColumn) const
{
    return Send<BOOL>(this, LVM_GETCOLUMNW, static_cast<WPARAM>(nCol), Ptr(pColumn));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMNW* pColumn)
{
    return Send<BOOL>(this, LVM_SETCOLUMNW, static_cast<WPARAM>(nCol), Ptr(pColumn));
}
int CListCtrl::GetColumnWidth(int nCol) const { return Send<int>(this, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    return Send<BOOL>(this, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(static_cast<WORD>(cx), 0));
}
BOOL CListCtrl::GetColumnOrderArray(int* piArray, int iCount)
{
    if (iCount == -1) iCount = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
    return Send<BOOL>(this, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), Ptr(piArray));
}
BOOL CListCtrl::SetColumnOrderArray(int iCount, int* piArray)
{
    return Send<BOOL>(this, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), Ptr(piArray));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    HWND header(static_cast<std::uint32_t>(Send(this, LVM_GETHEADER)));
    return platform::afx::FromHandleOf<CHeaderCtrl>(header);
}
int CListCtrl::GetItemCount() const { return Send<int>(this, LVM_GETITEMCOUNT); }
BOOL CListCtrl::SetItemCount(int nItems) { return Send<BOOL>(this, LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems)); }
BOOL CListCtrl::SetItemCountEx(int iCount, DWORD dwFlags)
{
    return Send<BOOL>(this, LVM_SETITEMCOUNT, static_cast<WPARAM>(iCount), static_cast<LPARAM>(dwFlags));
}
int CListCtrl::InsertItem(const LVITEMW* pItem) { return Send<int>(this, LVM_INSERTITEMW, 0, Ptr(pItem)); }
int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem)
{
    LVITEMW item;
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    return InsertItem(&item);
}
int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem, int nImage)
{
    LVITEMW item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) { return Send<BOOL>(this, LVM_DELETEITEM, static_cast<WPARAM>(nItem)); }
BOOL CListCtrl::DeleteAllItems() { return Send<BOOL>(this, LVM_DELETEALLITEMS); }
BOOL CListCtrl::GetItem(LVITEMW* pItem) const { return Send<BOOL>(this, LVM_GETITEMW, 0, Ptr(pItem)); }
BOOL CListCtrl::SetItem(const LVITEMW* pItem) { return Send<BOOL>(this, LVM_SETITEMW, 0, Ptr(pItem)); }
CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    return GrownText([&](LPWSTR buffer, int size) { return GetItemText(nItem, nSubItem, buffer, size); });
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const
{
    LVITEMW item;
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return Send<int>(this, LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), Ptr(&item));
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText)
{
    LVITEMW item;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszText);
    return Send<BOOL>(this, LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), Ptr(&item));
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return Send<UINT>(this, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask));
}
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMW item;
    item.state = nState;
    item.stateMask = nMask;
    return Send<BOOL>(this, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), Ptr(&item));
}
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    return Send<int>(this, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nFlags));
}
// A position is the selected item's index plus one, so that null means none.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(GetNextItem(-1, LVNI_SELECTED) + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int item = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
    pos = reinterpret_cast<POSITION>(static_cast<std::intptr_t>(GetNextItem(item, LVNI_SELECTED) + 1));
    return item;
}
UINT CListCtrl::GetSelectedCount() const { return Send<UINT>(this, LVM_GETSELECTEDCOUNT); }
int CListCtrl::GetSelectionMark() const { return Send<int>(this, LVM_GETSELECTIONMARK); }
int CListCtrl::SetSelectionMark(int iIndex) { return Send<int>(this, LVM_SETSELECTIONMARK, 0, iIndex); }
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect) return FALSE;
    lpRect->left = static_cast<LONG>(nCode);
    return Send<BOOL>(this, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Ptr(lpRect));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    ref.top = iSubItem;
    ref.left = nArea;
    return Send<BOOL>(this, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), Ptr(static_cast<RECT*>(&ref)));
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const { return Send<int>(this, LVM_HITTEST, 0, Ptr(pHitTestInfo)); }
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info;
    info.pt = pt;
    const int item = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return item;
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return Send<int>(this, LVM_SUBITEMHITTEST, 0, Ptr(pInfo)); }
int CListCtrl::GetTopIndex() const { return Send<int>(this, LVM_GETTOPINDEX); }
int CListCtrl::GetCountPerPage() const { return Send<int>(this, LVM_GETCOUNTPERPAGE); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    return Send<BOOL>(this, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(bPartialOK));
}
BOOL CListCtrl::Scroll(CSize size) { return Send<BOOL>(this, LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy); }
BOOL CListCtrl::RedrawItems(int nFirst, int nLast)
{
    return Send<BOOL>(this, LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), static_cast<LPARAM>(nLast));
}
BOOL CListCtrl::Update(int nItem) { return Send<BOOL>(this, LVM_UPDATE, static_cast<WPARAM>(nItem)); }
DWORD CListCtrl::GetExtendedStyle() const { return Send<DWORD>(this, LVM_GETEXTENDEDLISTVIEWSTYLE); }
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) { return Send<DWORD>(this, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle); }
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    if (nImageListType < 0 || nImageListType > LVSIL_STATE) return nullptr;
    Send(this, LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), ImageListParam(pImageList));
    return SwapImageList(m_imageLists[nImageListType], pImageList);
}
CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    return nImageListType >= 0 && nImageListType <= LVSIL_STATE ? m_imageLists[nImageListType] : nullptr;
}
COLORREF CListCtrl::GetBkColor() const { return Send<COLORREF>(this, LVM_GETBKCOLOR); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return Send<BOOL>(this, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)); }
COLORREF CListCtrl::GetTextColor() const { return Send<COLORREF>(this, LVM_GETTEXTCOLOR); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return Send<BOOL>(this, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)); }
COLORREF CListCtrl::GetTextBkColor() const { return Send<COLORREF>(this, LVM_GETTEXTBKCOLOR); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return Send<BOOL>(this, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)); }
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return DrawReflected(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CTreeCtrl ----
BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TREEVIEWW, L"", dwStyle, rect, pParentWnd, nID);
}
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCTW lpInsertStruct) { return Item(Send(this, TVM_INSERTITEMW, 0, Ptr(lpInsertStruct))); }
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW insert;
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(lpszItem);
    return InsertItem(&insert);
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW insert;
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    return InsertItem(&insert);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) { return Send<BOOL>(this, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)); }
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) { return Send<BOOL>(this, TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)); }
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) { return Send<BOOL>(this, TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)); }
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) { return Send<BOOL>(this, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)); }
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    return Item(Send(this, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMW item;
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = hItem;
    return GetItem(&item) && item.cChildren != 0;
}
UINT CTreeCtrl::GetCount() const { return Send<UINT>(this, TVM_GETCOUNT); }
UINT CTreeCtrl::GetVisibleCount() const { return Send<UINT>(this, TVM_GETVISIBLECOUNT); }
BOOL CTreeCtrl::GetItem(TVITEMW* pItem) const { return Send<BOOL>(this, TVM_GETITEMW, 0, Ptr(pItem)); }
BOOL CTreeCtrl::SetItem(TVITEMW* pItem) { return Send<BOOL>(this, TVM_SETITEMW, 0, Ptr(pItem)); }
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    return GrownText([&](LPWSTR buffer, int size) {
        TVITEMW item;
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        item.hItem = hItem;
        item.pszText = buffer;
        item.cchTextMax = size;
        return GetItem(&item) ? static_cast<int>(std::wcslen(buffer)) : -1;
    });
}
BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCWSTR lpszItem)
{
    TVITEMW item;
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = hItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    return SetItem(&item);
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMW item;
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEMW item;
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMW item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    item.hItem = hItem;
    if (!GetItem(&item)) return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TVITEMW item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    item.hItem = hItem;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    return SetItem(&item);
}
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    return Send<UINT>(this, TVM_GETITEMSTATE, ItemParam(hItem), static_cast<LPARAM>(nStateMask));
}
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    TVITEMW item;
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = hItem;
    item.state = nState;
    item.stateMask = nStateMask;
    return SetItem(&item);
}
BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}
BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    if (!lpRect) return FALSE;
    std::memcpy(static_cast<void*>(lpRect), &hItem, sizeof hItem);
    return Send<BOOL>(this, TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), Ptr(lpRect));
}
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info;
    info.pt = pt;
    HTREEITEM item = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return item;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const { return Item(Send(this, TVM_HITTEST, 0, Ptr(pHitTestInfo))); }
SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) { return Send<SHORT>(this, TVM_SETITEMHEIGHT, static_cast<WPARAM>(cyHeight)); }
SHORT CTreeCtrl::GetItemHeight() const { return Send<SHORT>(this, TVM_GETITEMHEIGHT); }
UINT CTreeCtrl::GetIndent() const { return Send<UINT>(this, TVM_GETINDENT); }
void CTreeCtrl::SetIndent(UINT nIndent) { Send(this, TVM_SETINDENT, nIndent); }
COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return Send<COLORREF>(this, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(clr)); }
COLORREF CTreeCtrl::GetBkColor() const { return Send<COLORREF>(this, TVM_GETBKCOLOR); }
COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return Send<COLORREF>(this, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(clr)); }
COLORREF CTreeCtrl::GetTextColor() const { return Send<COLORREF>(this, TVM_GETTEXTCOLOR); }
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    if (nImageListType < 0 || nImageListType > static_cast<int>(TVSIL_STATE)) return nullptr;
    Send(this, TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), ImageListParam(pImageList));
    return SwapImageList(m_imageLists[nImageListType], pImageList);
}
CImageList* CTreeCtrl::GetImageList(UINT nImageList) const { return nImageList <= TVSIL_STATE ? m_imageLists[nImageList] : nullptr; }

// ---- CToolBarCtrl ----
BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TOOLBARCLASSNAMEW, L"", dwStyle, rect, pParentWnd, nID);
}
void CToolBarCtrl::SetButtonStructSize(int nSize) { Send(this, TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(nSize)); }
BOOL CToolBarCtrl::SetBitmapSize(CSize size)
{
    return Send<BOOL>(this, TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}
BOOL CToolBarCtrl::SetButtonSize(CSize size)
{
    return Send<BOOL>(this, TB_SETBUTTONSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}
CSize CToolBarCtrl::GetButtonSize() const
{
    const auto size = static_cast<std::uintptr_t>(Send(this, TB_GETBUTTONSIZE));
    return CSize(LOWORD(size), HIWORD(size));
}
int CToolBarCtrl::AddStrings(LPCWSTR lpszStrings) { return Send<int>(this, TB_ADDSTRINGW, 0, Ptr(lpszStrings)); }
BOOL CToolBarCtrl::AddButtons(int nNumButtons, LPTBBUTTON lpButtons)
{
    return Send<BOOL>(this, TB_ADDBUTTONSW, static_cast<WPARAM>(nNumButtons), Ptr(lpButtons));
}
BOOL CToolBarCtrl::InsertButton(int nIndex, LPTBBUTTON lpButton)
{
    return Send<BOOL>(this, TB_INSERTBUTTONW, static_cast<WPARAM>(nIndex), Ptr(lpButton));
}
BOOL CToolBarCtrl::DeleteButton(int nIndex) { return Send<BOOL>(this, TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)); }
int CToolBarCtrl::GetButtonCount() const { return Send<int>(this, TB_BUTTONCOUNT); }
BOOL CToolBarCtrl::GetButton(int nIndex, LPTBBUTTON lpButton) const
{
    return Send<BOOL>(this, TB_GETBUTTON, static_cast<WPARAM>(nIndex), Ptr(lpButton));
}
int CToolBarCtrl::CommandToIndex(UINT nID) const { return Send<int>(this, TB_COMMANDTOINDEX, nID); }
BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return Send<BOOL>(this, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), Ptr(lpRect));
}
int CToolBarCtrl::GetButtonText(UINT nID, LPWSTR lpszText) const { return Send<int>(this, TB_GETBUTTONTEXTW, nID, Ptr(lpszText)); }
BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable)
{
    return Send<BOOL>(this, TB_ENABLEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(static_cast<WORD>(bEnable), 0));
}
BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck)
{
    return Send<BOOL>(this, TB_CHECKBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(static_cast<WORD>(bCheck), 0));
}
BOOL CToolBarCtrl::PressButton(int nID, BOOL bPress)
{
    return Send<BOOL>(this, TB_PRESSBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(static_cast<WORD>(bPress), 0));
}
BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide)
{
    return Send<BOOL>(this, TB_HIDEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(static_cast<WORD>(bHide), 0));
}
BOOL CToolBarCtrl::IsButtonEnabled(int nID) const { return Send<BOOL>(this, TB_ISBUTTONENABLED, static_cast<WPARAM>(nID)); }
BOOL CToolBarCtrl::IsButtonChecked(int nID) const { return Send<BOOL>(this, TB_ISBUTTONCHECKED, static_cast<WPARAM>(nID)); }
BOOL CToolBarCtrl::IsButtonPressed(int nID) const { return Send<BOOL>(this, TB_ISBUTTONPRESSED, static_cast<WPARAM>(nID)); }
int CToolBarCtrl::GetState(int nID) const { return Send<int>(this, TB_GETSTATE, static_cast<WPARAM>(nID)); }
BOOL CToolBarCtrl::SetState(int nID, UINT nState)
{
    return Send<BOOL>(this, TB_SETSTATE, static_cast<WPARAM>(nID), MAKELPARAM(static_cast<WORD>(nState), 0));
}
int CToolBarCtrl::HitTest(LPPOINT ppt) const { return Send<int>(this, TB_HITTEST, 0, Ptr(ppt)); }
int CToolBarCtrl::GetHotItem() const { return Send<int>(this, TB_GETHOTITEM); }
int CToolBarCtrl::SetHotItem(int nHot) { return Send<int>(this, TB_SETHOTITEM, static_cast<WPARAM>(nHot)); }
void CToolBarCtrl::AutoSize() { Send(this, TB_AUTOSIZE); }

// ---- CDateTimeCtrl ----
BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(DATETIMEPICK_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
}
DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const { return Send<DWORD>(this, DTM_GETSYSTEMTIME, 0, Ptr(pTimeDest)); }
BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew)
{
    return Send<BOOL>(this, DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, Ptr(pTimeNew));
}
BOOL CDateTimeCtrl::SetFormat(LPCWSTR pstrFormat) { return Send<BOOL>(this, DTM_SETFORMATW, 0, Ptr(pstrFormat)); }
CWnd* CDateTimeCtrl::GetMonthCalCtrl() const
{
    HWND calendar(static_cast<std::uint32_t>(Send(this, DTM_GETMONTHCAL)));
    return calendar ? CWnd::FromHandle(calendar) : nullptr;
}

// ---- CMonthCalCtrl ----
BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(MONTHCAL_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
}
BOOL CMonthCalCtrl::GetCurSel(LPSYSTEMTIME pDateTime) const { return Send<BOOL>(this, MCM_GETCURSEL, 0, Ptr(pDateTime)); }
BOOL CMonthCalCtrl::SetCurSel(const LPSYSTEMTIME pDateTime) { return Send<BOOL>(this, MCM_SETCURSEL, 0, Ptr(pDateTime)); }
BOOL CMonthCalCtrl::GetToday(LPSYSTEMTIME pDateTime) const { return Send<BOOL>(this, MCM_GETTODAY, 0, Ptr(pDateTime)); }
void CMonthCalCtrl::SetToday(const LPSYSTEMTIME pDateTime) { Send(this, MCM_SETTODAY, 0, Ptr(pDateTime)); }
BOOL CMonthCalCtrl::GetMinReqRect(RECT* pRect) const { return Send<BOOL>(this, MCM_GETMINREQRECT, 0, Ptr(pRect)); }

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

// ---- CSliderCtrl ----
BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    Send(this, TBM_SETRANGEMIN, FALSE, nMin);
    Send(this, TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const { return Send<int>(this, TBM_GETRANGEMIN); }
int CSliderCtrl::GetRangeMax() const { return Send<int>(this, TBM_GETRANGEMAX); }
void CSliderCtrl::SetPos(int nPos) { Send(this, TBM_SETPOS, TRUE, nPos); }
int CSliderCtrl::GetPos() const { return Send<int>(this, TBM_GETPOS); }
int CSliderCtrl::SetPageSize(int nSize) { return Send<int>(this, TBM_SETPAGESIZE, 0, nSize); }
int CSliderCtrl::SetLineSize(int nSize) { return Send<int>(this, TBM_SETLINESIZE, 0, nSize); }

CWnd* CSliderCtrl::SetBuddy(CWnd* pWndBuddy, BOOL fLocation)
{
    const LRESULT old = Send(this, TBM_SETBUDDY, static_cast<WPARAM>(fLocation),
                             static_cast<LPARAM>(pWndBuddy ? pWndBuddy->GetSafeHwnd().value : 0));
    return CWnd::FromHandle(HWND(static_cast<std::uint32_t>(old)));
}

void CSliderCtrl::GetThumbRect(LPRECT lprc) const { Send(this, TBM_GETTHUMBRECT, 0, Ptr(lprc)); }
void CSliderCtrl::GetChannelRect(LPRECT lprc) const { Send(this, TBM_GETCHANNELRECT, 0, Ptr(lprc)); }

// ---- CTabCtrl ----
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROLW, L"", dwStyle, rect, pParentWnd, nID);
}

int CTabCtrl::GetItemCount() const { return Send<int>(this, TCM_GETITEMCOUNT); }

LONG CTabCtrl::InsertItem(int nItem, LPCWSTR lpszItem)
{
    TCITEMW item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEMW* pTabCtrlItem)
{
    return Send<LONG>(this, TCM_INSERTITEMW, static_cast<WPARAM>(nItem), Ptr(pTabCtrlItem));
}

BOOL CTabCtrl::DeleteItem(int nItem) { return Send<BOOL>(this, TCM_DELETEITEM, static_cast<WPARAM>(nItem)); }
BOOL CTabCtrl::DeleteAllItems() { return Send<BOOL>(this, TCM_DELETEALLITEMS); }

BOOL CTabCtrl::GetItem(int nItem, TCITEMW* pTabCtrlItem) const
{
    return Send<BOOL>(this, TCM_GETITEMW, static_cast<WPARAM>(nItem), Ptr(pTabCtrlItem));
}

BOOL CTabCtrl::SetItem(int nItem, TCITEMW* pTabCtrlItem)
{
    return Send<BOOL>(this, TCM_SETITEMW, static_cast<WPARAM>(nItem), Ptr(pTabCtrlItem));
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    return Send<BOOL>(this, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), Ptr(lpRect));
}

int CTabCtrl::GetCurSel() const { return Send<int>(this, TCM_GETCURSEL); }
int CTabCtrl::SetCurSel(int nItem) { return Send<int>(this, TCM_SETCURSEL, static_cast<WPARAM>(nItem)); }
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const { return Send<int>(this, TCM_HITTEST, 0, Ptr(pHitTestInfo)); }
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) { Send(this, TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), Ptr(lpRect)); }
