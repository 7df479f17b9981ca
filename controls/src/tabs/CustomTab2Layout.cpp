// The tab strip's layout: measuring, the part and detail steps, outlines and hit tests.
#include <algorithm>

#include "common/ControlWindow.h"
#include "TabDc.h"
#include "controls/CustomTab2.h"
#include "platform/gdiplus.h"

namespace {

constexpr int AddButtonRoom = 25;
constexpr int VerticalCharExtra = 2;

bool Contains(const POINT (&corners)[4], POINT point)
{
    const HRGN region = ::CreatePolygonRgn(corners, 4, WINDING);
    if (!region) return false;
    const bool inside = ::PtInRegion(region, point.x, point.y) != FALSE;
    ::DeleteObject(region);
    return inside;
}

// A rectangle's extent along the strip (start, end) and across it (start, end).
struct Span {
    int a0, a1, c0, c1;
};

Span Spans(const RECT& r, bool vertical)
{
    return vertical ? Span { r.top, r.bottom, r.left, r.right } : Span { r.left, r.right, r.top, r.bottom };
}

}  // namespace

bool CCustomTab2::ShowsExpand(const CustomTabSheet& sheet) const
{
    const Json::Value& value = sheet.value;
    if (!value.isObject() || !value.isMember(L"ShowExpandBtn")) return false;
    const Json::Value& show = value[L"ShowExpandBtn"];
    return show.isBool() && show.asBool();
}

SIZE CCustomTab2::MeasureName(HDC dc, const std::wstring& text) const
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Upright faces here: the extent runs along the text, as the rotated face's does, plus
    // the column's character spacing.
    if (m_vertical) size.cx += VerticalCharExtra * static_cast<int>(text.size());
    return size;
}

int CCustomTab2::SheetWidth(const CustomTabSheet& sheet) const
{
    if (m_vertical) return sheet.textWidth + 2 * (m_slant ? m_slant : m_padding);
    int width = m_fixedWidth >= 1 ? m_fixedWidth
                                  : sheet.textWidth + 2 * (m_slant ? m_slant : m_padding);
    if (ShowsExpand(sheet))
        width += sheet.image ? static_cast<int>(sheet.image->GetWidth()) / 3 + 8 : m_glyph.cx + 8;
    return width;
}

void CCustomTab2::Relayout()
{
    if (m_hWnd) ::GetClientRect(m_hWnd, &m_client);
    LayoutParts();
    LayoutDetail();
}

void CCustomTab2::LayoutParts()
{
    {
        zrctrls::TabDc dc(m_hWnd);
        dc.Font(m_freeFont);
        ::GetTextExtentPoint32W(dc, L"▲", 1, &m_glyph);
        dc.Font(m_activeFont);
        for (CustomTabSheet& sheet : m_sheets) {
            const SIZE text = MeasureName(dc, sheet.name);
            sheet.textWidth = text.cx;
            sheet.textHeight = text.cy;
            sheet.width = SheetWidth(sheet);
        }
    }
    if (m_vertical)
        LayoutPartsVertical();
    else
        LayoutPartsHorizontal();
    ::UnionRect(&m_arrowArea, &m_prevArrow, &m_nextArrow);
}

void CCustomTab2::LayoutPartsHorizontal()
{
    const RECT& c = m_client;
    int total = 0;
    for (const CustomTabSheet& sheet : m_sheets) total += sheet.width;
    total += (GetTabSheetCount() - 1) * m_partition;
    if (m_overlapped && m_overlapShift > 0) total += 2 * m_overlapShift;
    if (m_showAdd) total += AddButtonRoom;
    if (m_extendEnabled) {
        m_extendRect.left = total + 2;
        total += m_extendSize.cx;
        m_extendRect.right = total + 2;
        m_extendRect.top = c.top + (c.bottom - c.top - m_extendSize.cy) / 2;
        m_extendRect.bottom = m_extendRect.top + m_extendSize.cy;
    }

    m_sheetArea = c;
    m_prevArrow = m_nextArrow = RECT {};
    m_arrowsShown = c.right - c.left < total;
    if (!m_arrowsShown) {
        m_begin = 0;
        return;
    }
    if (m_drawArrowFun) {
        const int w = m_arrowSize.right - m_arrowSize.left;
        m_sheetArea.right -= w;
        m_prevArrow = RECT { m_sheetArea.right + 1, c.top, m_sheetArea.right + 1 + w / 2, c.bottom };
        m_nextArrow = RECT { m_prevArrow.right, c.top, m_prevArrow.right + w / 2, c.bottom };
    } else {
        const int h = c.bottom - c.top;
        m_prevArrow = RECT { c.right - 2 * h, c.top, c.right - h, c.bottom };
        m_nextArrow = RECT { c.right - h, c.top, c.right, c.bottom };
        m_sheetArea.right = c.right - 2 * h;
    }
}

