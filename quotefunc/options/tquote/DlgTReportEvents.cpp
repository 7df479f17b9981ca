// The three grids as one table: a selection, a scroll or a wheel turn in one is copied to the
// others, keys page and move through the call grid, a heading click sorts, column widths and
// places follow from one outer grid to the other, and a hovered price shows it can be clicked.
#include "options/tquote/DlgTReport.h"

#include "platform/afx/afxwin.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {
namespace {

// Maps a control id to the grid index used across the dialog. An unknown id gives -1, and
// OnGridNotify stops when Grid returns null for the index.
int GridIndexOf(UINT_PTR id)
{
    switch (id) {
    case TQuoteCallGridId: return TQuoteCallGrid;
    case TQuoteStrikeGridId: return TQuoteStrikeGrid;
    case TQuotePutGridId: return TQuotePutGrid;
    default: return -1;
    }
}

}  // namespace

// Handles the notifications of the three grids. Moving one grid from code can raise the same
// notification again, so rowSyncGuard is set around such moves and notifications that arrive
// meanwhile are dropped. Without it the grids would keep answering each other.
void CDlgTReport::OnGridNotify(const NMHDR* header)
{
    const int index = GridIndexOf(header->idFrom);
    CCustomGrid* source = Grid(index);
    if (!source) return;
    // The grids other than the sender that have a window, so that a selection or scroll isn't
    // written back to where it came from.
    const auto others = [&] {
        std::vector<CCustomGrid*> out;
        for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid })
            if (grid != source && grid->GetSafeHwnd()) out.push_back(grid);
        return out;
    };
    // Brings the other two grids to the first visible row and active row of the given one. The
    // keyboard and wheel cases call it after moving a single grid; it compares first, so a grid
    // already in place isn't touched.
    const auto followActiveRow = [&](CCustomGrid& from) {
        int row = 0, column = 0;
        if (!from.GetActiveCell(row, column)) return;
        rowSyncGuard = true;
        for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid }) {
            if (grid == &from || !grid->GetSafeHwnd()) continue;
            if (grid->GetBeginRow() != from.GetBeginRow()) grid->SetBeginRow(from.GetBeginRow());
            int own = -1, ownColumn = -1;
            grid->GetActiveCell(own, ownColumn);
            if (own != row) grid->SetActiveCellEx(row, 0);
        }
        rowSyncGuard = false;
    };
    switch (header->code) {
    case CGN_ACTIVECELLCHANGED: {
        if (rowSyncGuard) return;
        const auto* pair = reinterpret_cast<const NMCGPAIR*>(header);
        rowSyncGuard = true;
        // {previous row, new row}
        for (CCustomGrid* grid : others()) {
            int row = -1, column = -1;
            grid->GetActiveCell(row, column);
            if (row != pair->second) grid->SetActiveCellEx(pair->second, 0);
        }
        rowSyncGuard = false;
        // Called after the guard is released and the grids agree, since it reads the active cell
        // of the side in use, which may not be the sender.
        TrackActiveContract(false);
        return;
    }
    case CGN_BEGINROWCHANGED: {
        if (rowSyncGuard) return;
        const auto* quad = reinterpret_cast<const NMCGQUAD*>(header);
        rowSyncGuard = true;
        for (CCustomGrid* grid : others()) {
            grid->SetBeginRow(quad->second);
            grid->Redraw(FALSE);
        }
        rowSyncGuard = false;
        return;
    }
    case CGN_SCROLLBARCLICKED: {
        const auto* pair = reinterpret_cast<const NMCGPAIR*>(header);
        // Phase 0 is the press on the bar and suspends row redraws; a later phase ends the
        // suspension and draws the grids once. A release without a press before it does nothing.
        if (pair->second == 0) {
            rowRedrawSuspended = true;
        } else if (rowRedrawSuspended) {
            rowRedrawSuspended = false;
            RedrawGrids();
        }
        return;
    }
    case CGN_KEYUP:
        // Ends the suspension that the paging and arrow keys start, so a key held down leads to
        // one full redraw on release.
        if (rowRedrawSuspended) {
            rowRedrawSuspended = false;
            RedrawGrids();
        }
        return;
    case CGN_MOUSEWHEEL: {
        const auto* quad = reinterpret_cast<const NMCGQUAD*>(header);
        // The wheel makes the grid under it the side in use before TrackActiveContract reads it.
        // On the strike grid this leaves no side, so the contract becomes the default key.
        activeGrid = index;
        // With the wheel moving active rows the grid moved its own already.
        if (MouseWheelAction != 0) source->ChangePage(quad->second > 0 ? 1 : 0, false);
        followActiveRow(*source);
        TrackActiveContract(false);
        return;
    }
    case CGN_KEYDOWN: {
        const auto* triple = reinterpret_cast<const NMCGTRIPLE*>(header);
        switch (triple->first) {
        case VK_RETURN: OpenContract(); return;
        case VK_PRIOR:
        case VK_NEXT:
            // Paging and row keys suspend redraws until the key is released, and they move the
            // call grid whichever grid had the key. followActiveRow below then carries the move to
            // the others.
            rowRedrawSuspended = true;
            callGrid.ChangePage(triple->first == VK_PRIOR ? 1 : 0, false);
            break;
        case VK_UP:
        case VK_DOWN:
            rowRedrawSuspended = true;
            callGrid.ChangeActiveRowOneRow(triple->first == VK_UP ? 1 : 0);
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // Left acts only when the put side is in use and Right only when the call side is, so
            // a key pressed toward the side already in use changes nothing.
            if (activeGrid == (triple->first == VK_LEFT ? TQuotePutGrid : TQuoteCallGrid)) {
                activeGrid = triple->first == VK_LEFT ? TQuoteCallGrid : TQuotePutGrid;
                // The row stays where it is, so the two outer grids are redrawn here to show the
                // change of side, and the contract switches between the call and the put of one
                // strike.
                callGrid.Redraw(FALSE);
                putGrid.Redraw(FALSE);
                TrackActiveContract(false);
            }
            return;
        default: return;
        }
        followActiveRow(callGrid);
        TrackActiveContract(false);
        return;
    }
    case CGN_CELLCLICK: {
        const auto* click = reinterpret_cast<const NMCGCLICK*>(header);
        clickedRow = click->row;
        clickedColumn = click->col;
        if (click->button == 1) clickedGrid = index;
        // A click on a strike keeps the side in use, so the contract still comes from the call or
        // put grid chosen before.
        if (index != TQuoteStrikeGrid) activeGrid = index;
        // Has to come before the branches below, because OpenContract acts on activeContract.
        TrackActiveContract(false);
        const int fixed = source->GetFixedRows();
        // With one fixed row, a single click on row 0 is a heading click and on row 1 a price
        // click, while a double click on row 1 opens the contract. Row -1 matches none of the
        // three. The strike grid takes heading clicks and double clicks but no price click.
        if (click->button == 0 && click->doubleClick == 0 && click->row >= 0 && click->row < fixed)
            OnHeadingClick(index, click->col);
        else if (click->button == 0 && click->doubleClick == 1 && click->row >= fixed)
            OpenContract();
        else if (click->button == 0 && click->doubleClick == 0 && click->row >= fixed && index != TQuoteStrikeGrid)
            OnPriceClick(index, click->row, click->col);
        if (const HWND parent = ::GetParent(GetSafeHwnd()))
            ::SendMessageW(parent, TQuoteActivateMsg, 0, static_cast<LPARAM>(static_cast<std::uint32_t>(GetSafeHwnd())));
        return;
    }
    case CGN_COLRESIZED: {
        if (index == TQuoteStrikeGrid) return;
        const auto* pair = reinterpret_cast<const NMCGPAIR*>(header);
        if (pair->first < 0 || pair->first >= static_cast<int>(columnLayout.entries.size()) || charCell.cx <= 0) return;
        // Widths are kept in character cells, not pixels, so they follow a change of font: 150
        // pixels with a cell of 10 are stored as 15. The test above keeps the index in range and
        // the divisor above zero.
        columnLayout.entries[static_cast<std::size_t>(pair->first)].width = static_cast<double>(pair->second) / charCell.cx;
        CCustomGrid& other = index == TQuoteCallGrid ? putGrid : callGrid;
        if (other.GetSafeHwnd()) {
            other.SetColWidth(pair->first, pair->second);
            other.Redraw(FALSE);
        }
        return;
    }
    case CGN_COLMOVED: {
        if (index == TQuoteStrikeGrid) return;
        const auto* pair = reinterpret_cast<const NMCGPAIR*>(header);
        // The layout is changed first, because the loop below reads the widths in their new order.
        // Both outer grids share this one layout.
        columnLayout.MoveColumn(pair->first, pair->second);
        CCustomGrid& other = index == TQuoteCallGrid ? putGrid : callGrid;
        for (int i = 0; i < static_cast<int>(columnLayout.entries.size()) && i < other.GetCols(); ++i)
            other.SetColWidth(i, static_cast<int>(charCell.cx * columnLayout.GetColumnWidth(i)));
        other.Redraw(FALSE);
        return;
    }
    case CGN_MOUSEMOVE: {
        if (index == TQuoteStrikeGrid) return;
        const auto* move = reinterpret_cast<const NMCGMOVE*>(header);
        POINT& hover = index == TQuoteCallGrid ? hoverCall : hoverPut;
        const POINT before = hover;
        // The point holds a grid cell, not pixels: x is the row and y the column. The old cell is
        // kept in before so it can be repainted without its hover look.
        hover = { move->row, move->col };
        const int id = columnLayout.GetColumnID(move->col);
        // The hand is shown only over rows below the headings, in columns with id 5 or 6, and when
        // ordering by click is on. The id is looked up from the position, so the test still holds
        // after columns are moved.
        if (EnablePointOrder && move->row >= source->GetFixedRows() && (id == 5 || id == 6)) {
            if (before.x >= 0 && before.y >= 0) source->RedrawCell(before.x, before.y, 0);
            source->RedrawCell(move->row, move->col, 0);
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        } else if (before.x >= 0 && before.y >= 0 && (before.x != hover.x || before.y != hover.y)) {
            source->RedrawCell(before.x, before.y, 0);
        }
        return;
    }
    default: return;
    }
}

