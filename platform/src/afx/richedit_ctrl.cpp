// CRichEditCtrl: the framework's wrapper of the rich edit control.
#include "platform/afx/afxrichedit.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {

LRESULT Send(const CWnd* wnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return ::SendMessageW(wnd->GetSafeHwnd(), msg, wp, lp);
}

}  // namespace

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(RICHEDIT_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    return static_cast<COLORREF>(Send(this, EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), static_cast<LPARAM>(cr)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATW& cf)
{
    return static_cast<BOOL>(Send(this, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATW& cf) const
{
    return static_cast<DWORD>(Send(this, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATW& cf)
{
    return static_cast<BOOL>(Send(this, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATW& cf) const
{
    return static_cast<DWORD>(Send(this, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(Send(this, EM_SETREADONLY, static_cast<WPARAM>(bReadOnly))); }
int CRichEditCtrl::GetLineCount() const { return static_cast<int>(Send(this, EM_GETLINECOUNT)); }
int CRichEditCtrl::GetFirstVisibleLine() const { return static_cast<int>(Send(this, EM_GETFIRSTVISIBLELINE)); }
void CRichEditCtrl::LineScroll(int nLines, int nChars) { Send(this, EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    CHARRANGE range { static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar) };
    Send(this, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    CHARRANGE range;
    Send(this, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    nStartChar = range.cpMin;
    nEndChar = range.cpMax;
}

void CRichEditCtrl::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo)
{
    Send(this, EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

void CRichEditCtrl::LimitText(long nChars) { Send(this, EM_EXLIMITTEXT, 0, nChars); }
long CRichEditCtrl::GetTextLength() const { return static_cast<long>(Send(this, WM_GETTEXTLENGTH)); }
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(Send(this, EM_SETEVENTMASK, 0, dwEventMask)); }
void CRichEditCtrl::Copy() { Send(this, WM_COPY); }
