// The tab strip's mouse handling, activation, sheet dragging, pop-up menus and keyboard cursor.
#include <algorithm>
#include <cstdlib>

#include "common/ControlWindow.h"
#include "controls/CustomScrollBar.h"
#include "controls/CustomTab.h"
#include "platform/winmenu.h"

namespace {

// Return the command, no notification, vertical, bottom aligned.
constexpr UINT MenuFlags = 0x1E0;
// A press counts as a drag once the pointer is more than this many pixels from the press point in
// x or y: with a press at x 50, 60 is still a click and 61 starts the drag.
constexpr int DragStart = 10;
constexpr DWORD TabHoverMs = 500;

// Maps a menu name to the type number by its first character alone, so these characters must agree
// with the names TypeName returns for painting. An empty or unknown name gives 0.
int CustomTabMouseTypeOfName(const std::wstring& name)
{
    if (name.empty()) return 0;
    return name[0] == L'传' ? 1 : name[0] == L'常' ? 2 : name[0] == L'层' ? 3 : 0;
}

}  // namespace

// ---- Hit tests ----

bool CCustomTab::HitSheet(int index, POINT point) const
{
    // Sheets scrolled off before m_begin keep their place in m_sheets but must not take hits.
    if (!IsValid(index) || index < m_begin) return false;
    const RECT& r = m_sheets[index].rect;
    // The first visible sheet has a straight left edge; the others lean. With left 100, right 180
    // and slant 10, a later sheet spans x 110 to 190 at the top and 100 to 180 at the bottom.
    const int x0 = index == m_begin ? r.left : r.left + m_slant;
    const POINT shape[4] = { { x0, r.top }, { r.right + m_slant, r.top }, { r.right, r.bottom }, { r.left, r.bottom } };
    const HRGN region = ::CreatePolygonRgn(shape, 4, ALTERNATE);
    const bool hit = ::PtInRegion(region, point.x, point.y) != FALSE;
    ::DeleteObject(region);
    return hit;
}

// Looks at x alone, ignoring y and the slant, so a drag that strays above or below the strip still
// finds a sheet. Both edges count, so on a shared edge the earlier sheet wins.
int CCustomTab::FindPointInSheet(POINT point) const
{
    for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i) {
        const RECT& r = m_sheets[i].rect;
        if (r.left <= point.x && point.x <= r.right) return i;
    }
    return -1;
}

// Keeps m_drop, the position where a dragged sheet would land, and repaints so that the insertion
// line follows. A point that is neither on a sheet nor past the last one leaves m_drop as it was.
void CCustomTab::CheckMoveTabSheet(POINT point)
{
    const int found = FindPointInSheet(point);
    if (found >= 0) {
        if (found == m_drop) return;
        m_drop = found;
        ReDraw(FALSE);
        return;
    }
    // Past the last sheet the drop position is the sheet count, one beyond the last index: with 4
    // sheets it becomes 4, meaning behind all of them.
    if (!m_sheets.empty() && point.x > m_sheets.back().rect.right) {
        m_drop = GetTabSheetCount();
        ReDraw(FALSE);
    }
}

// ---- Sub-sheet query ----

bool CCustomTab::HasSubTab(int index) const
{
    if (!IsValid(index) || !m_hWnd) return false;
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return false;
    // The receiver writes its answer through this pointer before the call returns. If nobody
    // answers it stays 0, and just the exact value 1 counts as yes.
    int answer = 0;
    const auto name = reinterpret_cast<WPARAM>(m_sheets[index].name.c_str());
    if (m_msgFn) {
        m_msgFn(m_msgData, m_controlId, CTN_HASSUBTAB, name, reinterpret_cast<LPARAM>(&answer));
    } else {
        const HWND grandParent = ::GetParent(parent);
        if (!grandParent) return false;
        ::SendMessageW(grandParent, CTN_HASSUBTAB, name, reinterpret_cast<LPARAM>(&answer));
    }
    return answer == 1;
}

