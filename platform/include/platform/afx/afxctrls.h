// The framework's wrappers of the standard controls: CStatic, CButton, CEdit, CListBox,
// CComboBox and CScrollBar. Each sends the control's own messages; owner-drawn controls
// whose parent is a framework window get their WM_DRAWITEM and WM_MEASUREITEM reflected to
// DrawItem and MeasureItem. UI thread only.
#pragma once

#include "platform/afx/afxwnd.h"
#include "platform/commctrl.h"

// Wraps the standard controls, the spin button and the progress bar as objects that forward to a
// window. None of these classes declares a data field: text, selection, range and check state live
// in the window, so it must exist before a getter or setter is called. Create makes it, or
// DDX_Control binds the object to a control a dialog already has. Calls go down as messages; for
// the classes that override OnChildNotify, drawing requests come back up from the parent to
// virtual methods that subclasses replace.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id 0xFFFF is shared by statics that nobody looks up; give one its own id if it
    // must be found or send notifications.
    BOOL Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    // Answers the previous bitmap, which the caller must still delete if it made it.
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Holds more than the check mark: a checked button that is held down gives BST_CHECKED |
    // BST_PUSHED = 1 | 4 = 5. Use GetCheck for the mark alone.
    UINT GetState() const;
    // Changes the pressed look only; no BN_CLICKED follows.
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    // Checking a radio button this way does not clear the others of its group.
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HICON SetIcon(HICON hIcon);
    HBITMAP SetBitmap(HBITMAP hBitmap);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    void GetRect(LPRECT lpRect) const;
    void SetRect(LPCRECT lpRect);
    // Like SetRect, but without repainting the text. Both matter to multiline edits only.
    void SetRectNP(LPCRECT lpRect);
    // Packs start and end into 16 bits each: 3 to 7 gives 0x00070003. Positions above 65535 do not
    // fit, so use the overload with two ints for long text.
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    // 0 and -1 select all the text; a start of -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // Without a selection the text goes in at the caret. With the default bCanUndo the user cannot
    // undo it.
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);
    void LimitText(int nChars = 0);
    // Limits what the user types or pastes, not text set by the program.
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    int LineFromChar(int nIndex = -1) const;
    // EM_GETLINE writes no terminator; end the text yourself at the count returned.
    int GetLine(int nIndex, LPWSTR lpszBuffer, int nMaxLength) const;
    void LineScroll(int nLines, int nChars = 0);
    int GetFirstVisibleLine() const;
    // A character of 0 shows the text in clear again.
    void SetPasswordChar(wchar_t ch);
    wchar_t GetPasswordChar() const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetMargins(UINT nLeft, UINT nRight);
    BOOL ShowBalloonTip(LPCWSTR lpszTitle, LPCWSTR lpszText, INT ttiIcon = 0);
    BOOL HideBalloonTip();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    // For single-selection lists. With multiple selection it gives the focused item, which need
    // not be selected; use GetSelItems there.
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetSel(int nIndex) const;
    // Multiple-selection lists only; index -1 applies bSelect to every item.
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, int* rgIndex) const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    int GetCaretIndex() const;
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // A failure is LB_ERR, -1 as a pointer, so a null check does not catch it.
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    // Copies without a size limit: the buffer needs GetTextLen + 1 characters.
    int GetText(int nIndex, LPWSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    // Matches the start of an item, ignoring case. The search begins after nStartAfter and wraps
    // round; -1 searches from the top.
    int FindString(int nStartAfter, LPCWSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCWSTR lpszItem);
    // Use the index returned: with LBS_SORT the string lands at its sorted place, not at the end.
    int AddString(LPCWSTR lpszItem);
    int DeleteString(UINT nIndex);
    // Does not sort, even with LBS_SORT; index -1 appends.
    int InsertString(int nIndex, LPCWSTR lpszItem);
    void ResetContent();
    // The item at a client point; bOutside is set when the point lies past the items.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Must fill in itemHeight, which sets the row height the control lays out with.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection. The parent gets no CBN_SELCHANGE for a change made here.
    int SetCurSel(int nSelect);
    DWORD GetEditSel() const;
    BOOL LimitText(int nMaxChars);
    BOOL SetEditSel(int nStartChar, int nEndChar);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetLBText(int nIndex, LPWSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    // Index -1 means the selection field instead of the rows of the list.
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    void GetDroppedControlRect(LPRECT lprect) const;
    // Set cbSize in the struct before the call.
    BOOL GetComboBoxInfo(COMBOBOXINFO* pcbi) const;
    int AddString(LPCWSTR lpszString);
    int DeleteString(UINT nIndex);
    int InsertString(int nIndex, LPCWSTR lpszString);
    void ResetContent();
    int FindString(int nStartAfter, LPCWSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCWSTR lpszString);
    void Clear();
    void Copy();
    void Cut();
    void Paste();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The bar does not move its thumb for the user: the parent answers WM_HSCROLL or WM_VSCROLL by
// setting the new position.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(BOOL bShow = TRUE);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    // The largest position the thumb can reach, which is less than the maximum when there is a
    // page size: range 0 to 99 with page 10 gives 99 - 9 = 90.
    int GetScrollLimit();
};

// The common controls of this layer.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int SetPos(int nPos);
    int GetPos() const;  // the position; the high word is set when the buddy's text is no number
    int SetPos32(int nPos);
    // The flag tells a failed read from a real position of 0.
    int GetPos32(BOOL* lpbError = nullptr) const;
    void SetRange(short nLower, short nUpper);
    // For limits beyond the 16 bits SetRange takes. With the lower limit above the upper one, the
    // up arrow decreases the position.
    void SetRange32(int nLower, int nUpper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    int SetBase(int nBase);
    UINT GetBase() const;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    // Moves by an amount, while SetPos takes an absolute position; both answer the position before
    // the change.
    int OffsetPos(int nPos);
    int SetPos(int nPos);
    int SetStep(int nStep);
    // Advances by the step of SetStep; past the maximum it starts over from the minimum.
    int StepIt();
    COLORREF SetBarColor(COLORREF clrBar);
    COLORREF SetBkColor(COLORREF clrNew);
};
