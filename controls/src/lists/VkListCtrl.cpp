/*
 * Extends a report list view with external scroll bars, default column widths and cell-level mouse
 * notifications. Changes to size, items or column widths end in PostNudge, whose posted message
 * makes OnSize copy the native scroll state to the outside bars once the current message is done.
 * Mouse handlers turn a point into a cell with HitCell and report it to the parent through
 * SendCell. Setup must have run before these notifications, because it stores the parent and the
 * control id.
 */
#include "controls/VkListCtrl.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "controls/VKTCtrlConfig.h"
#include "controls/VkScrollBar.h"
#include "platform/afx/afxwin.h"
#include "theme/SharedHelpers.h"

namespace {

// The field's leading number as atoi reads it, kept within int where a long text overflows.
int WidthOf(const char* field)
{
    // Text without a leading number gives 0, and "120px" gives 120.
    const long value = std::strtol(field, nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

BEGIN_MESSAGE_MAP(CVkListCtrl, CListCtrl)
ON_WM_SIZE()
ON_NOTIFY_REFLECT(LVN_ENDSCROLL, OnEndScroll)
ON_MESSAGE(LVM_SETITEMCOUNT, OnItemsChanged)
ON_MESSAGE(LVM_INSERTITEMW, OnItemsChanged)
ON_MESSAGE(LVM_DELETEITEM, OnItemsChanged)
ON_MESSAGE(LVM_DELETEALLITEMS, OnItemsChanged)
ON_MESSAGE(LVM_SETCOLUMNWIDTH, OnItemsChanged)
ON_MESSAGE(LVM_ENSUREVISIBLE, OnEnsureVisible)
ON_WM_NCCALCSIZE()
ON_WM_NCHITTEST()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CVkListCtrl::CVkListCtrl(CVkScrollBar* horizontal, CVkScrollBar* vertical)
    : m_nRowHeight(CVKTCtrlConfig::m_siListRowHeight), m_pHorizontal(horizontal), m_pVertical(vertical)
{
}

CVkListCtrl::~CVkListCtrl() = default;

BOOL CVkListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The base call already passes through PreSubclassWindow, where the missing header postpones
    // Setup to the line below.
    if (!CListCtrl::Create(style, rect, parent, id)) return FALSE;
    Setup();
    return TRUE;
}

// While the list view is being created it has no header yet; Create sets it up afterwards.
void CVkListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    if (::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0)) Setup();
}

void CVkListCtrl::Setup()
{
    // Both Create and PreSubclassWindow can lead here, and the header must be subclassed just
    // once.
    if (m_setUp) return;
    m_setUp = true;
    const HWND header = HWND(static_cast<std::uint32_t>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0)));
    if (header) m_header.SubclassWindow(header);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_nCtrlId = GetDlgCtrlID();
    m_hParent = ::GetParent(m_hWnd);
    MEASUREITEMSTRUCT measure {};
    measure.CtlID = static_cast<UINT>(m_nCtrlId);
    ::SendMessageW(m_hParent, WM_MEASUREITEM, static_cast<WPARAM>(m_nCtrlId), reinterpret_cast<LPARAM>(&measure));
    // The height the parent writes into the record replaces the configured one from the
    // constructor.
    m_nRowHeight = static_cast<int>(measure.itemHeight);
    CRect client;
    GetClientRect(&client);
    m_nWidth = client.Width();
    m_nHeight = client.Height();
}

void CVkListCtrl::PostNudge()
{
    // SIZE_MINIMIZED serves as a private mark that OnSize recognises. Posting it lets the list
    // view finish updating its own scroll data before that is read.
    PostMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(m_nWidth, m_nHeight));
}

void CVkListCtrl::UpdateScrollBar(int which)
{
    bool changed = false;
    auto mirror = [&](CVkScrollBar* bar, int nativeBar) {
        if (!bar) return;
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(m_hWnd, nativeBar, &info);
        // The call stands left of the || so that it runs even when the other bar has already
        // reported a change.
        changed = bar->SetScrollInfo(&info) || changed;
    };
    // 0 selects the horizontal bar, 1 the vertical one and 3 both.
    if (which == 0 || which == 3) mirror(m_pHorizontal, SB_HORZ);
    if (which == 1 || which == 3) mirror(m_pVertical, SB_VERT);
    // The parent is told to lay out again only after a change. Without this test a layout that
    // resizes the list would post a nudge, which would start the next layout, without end.
    if (!changed || !m_hParent) return;
    RECT parent;
    ::GetClientRect(m_hParent, &parent);
    ::SendMessageW(m_hParent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(parent.right - parent.left, parent.bottom - parent.top));
}

