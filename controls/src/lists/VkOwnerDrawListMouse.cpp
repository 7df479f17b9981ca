// The owner-drawn list's mouse, scrolling, notifications and in-place editor.
#include <algorithm>
#include <cwchar>

#include "common/SdkNames.h"
#include "controls/CustomScrollBar.h"
#include "controls/VkOwnerDrawList.h"
#include "controls/VkSpin.h"
#include "lists/OwerDrawListComboBox.h"
#include "lists/OwerDrawListEdit.h"
#include "lists/OwnerDrawClicks.h"
#include "lists/OwnerDrawDefaults.h"
#include "lists/OwnerDrawListCore.h"
#include "platform/afx/afxctrls.h"
#include "platform/clock.h"
#include "platform/commctrl.h"
#include "platform/commctrl_listview.h"

namespace {

constexpr UINT SpinId = 7500;

POINT AsPoint(const OwnerDrawListCore::Hit& hit) { return { hit.column, hit.row }; }

bool Valid(POINT cell) { return cell.x >= 0 && cell.y >= 0; }

}  // namespace

void CVkOwnerDrawList::PostCode(int code)
{
    if (CWnd* parent = GetParent()) parent->PostMessage(OwnerDrawListMsg, code, reinterpret_cast<LPARAM>(this));
}

void CVkOwnerDrawList::SendCode(int code)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(OwnerDrawListMsg, code, reinterpret_cast<LPARAM>(this));
}

void CVkOwnerDrawList::Notify(UINT code, CWnd* to)
{
    if (!to) return;
    NMHDR header { m_hWnd, m_id, code };
    to->SendMessage(WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(&header));
}

void CVkOwnerDrawList::ToggleChecks(int x, int y)
{
    if (!m_core || m_core->HeadColumnFromPoint(x, y) == 0) {
        m_allChecked = !m_allChecked;
        std::fill(m_checks.begin(), m_checks.end(), m_allChecked);
    }
    if (!m_core) return;
    const auto hit = m_core->CellFromPoint(x, y);
    if (hit.column == 0 && hit.row >= 0) {
        EnsureCheckBit(hit.row);
        m_checks[hit.row] = !m_checks[hit.row];
        m_allChecked = false;
    }
}

void CVkOwnerDrawList::Press(char button, int x, int y)
{
    if (m_dropList.m_hWnd) m_dropList.ShowWindow(SW_HIDE);
    SetFocus();
    SetCapture();
    m_mouse = { x, y };
    if (m_checkColumn) ToggleChecks(x, y);
    if (!m_core) return;
    const int row = m_core->SelectRowAt(x, y);
    const POINT cell = AsPoint(m_core->CellFromPoint(x, y));
    if (row < 0) {
        PostCode(99);
    } else if (m_bOwnerDrawData) {
        PostCode(0);
        if (button == 'L' && Valid(cell)) {
            PressInteractiveCell(m_click, m_pfnCellMouse, m_core->body.dc, x, y, cell, m_core->CellRect(cell.x, cell.y),
                                 m_pUserData);
            m_nowDown = cell;
            PostCode(1);
        }
        Invalidate(TRUE);
    } else {
        OwnerDrawCell* stored = Valid(cell) ? CellAt(cell.y, cell.x) : nullptr;
        if (stored && stored->editable) {
            EndCombox();
            EndEdit();
            m_editCell = cell;
            OpenStoredCellEditor(*m_editor, *stored, m_core->titleHeight);
            PostCode(7);
            return;
        }
        PostCode(7);
    }
    EndCombox();
    EndEdit();
}

void CVkOwnerDrawList::Release(char button, int x, int y)
{
    ReleaseCapture();
    m_mouse = { -1, -1 };
    if (!m_core) return;
    const int column = m_core->HeadColumnFromPoint(x, y);
    if (column >= 0) {
        if (button == 'L' && !m_core->resizing) {
            m_lastHead = column;
            if (column < static_cast<int>(m_columns.size()) && m_columns[column].dropList == 1)
                SendTitleItemClick(m_hWnd, m_id, column, m_owner);
            else
                PostCode(3);
            if (ReleaseOverTitle(m_click)) Invalidate(TRUE);
        }
    } else {
        const POINT cell = AsPoint(m_core->CellFromPoint(x, y));
        m_nowDown = cell;
        bool clicked = false;
        const RECT r = Valid(cell) ? m_core->CellRect(cell.x, cell.y) : RECT {};
        if (ReleaseOverCell(m_click, m_pfnCellMouse, m_core->body.dc, x, y, cell, r, m_pUserData, clicked)) {
            if (clicked) SendCode(4);
            Invalidate(TRUE);
        }
    }
    m_core->EndColumnResize();
}

