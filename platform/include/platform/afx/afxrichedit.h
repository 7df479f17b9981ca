// The framework's rich edit control. UI thread only.
#pragma once

#include "platform/afx/afxwnd.h"
#include "platform/richedit.h"

// Puts the rich edit control's operations on a CWnd, which supplies the handle, the maps and the
// message routing; the class adds no data of its own.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    // Has fewer parameters than CWnd's virtual Create, so it hides that one instead of overriding
    // it; a CWnd pointer still reaches the base form.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    BOOL SetDefaultCharFormat(CHARFORMATW& cf);
    DWORD GetDefaultCharFormat(CHARFORMATW& cf) const;
    BOOL SetSelectionCharFormat(CHARFORMATW& cf);
    DWORD GetSelectionCharFormat(CHARFORMATW& cf) const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    int GetLineCount() const;
    int GetFirstVisibleLine() const;
    void LineScroll(int nLines, int nChars = 0);
    void SetSel(long nStartChar, long nEndChar);
    void GetSel(long& nStartChar, long& nEndChar) const;
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);
    void LimitText(long nChars = 0);
    long GetTextLength() const;
    DWORD SetEventMask(DWORD dwEventMask);
    void Copy();
};