// The list view scrolls by pixels, so three rows of 20 pixels become 60. Negative counts scroll
// up.
void CVkListCtrl::ScrollRows(int rows) { Scroll(CSize(0, rows * m_nRowHeight)); }

void CVkListCtrl::SetTopIndex(int index)
{
    const int count = GetItemCount();
    const int page = GetCountPerPage();
    // The target stops where the last page begins. With 100 rows and 20 per page, index 90 becomes
    // 80, and a list shorter than a page gives 0.
    const int target = index + page <= count ? index : std::max(0, count - page);
    ScrollRows(target - GetTopIndex());
}

void CVkListCtrl::SetRowHeight(int height)
{
    m_nRowHeight = height;
    CRect window;
    GetWindowRect(&window);
    WINDOWPOS pos;
    pos.hwnd = m_hWnd;
    pos.cx = window.Width();
    pos.cy = window.Height();
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // The message is sent without moving anything. It makes an owner-drawn list view ask for its
    // row height again through WM_MEASUREITEM.
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

int CVkListCtrl::GetColumnCount() const
{
    const HWND header = HWND(static_cast<std::uint32_t>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0)));
    return header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void CVkListCtrl::SetColumnsDefault(const char* text)
{
    // Columns beyond the present count or beyond MaxDefaultColumns keep a width of 0. Fields 80,
    // 120 and 60 for three columns give these widths with the order 0, 1, 2.
    std::fill(std::begin(m_defaultWidths), std::end(m_defaultWidths), 0);
    std::fill(std::begin(m_defaultOrder), std::end(m_defaultOrder), 0);
    const int columns = std::min(GetColumnCount(), MaxDefaultColumns);
    const char* at = text;
    for (int i = 0; i < columns; ++i) {
        char field[16];
        at = ReadBarSeparatedField(at, field);
        m_defaultWidths[i] = WidthOf(field);
        m_defaultOrder[i] = i;
    }
}

void CVkListCtrl::LoadColumnsDefaul()
{
    // All zeros means no defaults were stored, and applying them would hide the columns.
    if (std::none_of(std::begin(m_defaultWidths), std::end(m_defaultWidths), [](int w) { return w != 0; })) return;
    const int columns = std::min(GetColumnCount(), MaxDefaultColumns);
    for (int i = 0; i < columns; ++i) {
        LVCOLUMNW column;
        column.mask = LVCF_WIDTH;
        column.cx = m_defaultWidths[i];
        SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SetColumnOrderArray(columns, m_defaultOrder);
    // LVM_SETCOLUMNW is not among the messages routed to OnItemsChanged, so the bars have to be
    // nudged here.
    PostNudge();
}

void CVkListCtrl::OnSize(UINT type, int cx, int cy)
{
    // This is the mark from PostNudge. Returning here keeps it from reaching the default handler
    // and from posting another nudge.
    if (type == SIZE_MINIMIZED) {
        UpdateScrollBar(3);
        return;
    }
    m_nWidth = cx;
    m_nHeight = cy;
    Default();
    PostNudge();
}

void CVkListCtrl::OnEndScroll(NMHDR*, LRESULT* result)
{
    PostNudge();
    if (result) *result = 0;
}

LRESULT CVkListCtrl::OnItemsChanged(WPARAM, LPARAM)
{
    // The list view applies the change first, so the nudge finds the new scroll range.
    const LRESULT result = Default();
    PostNudge();
    return result;
}

LRESULT CVkListCtrl::OnEnsureVisible(WPARAM wParam, LPARAM lParam)
{
    const int item = static_cast<int>(wParam);
    const int page = GetCountPerPage();
    const int count = GetItemCount();
    // A nonzero lParam centres the item, otherwise it lands two rows below the top. With 20 rows
    // per page, item 50 starts the page at 30 + 10 = 40 or at 48.
    int start = item - (lParam ? page / 2 : 2);
    if (start + page > count) start = count - page;
    const int top = GetTopIndex();
    // A list shorter than a page makes start negative, and the view then goes back to row 0.
    ScrollRows(start < 0 ? -top : start - top);
    return 1;
}

void CVkListCtrl::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    // The default handler overwrites this rectangle with the client area, so the window's edges
    // are copied beforehand.
    const RECT window = params ? params->rgrc[0] : RECT {};
    Default();
    if (!params) return;
    RECT& client = params->rgrc[0];
    // The right and bottom margins are made equal to the left and top ones, which takes back the
    // strip of the native scroll bars. With the window at 0 to 200 and the client left at 1, the
    // client right becomes 199.
    client.right = window.right - (client.left - window.left);
    client.bottom = window.bottom - (client.top - window.top);
}

LRESULT CVkListCtrl::OnNcHitTest(CPoint)
{
    const LRESULT hit = Default();
    // The strip of the native bars now belongs to the client area, so hits there must count as
    // content.
    return hit == HTHSCROLL || hit == HTVSCROLL ? HTCLIENT : hit;
}