void CVkOwnerDrawList::Move(int x, int y)
{
    if (!m_core) return;
    if (m_core->TrackColumnResize(x, y, m_hWnd)) ScrollBar();
    NoteMove(m_rest, x, y);
    const POINT cell = AsPoint(m_core->CellFromPoint(x, y));
    if (cell.x != m_lastCell.x || cell.y != m_lastCell.y) {
        m_lastCell = cell;
        PostCode(5);
    }
}

void CVkOwnerDrawList::RestCheck() { AskRestTip(m_rest, m_pfnShowTip, m_hWnd, m_owner, m_core.get()); }

void CVkOwnerDrawList::ScrollTo(int position)
{
    if (m_vBar && m_vBar->m_hWnd) m_vBar->SetScrollPos(position);
    if (!m_core) return;
    m_core->vOffset = position;
    m_core->Paint();
}

void CVkOwnerDrawList::Wheel(int delta)
{
    if (!m_vBar || !m_vBar->m_hWnd || !m_vBar->IsWindowVisible() || !m_core) return;
    const int step = m_core->rowHeight;
    int position = m_vBar->GetPos();
    if (delta < 0)
        position = std::min(position + step, m_vBar->GetTotal() - m_vBar->GetOnePageCount());
    else if (delta > 0 && position > 0)
        position -= step;
    ScrollTo(std::max(0, position));
}

