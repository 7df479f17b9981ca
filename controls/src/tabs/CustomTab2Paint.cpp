// The tab strip's painting: two memory bitmaps (sheets, arrows) copied to the window.
#include <algorithm>

#include "controls/CustomTab2.h"
#include "platform/gdiplus.h"
#include "tabs/TabShapes.h"

namespace {

void FillPolygon(HDC dc, const POINT* corners, int count, COLORREF color)
{
    zrctrls::FillPolygon(dc, corners, count, color, WINDING);
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    zrctrls::FillBox(dc, RECT { left, top, right, bottom }, color);
}

}  // namespace

void CCustomTab2::OnPaint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    DrawView(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CCustomTab2::DrawView(HDC target)
{
    const RECT& c = m_client;
    if (c.right <= c.left || c.bottom <= c.top) return;
    Canvas& sheets = m_sheetCanvas;
    Canvas& arrows = m_arrowCanvas;
    PrepareCanvas(sheets, target);
    PrepareCanvas(arrows, target);
    if (m_bkFun) {
        m_bkFun(m_bkOwner, this, sheets.dc, c.left, c.top, c.right, c.bottom);
        m_bkFun(m_bkOwner, this, arrows.dc, c.left, c.top, c.right, c.bottom);
    }

    if (m_sheetFun) {
        m_paintFonts[0] = ::CreateFontIndirectW(&m_freeFont);
        m_paintFonts[1] = ::CreateFontIndirectW(&m_hoverFont);
        m_paintFonts[2] = ::CreateFontIndirectW(&m_activeFont);
        const auto paint = [&](int i) {
            const RECT& r = m_sheets[i].rect;
            m_sheetFun(m_sheetOwner, this, sheets.dc, i, r.left, r.top, r.right, r.bottom);
        };
        const int count = GetTabSheetCount();
        const int begin = std::max(m_begin, 0);
        if (m_overlapped && m_overlapDir == 0) {
            for (int i = count - 1; i >= begin; --i) paint(i);
        } else {
            for (int i = begin; i < count; ++i) paint(i);
        }
        // The active sheet on top of its overlapping neighbours, when there is one.
        if (m_overlapped && IsValid(m_active)) paint(m_active);
        for (HFONT& f : m_paintFonts) {
            ::DeleteObject(f);
            f = HFONT();
        }
    }

    if (m_showAdd && m_addButton.left >= m_sheetArea.left &&
        m_addButton.left < (m_vertical ? m_sheetArea.bottom : m_sheetArea.right))
        DrawAddButton(sheets.dc);

    if (!m_drawArrowFun) {
        DrawArrows(arrows.dc);
    } else if (m_arrowsShown) {
        int state = 0;
        const int partitions = GetTabSheetCount() * m_partition;
        if (m_begin != 0) {
            if (m_vertical)
                state = partitions + m_sheetArea.bottom + (c.right - c.left) >= m_addButton.bottom ? 2 : 1;
            else
                state = partitions + m_sheetArea.right + (c.bottom - c.top) < m_addButton.right ? 1 : 2;
        }
        RECT size = m_arrowSize;
        m_drawArrowFun(arrows.dc, size, m_vertical, &state);
    }
    if (m_extendDrawFun) m_extendDrawFun(m_sheetOwner, sheets.dc, m_extendRect);
    if (m_moveEnabled) DrawDragMarker(sheets.dc);

    // The caller's arrows are drawn at the bitmap's origin, the built-in ones where they show.
    const bool ownArrows = m_drawArrowFun != nullptr;
    if (m_vertical) {
        ::BitBlt(target, c.left, c.top, c.right - c.left, m_sheetArea.bottom - c.top, sheets.dc, c.left, c.top, SRCCOPY);
        ::BitBlt(target, c.left, m_sheetArea.bottom, c.right - c.left, c.bottom - m_sheetArea.bottom, arrows.dc, 0, 0,
                 SRCCOPY);
    } else {
        ::BitBlt(target, c.left, c.top, m_sheetArea.right - c.left, c.bottom - c.top, sheets.dc, c.left, c.top, SRCCOPY);
        ::BitBlt(target, m_sheetArea.right, c.top, c.right - m_sheetArea.right, c.bottom - c.top, arrows.dc,
                 ownArrows ? 0 : m_sheetArea.right, ownArrows ? 0 : c.top, SRCCOPY);
    }
}

void CCustomTab2::PrepareCanvas(Canvas& canvas, HDC like)
{
    const SIZE size { m_client.right, m_client.bottom };
    if (canvas.dc && canvas.size == size) return;
    FreeCanvas(canvas);
    canvas.dc = ::CreateCompatibleDC(like);
    canvas.bitmap = ::CreateCompatibleBitmap(like, size.cx, size.cy);
    canvas.old = ::SelectObject(canvas.dc, canvas.bitmap);
    canvas.size = size;
    ::SetBkMode(canvas.dc, TRANSPARENT);
}

void CCustomTab2::FreeCanvas(Canvas& canvas)
{
    if (canvas.dc) {
        ::SelectObject(canvas.dc, canvas.old);
        ::DeleteDC(canvas.dc);
    }
    if (canvas.bitmap) ::DeleteObject(canvas.bitmap);
    canvas = Canvas {};
}

void CCustomTab2::DrawBK(HDC dc, int left, int top, int right, int bottom)
{
    FillBox(dc, left, top, right, bottom, m_bkColor);
    if (m_bottomHeight <= 0) return;
    // The strip that joins the sheets to the content, on the sheets' docked side.
    const bool down = m_dockDown != 0;
    if (m_vertical) {
        if (down)
            FillBox(dc, left, top, left + m_bottomHeight, bottom, m_activeColor);
        else
            FillBox(dc, right - m_bottomHeight, top, right, bottom, m_activeColor);
    } else {
        if (down)
            FillBox(dc, left, top, right, top + m_bottomHeight, m_activeColor);
        else
            FillBox(dc, left, bottom - m_bottomHeight, right, bottom, m_activeColor);
    }
}

void CCustomTab2::DrawTabSheet(HDC dc, int index, int left, int top, int right, int bottom)
{
    if (!IsValid(index)) return;
    CustomTabSheet& sheet = m_sheets[index];
    enum { Normal, Hover, Active } state = index == m_active ? Active : index == m_hover ? Hover : Normal;
    const COLORREF fill[] = { m_freeColor, m_hoverColor, m_activeColor };
    const COLORREF text[] = { m_freeTextColor, m_hoverTextColor, m_activeTextColor };
    const LOGFONTW* font[] = { &m_freeFont, &m_hoverFont, &m_activeFont };
    const UINT format[] = { m_freeFormat, m_hoverFormat, m_activeFormat };

    const Outline outline = SheetOutline(index);
    FillPolygon(dc, outline.corner, 4, fill[state]);
    if (state == Normal && outline.hasStrip && index + 1 != m_active && index + 1 != m_hover)
        FillPolygon(dc, outline.strip, 4, m_partitionColor);

    const bool expand = ShowsExpand(sheet);
    std::wstring caption = sheet.name;
    if (expand && !sheet.image) caption += L"▲";
    // Inside a paint the three fonts are made once for all sheets.
    const HFONT made = m_paintFonts[state] ? HFONT() : ::CreateFontIndirectW(font[state]);
    const auto oldFont = ::SelectObject(dc, made ? made : m_paintFonts[state]);
    ::SetTextColor(dc, text[state]);
    RECT measure { left, top, right + (index == m_begin ? 0 : m_slant), bottom };
    ::DrawTextW(dc, caption.c_str(), -1, &measure, format[state] | DT_CALCRECT);
    const int measured = measure.right - measure.left;
    if (expand && !sheet.image) {
        sheet.expandRect.right = (left + right) / 2 + measured / 2;
        sheet.expandRect.left = sheet.expandRect.right - m_glyph.cx;
    }
    RECT place { left + m_padding, top, left + m_padding + measured, bottom };
    ::DrawTextW(dc, caption.c_str(), -1, &place, format[state]);
    ::SelectObject(dc, oldFont);
    if (made) ::DeleteObject(made);

    if (!sheet.image) return;
    // Three frames side by side: normal, hover, active. A frame taller than the sheet shows
    // its middle, clipped to the sheet.
    const int frameWidth = static_cast<int>(sheet.image->GetWidth()) / 3;
    const int height = static_cast<int>(sheet.image->GetHeight());
    const int x = place.right + 8;
    int y = top + (bottom - top - height) / 2;
    int sourceY = 0;
    int shown = height;
    if (height > bottom - top) {
        sourceY = top - y;
        y = top;
        shown = bottom - top;
    }
    if (shown > 0 && frameWidth > 0) {
        Gdiplus::Graphics g(dc);
        g.DrawImage(sheet.image, Gdiplus::Rect(x, y, frameWidth, shown), frameWidth * state, sourceY, frameWidth, shown,
                    Gdiplus::UnitPixel);
    }
    sheet.expandRect.left = x;
    sheet.expandRect.right = x + frameWidth;
}

void CCustomTab2::DrawAddButton(HDC dc)
{
    const RECT& b = m_addButton;
    const int slant = m_sheets.empty() ? 0 : m_slant;
    const POINT corners[4] = { { b.left + slant, b.top }, { b.right, b.top }, { b.right, b.bottom }, { b.left, b.bottom } };
    FillPolygon(dc, corners, 4, m_addBackColor);
    const int w = b.right - b.left;
    const int h = b.bottom - b.top;
    const int y = b.top + (h - m_signThickness) / 2;
    const int x = b.left + (w - m_signThickness) / 2;
    FillBox(dc, b.left + w / 4, y, b.right - w / 4, y + m_signThickness, m_addSignColor);
    FillBox(dc, x, b.top + h / 4, x + m_signThickness, b.bottom - h / 4, m_addSignColor);
}

void CCustomTab2::DrawArrows(HDC dc)
{
    if (!m_arrowsShown) return;
    const RECT& c = m_client;
    const auto color = [this](bool disabled, bool hover) {
        return disabled ? m_arrowUnableColor : hover ? m_arrowHighColor : m_arrowLowColor;
    };
    const COLORREF prev = color(m_prevArrowDisabled, m_prevArrowHover);
    const COLORREF next = color(m_nextArrowDisabled, m_nextArrowHover);
    if (m_vertical) {
        const int w = c.right - c.left;
        const int mid = c.left + w / 2;
        const int low = c.left + w / 4;
        const int high = c.left + 3 * w / 4;
        zrctrls::FillTriangle(dc, { mid, c.top + 3 * w / 8 }, { low, c.top + 5 * w / 8 }, { high, c.top + 5 * w / 8 }, prev);
        zrctrls::FillTriangle(dc, { mid, c.top + 11 * w / 8 }, { low, c.top + 9 * w / 8 }, { high, c.top + 9 * w / 8 }, next);
    } else {
        const int h = c.bottom - c.top;
        const int mid = c.top + h / 2;
        const int low = c.top + h / 4;
        const int high = c.top + 3 * h / 4;
        zrctrls::FillTriangle(dc, { c.right - 13 * h / 8, mid }, { c.right - 11 * h / 8, low }, { c.right - 11 * h / 8, high }, prev);
        zrctrls::FillTriangle(dc, { c.right - 3 * h / 8, mid }, { c.right - 5 * h / 8, low }, { c.right - 5 * h / 8, high }, next);
    }
}

void CCustomTab2::DrawDragMarker(HDC dc)
{
    const int count = GetTabSheetCount();
    if (!m_dragging || !IsValid(m_dragSource) || m_dragTarget < 0 || m_dragTarget > count) return;
    const int areaNear = m_vertical ? m_sheetArea.left : m_sheetArea.top;
    const int areaFar = m_vertical ? m_sheetArea.right : m_sheetArea.bottom;
    POINT from;
    POINT to;
    if (m_dragTarget < count) {
        const RECT& r = m_sheets[m_dragTarget].rect;
        const int start = m_vertical ? r.top : r.left;
        from = Map(start + (m_dragTarget == m_begin ? 0 : m_slant), areaNear);
        to = Map(start, areaFar);
    } else {
        const RECT& r = m_sheets.back().rect;
        const int end = m_vertical ? r.bottom : r.right;
        from = Map(end + m_slant, areaNear);
        to = Map(end, areaFar);
    }
    const HPEN pen = ::CreatePen(m_markerStyle, m_markerWidth, m_partitionColor);
    const auto old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, from.x, from.y, nullptr);
    ::LineTo(dc, to.x, to.y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}
