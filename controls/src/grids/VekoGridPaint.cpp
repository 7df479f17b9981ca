// The Veko grid's picture: header with groups, sort marks and check-all boxes, the data rows
// with their typed cells, the bottom row, the lines and the frame.
#include <algorithm>
#include <cwchar>
#include <string>

#include "controls/VKTCtrlConfig.h"
#include "controls/VekoGrid.h"
#include "grids/BorrowedDc.h"
#include "platform/format.h"
#include "statics/DrawHelpers.h"

using C = CVKTCtrlConfig;

namespace {

constexpr int SpinRoom = 21;  // the spin buttons' part of a spin cell, past the text's margin
constexpr int VekoGridPaintMaxDecimals = 15;
constexpr wchar_t Bullet = L'\u25CF';

void Fill(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

// The margins every cell text keeps: 4 left, 2 top, 5 right, 3 bottom.
RECT TextRect(const RECT& cell) { return RECT { cell.left + 4, cell.top + 2, cell.right - 5, cell.bottom - 3 }; }

void Text(HDC dc, const std::wstring& text, RECT r, UINT format, COLORREF color)
{
    ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// The bitmap at its own size, centred in `r`.
void BitmapCentered(HDC dc, const RECT& r, HBITMAP bitmap)
{
    SIZE size {};
    if (!GetBitmapSize(bitmap, &size)) return;
    const int x = r.left + (r.right - r.left - size.cx) / 2;
    const int y = r.top + (r.bottom - r.top - size.cy) / 2;
    const RECT dest { x, y, x + size.cx, y + size.cy };
    const POINT origin {};
    BlitBitmapPart(dc, &dest, bitmap, &origin);
}

class Clip {
public:
    Clip(HDC dc, const RECT& r) : m_dc(dc), m_saved(::SaveDC(dc))
    {
        ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    ~Clip() { ::RestoreDC(m_dc, m_saved); }
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

}  // namespace

// ---- The frame and the paint ----

void CVekoGrid::DrawBG(CDC*, RECT*) {}

void CVekoGrid::DrawFG(CDC* dc, RECT*)
{
    if (!dc) return;
    if (m_bHeaderVisible) DrawHeader(dc, m_rcHeader);
    DrawDataArea(dc, m_rcData);
    if (m_bBottomVisible) DrawBottom(dc, m_rcBottom);
}

void CVekoGrid::DrawBorder(CDC* dc, RECT* r)
{
    if (!dc || !r) return;
    const HDC h = dc->m_hDC;
    DrawSolidLine(h, r->left, r->top, r->right - 1, r->top, m_clrGridLine);
    DrawSolidLine(h, r->right - 1, r->top, r->right - 1, r->bottom - 1, m_clrGridLine);
    DrawSolidLine(h, r->right - 1, r->bottom - 1, r->left, r->bottom - 1, m_clrGridLine);
    DrawSolidLine(h, r->left, r->bottom - 1, r->left, r->top, m_clrGridLine);
}

void CVekoGrid::DoPaint(CDC& dc)
{
    CVekoControl::DoPaint(dc);
    if (!m_bResizing) return;
    POINT cursor {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    RECT real {};
    GetRealClientRect(&real);
    DrawSolidLine(dc.m_hDC, cursor.x, real.top, cursor.x, real.bottom, m_clrGridLine);
}

HDC CVekoGrid::BeginMemDraw()
{
    if (!m_hWnd || !m_bmpMem) return HDC();
    const HDC windowDc = ::GetDC(m_hWnd);
    const HDC mem = ::CreateCompatibleDC(windowDc);
    ::ReleaseDC(m_hWnd, windowDc);
    ::SelectObject(mem, m_bmpMem);
    ::SetBkMode(mem, TRANSPARENT);
    return mem;
}

void CVekoGrid::EndMemDraw(HDC mem, const RECT& r, bool invalidate)
{
    if (!mem) return;
    ::DeleteDC(mem);
    if (invalidate) ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CVekoGrid::RedrawCell(int row, int col, bool invalidate)
{
    RECT cell {};
    RECT visible {};
    if (!m_hWnd || !GetCellRect2(row, col, cell, visible)) return;
    if (!m_bmpMem) return;  // the first paint composes everything
    const HDC mem = BeginMemDraw();
    {
        BorrowedDc dc(mem);
        DrawCell(&dc, cell, visible, row, col, 0);
    }
    EndMemDraw(mem, visible, invalidate);
}

// ---- Colours ----

COLORREF CVekoGrid::GetCellBkClr(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    if (!cell) return m_clrBk;
    if (!cell->bUseSysClr) return cell->clrBk;
    COLORREF bk = (m_bAltRows && (row - GetTop()) % 2 != 0) ? m_clrDataBk2 : m_clrDataBk;
    if (cell->clrBk != m_clrDataBk) bk = cell->clrBk;
    const int type = ColType(col);
    if (type == TypeButton || type == TypeDropList || type == TypeParentList || type == TypeSpin) return bk;
    if (m_nSelDrawMode != SEL_DRAW_COLOR) return bk;
    if (IsSelCell(row, col)) return m_clrSelBk;
    if (IsHoverRowCell(row, col)) return m_clrHoverBk;
    return bk;
}

COLORREF CVekoGrid::GetCellTextClr(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    if (!cell) return m_clrText;
    if (!cell->bUseSysClr) return cell->clrText;
    const int type = ColType(col);
    if (type == TypeButton || type == TypeDropList || type == TypeParentList || type == TypeSpin)
        return cell->clrText;
    if (m_nSelDrawMode != SEL_DRAW_COLOR) return cell->clrText;
    if (IsSelCell(row, col)) return m_clrSelText;
    if (IsHoverRowCell(row, col)) return m_clrHoverText;
    return cell->clrText;
}

DWORD CVekoGrid::GetCellCheckState(int row, int col) const { return m_rows[row].cells[col].dwCheck; }

// 17 rather than 3 to start: bit 1 never survives, so "all checked" reads 1 when some cell is
// enabled and 17 otherwise (no rows included).
int CVekoGrid::GetAllCheckState(int col) const
{
    int state = 17;
    if (!GetCol(col)) return state;
    for (const auto& row : m_rows) {
        const tagVekoGridCell& cell = row.cells[col];
        if (cell.bNull) continue;
        if (!(cell.dwCheck & 1)) state &= 2;
        if (!(cell.dwCheck & 2)) state &= 1;
    }
    return state;
}

// ---- Data ----

void CVekoGrid::DrawDataArea(CDC* dc, const RECT& r)
{
    Fill(dc->m_hDC, r, m_clrBk);
    const int top = GetTop();
    m_nComposedTop = top;
    if (m_nRowHeight <= 0) return;
    const int shown = (std::max(0, DataHeight()) + m_nRowHeight - 1) / m_nRowHeight;
    for (int row = top; row < top + shown && row < GetRowCount(); ++row) {
        RECT full {};
        RECT visible {};
        if (GetRowRect(row, full, visible)) DrawItem(dc, full, visible, row);
    }
}

void CVekoGrid::DrawItem(CDC* dc, const RECT& row, const RECT& visible, int nRow)
{
    const HDC h = dc->m_hDC;
    Clip clip(h, visible);
    COLORREF fill = m_clrBk;
    if (m_nSelDrawMode == SEL_DRAW_FRAME && IsSelRow(nRow) && (m_dwSelMode & 0xFF) == 0 && (m_dwSelMode & 0x200)) {
        fill = m_clrSelBk;
        Fill(h, RECT { row.left, row.top, row.right, row.bottom - 1 }, fill);
    } else {
        Fill(h, RECT { row.left, row.top, row.right - 1, row.bottom - 1 }, fill);
    }
    // A narrowed `visible` (a strip uncovered by scrolling) draws only the cells it meets.
    for (int col = 0; col < GetColCount(); ++col) {
        RECT cell {};
        RECT cellVisible {};
        if (GetCellRect2(nRow, col, cell, cellVisible) && cellVisible.right > visible.left &&
            cellVisible.left < visible.right)
            DrawCell(dc, cell, cellVisible, nRow, col, 0);
    }
    DrawHGridLine(dc, row, nRow, fill);
}

void CVekoGrid::DrawHGridLine(CDC* dc, const RECT& r, int, COLORREF color)
{
    DrawSolidLine(dc->m_hDC, r.left, r.bottom - 1, r.right, r.bottom - 1, m_bHLines ? m_clrGridLine : color);
}

COLORREF CVekoGrid::SeparatorColor(int col, COLORREF background) const
{
    if (!m_bVLines) return background;
    if (col == GetColCount() - 1) return m_clrGridLine;
    const tagVekoGridCol& c = m_cols[col];
    const tagVekoGridCol& next = m_cols[col + 1];
    const bool flagged = (c.dwType & FlagNoSeparator) != 0;
    if (c.nGroup < 0 && flagged && next.nGroup < 0) return background;
    if (c.nGroup >= 0 && next.nGroup == c.nGroup && (flagged || (m_groups[c.nGroup].nFlags & GroupNoLines)))
        return background;
    return m_clrGridLine;
}

void CVekoGrid::DrawCell(CDC* dc, const RECT& cell, const RECT& visible, int row, int col, int state)
{
    const HDC h = dc->m_hDC;
    Clip clip(h, visible);
    const tagVekoGridCell& data = m_rows[row].cells[col];
    tagCellDispInfo info {};
    info.nSize = tagCellDispInfo::DeclaredSize;
    info.nType = ColType(col);
    info.nRow = row;
    info.nCol = col;
    info.hFont = m_hDataFont;
    info.hDC = h;
    info.rc = cell;
    info.clrText = GetCellTextClr(row, col);
    info.clrBk = GetCellBkClr(row, col);
    std::copy(std::begin(data.szText), std::end(data.szText), info.szText);
    info.dwFormat = m_cols[col].dwDataFormat;
    info.dwCheck = data.dwCheck;
    info.dValue = data.dValue;
    info.nState = state;
    DrawCellData(info);
    if ((m_dwSelMode & 0xFF) == 2 && m_nSelDrawMode == SEL_DRAW_FRAME && IsSelCell(row, col)) {
        const RECT frame { cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2 };
        DrawDottedFrame(h, &frame);
    }
    DrawSolidLine(h, cell.right, cell.top, cell.right, cell.bottom, SeparatorColor(col, info.clrBk));
}

void CVekoGrid::DrawHoverRowCell(CDC* dc, const RECT& cell, const RECT& visible, int row, int col, int state)
{
    DrawCell(dc, cell, visible, row, col, state);
}

void CVekoGrid::DrawCellData(const tagCellDispInfo& info)
{
    const HDC dc = info.hDC;
    ::SetBkMode(dc, TRANSPARENT);
    Fill(dc, info.rc, info.clrBk);
    if (info.nRow >= 0 && CellIsNull(info.nRow, info.nCol)) return;
    const HGDIOBJ oldFont = ::SelectObject(dc, info.hFont);
    RECT t = TextRect(info.rc);
    const std::wstring text(info.szText, std::find(info.szText, info.szText + 64, L'\0'));
    constexpr UINT Line = DT_SINGLELINE | DT_VCENTER;
    switch (info.nType) {
    case TypeText: Text(dc, text, t, info.dwFormat | Line, info.clrText); break;
    case TypeButton: {
        const int height = C::m_GridBtnHeight;
        const int top = info.rc.top + (info.rc.bottom - info.rc.top - height) / 2;
        const RECT button { info.rc.left + 2, top, info.rc.right - 1, top + height };
        const bool pressed = info.nState == 4;
        DrawIconsAndBitmap(dc, &button, pressed ? C::m_GridBtnIcon_L_press : C::m_GridBtnIcon_L, C::m_GridBtnIconW,
                           pressed ? C::m_GridBtnBmp_Press : C::m_GridBtnBmp,
                           pressed ? C::m_GridBtnIcon_R_press : C::m_GridBtnIcon_R, C::m_GridBtnIconW);
        Text(dc, text, t, DT_SINGLELINE | DT_VCENTER | DT_CENTER, RGB(255, 255, 255));
        break;
    }
    case TypeDropList:
    case TypeParentList: {
        const SIZE icon = C::m_GridDropIconSize;
        const int right = t.right;
        t.right -= icon.cx + 2;
        Text(dc, text, t, Line | DT_LEFT, ::GetTextColor(dc));
        const RECT place { right - icon.cx, t.top, right, t.top + icon.cy };
        if (C::m_GridDropIcon) ::DrawIconEx(dc, place.left, place.top, C::m_GridDropIcon, icon.cx, icon.cy, 0, nullptr,
                                            DI_NORMAL);
        break;
    }
    case TypeCheck: BitmapCentered(dc, info.rc, C::GetGridCheckImg(static_cast<int>(info.dwCheck & 3))); break;
    case TypeSpin: {
        t.right -= SpinRoom;
        const int decimals = GetCol(info.nCol) ? m_cols[info.nCol].nDecimals : 0;
        const std::wstring pattern = platform::FormatW(L"%%0.%dlf", std::clamp(decimals, 0, VekoGridPaintMaxDecimals));
        Text(dc, platform::FormatW(pattern.c_str(), info.dValue), t, Line | DT_RIGHT, info.clrText);
        break;
    }
    case TypeEdit: Text(dc, text, t, Line | DT_LEFT, info.clrText); break;
    case TypePassword: Text(dc, std::wstring(text.size(), Bullet), t, Line | DT_LEFT, info.clrText); break;
    default: break;
    }
    ::SelectObject(dc, oldFont);
}

// ---- Header ----

void CVekoGrid::DrawGroupCell(HDC dc, int group, int x, int right, const RECT& header)
{
    const tagVekoGridGroup& g = m_groups[group];
    const int mid = header.top + m_nHeaderHeight / 2;
    const RECT cell { x, header.top, right, (g.nFlags & GroupFullHeight) ? header.bottom : mid };
    if (g.clrBk != m_clrHeaderBk) Fill(dc, cell, g.clrBk);
    DrawSolidLine(dc, cell.left + 4, cell.bottom - 3, cell.right - 5, cell.bottom - 3, m_clrHeaderLine);
    DrawSolidLine(dc, cell.right - 5, cell.bottom - 3, cell.right - 5, cell.top + 2, m_clrHeaderLine);
    Text(dc, g.szTitle, TextRect(cell), DT_CENTER | DT_VCENTER | DT_SINGLELINE, g.clrText);
}

void CVekoGrid::DrawHeaderColumn(HDC dc, int col, int x, const RECT& header, bool scrolling)
{
    const tagVekoGridCol& c = m_cols[col];
    const int right = x + c.nWidth;
    const int group = c.nGroup;
    const bool startsGroup = group >= 0 && (col == 0 || m_cols[col - 1].nGroup != group);
    // The scrolling part draws its group cells under the group's own clip.
    if (startsGroup && !scrolling) DrawGroupCell(dc, group, x, x + m_groups[group].nWidth, header);
    if (group >= 0 && (m_groups[group].nFlags & GroupFullHeight)) return;

    const int top = group >= 0 ? header.top + m_nHeaderHeight / 2 : header.top;
    const RECT cell { x, top, right, header.bottom };
    if (c.clrTitleBk != m_clrHeaderBk) Fill(dc, cell, c.clrTitleBk);
    if ((c.dwType & 0xFF) == TypeCheck && c.bCheckAll) {
        BitmapCentered(dc, cell, C::GetGridCheckImg(GetAllCheckState(col) & 3));
    } else {
        std::wstring title(c.szTitle);
        if (c.dwType & FlagSortable) {
            if (c.nSort == SORT_ASC) title += L"▲";
            if (c.nSort == SORT_DESC) title += L"▼";
        }
        Text(dc, title, TextRect(cell), c.dwHeaderFormat | DT_VCENTER | DT_SINGLELINE, c.clrTitle);
    }
    DrawSolidLine(dc, right, top, right, scrolling ? header.bottom - 1 : header.bottom, m_clrHeaderLine);
}

void CVekoGrid::DrawHeader(CDC* dc, const RECT& r)
{
    if (!m_bHeaderVisible) return;
    const HDC h = dc->m_hDC;
    Fill(h, r, m_clrHeaderBk);
    ::SetBkMode(h, TRANSPARENT);
    const HGDIOBJ oldFont = ::SelectObject(h, m_hHeaderFont);
    int x = r.left;
    for (int col = 0; col < m_nFixCols && col < GetColCount(); ++col) {
        DrawHeaderColumn(h, col, x, r, false);
        x += m_cols[col].nWidth;
    }
    const int fixedRight = x;
    x = fixedRight - m_nHOffset;
    for (int col = m_nFixCols; col < GetColCount(); ++col) {
        const tagVekoGridCol& c = m_cols[col];
        const int right = x + c.nWidth;
        const int group = c.nGroup;
        const bool startsGroup = group >= 0 && (col == 0 || m_cols[col - 1].nGroup != group);
        if (startsGroup) {
            Clip clip(h, RECT { fixedRight + 1, r.top, r.right, r.bottom });
            DrawGroupCell(h, group, x, x + m_groups[group].nWidth, r);
        } else if (col == m_nFixCols && group >= 0) {
            // A group begun among the fixed columns shows again over its scrolling columns.
            int end = x;
            for (int k = col; k < GetColCount() && m_cols[k].nGroup == group; ++k) end += m_cols[k].nWidth;
            Clip clip(h, RECT { fixedRight + 1, r.top, r.right, r.bottom });
            DrawGroupCell(h, group, std::max(fixedRight, x), end, r);
        }
        if (right <= fixedRight) {
            x = right;
            continue;
        }
        Clip clip(h, RECT { std::max(fixedRight, x) + 1, r.top, right + 1, r.bottom });
        DrawHeaderColumn(h, col, x, r, true);
        x = right;
    }
    DrawSolidLine(h, r.left, r.bottom - 1, r.right, r.bottom - 1, m_clrHeaderLine);
    ::SelectObject(h, oldFont);
}

// ---- Bottom row ----

void CVekoGrid::DrawBottom(CDC* dc, const RECT& r)
{
    const HDC h = dc->m_hDC;
    Fill(h, r, m_clrBk);
    ::SetBkMode(h, TRANSPARENT);
    int x = r.left;
    for (int col = 0; col < m_nFixCols && col < GetColCount(); ++col) {
        const int right = x + m_cols[col].nWidth;
        DrawBottemCell(dc, RECT { x, r.top + 1, right, r.bottom }, col);
        DrawSolidLine(h, right, r.top + 1, right, r.bottom, m_clrGridLine);
        x = right;
    }
    const int fixedRight = x;
    x = fixedRight - m_nHOffset;
    for (int col = m_nFixCols; col < GetColCount(); ++col) {
        const int right = x + m_cols[col].nWidth;
        if (right > fixedRight) {
            Clip clip(h, RECT { std::max(fixedRight, x), r.top, std::min(right + 1, static_cast<int>(r.right)),
                                r.bottom });
            DrawBottemCell(dc, RECT { x, r.top + 1, right, r.bottom }, col);
            if (col != 0) DrawSolidLine(h, x, r.top + 1, x, r.bottom, m_clrGridLine);
            DrawSolidLine(h, right, r.top + 1, right, r.bottom, m_clrGridLine);
        }
        x = right;
    }
    DrawSolidLine(h, r.left, r.top, r.right, r.top, m_clrGridLine);
}

void CVekoGrid::DrawBottemCell(CDC* dc, const RECT& r, int col)
{
    const tagVekoGridCol& c = m_cols[col];
    tagCellDispInfo info {};
    info.nSize = tagCellDispInfo::DeclaredSize;
    info.nType = c.nBottomType;
    info.nRow = -1;
    info.nCol = col;
    info.hFont = m_hDataFont;
    info.hDC = dc->m_hDC;
    info.rc = r;
    info.clrText = m_clrText;
    info.clrBk = m_clrDataBk;
    std::copy(std::begin(c.szBottomText), std::end(c.szBottomText), info.szText);
    info.dwFormat = c.dwBottomFormat;
    DrawCellData(info);
    DrawSolidLine(dc->m_hDC, r.right, r.top, r.right, r.bottom, m_clrGridLine);
}