void CVkOwnerDrawList::VerticalScroll(int code, int position, HWND bar)
{
    if (bar && ::GetDlgCtrlID(bar) == static_cast<int>(SpinId)) return;
    const bool haveBar = m_vBar && m_vBar->m_hWnd;
    const int max = haveBar ? m_vBar->GetTotal() : 0;
    int now = haveBar ? m_vBar->GetPos() : 0;
    switch (code) {
    case SB_LINEUP: now = std::max(0, now - 1); break;
    case SB_LINEDOWN: now = std::min(max, now + 1); break;
    case SB_PAGEUP: now = std::max(0, now - (haveBar ? m_vBar->GetOnePageCount() : 0)); break;
    case SB_PAGEDOWN: now = std::min(max, now + (haveBar ? m_vBar->GetOnePageCount() : 0)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: now = (m_ownerDrawScroll || !haveBar) ? position : m_vBar->GetPos(); break;
    case SB_TOP: now = 0; break;
    case SB_BOTTOM: now = max; break;
    default: return;
    }
    ScrollTo(now);
}

void CVkOwnerDrawList::GoToLastPage()
{
    if (!m_core) return;
    const int last = (m_vBar && m_vBar->m_hWnd) ? m_vBar->GetTotal() - m_vBar->GetOnePageCount() : 0;
    m_core->vOffset = std::max(0, last);
    if (m_vBar && m_vBar->m_hWnd) m_vBar->SetScrollPos(m_core->vOffset);
    Invalidate(TRUE);
}

void CVkOwnerDrawList::DrawFrame(HBRUSH brush) { FrameInParent(m_hWnd, brush, static_cast<int>(2 * DpiFactorX())); }

void CVkOwnerDrawList::CornerFill()
{
    if (m_core) FillBarCorner(m_hWnd, m_dc, m_core->ContentHeight() + m_core->titleHeight, m_core->TotalColumnWidth());
}

// ---- Editing ----

void CVkOwnerDrawList::EndEdit()
{
    if (!m_editor->m_hWnd || !m_editor->IsWindowVisible()) return;
    if (m_bOwnerDrawData) {
        SendCode(2);
        m_editor->ShowWindow(SW_HIDE);
        m_editor->MoveWindow(0, 0, 0, 0);
        return;
    }
    wchar_t text[256] {};
    m_editor->GetWindowText(text, 256);
    if (Valid(m_editCell)) {
        OwnerDrawCell* cell = CellAt(m_editCell.y, m_editCell.x);
        if (cell && cell->editable) {
            std::wcsncpy(cell->text, text, 255);
            cell->text[255] = L'\0';
        }
    }
    SendCode(6);
    m_editor->ShowWindow(SW_HIDE);
}

void CVkOwnerDrawList::EndCombox()
{
    if (!m_combo->m_hWnd || !m_combo->IsWindowVisible()) return;
    if (m_bOwnerDrawData) {
        SendCode(20);
        m_combo->ShowWindow(SW_HIDE);
        return;
    }
    wchar_t text[256] {};
    m_combo->GetWindowText(text, 256);
    if (Valid(m_combo->m_cell)) {
        OwnerDrawCell* cell = CellAt(m_combo->m_cell.y, m_combo->m_cell.x);
        if (cell && cell->editable) {
            std::wcsncpy(cell->text, text, 255);
            cell->text[255] = L'\0';
        }
    }
    SendCode(60);
    m_combo->ShowWindow(SW_HIDE);
}

void CVkOwnerDrawList::HideEdit()
{
    if (!m_editor->m_hWnd || !m_editor->IsWindowVisible()) return;
    m_editor->ShowWindow(SW_HIDE);
    m_editor->MoveWindow(0, 0, 0, 0);
}

BOOL CVkOwnerDrawList::IsEditing() const { return m_editor->m_hWnd && m_editor->IsWindowVisible(); }

void CVkOwnerDrawList::OwerDrawShowEdit(POINT cell, const wchar_t* text, int dLeft, int dRight, int dTop,
                                        int dBottom)
{
    if (!m_core || !m_editor->m_hWnd) return;
    const RECT r = m_core->CellRect(cell.x, cell.y);
    const int left = r.left + dLeft, top = r.top + dTop;
    m_editor->MoveWindow(left, top, (r.right + dRight) - left, (r.bottom + dBottom) - top);
    m_editCell = cell;
    m_editor->SetWindowText(text ? text : L"");
    m_editor->ShowWindow(SW_SHOW);
    m_editor->SetFocus();
    m_editor->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    m_editor->SendMessage(EM_SCROLLCARET, 0, 0);
}

void CVkOwnerDrawList::OwerDrawShowCombox(POINT cell, const std::vector<std::wstring>& items, int dLeft, int dRight)
{
    if (!m_core || !m_combo->m_hWnd) return;
    const RECT r = m_core->CellRect(cell.x, cell.y);
    m_combo->ResetContent();
    for (const std::wstring& item : items) m_combo->AddString(item.c_str());
    m_combo->SetCurSel(0);
    const int left = r.left + dLeft;
    // The drop-down list keeps the chooser's own height; the closed box takes the row's.
    m_combo->MoveWindow(left, r.top, (r.right + dRight) - left, r.bottom - r.top);
    m_combo->ShowWindow(SW_SHOW);
    m_combo->m_cell = cell;
    // A release and a press at the cursor open the drop-down under it.
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
}

POINT CVkOwnerDrawList::GetComboxText(wchar_t* buffer, int max)
{
    if (buffer && max > 0 && m_combo->m_hWnd) m_combo->GetWindowText(buffer, max);
    return m_combo->m_cell;
}

POINT CVkOwnerDrawList::GetEditTxt(wchar_t* buffer, int max)
{
    if (buffer && max > 0 && m_editor->m_hWnd) m_editor->GetWindowText(buffer, max);
    return m_editCell;
}

void CVkOwnerDrawList::SetSpinEidt(bool on) { m_editor->m_spinMode = on ? 1 : 0; }

void CVkOwnerDrawList::SetEditTxt(wchar_t* value, int decimals, double step, bool allowNegative)
{
    CSpinSelfCtrl* spin = m_editor->Spin();
    if (!m_editor->m_hWnd || !m_editor->m_spinMode || !spin) return;
    spin->m_dValue = value ? std::wcstod(value, nullptr) : 0.0;
    spin->m_dStep = step;
    spin->m_bAllowMinus = allowNegative;
    wchar_t format[32] {};
    std::swprintf(format, 32, L"%%.%df", decimals);
    spin->m_strFormat = format;
}

POINT CVkOwnerDrawList::GetLastModify() const { return m_editCell; }
void CVkOwnerDrawList::InitLastModefy() { m_editCell = { -1, -1 }; }

// ---- State queries ----

POINT CVkOwnerDrawList::GetMousePoint() const { return m_mouse; }
POINT CVkOwnerDrawList::GetNowDownCell() const { return m_nowDown; }
int CVkOwnerDrawList::GetLastMouseDonwHead() const { return m_lastHead; }
POINT CVkOwnerDrawList::GetLastCellMouseOn() const { return m_lastCell; }
POINT CVkOwnerDrawList::GetCell(POINT point) { return m_core ? AsPoint(m_core->CellFromPoint(point.x, point.y)) : POINT { -1, -1 }; }
RECT CVkOwnerDrawList::GetCellRect(POINT cell) const { return m_core ? m_core->CellRect(cell.x, cell.y) : RECT {}; }
POINT CVkOwnerDrawList::GetXOffsetCell() const { return m_core ? m_core->hitOffset : POINT {}; }
int CVkOwnerDrawList::IsOnHead(POINT point) const { return m_core ? m_core->HeadColumnFromPoint(point.x, point.y) : 0; }