// Acts on the contract the last selection left in activeContract; a negative MarketID means there
// is none. If other windows in the owner's group accept the activity, nothing is opened. Without
// the activity service the peer list stays empty and doesn't hold the command back.
void CDlgTReport::OpenContract()
{
    if (activeContract.MarketID < 0) return;
    const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    Veko::Interface::ActivityMgrSvcI::WindowList peers;
    if (activities) activities->GetGroupAcceptors(peers, activities->FindAcceptorGroup(owner), owner);
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions || !DoubleClickOpensChart || !peers.empty()) return;
    instructions->Execute(L"CycleCW", {}, { { L"CallLater", L"true" } });
}

// Makes the underlying itself the active contract. The next TrackActiveContract compares the
// selected option with that key, so returning to the same option counts as a change and is
// announced again.
void CDlgTReport::OnHeaderDoubleClick(POINT point)
{
    if (!::PtInRect(&headerRect, point)) return;
    activeContract = underlyingItem.key;
    if (activeContract.MarketID < 0) return;
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"CycleCW", {}, { { L"CallLater", L"true" } });
}

BOOL CDlgTReport::PreTranslateMessage(MSG* message)
{
    if (!message) return FALSE;
    const bool key = message->message == WM_KEYDOWN || message->message == WM_KEYUP;
    if (message->hwnd == GetSafeHwnd() && key && message->wParam != VK_ESCAPE) {
        SendMessage(WM_KEYDOWN, message->wParam, message->lParam);
        return TRUE;
    }
    // The grids see their messages before CDialog does, as its dialog navigation would otherwise
    // take keys such as the arrows and Enter. Escape sent to the dialog itself still reaches
    // CDialog.
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid })
        if (grid->GetSafeHwnd() && message->hwnd == grid->GetSafeHwnd()) return grid->PreTranslateMessage(message);
    return CDialog::PreTranslateMessage(message);
}

}  // namespace zrfunc
