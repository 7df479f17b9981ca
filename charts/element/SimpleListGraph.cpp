/*
 * Paints a list with a header row and fixed-height rows through an off-screen bitmap, so the
 * target receives the finished picture in one copy. SetPos works out how many rows fit, Paint
 * draws the header and calls DrawRows, and DrawRows calls DrawCell for each visible cell. The
 * header and the rows take their column widths from the same positions list, which keeps them
 * aligned.
 */
#include "charts/element/SimpleListGraph.h"

#include <algorithm>

#include "charts/component/UIPropertyMgr.h"

CSimpleListGraph::CSimpleListGraph(ElementHost* host, CBaseUI* parent) : CChildUI(host, parent) {}

CSimpleListGraph::~CSimpleListGraph()
{
    DropBuffer();
    if (m_background) DeleteObject(m_background);
}

void CSimpleListGraph::DropBuffer()
{
    if (!m_buffer) return;
    // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back in
    // first.
    SelectObject(m_buffer, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_buffer);
    m_buffer = HDC();
    m_bitmap = HBITMAP();
    m_bufferWidth = m_bufferHeight = 0;
}

void CSimpleListGraph::SetPos(int x, int y, int width, int height)
{
    CChildUI::SetPos(x, y, width, height);
    m_local = { 0, 0, width, height };
    if (height > 0) {
        // A row height of zero or less would divide by nothing: no row fits then.
        m_visibleRows = m_rowHeight > 0 ? std::max(0, (height - m_header.height) / m_rowHeight) : 0;
    }
}

// Does nothing here. Paint calls it before drawing a title and passes the cell by pointer, so a
// change to the rectangle would move the title.
void CSimpleListGraph::PrepareHeaderCell(int, RECT*) {}

void CSimpleListGraph::DrawCell(HDC, int, int, RECT*) {}

void CSimpleListGraph::ResetBackground()
{
    if (m_background) DeleteObject(m_background);
    m_background = CreateSolidBrush(GetUIPropertyMgr()->colors.background);
}

bool CSimpleListGraph::Paint(HDC dc, const RECT*)
{
    if (!IsVisible() || (m_parent && !m_parent->IsVisible()) || IsRectEmpty(&m_local)) return false;
    const int width = m_local.right, height = m_local.bottom;
    if (!m_buffer || width != m_bufferWidth || height != m_bufferHeight) {
        DropBuffer();
        m_buffer = CreateCompatibleDC(dc);
        // Made from the target DC, because a new memory DC holds a monochrome bitmap and one
        // compatible with it would be monochrome too.
        m_bitmap = CreateCompatibleBitmap(dc, width, height);
        m_oldBitmap = SelectObject(m_buffer, m_bitmap);
        m_bufferWidth = width;
        m_bufferHeight = height;
    }
    if (m_background) FillRect(m_buffer, &m_local, m_background);

    HFONT font = GetUIPropertyMgr()->fonts.commonText.font;
    HGDIOBJ oldFont = font ? HGDIOBJ(SelectObject(m_buffer, font)) : HGDIOBJ();
    SetTextColor(m_buffer, m_header.textColor);
    SetBkColor(m_buffer, m_headerBack);
    SetBkMode(m_buffer, OPAQUE);
    int x = 0;
    for (std::size_t i = 0; i < m_header.positions.size(); ++i) {
        RECT cell { x, 0, x + m_header.positions[i], m_header.height };
        PrepareHeaderCell(static_cast<int>(i), &cell);
        if (i < m_header.titles.size()) {
            const UINT format = i < m_header.formats.size() ? m_header.formats[i] : 0;
            const std::wstring& title = m_header.titles[i];
            DrawTextW(m_buffer, title.c_str(), static_cast<int>(title.size()), &cell, format);
        }
        x += m_header.positions[i];
    }
    m_header.changed = 0;
    // The font is taken out before the rows are drawn, so DrawCell does not inherit it.
    if (oldFont) SelectObject(m_buffer, oldFont);

    DrawRows(m_buffer);

    POINT at { m_rect.left, m_rect.top };
    if (!(m_host && dc == m_host->dc) && m_parent) {
        // The parent is drawing into its own buffer.
        RECT local = m_rect;
        m_parent->RectToLocal(&local);
        at = { local.left, local.top };
    }
    BitBlt(dc, at.x, at.y, width, height, m_buffer, 0, 0, SRCCOPY);
    return true;
}

void CSimpleListGraph::DrawRows(HDC dc)
{
    if (!IsVisible() || (m_parent && !m_parent->IsVisible())) return;
    // When the first row lies at or past the end, the count is zero or negative and the loop does
    // not run.
    const int count = std::min(m_visibleRows, m_rowCount - m_firstRow);
    SetBkMode(dc, TRANSPARENT);
    for (int r = 0; r < count; ++r) {
        const int top = m_header.height + r * m_rowHeight;
        int x = 0;
        for (std::size_t j = 0; j < m_header.positions.size(); ++j) {
            const int w = m_header.positions[j];
            if (w <= 0) continue;
            RECT cell { x, top, x + w, top + m_rowHeight };
            // The row passed is relative to the first visible one, not an index into the whole
            // list.
            DrawCell(dc, r, static_cast<int>(j), &cell);
            x += w;
        }
    }
}
