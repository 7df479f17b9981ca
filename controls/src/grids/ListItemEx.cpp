#include "controls/ListItemEx.h"

#include "platform/afx/afxcmn.h"

namespace {

// The per-row state machine both generations share. Each event answers whether the row is
// kept here; rows outside the table and lists without a window are left alone.
int* RowWord(std::vector<int>& states, CListCtrl* list, int row)
{
    if (!list || row < 0 || row >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(row)];
}

void RedrawRow(CListCtrl* list, int row)
{
    if (list->GetSafeHwnd()) list->RedrawItems(row, row);
}

// Sets or clears `bits`, flips `flip`; repaints when asked always or when the word changed.
void Change(std::vector<int>& states, CListCtrl* list, int row, int set, int clear, int flip, bool always)
{
    int* word = RowWord(states, list, row);
    if (!word) return;
    const int before = *word;
    *word = ((before | set) & ~clear) ^ flip;
    if (always || *word != before) RedrawRow(list, row);
}

int StateOf(std::vector<int>& states, int row)
{
    return row >= 0 && row < static_cast<int>(states.size()) ? states[static_cast<size_t>(row)] : 0;
}

void DrawCellText(CDC* dc, CRect* rect, const wchar_t* text, UINT format)
{
    if (!dc || !rect || !text) return;
    dc->DrawText(text, -1, rect, format);
}

constexpr int Pressed = CListItemCtrl::Pressed;
constexpr int Toggled = CListItemCtrl::Toggled;
constexpr int Hot = CListItemCtrl::Hot;

}  // namespace

// ---- First generation ----

int CListItemEx::OnMouseMove(int, int, const CPoint&) { return 0; }
int CListItemEx::OnLButtonDown(int, int, const CPoint&) { return 0; }
int CListItemEx::OnLButtonUp(int, int, const CPoint&) { return 0; }
int CListItemEx::OnMouseLeave(int, int, const CPoint&) { return 0; }
void CListItemEx::Release() { delete this; }
void CListItemEx::Draw(CDC* dc, CRect* rect, int, int, const wchar_t* text, UINT format)
{
    DrawCellText(dc, rect, text, format);
}
int CListItemEx::GetState(int, int) { return 0; }
int CListItemEx::GetText(int, int, CString&) { return 0; }

int CListItemCtrl::OnMouseMove(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, Hot, 0, 0, false);
    return 1;
}
int CListItemCtrl::OnLButtonDown(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, Pressed, 0, 0, true);
    return 1;
}
int CListItemCtrl::OnLButtonUp(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, 0, Pressed, Toggled, true);
    return 1;
}
int CListItemCtrl::OnMouseLeave(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, 0, Pressed | Hot, 0, false);
    return 0;
}
int CListItemCtrl::GetState(int row, int) { return StateOf(m_states, row); }

// ---- Second generation ----

void CListItemEx2::Release() { delete this; }
int CListItemEx2::GetState(int, int) { return 0; }
int CListItemEx2::GetText(int, int, CString&) { return 0; }
int CListItemEx2::OnLButtonUp(int, int, const CPoint&) { return 0; }
int CListItemEx2::OnMouseLeave(int, int, const CPoint&) { return 0; }
int CListItemEx2::OnMouseMove(int, int, const CPoint&) { return 0; }
int CListItemEx2::OnLButtonDown(int, int, const CPoint&) { return 0; }
void CListItemEx2::Draw(CDC* dc, CRect* rect, int, int, const wchar_t* text, UINT format)
{
    DrawCellText(dc, rect, text, format);
}

int CListItemCtrl2::GetState(int row, int) { return StateOf(m_states, row); }
int CListItemCtrl2::OnLButtonUp(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, 0, Pressed, Toggled, true);
    return 1;
}
int CListItemCtrl2::OnMouseLeave(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, 0, Pressed | Hot, 0, false);
    return 0;
}
int CListItemCtrl2::OnMouseMove(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, Hot, 0, 0, false);
    return 1;
}
int CListItemCtrl2::OnLButtonDown(int row, int, const CPoint&)
{
    Change(m_states, m_pList, row, Pressed, 0, 0, true);
    return 1;
}