// ---- Pop-up menus ----

int CCustomTab::TrackMenu(HMENU menu, POINT screen)
{
    // The call blocks until the menu closes and then returns the chosen id, or 0 when it is
    // cancelled. That is why the menu can be destroyed right after it; callers hand over ownership
    // of the handle.
    const int chosen = static_cast<int>(::TrackPopupMenuEx(menu, MenuFlags, screen.x, screen.y, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    return chosen;
}

// Shared by the sheet and sub-sheet menus. Returns the zero-based index of the pick, or -1 on
// cancel; ids start at 1 because 0 already means that nothing was chosen.
int CCustomTab::PickClipped(const std::vector<TabSheetInfo>& items, int clipLeft, POINT point)
{
    // From the first item that reaches under the button to the last; ids are index + 1.
    const HMENU menu = ::CreatePopupMenu();
    bool listing = false;
    for (size_t i = 0; i < items.size(); ++i) {
        // Once one item crosses clipLeft the flag stays set, so the items after it are listed
        // without being tested. If sheet 3 is the first to cross, the menu holds ids 4 and up.
        listing = listing || items[i].rect.right > clipLeft;
        if (listing) ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), items[i].name.c_str());
    }
    ::ClientToScreen(m_hWnd, &point);
    const int chosen = TrackMenu(menu, point);
    return chosen > 0 && chosen <= static_cast<int>(items.size()) ? chosen - 1 : -1;
}

void CCustomTab::ShowSheetMenu(POINT point)
{
    const int chosen = PickClipped(m_sheets, m_ellipsis.left, point);
    if (chosen < 0) return;
    SetActiveTabSheet(chosen, ActiveByCursor);
    ReDraw(FALSE);
}

void CCustomTab::ShowSubSheetMenu(POINT point)
{
    const int chosen = PickClipped(m_SubTabSheets, m_subEllipsis.left, point);
    if (chosen < 0) return;
    SetActiveTabSheet2(chosen);
    ReDraw(FALSE);
}

void CCustomTab::ShowTypeMenu()
{
    const HMENU menu = ::CreatePopupMenu();
    for (size_t i = 0; i < m_typeNames.size(); ++i) {
        // The current type is ticked by mapping each name back to its number, so a name that maps
        // to 0 is ticked while m_type is 0.
        const UINT checked = CustomTabMouseTypeOfName(m_typeNames[i]) == m_type ? MF_CHECKED : MF_UNCHECKED;
        ::AppendMenuW(menu, MF_STRING | checked, static_cast<UINT_PTR>(i + 1), m_typeNames[i].c_str());
    }
    POINT origin { m_client.left, m_client.top };
    ::ClientToScreen(m_hWnd, &origin);
    const int chosen = TrackMenu(menu, origin);
    if (chosen <= 0 || chosen > static_cast<int>(m_typeNames.size())) return;
    ChangeTabType(m_typeNames[chosen - 1]);
}

// ---- Mouse ----

void CCustomTab::OnLButtonDown(UINT, CPoint point)
{
    // Recorded before any hit test, because OnMouseMove measures the drag distance from this
    // point. The tests below run in order of priority: a button lying over a sheet takes the
    // click.
    m_pressPoint = point;
    if (m_arrowsShown && ::PtInRect(&m_firstArrow, point)) {
        StepBack();
    } else if (m_arrowsShown && ::PtInRect(&m_secondArrow, point)) {
        ChangeBeginTabSheet(true);
    } else if (m_showAdd && ::PtInRect(&m_addButton, point)) {
        NMAddSheet record {};
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        record.x = screen.x;
        record.y = screen.y;
        Notify(CTN_ADDSHEET, &record.hdr, false);
    } else if (m_showAdd && ::PtInRect(&m_ellipsis, point)) {
        ShowSheetMenu(point);
    } else if (m_subRow > 0 && ::PtInRect(&m_subEllipsis, point)) {
        ShowSubSheetMenu(point);
    } else if (m_typeLabelWidth > 0 && point.x >= m_client.left && point.x < m_client.left + m_typeLabelWidth &&
               point.y >= m_client.top + m_subRow && point.y < m_client.bottom) {
        ShowTypeMenu();
    } else {
        int hit = -1;
        for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i)
            if (HitSheet(i, point)) hit = i;  // a later sheet lies on top
        if (hit >= 0) PressSheet(hit);
    }
    Default();
}

