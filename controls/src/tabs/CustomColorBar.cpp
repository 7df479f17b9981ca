/*
 * Reports the outcome of a pop-up MFC colour palette to the parent as a posted WM_COLORBAR_RESULT.
 * A picked colour, an accepted dialog, a click outside and lost focus all go through PostResult,
 * where the first one wins.
 */
#include "controls/CustomColorBar.h"

namespace {

// An RGB colour has a zero top byte, so it cannot be mistaken for this value.
constexpr WPARAM NoColour = static_cast<WPARAM>(-1);

}  // namespace

BEGIN_MESSAGE_MAP(CCustomColorBar, CMFCColorBar)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CCustomColorBar::CCustomColorBar() : m_moreColorsLabel(L"更多颜色…") {}

CCustomColorBar::~CCustomColorBar() = default;

BOOL CCustomColorBar::PreTranslateMessage(MSG* pMsg)
{
    return CMFCColorBar::PreTranslateMessage(pMsg);
}

int CCustomColorBar::OnCreate(LPCREATESTRUCT)
{
    m_resultPosted = false;
    return static_cast<int>(Default());
}

void CCustomColorBar::PostResult(WPARAM result)
{
    if (m_resultPosted) return;
    CWnd* parent = GetParent();
    if (!parent) return;
    m_resultPosted = true;
    // Posted, not sent, so the parent acts on it after the current mouse or focus handler has
    // returned.
    parent->PostMessage(WM_COLORBAR_RESULT, result, 0);
}

void CCustomColorBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    for (int i = 0; i < GetButtonCount(); ++i) {
        if (!GetButtonRect(i).PtInRect(point)) continue;
        // The button that leads to the dialog reports nothing yet; OpenColorDialog does so once a
        // colour is accepted.
        if (GetButtonText(i) != m_moreColorsLabel) PostResult(GetHighlightedColor());
        break;
    }
    CRect client;
    GetClientRect(&client);
    // A click outside the bar, which holds the capture while open.
    if (!client.PtInRect(point)) PostResult(NoColour);
    CMFCColorBar::OnLButtonDown(nFlags, point);
}

BOOL CCustomColorBar::OpenColorDialog(const COLORREF, COLORREF& colorRes)
{
    // The dialog takes the focus away, and without this flag OnKillFocus would report that no
    // colour was chosen.
    m_colorDialogOpen = TRUE;
    const BOOL chosen = CMFCColorBar::OpenColorDialog(0, colorRes);
    m_colorDialogOpen = FALSE;
    if (chosen) {
        PostResult(colorRes);
    } else if (::IsWindow(GetSafeHwnd())) {
        // Back to the palette: the pop-up stays open.
        SetFocus();
        SetCapture();
    }
    return chosen;
}

void CCustomColorBar::OnKillFocus(CWnd* pNewWnd)
{
    CMFCColorBar::OnKillFocus(pNewWnd);
    if (!m_colorDialogOpen) PostResult(NoColour);
}
