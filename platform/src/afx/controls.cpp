// The control wrappers: each call is the control's own message.
#include <algorithm>

#include "platform/afx/afxctrls.h"
#include "platform/wingdi.h"

namespace {

// Casts the LRESULT of ::SendMessageW to the caller's type. The error value -1 survives a cast to
// int as -1, but a cast to DWORD or DWORD_PTR turns it into a value with all bits set, so callers
// of the unsigned wrappers can't test for less than zero.
template <class T = LRESULT>
T ControlsSend(const CWnd* wnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<T>(::SendMessageW(wnd->GetSafeHwnd(), message, wParam, lParam));
}

// Messages carry text as a bare pointer, so the string must stay alive until SendMessageW returns.
// GetLine and the GetText calls also pass writable buffers through here, where the receiver writes
// in spite of the const in the parameter type.
LPARAM TextParam(LPCWSTR text) { return reinterpret_cast<LPARAM>(text); }

// Rebuilds a handle object from a message result. Handles here wrap a 32-bit value, so just the
// low 32 bits of the LRESULT are kept; a result of 0 gives a handle whose value is 0.
template <class H>
H HandleFrom(LRESULT value)
{
    return H(static_cast<std::uint32_t>(value));
}

// Shared by the Create calls of the control classes, which differ in class name and in whether
// they take a caption. The qualified CWnd::Create is needed because each control class has a
// Create of its own, which hides the base one in an ordinary call.
BOOL CreateControl(CWnd* wnd, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return wnd->CWnd::Create(className, text, style, rect, parent, id);
}

// A reflected owner-draw message for a control of this kind.
template <class C>
BOOL ReflectOwnerDraw(C* control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    // lParam of WM_DRAWITEM points to the sender's structure, so DrawItem gets that structure
    // itself and may use it during the call only.
    if (message == WM_DRAWITEM) {
        control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if constexpr (requires { control->MeasureItem(nullptr); }) {
        // This branch is compiled just for control classes that have a MeasureItem. For the
        // others, a message other than WM_DRAWITEM ends in the FALSE below, which leaves it
        // unhandled.
        if (message != WM_MEASUREITEM) return FALSE;
        control->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return FALSE;
    }
    // The result slot is optional. Without one the message still counts as handled, because the
    // return value says so and *pResult only carries the answer for the sender.
    if (pResult) *pResult = TRUE;
    return TRUE;
}

}  // namespace

// Each class needs one such line to define its run-time class record with CWnd as the base;
// IsKindOf and the framework's dynamic casts work from these records.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

// ---- CStatic ----
BOOL CStatic::Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_STATICW, lpszText, dwStyle, rect, pParentWnd, nID);
}
// Returns the icon the control showed before. Nothing here destroys it, so a caller that drops the
// result of the last icon it owned loses its handle.
HICON CStatic::SetIcon(HICON hIcon) { return HandleFrom<HICON>(ControlsSend(this, STM_SETICON, static_cast<WPARAM>(hIcon.value))); }
HICON CStatic::GetIcon() const { return HandleFrom<HICON>(ControlsSend(this, STM_GETICON)); }
// Unlike the icon pair, bitmaps go through the general image message, whose wParam names the kind
// of image. GetBitmap has to ask with the same IMAGE_BITMAP to get this handle back.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    return HandleFrom<HBITMAP>(ControlsSend(this, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(hBitmap.value)));
}
HBITMAP CStatic::GetBitmap() const { return HandleFrom<HBITMAP>(ControlsSend(this, STM_GETIMAGE, IMAGE_BITMAP)); }
// Paints nothing by default. OnChildNotify still reports WM_DRAWITEM as handled, so an owner-drawn
// static stays blank until a derived class draws it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}
// WM_DRAWITEM is the one message taken here, and it never reaches CWnd::OnChildNotify; the rest go
// to the base class with their arguments unchanged.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) return ReflectOwnerDraw(this, message, lParam, pResult);
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CButton ----
BOOL CButton::Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_BUTTONW, lpszCaption, dwStyle, rect, pParentWnd, nID);
}
// Returns a set of bits that combines check state, highlight and focus. Use GetCheck when just the
// check state is wanted.
UINT CButton::GetState() const { return ControlsSend<UINT>(this, BM_GETSTATE); }
// Changes the pressed look alone: the check state stays as it is and no click is reported to the
// parent.
void CButton::SetState(BOOL bHighlight) { ControlsSend(this, BM_SETSTATE, static_cast<WPARAM>(bHighlight)); }
int CButton::GetCheck() const { return ControlsSend<int>(this, BM_GETCHECK); }
// Takes 0 for unchecked, 1 for checked and 2 for the indeterminate state of a three-state button.
void CButton::SetCheck(int nCheck) { ControlsSend(this, BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
// The low 16 bits of a window style belong to the control class and the high 16 to the general WS_
// styles. A style of 0x50010003 therefore gives 0x0003 here.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { ControlsSend(this, BM_SETSTYLE, nStyle, bRedraw); }
// wParam tells the button which kind of image lParam holds. SetIcon and SetBitmap send the same
// message and differ in this value, which must match the handle; the return is the image of that
// kind set before.
HICON CButton::SetIcon(HICON hIcon)
{
    return HandleFrom<HICON>(ControlsSend(this, BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(hIcon.value)));
}
HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return HandleFrom<HBITMAP>(ControlsSend(this, BM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(hBitmap.value)));
}
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
// Works as in CStatic: an owner-drawn button is painted by its own DrawItem and not by the parent.
// WM_MEASUREITEM is left to the base class.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) return ReflectOwnerDraw(this, message, lParam, pResult);
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CEdit ----
BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_EDITW, L"", dwStyle, rect, pParentWnd, nID);
}
BOOL CEdit::CanUndo() const { return ControlsSend<BOOL>(this, EM_CANUNDO); }
BOOL CEdit::Undo() { return ControlsSend<BOOL>(this, EM_UNDO); }
void CEdit::EmptyUndoBuffer() { ControlsSend(this, EM_EMPTYUNDOBUFFER); }
// An empty edit still has one line, so the count is never 0 for a working control.
int CEdit::GetLineCount() const { return ControlsSend<int>(this, EM_GETLINECOUNT); }
BOOL CEdit::GetModify() const { return ControlsSend<BOOL>(this, EM_GETMODIFY); }
// The control sets this flag when the user edits the text. Clear it after loading or saving, so
// that GetModify tells of later edits only.
void CEdit::SetModify(BOOL bModified) { ControlsSend(this, EM_SETMODIFY, static_cast<WPARAM>(bModified)); }
void CEdit::GetRect(LPRECT lpRect) const { ControlsSend(this, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
void CEdit::SetRect(LPCRECT lpRect) { ControlsSend(this, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
// Same as SetRect, except that the control isn't repainted; the caller has to redraw it for the
// new text area to show.
void CEdit::SetRectNP(LPCRECT lpRect) { ControlsSend(this, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(lpRect)); }
// Packs the start into the low word and the end into the high word, so positions above 65535 don't
// fit. The overload with two references has no such limit.
DWORD CEdit::GetSel() const { return ControlsSend<DWORD>(this, EM_GETSEL); }
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // The control writes both positions as 32-bit values, so the pointers must be to DWORDs. They
    // start at 0, which is what the caller gets if nothing is written, for instance when there is
    // no window.
    DWORD start = 0, end = 0;
    ControlsSend(this, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    // The casts to short bring back negative positions: 0xFFFF0000 splits into start 0 and end
    // 0xFFFF, which becomes -1, and so selects the whole text. Positions above 32767 would turn
    // negative as well and need the overload with two ints.
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}
// A start of 0 with an end of -1 selects everything, and a start of -1 removes the selection. The
// cast to WPARAM extends the sign, so -1 arrives as -1.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ControlsSend(this, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    // EM_SETSEL moves the selection without scrolling to it, so a second message brings the caret
    // into view. It has to come after the selection, because it scrolls to where the caret is by
    // then.
    if (!bNoScroll) ControlsSend(this, EM_SCROLLCARET);
}
// Puts the text at the caret when nothing is selected. With bCanUndo FALSE the replacement can't
// be taken back through Undo.
void CEdit::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo)
{
    ControlsSend(this, EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), TextParam(lpszNewText));
}
void CEdit::LimitText(int nChars) { ControlsSend(this, EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
// Limits what the user can enter, not what the program sets as window text; text already longer
// than the limit isn't cut. A value of 0 stands for the control's largest limit.
void CEdit::SetLimitText(UINT nMax) { ControlsSend(this, EM_SETLIMITTEXT, nMax); }
UINT CEdit::GetLimitText() const { return ControlsSend<UINT>(this, EM_GETLIMITTEXT); }
// Gives the character position where a line starts; -1 asks for the line that holds the caret, and
// a line past the end gives -1.
int CEdit::LineIndex(int nLine) const { return ControlsSend<int>(this, EM_LINEINDEX, static_cast<WPARAM>(nLine)); }
int CEdit::LineLength(int nLine) const { return ControlsSend<int>(this, EM_LINELENGTH, static_cast<WPARAM>(nLine)); }
int CEdit::LineFromChar(int nIndex) const { return ControlsSend<int>(this, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex)); }
// Returns the number of characters copied, 0 for a line that doesn't exist. The control adds no
// terminating null, so the caller must end the text at the returned count.
int CEdit::GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const
{
    // EM_GETLINE reads the buffer size from the buffer's first character.
    if (!lpszBuffer || nMaxLength <= 0) return 0;
    // The size sits in the same buffer that receives the text and is overwritten by the copy. This
    // write is why the check above insists on room for at least one character.
    lpszBuffer[0] = static_cast<wchar_t>(nMaxLength);
    return ControlsSend<int>(this, EM_GETLINE, static_cast<WPARAM>(nIndex), TextParam(lpszBuffer));
}
// The message wants the columns in wParam and the lines in lParam, the reverse of the parameter
// order here. Both are relative, so LineScroll(-2) moves two lines back.
void CEdit::LineScroll(int nLines, int nChars) { ControlsSend(this, EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
int CEdit::GetFirstVisibleLine() const { return ControlsSend<int>(this, EM_GETFIRSTVISIBLELINE); }
// A value of 0 removes the mask and shows the characters as typed.
void CEdit::SetPasswordChar(wchar_t ch) { ControlsSend(this, EM_SETPASSWORDCHAR, static_cast<WPARAM>(ch)); }
wchar_t CEdit::GetPasswordChar() const { return ControlsSend<wchar_t>(this, EM_GETPASSWORDCHAR); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return ControlsSend<BOOL>(this, EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)); }
// Both margins travel in one lParam, the left in the low word and the right in the high word: 4
// and 6 make 0x00060004. Neither can be set alone through this call.
void CEdit::SetMargins(UINT nLeft, UINT nRight) { ControlsSend(this, EM_SETMARGINS, 0x0001 | 0x0002, MAKELONG(nLeft, nRight)); }
BOOL CEdit::ShowBalloonTip(LPCWSTR lpszTitle, LPCWSTR lpszText, INT ttiIcon)
{
    // The structure can live on the stack because SendMessageW returns only once the control has
    // handled the message.
    EDITBALLOONTIP tip;
    tip.pszTitle = lpszTitle;
    tip.pszText = lpszText;
    tip.ttiIcon = ttiIcon;
    return ControlsSend<BOOL>(this, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}
BOOL CEdit::HideBalloonTip() { return ControlsSend<BOOL>(this, EM_HIDEBALLOONTIP); }
void CEdit::Clear() { ControlsSend(this, WM_CLEAR); }
void CEdit::Copy() { ControlsSend(this, WM_COPY); }
void CEdit::Cut() { ControlsSend(this, WM_CUT); }
void CEdit::Paste() { ControlsSend(this, WM_PASTE); }

// ---- CListBox ----
BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_LISTBOXW, L"", dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const { return ControlsSend<int>(this, LB_GETCOUNT); }
// Gives -1 when nothing is selected. It is meant for single-selection lists; use GetSelCount and
// GetSelItems for lists with multiple selection.
int CListBox::GetCurSel() const { return ControlsSend<int>(this, LB_GETCURSEL); }
// An index of -1 clears the selection, and the control then answers -1 although nothing failed.
int CListBox::SetCurSel(int nSelect) { return ControlsSend<int>(this, LB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
int CListBox::GetSel(int nIndex) const { return ControlsSend<int>(this, LB_GETSEL, static_cast<WPARAM>(nIndex)); }
// For multiple-selection lists. The message takes the flag in wParam and the index in lParam, the
// reverse of the parameters; an index of -1 applies the flag to every item.
int CListBox::SetSel(int nIndex, BOOL bSelect) { return ControlsSend<int>(this, LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex); }
int CListBox::GetSelCount() const { return ControlsSend<int>(this, LB_GETSELCOUNT); }
// rgIndex must have room for nMaxItems ints. Get the number from GetSelCount first; on a
// single-selection list both calls answer -1.
int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
    return ControlsSend<int>(this, LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex));
}
int CListBox::GetTopIndex() const { return ControlsSend<int>(this, LB_GETTOPINDEX); }
int CListBox::SetTopIndex(int nIndex) { return ControlsSend<int>(this, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)); }
int CListBox::GetCaretIndex() const { return ControlsSend<int>(this, LB_GETCARETINDEX); }
int CListBox::SetCaretIndex(int nIndex, BOOL bScroll)
{
    return ControlsSend<int>(this, LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), MAKELONG(bScroll, 0));
}
// A bad index yields -1 cast to DWORD_PTR, so all bits are set. That can't be told from an item
// whose stored data is -1.
DWORD_PTR CListBox::GetItemData(int nIndex) const { return ControlsSend<DWORD_PTR>(this, LB_GETITEMDATA, static_cast<WPARAM>(nIndex)); }
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return ControlsSend<int>(this, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
}
// An invalid index gives a pointer with all bits set, not null, so a null check doesn't detect it.
// An item whose data was never set gives null.
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return ControlsSend<int>(this, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}
// No size is passed to the control, so the buffer must hold GetTextLen(nIndex) characters plus the
// terminating null. The CString overload sizes its buffer by this rule.
int CListBox::GetText(int nIndex, LPWSTR lpszBuffer) const
{
    return ControlsSend<int>(this, LB_GETTEXT, static_cast<WPARAM>(nIndex), TextParam(lpszBuffer));
}
void CListBox::GetText(int nIndex, CString& rString) const
{
    const int length = GetTextLen(nIndex);
    // The length doubles as the index check: -1 for a bad index empties the result, so no text
    // from an earlier call is left in it.
    if (length < 0) {
        rString.Empty();
        return;
    }
    // The extra character is for the terminating null that the control writes. For "abc" the
    // length is 3 and the buffer 4; ReleaseBuffer then measures up to the null and cuts the string
    // back to 3, even if rString held a longer text before.
    GetText(nIndex, rString.GetBuffer(length + 1));
    rString.ReleaseBuffer();
}
int CListBox::GetTextLen(int nIndex) const { return ControlsSend<int>(this, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)); }
// The index matters only to lists with variable-height owner drawing; in the others one height
// holds for all items.
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return ControlsSend<int>(this, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(cyItemHeight, 0));
}
int CListBox::GetItemHeight(int nIndex) const { return ControlsSend<int>(this, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)); }
// Matches items that begin with the text, ignoring case. The search starts after nStartAfter and
// wraps round to the top, so -1 searches the list from its first item.
int CListBox::FindString(int nStartAfter, LPCWSTR lpszItem) const
{
    return ControlsSend<int>(this, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszItem));
}
// Compares the whole item and not just its beginning, still ignoring case. The start index works
// as in FindString.
int CListBox::FindStringExact(int nIndexStart, LPCWSTR lpszFind) const
{
    return ControlsSend<int>(this, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), TextParam(lpszFind));
}
// Searches as FindString does and also selects the match. With no match it returns -1 and the
// selection stays as it was.
int CListBox::SelectString(int nStartAfter, LPCWSTR lpszItem)
{
    return ControlsSend<int>(this, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszItem));
}
// Returns the index the item got, which in a sorted list need not be the last. Use this value, not
// GetCount() - 1, for a following SetItemData.
int CListBox::AddString(LPCWSTR lpszItem) { return ControlsSend<int>(this, LB_ADDSTRING, 0, TextParam(lpszItem)); }
// Returns how many items are left. Later items move down by one, so a loop that deletes several
// should run from the highest index to the lowest.
int CListBox::DeleteString(UINT nIndex) { return ControlsSend<int>(this, LB_DELETESTRING, nIndex); }
// Puts the item at the given position even in a sorted list; -1 appends it.
int CListBox::InsertString(int nIndex, LPCWSTR lpszItem)
{
    return ControlsSend<int>(this, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), TextParam(lpszItem));
}
void CListBox::ResetContent() { ControlsSend(this, LB_RESETCONTENT); }
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    // The casts to WORD keep the low 16 bits of each coordinate, so a negative one such as -3
    // travels as 0xFFFD. The answer packs two values: 0x00010005 means that item 5 is the nearest
    // and the point lies outside the client area.
    const DWORD result = ControlsSend<DWORD>(this, LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
// Leaves the structure as the sender filled it. Derived classes with owner-drawn items set the
// height here.
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Takes the measuring message too, unlike CStatic and CButton, because list items need a height
// before they can be drawn.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) return ReflectOwnerDraw(this, message, lParam, pResult);
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CComboBox ----
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_COMBOBOXW, L"", dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return ControlsSend<int>(this, CB_GETCOUNT); }
int CComboBox::GetCurSel() const { return ControlsSend<int>(this, CB_GETCURSEL); }
// An index of -1 clears the selection and the edit field; the control answers -1 in that case as
// well as for a bad index.
int CComboBox::SetCurSel(int nSelect) { return ControlsSend<int>(this, CB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
DWORD CComboBox::GetEditSel() const { return ControlsSend<DWORD>(this, CB_GETEDITSEL); }
BOOL CComboBox::LimitText(int nMaxChars) { return ControlsSend<BOOL>(this, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)); }
// Both ends go into lParam, the start in the low word. SetEditSel(0, -1) makes 0xFFFF0000, which
// selects the whole edit text.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    return ControlsSend<BOOL>(this, CB_SETEDITSEL, 0, MAKELONG(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar)));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const { return ControlsSend<DWORD_PTR>(this, CB_GETITEMDATA, static_cast<WPARAM>(nIndex)); }
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return ControlsSend<int>(this, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
}
// As in the list box, a bad index comes back as a pointer with all bits set and not as null.
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CComboBox::GetLBText(int nIndex, LPWSTR lpszText) const
{
    return ControlsSend<int>(this, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), TextParam(lpszText));
}
// Follows the same steps as CListBox::GetText: the length is asked first, a bad index empties
// rString, and ReleaseBuffer drops the space added for the null.
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int length = GetLBTextLen(nIndex);
    if (length < 0) {
        rString.Empty();
        return;
    }
    GetLBText(nIndex, rString.GetBuffer(length + 1));
    rString.ReleaseBuffer();
}
int CComboBox::GetLBTextLen(int nIndex) const { return ControlsSend<int>(this, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)); }
// An index of -1 sets the height of the selection field; 0 or above addresses the items of the
// list.
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return ControlsSend<int>(this, CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(cyItemHeight));
}
int CComboBox::GetItemHeight(int nIndex) const { return ControlsSend<int>(this, CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { ControlsSend(this, CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
BOOL CComboBox::GetDroppedState() const { return ControlsSend<BOOL>(this, CB_GETDROPPEDSTATE); }
// The rectangle is in screen coordinates and describes the list as it is when dropped down, even
// while it is closed.
void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    ControlsSend(this, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
BOOL CComboBox::GetComboBoxInfo(COMBOBOXINFO* pcbi) const
{
    return ControlsSend<BOOL>(this, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi));
}
int CComboBox::AddString(LPCWSTR lpszString) { return ControlsSend<int>(this, CB_ADDSTRING, 0, TextParam(lpszString)); }
int CComboBox::DeleteString(UINT nIndex) { return ControlsSend<int>(this, CB_DELETESTRING, nIndex); }
int CComboBox::InsertString(int nIndex, LPCWSTR lpszString)
{
    return ControlsSend<int>(this, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), TextParam(lpszString));
}
void CComboBox::ResetContent() { ControlsSend(this, CB_RESETCONTENT); }
int CComboBox::FindString(int nStartAfter, LPCWSTR lpszString) const
{
    return ControlsSend<int>(this, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszString));
}
int CComboBox::FindStringExact(int nIndexStart, LPCWSTR lpszFind) const
{
    return ControlsSend<int>(this, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), TextParam(lpszFind));
}
int CComboBox::SelectString(int nStartAfter, LPCWSTR lpszString)
{
    return ControlsSend<int>(this, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszString));
}
// Clear, Copy, Cut and Paste act on the edit field. They do nothing in a drop-down list style,
// which has no edit field.
void CComboBox::Clear() { ControlsSend(this, WM_CLEAR); }
void CComboBox::Copy() { ControlsSend(this, WM_COPY); }
void CComboBox::Cut() { ControlsSend(this, WM_CUT); }
void CComboBox::Paste() { ControlsSend(this, WM_PASTE); }
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) return ReflectOwnerDraw(this, message, lParam, pResult);
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CScrollBar ----
BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_SCROLLBARW, L"", dwStyle, rect, pParentWnd, nID);
}
// The scroll bar calls use the scroll functions in place of messages. SB_CTL says that m_hWnd is
// itself the scroll bar, not a window with bars along its edges.
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
void CScrollBar::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    // Tells only that the request was made. The thumb position that ::SetScrollInfo returns is
    // dropped, so read it with GetScrollPos if it is needed.
    return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!lpScrollInfo) return FALSE;
    // The mask argument replaces whatever mask the caller put in the structure; only the fields it
    // names are filled in.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
