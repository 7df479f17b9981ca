// CMyRichEdit: the read-only rich edit that shows the strategy's trade analysis, with its own
// vertical scroll bar (CoolScrollBar) and a scroll position counted in lines, so that the bar
// and the text stay in step. UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxrichedit.h"
#include "platform/afx/afxwin.h"

namespace zrfunc::stgy {

class CMyRichEdit : public CRichEditCtrl {
public:
    // Attaches the bar and measures a line (the height of "试" on the window's DC).
    void InitScrollBar();
    // The bar's range, page and position from the text and the size; nothing before
    // InitScrollBar.
    void UpdateScrollBar();
    // The text, shown from its first line.
    void SetText(const std::wstring& text);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int lineHeight { 0 };
    int lineCount { 0 };
    int firstVisibleLine { 0 };
    int visibleLines { 0 };

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Scrolls the text by `lines` and the position to `position`, clamped, then the bar.
    void ScrollTo(int position, int lines);
};

}  // namespace zrfunc::stgy
