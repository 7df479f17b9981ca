// The track bar and tab control wrappers: each call is the control's own message.
#include "platform/afx/afxslider.h"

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

}  // namespace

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