int CScrollBar::GetScrollLimit()
{
    // The largest position a thumb can reach: the range less the page.
    SCROLLINFO info;
    // Range and page are both needed for the limit; position isn't requested.
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &info)) return 0;
    // With a range of 0 to 99 and a page of 10 the limit is 99 - 9 = 90. The page is cast to int
    // before the subtraction because it is unsigned: a page of 0 would otherwise wrap round,
    // whereas here it gives 99. A page larger than the range yields nMin.
    return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

// ---- CSpinButtonCtrl ----
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, UPDOWN_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
}
// Sends the low 16 bits of the position, so 70000 would arrive as 4464. Use SetPos32 outside the
// range of a short.
int CSpinButtonCtrl::SetPos(int nPos) { return ControlsSend<int>(this, UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(nPos), 0)); }
// The low word is the position and a non-zero high word reports an error. Both come back
// undivided, so take the low word or use GetPos32.
int CSpinButtonCtrl::GetPos() const { return ControlsSend<int>(this, UDM_GETPOS); }
int CSpinButtonCtrl::SetPos32(int nPos) { return ControlsSend<int>(this, UDM_SETPOS32, 0, nPos); }
int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const { return ControlsSend<int>(this, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)); }
void CSpinButtonCtrl::SetRange(short nLower, short nUpper)
{
    // The upper limit goes into the low word and the lower into the high word, so -10 to 10 is
    // sent as 0xFFF6000A. CProgressCtrl::SetRange packs its limits the other way round.
    ControlsSend(this, UDM_SETRANGE, 0, MAKELONG(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) { ControlsSend(this, UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
DWORD CSpinButtonCtrl::GetRange() const { return ControlsSend<DWORD>(this, UDM_GETRANGE); }
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const DWORD range = GetRange();
    // Undoes the packing of SetRange. The casts to short restore the sign: from 0xFFF6000A come
    // -10 and 10, where a plain widening would give 65526 for the lower limit.
    lower = static_cast<short>(HIWORD(range));
    upper = static_cast<short>(LOWORD(range));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    ControlsSend(this, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    // The buddy is the window whose text the control updates, usually an edit. The control answers
    // with the handle of the previous buddy, which FromHandle turns into a CWnd pointer.
    return CWnd::FromHandle(HandleFrom<HWND>(ControlsSend(this, UDM_SETBUDDY, static_cast<WPARAM>(SafeHwnd(pWndBuddy).value))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(HandleFrom<HWND>(ControlsSend(this, UDM_GETBUDDY))); }
// The control accepts 10 and 16 and returns the base used before; 0 means that the value was
// refused.
int CSpinButtonCtrl::SetBase(int nBase) { return ControlsSend<int>(this, UDM_SETBASE, static_cast<WPARAM>(nBase)); }
UINT CSpinButtonCtrl::GetBase() const { return ControlsSend<UINT>(this, UDM_GETBASE); }

// ---- CProgressCtrl ----
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, PROGRESS_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    // Here the lower limit is the low word: 0 to 100 becomes 0x00640000. Limits beyond 16 bits
    // need SetRange32.
    ControlsSend(this, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nLower), static_cast<WORD>(nUpper)));
}
void CProgressCtrl::SetRange32(int nLower, int nUpper) { ControlsSend(this, PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    PBRANGE range;
    // The control fills the structure with both limits. wParam merely chooses which limit is also
    // returned, and that result isn't used.
    ControlsSend(this, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
}
int CProgressCtrl::GetPos() const { return ControlsSend<int>(this, PBM_GETPOS); }
// Moves by a relative amount and returns the position before the move, as SetPos does.
int CProgressCtrl::OffsetPos(int nPos) { return ControlsSend<int>(this, PBM_DELTAPOS, static_cast<WPARAM>(nPos)); }
int CProgressCtrl::SetPos(int nPos) { return ControlsSend<int>(this, PBM_SETPOS, static_cast<WPARAM>(nPos)); }
int CProgressCtrl::SetStep(int nStep) { return ControlsSend<int>(this, PBM_SETSTEP, static_cast<WPARAM>(nStep)); }
// Advances by the amount given to SetStep and starts again from the lower limit once the upper one
// is passed.
int CProgressCtrl::StepIt() { return ControlsSend<int>(this, PBM_STEPIT); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) { return ControlsSend<COLORREF>(this, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(clrBar)); }
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) { return ControlsSend<COLORREF>(this, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(clrNew)); }
