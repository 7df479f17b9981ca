/*
 * Shows one line of centred text on a filled background and turns the cursor into a hand while the
 * mouse moves over it. Text too long for the rectangle ends in an ellipsis.
 */
#include "charts/element/TextGraph.h"

#include "platform/wincaret.h"

CTextGraph::CTextGraph(ElementHost* host, CBaseUI* parent) : CChildUI(host, parent) {}

void CTextGraph::SetPos(int x, int y, int width, int height)
{
    CChildUI::SetPos(x, y, width, height);
    if (m_parent) {
        m_local = m_rect;
        m_parent->RectToLocal(&m_local);
    }
}

bool CTextGraph::Paint(HDC dc, const RECT*)
{
    if (!IsVisible() || (m_parent && !m_parent->IsVisible())) return false;
    // RestoreDC at the end undoes the colours, background mode and font together, so the caller's
    // DC comes back unchanged.
    const int saved = SaveDC(dc);
    HBRUSH back = CreateSolidBrush(m_backColor);
    FillRect(dc, &m_local, back);
    DeleteObject(back);
    SetTextColor(dc, m_textColor);
    SetBkMode(dc, TRANSPARENT);
    if (m_font) SelectObject(dc, m_font);
    RECT text = m_local;
    DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    RestoreDC(dc, saved);
    return true;
}

int CTextGraph::OnMouseMove(UINT, POINT)
{
    SetCursor(LoadCursorW(HINSTANCE(), IDC_HAND));
    // 0 lets the parent's own mouse handling run as well.
    return 0;
}
