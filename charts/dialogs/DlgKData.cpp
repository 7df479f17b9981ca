#include "charts/dialogs/DlgKData.h"

#include "QueryItemName.h"
#include "charts/element/CrossCursor.h"
#include "platform/afx/afxmsg.h"

namespace {

const platform::DialogTemplate* KDataTemplate()
{
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(KDataTemplateId, 94, 273, WS_CHILD | DS_SETFONT);
        t->Font(L"宋体", 9);
        return t;
    }();
    return made;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgKData, CQueryWindowBase)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgKData::CDlgKData(KDataQueryOwner* owner) : CQueryWindowBase(KDataTemplateId, KDataTemplate()), m_owner(owner) {}

BOOL CDlgKData::SetPoint(POINT point)
{
    m_point = point;
    if (m_owner) {
        const int day = m_owner->IsDayCycle() ? 1 : 0;
        if (day != m_dayCycle) {
            m_dayCycle = day;
            m_owner->LayoutQueryWindow();
            const RECT& r = m_owner->m_queryRect;
            if (r.bottom - r.top > 0) MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
    }
    return ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDlgKData::OnLButtonDown(UINT, CPoint point)
{
    // A press on an edge column does nothing: the window is not resized.
    if (QueryWindowFrame::IsDragPoint(point, m_client, m_buttons)) {
        StartDrag();
        return;
    }
    Default();
}

void CDlgKData::OnLButtonUp(UINT, CPoint point)
{
    if (PtInRect(&m_buttons.mode, point)) {
        const int mode = QueryWindowFrame::ToggleMode();
        if (mode >= 0) {
            m_mode = mode;
            if (m_owner) {
                m_owner->LayoutQueryWindow();
                const RECT& r = m_owner->m_queryRect;
                MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            }
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
    } else if (PtInRect(&m_buttons.close, point)) {
        ShowWindow(SW_HIDE);
        if (m_owner) {
            if (CrossCursor* cross = m_owner->GetCrossCursor()) cross->Show(false);
            m_owner->Repaint();
        }
    }
    Default();
}

bool CDlgKData::Draw(HDC dc)
{
    if (!m_owner) return false;
    const Veko::STKPTR key = m_owner->GetDataKey();
    std::vector<CursorBarItem> rows;
    m_owner->GetCursorBarItems(m_mode != 0, m_point.x, m_point.y, key, rows);
    const int strip = QueryWindowFrame::DrawChrome(dc, m_client, m_mode, QueryItemName(key));
    QueryWindowFrame::RowStyle style;
    style.skipTimeTitle = true;
    QueryWindowFrame::DrawRows(dc, m_client, strip, rows, m_mode, style);
    QueryWindowFrame::DrawButtons(dc, m_buttons, m_mode);
    return true;
}
