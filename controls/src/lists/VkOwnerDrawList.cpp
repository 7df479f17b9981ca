/*
 * Implements a list window that stores columns and optional cell text, while a core object does
 * layout and painting through a device context held for the window's lifetime. WindowProc routes
 * messages to the core, to the in-place editors and to the drop list. Column and row changes lead
 * to ScrollBar, which fits the custom bars and the core's drawing area, and the bars report back
 * through ScrollCallback. The core exists from WM_CREATE to WM_DESTROY, so most layout and
 * appearance setters do nothing outside that span.
 */
#include "controls/VkOwnerDrawList.h"

#include <algorithm>
#include <cwchar>
#include <map>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/CustomScrollBar.h"
#include "controls/VKTCtrlConfig.h"
#include "lists/OwerDrawListComboBox.h"
#include "lists/OwerDrawListEdit.h"
#include "lists/OwnerDrawClicks.h"
#include "lists/OwnerDrawDefaults.h"
#include "lists/OwnerDrawListCore.h"
#include "lists/OwnerDrawRows.h"
#include "platform/afx/afxctrls.h"
#include "platform/commctrl.h"

namespace {

constexpr UINT DropListId = 9005;
constexpr UINT VBarId = 9005;
constexpr UINT HBarId = 9001;
// Rating words (GBK) to star counts; kept for callers of the exported class.
std::map<std::string, int>& RatingTable()
{
    // Built on first use, so it does not depend on the order of static initialisation.
    static std::map<std::string, int> table;
    return table;
}

}  // namespace

// The editor gets a callback that ends both the edit and the combo box, while the combo box gets
// the list itself.
CVkOwnerDrawList::CVkOwnerDrawList()
    : m_rows(std::make_unique<OwnerDrawRows>()),
      m_editor(std::make_unique<COwerDrawListEdit>([this] {
          EndEdit();
          EndCombox();
      })),
      m_combo(std::make_unique<COwerDrawListComboBox>(this))
{
    // CS_DBLCLKS is what makes Windows send the double clicks handled in WindowProc.
    zrctrls::RegisterControlClass(L"OWERLISTVIEW", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                  HBRUSH(COLOR_BTNFACE + 1));
}

CVkOwnerDrawList::~CVkOwnerDrawList()
{
    RemoveAll();
    if (m_vBar && m_vBar->m_hWnd) m_vBar->DestroyWindow();
    if (m_hBar && m_hBar->m_hWnd) m_hBar->DestroyWindow();
    // Destroying the window here, while the members still exist, lets WM_DESTROY run OnDestroyList
    // on live objects.
    if (m_hWnd) DestroyWindow();
}

BOOL CVkOwnerDrawList::Create(RECT& rect, CWnd* parent, UINT id)
{
    // The class belongs to this library's module, whoever creates the list.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Stored before CreateEx because WM_CREATE and other messages arrive during that call. The
    // window is created without WS_VISIBLE, so the caller has to show it.
    m_id = id;
    m_owner = parent;
    return CreateEx(0, L"OWERLISTVIEW", L"", WS_CHILD, rect, parent, id);
}

void CVkOwnerDrawList::InitScrollBar()
{
    // The record ties both bars to this object and one static callback, which tells them apart by
    // its vertical argument.
    SCROLLBARCALLBACK record;
    record.pOwner = this;
    record.pfnScroll = &CVkOwnerDrawList::ScrollCallback;
    MakeListBars(this, VBarId, HBarId, record, m_vBar, m_hBar);
}

void CVkOwnerDrawList::ScrollCallback(void* owner, CCustomScrollBar* bar, int vertical, int position)
{
    auto* list = static_cast<CVkOwnerDrawList*>(owner);
    // A bar may still report after the core is gone, and its position is then dropped.
    if (!list->m_core) return;
    (void)bar;
    (vertical ? list->m_core->vOffset : list->m_core->hOffset) = position;
    list->Invalidate(TRUE);
}