// Shows the new active sheet at once and arms a drag, but leaves the full activation to
// OnLButtonUp, which calls SetActiveTabSheet after a possible move.
void CCustomTab::PressSheet(int index)
{
    m_pressed = true;
    // Capture keeps the moves and the button-up coming when the pointer leaves the window during a
    // drag.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ::SetCapture(m_hWnd);
    if (m_moveEnabled) {
        m_dragging = true;
        m_dragSource = index;
    }
    // Has to run before m_active changes, since it compares against the old sheet. Going to
    // another sheet starts again at its first sub-sheet.
    if (index != m_active && m_subRow > 0) m_ActiveTabSheet2 = 0;
    m_active = index;
    if (m_hover == index) m_hover = -1;
    // Selection is reported to the parent when the button comes up.
    if (m_selFn && m_selData) m_selFn(m_selData, index);
    ReDraw(FALSE);
}

void CCustomTab::OnLButtonUp(UINT, CPoint point)
{
    m_pressPoint = POINT {};
    // Sub-sheets react on release and do not depend on m_pressed, which PressSheet sets for main
    // sheets alone.
    if (m_subRow > 0) {
        for (int i = 0; i < GetSubTabSheetCount(); ++i) {
            if (!::PtInRect(&m_SubTabSheets[i].rect, point)) continue;
            SetActiveTabSheet2(i);
            break;
        }
    }
    if (m_pressed) {
        m_pressed = false;
        if (m_dragStarted) {
            m_dragStarted = false;
            SendToParent(CTN_DRAGEND, static_cast<WPARAM>(m_moveEnabled ? m_dragSource : -1));
            ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
        }
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (m_moveEnabled && m_dragging) {
            // Takes the drop position from the release point, so it is right even if no move
            // message came just before. A press without a drag passes through here too.
            CheckMoveTabSheet(point);
            m_dragging = false;
            const int source = m_dragSource;
            const int drop = m_drop;
            const int moved = MoveTabSheet(source, drop);
            // A negative result means nothing was moved, so neither the layout nor the parent is
            // touched. Otherwise the moved sheet stays active under its new index.
            if (moved >= 0) {
                m_active = moved;
                GetPartRect();
                NMSheetMoved record {};
                record.source = source;
                record.drop = drop;
                Notify(CTN_SHEETMOVED, &record.hdr, true);
            }
            m_dragSource = -1;
            m_drop = -1;
        }
        SetActiveTabSheet(m_active, ActiveByCursor);
        ReDraw(FALSE);
    }
    Default();
}

void CCustomTab::OnMouseMove(UINT nFlags, CPoint point)
{
    // m_tracking keeps the request from being repeated on each move. OnMouseHover and OnMouseLeave
    // clear it, so the next move asks again.
    if (!m_tracking && zrctrls::TrackLeave(m_hWnd, TabHoverMs)) m_tracking = true;
    if (m_pressed) {
        if (m_moveEnabled && m_dragging) {
            // Each move message beyond an edge of the tab area scrolls the strip. This comes
            // before CheckMoveTabSheet so that the drop position is looked up in the scrolled
            // layout.
            if (point.x < m_tabArea.left && m_begin > 0)
                StepBack();
            else if (point.x > m_tabArea.right)
                ChangeBeginTabSheet(true);
            CheckMoveTabSheet(point);
        }
        if (std::abs(point.x - m_pressPoint.x) > DragStart || std::abs(point.y - m_pressPoint.y) > DragStart) {
            m_dragStarted = true;
            ::SetCursor(m_dragCursor ? HCURSOR(m_dragCursor) : ::LoadCursorW(HINSTANCE(), IDC_HAND));
        } else {
            // Coming back near the press point takes the drag start back, so a release there sends
            // no CTN_DRAGEND.
            m_dragStarted = false;
            ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
        }
    } else if (::PtInRect(&m_tabArea, point)) {
        HoverAt(point);
    } else {
        ClearHover();
    }

    NMMouse record {};
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    record.flags = nFlags;
    record.x = screen.x;
    record.y = screen.y;
    Notify(CTN_MOUSEMOVE, &record.hdr, true);
    Default();
}