void CCustomTab2::LayoutPartsVertical()
{
    const RECT& c = m_client;
    int total = 0;
    for (const CustomTabSheet& sheet : m_sheets) total += sheet.width;
    total += (GetTabSheetCount() - 1) * m_partition;

    m_sheetArea = c;
    m_prevArrow = m_nextArrow = RECT {};
    m_arrowsShown = c.bottom - c.top < total;
    if (!m_arrowsShown) {
        m_begin = 0;
        return;
    }
    // The column's arrows always take the caller's size (none given: no room for them).
    const int a = m_arrowSize.bottom - m_arrowSize.top;
    m_sheetArea.bottom = c.bottom - a;
    m_prevArrow = RECT { c.left, m_sheetArea.bottom + 1, c.right, m_sheetArea.bottom + 1 + a / 2 };
    m_nextArrow = RECT { c.left, m_prevArrow.bottom, c.right, m_prevArrow.bottom + a / 2 };
}

void CCustomTab2::LayoutDetail()
{
    const RECT& c = m_client;
    const int shift = m_overlapped ? m_overlapShift : 0;
    const int count = GetTabSheetCount();
    const bool down = m_dockDown != 0;
    // Along the strip from the sheet area's start; across between the strip's two edges.
    int along = m_vertical ? m_sheetArea.top : m_sheetArea.left;
    const int acrossStart = m_vertical ? c.left : c.top;
    const int acrossEnd = m_vertical ? c.right : c.bottom;
    const int near = down ? acrossStart + m_bottomHeight : acrossStart;
    const int far = down ? acrossEnd : acrossEnd - m_bottomHeight;
    for (int i = std::max(m_begin, 0); i < count; ++i) {
        CustomTabSheet& sheet = m_sheets[i];
        const int start = along + shift;
        if (m_vertical) {
            sheet.rect = RECT { near, start, far, start + sheet.width };
        } else {
            sheet.rect = RECT { start, near, start + sheet.width, far };
            if (down) {
                sheet.expandRect.top = near;
                sheet.expandRect.bottom = far;
            }
        }
        along += sheet.width + (down ? m_partition : 0);
    }

    const int side = acrossEnd - acrossStart;
    const int start = along + shift + (count ? m_slant : 0);
    const int areaNear = m_vertical ? m_sheetArea.left : m_sheetArea.top;
    const int areaFar = m_vertical ? m_sheetArea.right : m_sheetArea.bottom;
    const int addNear = down ? near : areaNear;
    const int addFar = down ? areaFar : far;
    m_addButton = m_vertical ? RECT { addNear, start, addFar, start + side } : RECT { start, addNear, start + side, addFar };
}

int CCustomTab2::GetTotalWidth()
{
    return GetWidthFromTab(0, true);
}

int CCustomTab2::GetWidthFromTab(int, bool withArrows)
{
    int total = 0;
    {
        zrctrls::TabDc dc(m_hWnd);
        dc.Font(m_activeFont);
        for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i)
            total += m_fixedWidth > 0 ? m_fixedWidth : MeasureName(dc, m_sheets[i].name).cx + 2 * m_padding;
    }
    total += (GetTabSheetCount() - 1) * m_partition;
    if (m_overlapped) total += 2 * m_overlapShift;
    if (m_showAdd) total += AddButtonRoom;
    if (m_arrowsShown && withArrows) return static_cast<int>(total + 1.3 * (m_client.bottom - m_client.top));
    return total;
}

