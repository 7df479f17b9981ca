#include "controls/CustomListBox.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "common/ControlWindow.h"
#include "controls/CustomScrollBar.h"

namespace {

constexpr UINT BarId = 1122;

struct TileNotice {
    NMHDR header;
    int first;
    int second;
};

}  // namespace

BOOL CCustomListBox::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCCustomListBox"); }

CCustomListBox::CCustomListBox() { RegisterWindowClass(); }

CCustomListBox::~CCustomListBox()
{
    if (m_bar && m_bar->m_hWnd) m_bar->DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

BOOL CCustomListBox::Create(LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_createdByCreate = 1;
    return CreateEx(0, L"MFCCustomListBox", windowName, style, rect, parent, id);
}

void CCustomListBox::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if (!m_createdByCreate) Init();
}

void CCustomListBox::Init()
{
    if (m_bar) return;
    CCustomScrollBar::RegisterWindowClass();
    m_bar = std::make_unique<CCustomScrollBar>(1);
    if (!m_bar->Create(L"", WS_CHILD, RECT {}, this, BarId)) {
        m_bar.reset();
    } else {
        SCROLLBARCALLBACK record;
        record.pOwner = this;
        record.pfnScroll = &CCustomListBox::ScrollBarBlockPosChanged;
        record.pfnClick = &CCustomListBox::ScrollBarClicked;
        m_bar->SetCallbackFun(record);
    }
    GetPartRect();
}

void CCustomListBox::GetPartRect()
{
    if (m_hWnd) GetClientRect(&m_client);
    m_area = m_client;
    if (m_barShown) m_area.right = std::max(m_client.left, m_client.right - m_barWidth);
    m_barRect = { m_area.right, m_client.top, m_client.right, m_client.bottom };
}

void CCustomListBox::AutoResizeCellWidth()
{
    if (m_autoWidth && m_perRow > 0) m_cellWidth = (m_area.right - m_area.left - m_gap) / m_perRow;
}

void CCustomListBox::GetScrollBarParam()
{
    if (m_perRow <= 0 || m_cellHeight <= 0) return;
    for (;;) {
        const int count = static_cast<int>(m_cells.size());
        const int rows = (count + m_perRow - 1) / m_perRow;
        const int height = m_area.bottom - m_area.top - m_gap;
        m_visibleRows = height / m_cellHeight;
        const int page = std::min(rows, m_visibleRows);
        const bool overflow = height < rows * m_cellHeight;
        if (overflow == (m_barShown != 0)) {
            m_scrollRange = overflow ? rows : 0;
            m_scrollPos = 0;
            if (m_bar && m_bar->m_hWnd) {
                m_bar->SetScrollInfo(m_scrollRange, page);
                m_bar->SetScrollPos(m_scrollPos);
            }
            m_first = m_scrollPos * m_perRow;
            return;
        }
        m_barShown = overflow ? 1 : 0;
        GetPartRect();
        if (m_bar && m_bar->m_hWnd) {
            m_bar->MoveWindow(m_barRect.left, m_barRect.top, m_barRect.right - m_barRect.left,
                              m_barRect.bottom - m_barRect.top);
            m_bar->ShowWindow(m_barShown ? SW_SHOW : SW_HIDE);
        }
    }
}