void CCustomTab::HoverAt(POINT point)
{
    int found = -1;
    for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i) {
        const RECT& r = m_sheets[i].rect;
        // Sheets that do not fit wholly inside the tab area take no hover, and the search ends at
        // the first of them.
        if (r.left < m_tabArea.left || r.right > m_tabArea.right) break;
        if (!HitSheet(i, point)) continue;
        found = i;
        if (m_hoverSub != -1) {
            m_hoverSub = -1;
            ReDraw(TRUE);
        }
        break;
    }
    if (found != m_hover) {
        const int old = m_hover;
        // The active sheet is not recorded as hovered; -1 is stored instead, so painting has one
        // clear look for it. The old index is saved first so that its hover look can be painted
        // away.
        m_hover = found == m_active ? -1 : found;
        ReDrawSheet(old, FALSE);
        ReDrawSheet(m_hover, FALSE);
    }
    for (int i = 0; i < GetSubTabSheetCount(); ++i) {
        if (!::PtInRect(&m_SubTabSheets[i].rect, point)) continue;
        if (m_hoverSub != i) {
            m_hoverSub = i;
            ReDraw(FALSE);
        }
        break;
    }
}

void CCustomTab::ClearHover()
{
    if (m_hover != -1) {
        const int old = m_hover;
        m_hover = -1;
        ReDrawSheet(old, FALSE);
    }
    if (m_hoverSub != -1) {
        m_hoverSub = -1;
        ReDraw(TRUE);
    }
}

void CCustomTab::OnMouseHover(UINT nFlags, CPoint point)
{
    m_tracking = false;
    NMMouse record {};
    record.flags = nFlags;
    record.x = point.x;
    record.y = point.y;
    Notify(CTN_MOUSEHOVER, &record.hdr, false);
    Default();
}

void CCustomTab::OnMouseLeave()
{
    m_tracking = false;
    ClearHover();
    Default();
}

void CCustomTab::OnRButtonDown(UINT, CPoint point)
{
    NMSheetRClick record {};
    // A right click beside the sheets is reported as well, with index -1, so the receiver must
    // check the index before using it.
    record.index = -1;
    for (int i = std::max(m_begin, 0); i < GetTabSheetCount(); ++i) {
        if (!HitSheet(i, point)) continue;
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        record.index = i;
        record.x = screen.x;
        record.y = screen.y;
        break;
    }
    Notify(CTN_SHEETRCLICK, &record.hdr, false);
    Default();
}

// ---- Activation ----

void CCustomTab::SetActiveTabSheet(int index, bool byCursor)
{
    SetActiveTabSheet(index, byCursor ? ActiveByCursor : ActiveKeepSub);
}

