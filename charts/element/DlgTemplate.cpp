/*
 * Paints a list cell: its dividers, its frame and, for a cell without an item, a plain background.
 */
#include "charts/element/DlgTemplate.h"

#include "charts/component/UIPropertyMgr.h"

CDlgTemplate::CDlgTemplate(ElementHost* host, CBaseUI* parent) : CBaseUI(host, parent) {}

CDlgTemplate::~CDlgTemplate() { m_dividers.clear(); }

bool CDlgTemplate::Paint(HDC dc, const RECT*)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    // Items are numbered from 0, so with three items cell 3 is already spare. The fill stays one
    // pixel inside the frame.
    if (m_ownerList && m_cellIndex >= m_ownerList->GetItemCount()) {
        RECT inside = m_rect;
        InflateRect(&inside, -1, -1);
        FillRect(dc, &inside, ui->brushes.background);
    }
    if (ui->pens.boundary) {
        HGDIOBJ old = SelectObject(dc, ui->pens.boundary);
        for (const RECT& divider : m_dividers) {
            MoveToEx(dc, divider.left, divider.top, nullptr);
            LineTo(dc, divider.left, divider.bottom);
        }
        SelectObject(dc, old);
    }
    // Drawn last, so the frame covers divider ends that touch it.
    FrameRect(dc, &m_rect, ui->brushes.boundary);
    return true;
}