void CVkListCtrl::OnTimer(UINT_PTR id)
{
    Default();
    if (id == MirrorTimer) UpdateScrollBar(1);
}

void CVkListCtrl::OnKeyDown(UINT, UINT, UINT)
{
    // Taken before the key moves the selection, so that OnKeyUp can see a difference.
    m_nLastSelected = GetNextItem(-1, LVNI_SELECTED);
    Default();
}

void CVkListCtrl::OnKeyUp(UINT, UINT, UINT)
{
    Default();
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected != m_nLastSelected) {
        m_nLastSelected = selected;
        // A selection moved by the keyboard is reported as a click, so the parent can treat both
        // alike. An emptied or unfocused selection sends nothing.
        if (selected >= 0 && GetItemState(selected, LVIS_FOCUSED)) {
            NMITEMACTIVATE click;
            click.hdr.hwndFrom = m_hWnd;
            click.hdr.idFrom = static_cast<UINT_PTR>(m_nCtrlId);
            click.hdr.code = NM_CLICK;
            click.iItem = selected;
            ::SendMessageW(m_hParent, WM_NOTIFY, static_cast<WPARAM>(m_nCtrlId), reinterpret_cast<LPARAM>(&click));
        }
    }
    UpdateScrollBar(1);
}

bool CVkListCtrl::HitCell(CPoint point, int& item, int& subItem)
{
    LVHITTESTINFO hit;
    hit.pt = point;
    SubItemHitTest(&hit);
    const bool on = hit.iItem >= 0 && (hit.flags & LVHT_ONITEM);
    // Off any item both outputs are -1, and callers pass that on as "no cell".
    item = on ? hit.iItem : -1;
    subItem = on ? hit.iSubItem : -1;
    return on;
}

void CVkListCtrl::SendCell(UINT code, int item, int subItem, int flags, UINT_PTR id)
{
    VkListCellNotify record;
    record.hdr.hwndFrom = m_hWnd;
    // The wParam below carries the control id in all cases, while idFrom is 0 for hover records
    // and the control id for button records.
    record.hdr.idFrom = id;
    record.hdr.code = code;
    record.item = item;
    record.subItem = subItem;
    record.flags = flags;
    ::SendMessageW(m_hParent, WM_NOTIFY, static_cast<WPARAM>(m_nCtrlId), reinterpret_cast<LPARAM>(&record));
}

void CVkListCtrl::MoveOnCell(int item, int subItem, int flags)
{
    // Moves within one cell are dropped, so the parent hears about a hover once per cell entered.
    if (item == m_hoverItem && subItem == m_hoverSubItem) return;
    m_hoverItem = item;
    m_hoverSubItem = subItem;
    SendCell(HoverCode, item, subItem, flags, 0);
}

void CVkListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // Windows ends leave tracking once it has sent WM_MOUSELEAVE. The flag is cleared there, so
    // the next move asks for tracking again.
    if (!m_bMouseIn) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&track);
        m_bMouseIn = 1;
    }
    int item = -1, subItem = -1;
    HitCell(point, item, subItem);
    MoveOnCell(item, subItem, static_cast<int>(flags & 1));
    Default();
}

void CVkListCtrl::OnMouseLeave()
{
    m_bMouseIn = 0;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The cursor can still be over the rows when the leave message arrives, and then the cell
    // under it is reported instead of clearing the hover. The top strip of one row height counts
    // as outside.
    if (cursor.x >= 0 && cursor.x < m_nWidth && cursor.y >= m_nRowHeight && cursor.y < m_nHeight) {
        int item = -1, subItem = -1;
        HitCell(cursor, item, subItem);
        MoveOnCell(item, subItem, -1);
    } else if (m_hoverItem != -1 || m_hoverSubItem != -1) {
        m_hoverItem = m_hoverSubItem = -1;
        SendCell(HoverCode, -1, -1, -1, 0);
    }
    Default();
}

void CVkListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    int item = -1, subItem = -1;
    HitCell(point, item, subItem);
    // NM_LDOWN stands for both directions: flags is 1 here and 0 in OnLButtonUp. The forwarded
    // mouse message keeps the list's own client coordinates, not the parent's.
    SendCell(NM_LDOWN, item, subItem, 1, static_cast<UINT_PTR>(m_nCtrlId));
    ::SendMessageW(m_hParent, WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    Default();
}

void CVkListCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    int item = -1, subItem = -1;
    HitCell(point, item, subItem);
    SendCell(NM_LDOWN, item, subItem, 0, static_cast<UINT_PTR>(m_nCtrlId));
    ::SendMessageW(m_hParent, WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    Default();
}