void CCustomTab::SetActiveTabSheet(int index, ActiveType type)
{
    if (!IsValid(index)) return;
    m_active = index;
    if (m_hover == index) m_hover = -1;

    NMSheetSelected record {};
    record.index = index;
    record.type = m_type;
    // Decides which sub-sheet goes into the notification. Type 3 reports the current one. Type 2
    // does so from ActiveKeepSub upwards, so the order of the ActiveType values matters here.
    if (m_type == 3 || (m_type == 2 && type >= ActiveKeepSub)) {
        record.sub = m_ActiveTabSheet2;
    } else if (m_type == 2) {
        // The positions are filled in by DrawTabSheetTrapezium while painting, so a sheet without
        // a painted arrow has no entry and reports 0.
        const auto arrow = m_arrowPositions.find(index);
        if (arrow == m_arrowPositions.end()) {
            record.sub = 0;
        } else if (type == ActiveSubArrow) {
            record.sub = 1;
        } else {
            POINT cursor {};
            ::GetCursorPos(&cursor);
            if (m_hWnd) ::ScreenToClient(m_hWnd, &cursor);
            // A click at or right of the arrow means the sub-tab part: with the arrow at x 167, a
            // cursor at 167 reports 1, while 166 reports the current sub-sheet.
            record.sub = cursor.x >= arrow->second ? 1 : m_ActiveTabSheet2;
        }
    }
    Notify(CTN_SHEETSELECTED, &record.hdr, true);

    // The parent is asked about sub-sheets after it has heard of the selection. It then gets the
    // height needed: with a row height of 24, 48 with sub-sheets and 24 without.
    if (m_type == 3) {
        if (HasSubTab(index)) {
            m_subRow = m_SubRowHeight;
            SendToParent(LayerHeightMsg, static_cast<WPARAM>(2 * m_SubRowHeight));
        } else {
            m_subRow = 0;
            SendToParent(LayerHeightMsg, static_cast<WPARAM>(m_SubRowHeight));
        }
    }
    ClearFocusTabSheet();
    ReDraw(FALSE);
}

void CCustomTab::SetActiveTabSheet2(int sub)
{
    // Type 2 merely stores the value, without a range check, notification or repaint. Type 3
    // accepts existing sub-sheets and notifies when the choice changes.
    if (m_type == 2) {
        m_ActiveTabSheet2 = sub;
        return;
    }
    if (m_type != 3 || sub < 0 || sub >= GetSubTabSheetCount()) return;
    if (sub == m_ActiveTabSheet2) {
        ClearFocusTabSheet();
        return;
    }
    m_ActiveTabSheet2 = sub;
    NMSheetSelected record {};
    // Index -1 tells the receiver that a sub-sheet was picked and not a main sheet.
    record.index = -1;
    record.type = m_type;
    record.sub = sub;
    Notify(CTN_SHEETSELECTED, &record.hdr, false);
    ClearFocusTabSheet();
    ReDraw(FALSE);
}

// ---- Keyboard cursor ----

void CCustomTab::MoveFocusTabSheet(int delta)
{
    if (m_focusLevel == -1) m_focusLevel = 0;
    // Without a cursor yet, movement starts from the active item of the current row; level 1 is
    // the sub-row, level 0 the main row.
    if (m_focusSheet == -1) m_focusSheet = m_focusLevel == 1 ? m_ActiveTabSheet2 : m_active;
    const int count = m_focusLevel == 1 ? GetSubTabSheetCount() : GetTabSheetCount();
    // Stops at both ends without wrapping: with 5 sheets, moving on from index 4 stays at 4. The
    // outer max also turns the -1 of an empty row into 0.
    m_focusSheet = std::max(std::min(m_focusSheet + delta, count - 1), 0);
    ReDraw(FALSE);
}

void CCustomTab::SwitchFocusLevel()
{
    if (m_SubTabSheets.empty()) return;
    m_focusLevel = m_focusLevel == 1 ? 0 : 1;
    m_focusSheet = m_focusLevel == 1 ? m_ActiveTabSheet2 : m_active;
    ReDraw(FALSE);
}

void CCustomTab::ClearFocusTabSheet()
{
    // -1 stands for no keyboard cursor, which IsFocus tests. The level is kept, unless
    // adjustFocusLevel finds that the sub-row has no sheets left.
    m_focusSheet = -1;
    adjustFocusLevel();
    ReDraw(FALSE);
}

void CCustomTab::adjustFocusLevel()
{
    if (m_focusLevel == 1 && m_SubTabSheets.empty()) m_focusLevel = 0;
}

bool CCustomTab::IsFocus() const
{
    return m_focusSheet != -1;
}