void CCustomListBox::AddCell(const std::wstring& text, int data)
{
    stu_CustomCell cell;
    cell.font.lfHeight = 95;
    cell.font.lfWeight = FW_NORMAL;
    std::wcsncpy(cell.font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    cell.caption = text;
    cell.data = data;
    m_cells.push_back(cell);
    GetScrollBarParam();
    AutoResizeCellWidth();
    if (m_active < 0) SetActiveCell(0);
}

void CCustomListBox::DelCell(int index)
{
    const int count = static_cast<int>(m_cells.size());
    if (index < 0 || index >= count) return;
    const int data = m_cells[index].data;
    m_cells.erase(m_cells.begin() + index);
    NotifyParent(NotifyDeleted, index, data);
    GetScrollBarParam();
    AutoResizeCellWidth();
    const int left = static_cast<int>(m_cells.size());
    int active = m_active < 0 ? 0 : std::min(m_active, left - 1);
    m_active = -1;
    if (left > 0) SetActiveCell(std::max(0, active));
}

void CCustomListBox::ClearCells()
{
    m_cells.clear();
    m_active = -1;
}

void CCustomListBox::SetActiveCell(int index)
{
    if (index < 0 || index >= static_cast<int>(m_cells.size())) return;
    if (m_active >= 0 && m_active < static_cast<int>(m_cells.size())) m_cells[m_active].active = 0;
    m_cells[index].active = 1;
    m_active = index;
}

void CCustomListBox::Redraw(BOOL erase)
{
    if (m_hWnd) InvalidateRect(&m_area, erase);
}

void CCustomListBox::NotifyParent(UINT code, int first, int second)
{
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (!parent) return;
    TileNotice notice { { m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code }, first, second };
    parent->SendMessage(WM_NOTIFY, notice.header.idFrom, reinterpret_cast<LPARAM>(&notice));
}

RECT CCustomListBox::GetCellRect(int index) const
{
    if (m_perRow <= 0) return {};
    const int first = std::max(m_first, 0);
    const int column = (index - first) % m_perRow;
    const int row = (index - first) / m_perRow;
    RECT r;
    r.left = m_area.left + column * m_cellWidth + m_gap + 1;
    r.right = r.left + m_cellWidth;
    r.top = m_area.top + row * m_cellHeight;
    r.bottom = r.top + m_cellHeight;
    return r;
}

RECT CCustomListBox::GetCellInsideRect(int index) const
{
    RECT r = GetCellRect(index);
    r.top += m_gap + 1;
    r.right -= m_gap + 1;
    return r;
}

RECT CCustomListBox::GetCellDelRect(int index) const
{
    const RECT r = GetCellRect(index);
    return { r.right - 2 * m_gap, r.top, r.right, r.top + 2 * m_gap };
}

void CCustomListBox::ScrollGraph(int rows)
{
    const int last = std::max(0, m_scrollRange - m_visibleRows);
    const int position = std::clamp(m_scrollPos + rows, 0, last);
    if (position == m_scrollPos) return;
    m_scrollPos = position;
    if (m_bar && m_bar->m_hWnd) m_bar->SetScrollPos(position);
    m_first = position * m_perRow;
    Redraw(FALSE);
}

void CCustomListBox::ScrollBarBlockPosChanged(void* owner, CCustomScrollBar*, int vertical, int position)
{
    auto* box = static_cast<CCustomListBox*>(owner);
    if (!vertical) return;
    box->m_scrollPos = position;
    box->m_first = position * box->m_perRow;
    box->Redraw(FALSE);
}

void CCustomListBox::ScrollBarClicked(void*, CCustomScrollBar*, int, int) {}

// ---- Drawing ----

void CCustomListBox::DrawView(HDC dc)
{
    const int width = m_client.right - m_client.left, height = m_client.bottom - m_client.top;
    if (width <= 0 || height <= 0) return;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH back = CreateSolidBrush(m_back);
    FillRect(memory, &m_area, back);
    DeleteObject(back);
    for (int i = std::max(m_first, 0); i < static_cast<int>(m_cells.size()); ++i)
        if (!DrawCell(memory, i)) break;
    DrawMovingCell(memory);
    BitBlt(dc, m_area.left, m_area.top, m_area.right - m_area.left, m_area.bottom - m_area.top, memory, m_area.left,
           m_area.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

bool CCustomListBox::DrawCell(HDC dc, int index)
{
    const RECT r = GetCellRect(index);
    RECT overlap;
    if (!IntersectRect(&overlap, &r, &m_area)) return false;
    DrawCell(dc, r, m_cells[index]);
    return true;
}

void CCustomListBox::DrawCell(HDC dc, const RECT& rect, const stu_CustomCell& cell)
{
    HBRUSH outer = CreateSolidBrush(cell.outer);
    FillRect(dc, &rect, outer);
    DeleteObject(outer);
    // The tile's height is in tenths of a point, as a point font takes it.
    LOGFONTW logical = cell.font;
    HDC screen = ::GetDC(HWND());
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(HWND(), screen);
    logical.lfHeight = -(cell.font.lfHeight * dpi + 360) / 720;
    HFONT font = CreateFontIndirectW(&logical);
    RECT inner = rect;
    inner.top += m_gap + 1;
    inner.right -= m_gap + 1;
    HBRUSH face = CreateSolidBrush(cell.face);
    FillRect(dc, &inner, face);
    DeleteObject(face);
    if (m_showDelete && cell.active) {
        const RECT del { rect.right - 2 * m_gap, rect.top, rect.right, rect.top + 2 * m_gap };
        HBRUSH fill = CreateSolidBrush(m_deleteColor);
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Ellipse(dc, del.left, del.top, del.right, del.bottom);
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
        const int s = static_cast<int>(std::sqrt(static_cast<double>(m_gap)));
        const int cx = rect.right - m_gap, cy = rect.top + m_gap;
        MoveToEx(dc, cx - s - 1, cy - s - 1, nullptr);
        LineTo(dc, cx + s + 1, cy + s + 1);
        MoveToEx(dc, cx - s - 1, cy + s, nullptr);
        LineTo(dc, cx + s + 1, cy - s - 2);
    }
    HGDIOBJ oldFont = SelectObject(dc, font);
    const COLORREF oldColour = SetTextColor(dc, cell.text);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, cell.caption.c_str(), static_cast<int>(cell.caption.size()), &inner, cell.format);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void CCustomListBox::DrawMovingCell(HDC dc)
{
    if (!m_moveCells || !m_dragging || m_dropTarget < 0 || m_dropTarget >= static_cast<int>(m_cells.size())) return;
    const RECT r = GetCellRect(m_dropTarget);
    HPEN pen = CreatePen(PS_SOLID, 1, m_frameColor);
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT outline[5] = { { r.left, r.top + m_gap + 1 },
                               { r.right - m_gap - 2, r.top + m_gap + 1 },
                               { r.right - m_gap - 2, r.bottom - 1 },
                               { r.left, r.bottom - 1 },
                               { r.left, r.top + m_gap + 1 } };
    Polyline(dc, outline, 5);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// ---- Mouse ----

void CCustomListBox::OnLeftDown(POINT point)
{
    if (!PtInRect(&m_area, point)) return;
    bool hit = false;
    for (int i = std::max(m_first, 0); i < static_cast<int>(m_cells.size()); ++i) {
        const RECT del = GetCellDelRect(i);
        if (m_showDelete && m_cells[i].active && PtInRect(&del, point)) {
            DelCell(i);
            hit = true;
            break;
        }
        const RECT r = GetCellRect(i);
        if (PtInRect(&r, point)) {
            if (GetCapture() == this) ReleaseCapture();
            SetCapture();
            m_dragging = 1;
            SetActiveCell(i);
            m_dropTarget = i;
            m_lastDrag = point;
            hit = true;
            break;
        }
    }
    if (hit) Redraw(FALSE);
}

void CCustomListBox::OnMove(POINT point)
{
    if (!m_moveCells || !m_dragging) return;
    m_lastDrag = point;
    if (point.y > m_area.bottom) ScrollGraph(1);
    else if (point.y < m_area.top) ScrollGraph(-1);
    const int count = static_cast<int>(m_cells.size());
    // A box too narrow for any tile has no width to divide by: no tile is under the mouse.
    if (m_active < 0 || m_active >= count || m_cellWidth <= 0 || m_cellHeight <= 0) return;
    const int column = (point.x - m_area.left) / m_cellWidth;
    if (column < 0 || column >= m_perRow) return;
    const int under = column + std::max(m_first, 0) + ((point.y - m_area.top) / m_cellHeight) * m_perRow;
    if (under >= 0 && under < count) {
        m_dropTarget = under;
        Redraw(FALSE);
    }
}

void CCustomListBox::OnLeftUp()
{
    if (!m_dragging) return;
    m_dragging = 0;
    ReleaseCapture();
    const int count = static_cast<int>(m_cells.size());
    const int from = m_active, to = m_dropTarget;
    if (m_moveCells && from >= 0 && from < count && to >= 0 && to < count && from != to) {
        m_cells[from].active = 0;
        stu_CustomCell moved = m_cells[from];
        m_cells.erase(m_cells.begin() + from);
        m_cells.insert(m_cells.begin() + to, moved);
        m_active = -1;
        SetActiveCell(to);
        NotifyParent(NotifyMoved, from, to);
    }
    Redraw(FALSE);
}

void CCustomListBox::OnDoubleClick(POINT point)
{
    if (!m_dblClickDelete || !PtInRect(&m_area, point)) return;
    for (int i = std::max(m_first, 0); i < static_cast<int>(m_cells.size()); ++i) {
        const RECT r = GetCellRect(i);
        if (PtInRect(&r, point)) {
            DelCell(i);
            Redraw(FALSE);
            return;
        }
    }
}

LRESULT CCustomListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (result != -1) Init();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        GetPartRect();
        if (m_bar && m_bar->m_hWnd)
            m_bar->MoveWindow(m_barRect.left, m_barRect.top, m_barRect.right - m_barRect.left,
                              m_barRect.bottom - m_barRect.top);
        GetScrollBarParam();
        AutoResizeCellWidth();
        return result;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        DrawView(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        OnLeftDown(point);
        break;
    case WM_MOUSEMOVE:
        OnMove(point);
        break;
    case WM_LBUTTONUP:
        OnLeftUp();
        break;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(point);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