void CCustomTab2::ChangeBeginTabSheet(int forward)
{
    bool changed = false;
    if (forward) {
        if (!m_sheets.empty()) {
            const RECT& last = m_sheets.back().rect;
            changed = m_vertical ? last.bottom + (m_client.right - m_client.left) > m_sheetArea.bottom
                                 : last.right + (m_client.bottom - m_client.top) > m_sheetArea.right;
            if (changed) ++m_begin;
        }
    } else if (m_begin > 0) {
        --m_begin;
        changed = true;
    }
    if (!changed) return;
    LayoutDetail();
    NotifyBeginChanged();
    ReDraw(FALSE);
}

void CCustomTab2::CheckMoveTabSheet(POINT point)
{
    const int along = m_vertical ? point.y : point.x;
    const int count = GetTabSheetCount();
    int target = -1;
    for (int i = std::max(m_begin, 0); i < count && target < 0; ++i) {
        const RECT& r = m_sheets[i].rect;
        if (along >= (m_vertical ? r.top : r.left) && along <= (m_vertical ? r.bottom : r.right)) target = i;
    }
    if (target < 0 && count && along > (m_vertical ? m_sheets.back().rect.bottom : m_sheets.back().rect.right))
        target = count;
    if (target < 0 || target == m_dragTarget) return;
    m_dragTarget = target;
    ReDraw(FALSE);
}

// ---- Outlines ----

POINT CCustomTab2::Map(int along, int across) const
{
    return m_vertical ? POINT { across, along } : POINT { along, across };
}

CCustomTab2::Outline CCustomTab2::SheetOutline(int index) const
{
    const auto [a0, a1, c0, c1] = Spans(m_sheets[index].rect, m_vertical);
    const int first = index == m_begin ? a0 : a0 + m_slant;
    int end = m_partition;
    int x1 = a1 + m_slant - m_partition;
    if (index == GetTabSheetCount() - 1) {
        if (!m_lastSlant) {
            x1 = a1 - m_partition;
        } else if (!m_arrowsShown && !m_showAdd) {
            x1 = a1;
            end = 0;
        }
    }
    Outline o {};
    o.corner[0] = Map(first, c0);
    o.corner[1] = Map(x1, c0);
    o.corner[2] = Map(a1 - end, c1);
    o.corner[3] = Map(a0, c1);
    o.hasStrip = end > 0;
    o.strip[0] = Map(x1, c0 + 3);
    o.strip[1] = Map(x1 + end, c0 + 3);
    o.strip[2] = Map(a1, c1 - 3);
    o.strip[3] = Map(a1 - end, c1 - 3);
    return o;
}

CCustomTab2::Outline CCustomTab2::HitOutline(int index) const
{
    const auto [a0, a1, c0, c1] = Spans(m_sheets[index].rect, m_vertical);
    Outline o {};
    o.corner[0] = Map(index == m_begin ? a0 : a0 + m_slant, c0);
    o.corner[1] = Map(a1 + m_slant, c0);
    o.corner[2] = Map(a1, c1);
    o.corner[3] = Map(a0, c1);
    return o;
}

int CCustomTab2::HitSheet(POINT point, bool lastWins) const
{
    int hit = -1;
    for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i) {
        if (!Contains(HitOutline(i).corner, point)) continue;
        hit = i;
        if (!lastWins) break;
    }
    return hit;
}

int CCustomTab2::HoverSheet(POINT point) const
{
    for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i) {
        RECT inside;
        ::IntersectRect(&inside, &m_sheets[i].rect, &m_sheetArea);
        if (!(inside == m_sheets[i].rect)) break;
        if (Contains(HitOutline(i).corner, point)) return i;
    }
    return -1;
}

int CCustomTab2::ExpandHit(POINT point) const
{
    for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i)
        if (::PtInRect(&m_sheets[i].expandRect, point)) return i;
    return -1;
}

bool CCustomTab2::InAddButton(POINT point) const
{
    const RECT& b = m_addButton;
    const int slant = m_sheets.empty() ? 0 : m_slant;
    const POINT corners[4] = { { b.left, b.top }, { b.right, b.top }, { b.right, b.bottom }, { b.left - slant, b.bottom } };
    return Contains(corners, point);
}