LRESULT CVkOwnerDrawList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Cases that break still reach the base class at the end, while those that return have
    // consumed the message or called the base themselves.
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (result == -1) return -1;
        return OnCreateList();
    }
    case WM_DESTROY:
        // Uses the same condition under which OnCreateList started the timer.
        if (m_pfnShowTip) KillTimer(1);
        OnDestroyList();
        break;
    case WM_SIZE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        OnSizeList(LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_PAINT: {
        // The empty pair marks the window as painted, otherwise WM_PAINT would keep coming. The
        // core draws through its own device context and not through this one.
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        if (m_core) m_core->Paint();
        return 0;
    }
    case WM_ERASEBKGND:
        DrawFrame(nullptr);
        // TRUE keeps the class brush from being painted over the frame just drawn.
        return TRUE;
    case WM_NCPAINT: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        CornerFill();
        return result;
    }
    case WM_LBUTTONDOWN:
        Press('L', GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_LBUTTONUP:
        Release('L', GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_RBUTTONDOWN:
        if (m_rButtonSel) Press('R', GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_RBUTTONUP:
        // The right button selects a row only when SetRButtonSel allowed it, but the notifications
        // below are sent either way.
        if (m_rButtonSel) Release('R', GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        Notify(NM_RCLICK, GetParent());
        PostCode(8);
        break;
    case WM_LBUTTONDBLCLK:
        // A double click that hits no row is not reported.
        if (m_core && m_core->SelectRowAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) >= 0)
            Notify(NM_DBLCLK, GetParent());
        break;
    case WM_MOUSEMOVE:
        Move(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_TIMER:
        if (wParam == 1) RestCheck();
        break;
    case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_VSCROLL:
        // The cast to short keeps the sign of the 16-bit position. With owner-drawn scrolling the
        // message ends here.
        VerticalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), HWND(static_cast<std::uint32_t>(lParam)));
        if (m_ownerDrawScroll) return 0;
        break;
    case WM_HSCROLL:
        // Sideways movement comes through ScrollCallback, so this message is swallowed.
        return 0;
    case WM_NCLBUTTONDOWN:
        // A click on the window's frame closes any open edit or combo box.
        EndEdit();
        EndCombox();
        break;
    case WM_COMMAND:
        // Menu commands carry a null lParam, which would equal the handle of a combo box not yet
        // created, so that handle is tested first.
        if (m_combo->m_hWnd && HWND(static_cast<std::uint32_t>(lParam)) == m_combo->m_hWnd &&
            HIWORD(wParam) == CBN_SELCHANGE) {
            EndCombox();
            return 0;
        }
        if (TakeDropListPick(*this, wParam, DropListId, m_id, m_owner, m_dropList)) return 0;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

int CVkOwnerDrawList::OnCreateList()
{
    // This device context is kept until OnDestroyList and handed to the core for its painting.
    m_dc = ::GetDC(m_hWnd);
    m_core = std::make_unique<OwnerDrawListCore>(m_dc, this);
    m_core->headHook = &CVkOwnerDrawList::DrawTitleHook;
    m_core->cellHook = &CVkOwnerDrawList::DrawCellHook;
    m_core->footHook = &CVkOwnerDrawList::DrawFootHook;
    m_editor->CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL, RECT {}, this, 0);
    m_combo->CreateEx(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                     RECT { 0, 0, 100, 20 }, this, 0);
    // The combo box is created with WS_VISIBLE, so it is hidden until a cell needs it.
    m_combo->ShowWindow(SW_HIDE);
    // Owner-drawn scrolling and the tip callback are read at creation. Setting them afterwards
    // neither removes the bars nor starts the tip timer.
    if (!m_ownerDrawScroll) InitScrollBar();
    m_dropList.Create(WS_CHILD | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, RECT {}, this, DropListId);
    if (m_pfnShowTip) SetTimer(1, 100, nullptr);
    return 0;
}

void CVkOwnerDrawList::OnDestroyList()
{
    if (m_dc) ::ReleaseDC(m_hWnd, m_dc);
    m_dc = nullptr;
    if (m_editor->m_hWnd) m_editor->DestroyWindow();
    if (m_combo->m_hWnd) m_combo->DestroyWindow();
    if (m_dropList.m_hWnd) m_dropList.DestroyWindow();
    // With the core gone, later setter calls find null and return.
    m_core.reset();
}

void CVkOwnerDrawList::OnSizeList(int cx, int cy)
{
    if (!m_core) return;
    m_core->Resize(cx, cy);
    // Must come before the bars are placed, since it decides m_hBarShown, which shortens the
    // vertical bar. It also narrows the full size the core was just given.
    ScrollBar();
    const int bar = DpiScaleX(14);
    if (m_vBar && m_vBar->m_hWnd)
        m_vBar->MoveWindow(cx - bar, 0, bar, cy - (m_hBarShown ? DpiScaleY(14) : 0));
    const int barHeight = static_cast<int>(14 * DpiFactorY());
    if (m_hBar && m_hBar->m_hWnd) m_hBar->MoveWindow(0, cy - barHeight, cx, barHeight);
}

// Fits the bars to the columns and rows; the core loses the room the shown bars take.
void CVkOwnerDrawList::ScrollBar()
{
    if (!m_core || !m_hWnd) return;
    RECT rc;
    GetClientRect(&rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    // A window without area keeps its last bar state and offsets.
    if (width <= 0 || height <= 0) return;
    const int total = m_core->TotalColumnWidth();
    // The vertical bar's width is set aside whether or not that bar is shown. At scale 1, a width
    // of 314 leaves 300, so columns of 305 show the horizontal bar.
    const int visible = width - static_cast<int>(14 * DpiFactorX());
    m_hBarShown = visible < total;
    if (m_hBar && m_hBar->m_hWnd) {
        m_hBar->SetScrollInfo(total, visible);
        m_hBar->ShowWindow(m_hBarShown ? SW_SHOW : SW_HIDE);
    }
    // Columns that fit the full width go back to offset 0, even in the narrow band where the bar
    // is shown.
    if (width >= total) {
        m_core->hOffset = 0;
        if (m_hBar && m_hBar->m_hWnd) m_hBar->SetScrollPos(0);
        Invalidate(TRUE);
    }
    const int body = height - m_core->titleHeight;
    if (body > 0) {
        const int content = m_core->ContentHeight();
        // The horizontal bar's height is likewise set aside. A body of 390 gives a page of 376, so
        // content of 380 shows the vertical bar while the offset is still reset, as it fits the
        // body.
        const int page = body - DpiScaleY(14);
        m_vBarShown = page < content;
        if (m_vBar && m_vBar->m_hWnd) {
            m_vBar->SetScrollInfo(content, page);
            m_vBar->ShowWindow(m_vBarShown ? SW_SHOW : SW_HIDE);
        }
        if (content <= body) m_core->vOffset = 0;
        m_core->vOffset = std::max(0, m_core->vOffset);
        if (m_vBar && m_vBar->m_hWnd) m_vBar->SetScrollPos(m_core->vOffset);
        Invalidate(TRUE);
    }
    // Without custom bars no room may be taken from the core.
    if (!m_vBar) m_vBarShown = m_hBarShown = false;
    m_core->Resize(width - (m_vBarShown ? DpiScaleX(14) : 0), height - (m_hBarShown ? DpiScaleY(14) : 0));
}

// ---- Columns ----

void CVkOwnerDrawList::AddColumn(wchar_t* title, int width, UINT titleFormat, UINT cellFormat)
{
    if (!m_core) return;
    // The column record and the core's width must be added together, because both are addressed by
    // the same index.
    auto append = [&](const wchar_t* text, int w) {
        OwnerDrawColumn column;
        CopyOwnerDrawText(column.title, text);
        column.width = w;
        column.titleFormat = titleFormat;
        column.cellFormat = cellFormat;
        m_columns.push_back(column);
        m_core->widths.Add(w);
    };
    // The check box column goes in once, ahead of the first column added after it was requested.
    // Its 30 units are scaled here, while the caller's width is used as given.
    if (m_checkColumn && m_checkColumnPending) {
        append(L"", DpiScaleX(30));
        m_checkColumnPending = false;
    }
    append(title, width);
    ScrollBar();
}

void CVkOwnerDrawList::ResetColumn()
{
    m_columns.clear();
    // Titles and widths are emptied together to keep their indexes matching.
    if (m_core) m_core->widths.RemoveAll();
    ScrollBar();
}

int CVkOwnerDrawList::GetColumnCount() const { return static_cast<int>(m_columns.size()); }

// The pointer leads into the column vector, so adding or clearing columns can invalidate it.
wchar_t* CVkOwnerDrawList::GetColumnString(UINT i) { return i < m_columns.size() ? m_columns[i].title : nullptr; }

// Counts the widths held by the core, not the column records.
int CVkOwnerDrawList::GetFieldNum() const { return m_core ? m_core->widths.GetSize() : 0; }

DWORD CVkOwnerDrawList::GetFieldWidht(int a, int b) const { return m_core ? m_core->ColumnSpan(a, b) : 0; }

RECT CVkOwnerDrawList::GetHeadRect(UINT column) const
{
    return m_core ? m_core->HeadRect(static_cast<int>(column)) : RECT {};
}

// ---- Rows and cells ----

int CVkOwnerDrawList::InsertItem(const wchar_t* text) { return InsertItemDraw(text, true); }

int CVkOwnerDrawList::InsertItemDraw(const wchar_t* text, bool relayout)
{
    // When the caller supplies the data itself, nothing is stored and the result is -1.
    const int index = m_bOwnerDrawData ? -1 : m_rows->Append(text, m_columns.size());
    // With relayout off, many rows can be added cheaply, but the core does not count them until
    // ManualScrollbar is called.
    if (index >= 0 && relayout) ManualScrollbar();
    return index;
}

OwnerDrawCell* CVkOwnerDrawList::CellAt(UINT row, UINT column)
{
    // In owner-data mode there are no stored cells, so getters fall back to 0 or null and setters
    // do nothing.
    return m_bOwnerDrawData ? nullptr : m_rows->Cell(row, column);
}

const OwnerDrawCell* CVkOwnerDrawList::CellAt(UINT row, UINT column) const
{
    // Shares the lookup above. The result is const again, so the caller cannot change the cell.
    return const_cast<CVkOwnerDrawList*>(this)->CellAt(row, column);
}

OwnerDrawCell* CVkOwnerDrawList::GrownCell(UINT row, UINT column)
{
    // Unlike CellAt, this also gives the store the column count. Text, tip and button setters come
    // this way, while colour, edit and data setters use CellAt and skip a cell it does not find.
    return m_bOwnerDrawData ? nullptr : m_rows->GrownCell(row, column, m_columns.size());
}

void CVkOwnerDrawList::SetItemTxt(UINT row, UINT column, const wchar_t* text)
{
    if (OwnerDrawCell* cell = GrownCell(row, column)) CopyOwnerDrawText(cell->text, text);
}

void CVkOwnerDrawList::SetTipMsg(UINT row, UINT column, wchar_t* text)
{
    if (OwnerDrawCell* cell = GrownCell(row, column)) CopyOwnerDrawText(cell->tip, text);
}

void CVkOwnerDrawList::SetCellBmpButton(UINT row, UINT column, BYTE state)
{
    if (OwnerDrawCell* cell = GrownCell(row, column)) cell->button = state;
}

BYTE CVkOwnerDrawList::GetCellBmpButtonStatus(UINT row, UINT column) const
{
    const OwnerDrawCell* cell = CellAt(row, column);
    return cell ? cell->button : 0;
}

wchar_t* CVkOwnerDrawList::GetItemTxt(UINT row, UINT column)
{
    OwnerDrawCell* cell = CellAt(row, column);
    // This is the cell's own buffer and not a copy, so writing to it changes the cell.
    return cell ? cell->text : nullptr;
}

void CVkOwnerDrawList::SetCellColor(UINT row, UINT column, COLORREF colour)
{
    if (OwnerDrawCell* cell = CellAt(row, column)) cell->back = colour;
}

void CVkOwnerDrawList::SetCellTxtColor(UINT row, UINT column, COLORREF colour)
{
    if (OwnerDrawCell* cell = CellAt(row, column)) cell->textColor = colour;
}

void CVkOwnerDrawList::SetCellEdit(UINT row, UINT column, int editable)
{
    if (OwnerDrawCell* cell = CellAt(row, column)) cell->editable = editable != 0;
}

void CVkOwnerDrawList::SetItemData(UINT row, UINT column, DWORD data)
{
    if (OwnerDrawCell* cell = CellAt(row, column)) cell->data = data;
}

DWORD CVkOwnerDrawList::GetItemData(UINT row, UINT column) const
{
    const OwnerDrawCell* cell = CellAt(row, column);
    return cell ? cell->data : 0;
}

void CVkOwnerDrawList::RemoveAt(UINT row)
{
    if (m_bOwnerDrawData || static_cast<int>(row) >= m_rows->Count()) return;
    m_rows->Remove(row);
    // The core keeps its own row count, which must follow the store. The bars are not refitted
    // here; ManualScrollbar does that.
    if (m_core) m_core->rowCount = m_rows->Count();
    if (m_hWnd) Invalidate(TRUE);
}

void CVkOwnerDrawList::ResetContent()
{
    RemoveAll();
    if (m_core) m_core->rowCount = 0;
    // With no rows left, this also brings the vertical offset back to 0.
    ScrollBar();
    if (m_hWnd) Invalidate(TRUE);
}

void CVkOwnerDrawList::RemoveAll()
{
    m_rows->Clear();
}

// Counts stored rows. GetItemCountS below gives the core's count, which in owner-data mode is the
// one SetItemCount sets.
int CVkOwnerDrawList::GetItemCount() const { return m_rows->Count(); }

int CVkOwnerDrawList::GetItemCountS() const { return m_core ? m_core->rowCount : 0; }

void CVkOwnerDrawList::ManualScrollbar()
{
    if (m_core) m_core->rowCount = m_rows->Count();
    ScrollBar();
}

// ---- Rows in general ----

void CVkOwnerDrawList::OwerDrawData() { m_bOwnerDrawData = 1; }

void CVkOwnerDrawList::SetItemCount(int count, BOOL redraw)
{
    if (!m_core) return;
    // Changes the number of rows drawn without touching the store. A negative count becomes 0.
    m_core->rowCount = std::max(count, 0);
    ScrollBar();
    if (redraw) Invalidate(TRUE);
}

void CVkOwnerDrawList::SetItemHeight(int h)
{
    // Neither the bars nor the screen are updated here, so the new height shows after the next
    // layout and paint.
    if (m_core) m_core->rowHeight = h;
}

void CVkOwnerDrawList::SetItemsHeight(int* heights, int n)
{
    if (m_core) m_core->SetRowHeights(heights, n);
}

int CVkOwnerDrawList::GetItemHeight(int row) const { return m_core ? m_core->RowHeight(row) : 0; }

void CVkOwnerDrawList::SetTitleHeight(int h)
{
    if (m_core) m_core->SetTitleHeight(h);
}

void CVkOwnerDrawList::SetFootHeight(int h)
{
    if (m_core) m_core->SetFootHeight(h);
}

int CVkOwnerDrawList::GetTitleHight() const { return m_core ? m_core->titleHeight : 0; }

int CVkOwnerDrawList::GetCurSel() const { return m_core ? m_core->CurrentSelection() : -1; }

void CVkOwnerDrawList::SetCurSel(int row)
{
    if (m_core) m_core->Select(row);
}

int CVkOwnerDrawList::GetRowStart() const { return m_core ? m_core->vOffset : 0; }

void CVkOwnerDrawList::SetStartRow(int y)
{
    // Despite the name, the value is used as the core's vertical scroll offset, the same one
    // ScrollCallback sets. It is not checked until ScrollBar next runs.
    if (m_core) m_core->vOffset = y;
}

void CVkOwnerDrawList::SetvoidPoint(void* data) { m_pUserData = data; }

void CVkOwnerDrawList::SetArrayPoint(void* array) { m_array = array; }

void CVkOwnerDrawList::SetEvent(DrawRowBkFn callback)
{
    m_pfnDrawRowBk = callback;
    // The hook needs the core, and OnCreateList does not install it, so this must be called after
    // the window exists.
    if (m_core) m_core->rowHook = &CVkOwnerDrawList::DrawRowBkHook;
}

bool CVkOwnerDrawList::IsRowChecked(int row) const
{
    // Rows without a stored mark, including negative ones, count as unchecked.
    return row >= 0 && row < static_cast<int>(m_checks.size()) && m_checks[row];
}

// ---- Appearance ----

void CVkOwnerDrawList::SetBackColor(COLORREF colour)
{
    if (m_core) m_core->rowBack = colour;
}
void CVkOwnerDrawList::SetHeadBackColor(COLORREF colour)
{
    if (m_core) m_core->headBack = colour;
}
void CVkOwnerDrawList::SetSelColor(COLORREF colour)
{
    if (m_core) m_core->selBack = colour;
}
void CVkOwnerDrawList::SetCellFrameColor(COLORREF colour)
{
    if (m_core) m_core->cellFrameColor = colour;
}
COLORREF CVkOwnerDrawList::GetHeadTextColor() const { return m_core ? m_core->headText : 0; }
COLORREF CVkOwnerDrawList::GetRowTextColor() const { return m_core ? m_core->rowText : 0; }
COLORREF CVkOwnerDrawList::GetCellFrameColor() const
{
    // The result is the exclusive-or of two colours, not the value that was set. A row colour of
    // 0xFFFFFF and a frame value of 0x202020 give 0xDFDFDF.
    return m_core ? m_core->rowBack ^ m_core->cellFrameColor : 0;
}

void CVkOwnerDrawList::SetFont(const wchar_t* titleFace, int titleHeight, int titleWeight, const wchar_t* contentFace,
                               int contentHeight, int contentWeight)
{
    if (m_core) m_core->SetFonts(titleFace, titleHeight, titleWeight, contentFace, contentHeight, contentWeight);
}

void CVkOwnerDrawList::DrawBKDefault()
{
    if (m_core) m_core->cellFrameMode = true;
}
void CVkOwnerDrawList::SetAlternateDrawBk()
{
    if (m_core) m_core->alternateRows = true;
}
void CVkOwnerDrawList::SetCustomBkCol(int column)
{
    // Columns accumulate with each call.
    if (m_core) m_core->customColumns.push_back(column);
}

void CVkOwnerDrawList::SetShowTip(bool show)
{
    if (!m_core) return;
    // This concerns the text held in emptyText, not the tip callback driven by the timer.
    // SetShowTipStr does not repaint, so set the text first.
    m_core->showEmptyText = show;
    Invalidate(TRUE);
}

void CVkOwnerDrawList::SetShowTipStr(std::wstring text)
{
    if (m_core) m_core->emptyText = std::move(text);
}

void CVkOwnerDrawList::SetSortFlag(int column, int direction)
{
    // The column goes in the low word and the direction in the high word: column 2 with direction
    // 1 gives 0x00010002. The masks keep a negative column from spilling into the direction.
    m_sortFlag = (static_cast<DWORD>(column) & 0xFFFF) | ((static_cast<DWORD>(direction) & 0xFFFF) << 16);
    if (m_hWnd) Invalidate(TRUE);
}

void CVkOwnerDrawList::SetFirstColumCheckBoxType(bool on)
{
    // Must be set before the first AddColumn, which is where the extra column is inserted. Turning
    // it off keeps the bitmap already loaded.
    m_checkColumn = on;
    if (!on) return;
    m_checkBitmap = CVKTCtrlConfig::m_shCheckBox;
    m_checkInfo = {};
    if (m_checkBitmap) GetObjectW(m_checkBitmap, sizeof m_checkInfo, &m_checkInfo);
}

void CVkOwnerDrawList::SetFixedColor(COLORREF colour) { m_fixedColor = colour; }
COLORREF CVkOwnerDrawList::GetFixedColor() const { return m_fixedColor; }

// Expands to a loop over both bars that skips missing ones. Colours set before InitScrollBar has
// made the bars are therefore lost.
#define FOR_BOTH_BARS(call)                         \
    for (CCustomScrollBar* bar : { m_vBar.get(), m_hBar.get() }) \
        if (bar) bar->call

void CVkOwnerDrawList::SetScrollBarBKColor(COLORREF c) { FOR_BOTH_BARS(SetScrollBarBKColor(c)); }
void CVkOwnerDrawList::SetScrollBarBlockLowColor(COLORREF c) { FOR_BOTH_BARS(SetScrollBarBlockLowColor(c)); }
void CVkOwnerDrawList::SetScrollBarBlockHighColor(COLORREF c) { FOR_BOTH_BARS(SetScrollBarBlockHighColor(c)); }
void CVkOwnerDrawList::SetScrollBarArrowLowColor(COLORREF c) { FOR_BOTH_BARS(SetScrollBarArrowLowColor(c)); }
void CVkOwnerDrawList::SetScrollBarArrowHighColor(COLORREF c) { FOR_BOTH_BARS(SetScrollBarArrowHighColor(c)); }
void CVkOwnerDrawList::SetScrollBarArrowUnableColor(COLORREF c) { FOR_BOTH_BARS(SetScrollBarArrowUnableColor(c)); }

#undef FOR_BOTH_BARS

void CVkOwnerDrawList::SetColorScheme(int scheme)
{
    using C = CVKTCtrlConfig;
    // The six colours are collected first, so an unknown scheme returns without having changed
    // anything.
    struct BarColours {
        COLORREF back, low, high, arrowLow, arrowHigh, arrowUnable;
    } bars {};
    switch (scheme) {
    case 0:
        bars = { C::m_sclrListScrollBarBK,       C::m_scrlListScrollBarBlockLow,   C::m_sclrListScrollBarBlockHigh,
                 C::m_scrlListScrollBarArrowLow, C::m_sclrListScrollBarArrowHigh, C::m_sclrListScrollBarArrowUnable };
        break;
    case 6:
        // The reload has to come before the colours are read on the next lines.
        C::ReloadColor();
        bars = { C::m_sclrListScrollBarBK_s,       C::m_scrlListScrollBarBlockLow_s,
                 C::m_sclrListScrollBarBlockHigh_s, C::m_scrlListScrollBarArrowLow_s,
                 C::m_sclrListScrollBarArrowHigh_s, C::m_sclrListScrollBarArrowUnable_s };
        break;
    case 100:
        bars = { 0xF0F0F0, 0xDCDCDC, 0xE6E6E6, 0xDCDCDC, 0xE6E6E6, 0xF0F0F0 };
        break;
    default:
        return;
    }
    SetScrollBarBKColor(bars.back);
    SetScrollBarBlockLowColor(bars.low);
    SetScrollBarBlockHighColor(bars.high);
    SetScrollBarArrowLowColor(bars.arrowLow);
    SetScrollBarArrowHighColor(bars.arrowHigh);
    SetScrollBarArrowUnableColor(bars.arrowUnable);
    // The core switches last, with the same scheme number, to keep rows and bars matching.
    if (m_core) m_core->ApplyColorScheme(scheme);
}

void CVkOwnerDrawList::SetRButtonSel(bool on) { m_rButtonSel = on; }
// Must be called before Create, since the bars are made while the window is being created.
void CVkOwnerDrawList::SetOwerdrawScroll() { m_ownerDrawScroll = true; }

// ---- Drop list ----

void CVkOwnerDrawList::ListBox_SetColumn(int on, int column)
{
    const int count = static_cast<int>(m_columns.size());
    // Zero or less addresses all columns, a valid index just that one, and an index past the end
    // none.
    if (column <= 0) {
        for (OwnerDrawColumn& c : m_columns) c.dropList = on;
    } else if (column < count) {
        m_columns[column].dropList = on;
    }
    if (m_hWnd) Invalidate(TRUE);
}

void CVkOwnerDrawList::ListBox_Show(int show, UINT column, int rows, int maxHeight)
{
    if (!m_dropList.m_hWnd) return;
    // Any value other than SW_SHOW hides the list.
    if (show != SW_SHOW) {
        m_dropList.ShowWindow(SW_HIDE);
        return;
    }
    // The column must have been switched on with exactly 1 through ListBox_SetColumn.
    if (column >= m_columns.size() || m_columns[column].dropList != 1 || !m_core) return;
    const RECT head = m_core->HeadRect(static_cast<int>(column));
    // Twelve rows of 20 pixels ask for 240, and a maximum of 200 cuts that down. The list then
    // opens right under the column's heading at the same width.
    const int height = std::min(rows * m_core->FirstRowHeight(), maxHeight);
    m_dropList.MoveWindow(head.left, head.bottom, head.right - head.left, height);
    m_dropList.ShowWindow(SW_SHOW);
}

void CVkOwnerDrawList::ListBox_AddString(const wchar_t* text, DWORD data)
{
    if (!m_dropList.m_hWnd) return;
    const int index = m_dropList.AddString(text);
    // A negative index means the entry was not added, so there is nothing to attach the data to.
    if (index >= 0) m_dropList.SetItemData(index, data);
}

DWORD CVkOwnerDrawList::ListBox_GetItemData(int i)
{
    return m_dropList.m_hWnd ? static_cast<DWORD>(m_dropList.GetItemData(i)) : 0;
}

int CVkOwnerDrawList::ListBox_GetSelectedItem() { return m_dropList.m_hWnd ? m_dropList.GetCurSel() : -1; }

void CVkOwnerDrawList::ListBox_GetString(int i, wchar_t* buffer)
{
    // The list box copies the text without knowing the buffer's size, so the caller must provide
    // room for the entry and its terminator.
    if (m_dropList.m_hWnd && buffer) m_dropList.GetText(i, buffer);
}

void CVkOwnerDrawList::ListBox_ResetContent()
{
    if (m_dropList.m_hWnd) m_dropList.ResetContent();
}

// The drop list is a single-selection list box, which answers LB_SETSEL with LB_ERR: the
// current selection is what is meant.
void CVkOwnerDrawList::ListBox_SetSelectedItem(int i)
{
    // An index of -1 clears the selection.
    if (m_dropList.m_hWnd) m_dropList.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void CVkOwnerDrawList::InitListView()
{
    // The keys are written as byte escapes, so they stay the same whatever encoding this source is
    // saved in. Calling again merely stores the same values.
    auto& table = RatingTable();
    table["\xC2\xF2\xC8\xEB"] = 5;  // 买入
    table["\xD4\xF6\xB3\xD6"] = 4;  // 增持
    table["\xB9\xDB\xCD\xFB"] = 3;  // 观望
    table["\xBC\xF5\xB3\xD6"] = 2;  // 减持
    table["\xC2\xF4\xB3\xF6"] = 1;  // 卖出
}
