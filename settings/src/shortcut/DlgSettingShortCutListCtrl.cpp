#include "settings/shortcut/DlgSettingShortCutListCtrl.h"

#include "platform/commctrl.h"
#include "platform/winuser_controls.h"
#include "sdk/util/TextFormat.h"
#include "settings/shortcut/DlgSettingShortCut.h"

namespace zrconfig {

void CDlgSettingShortCutListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    ModifyStyle(LVS_EDITLABELS, LVS_SHOWSELALWAYS);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES);
    m_editor.Make(this);
}

bool CDlgSettingShortCutListCtrl::Editing() const
{
    return m_editor.GetSafeHwnd() && (m_editor.GetStyle() & WS_VISIBLE);
}

void CDlgSettingShortCutListCtrl::OpenEditor(int row)
{
    if (!m_page || m_page->ReadOnly() || !m_page->HasService()) return;
    m_editor.ShowWindow(SW_HIDE);
    m_row = row;
    m_column = 1;
    if (row < 0 || row >= GetItemCount()) return;
    const std::wstring text = GetItemText(row, 1).GetString();
    if (ToUpperAscii(text) == L"ESC") return;
    CRect cell;
    if (!GetSubItemRect(row, 1, LVIR_LABEL, cell)) return;
    m_editor.MoveWindow(&cell);
    m_editor.SetWindowText(text.c_str());
    m_editor.SendMessage(EM_SETSEL, 0, -1);
    m_editor.ShowWindow(SW_SHOW);
    m_editor.SetFocus();
}

void CDlgSettingShortCutListCtrl::SetEditorText(const std::wstring& text)
{
    m_editor.SetWindowText(text.c_str());
    m_editor.SendMessage(EM_SETSEL, text.size(), text.size());
}

void CDlgSettingShortCutListCtrl::CloseEditor()
{
    if (m_closing || !Editing()) return;
    m_closing = true;
    CString typed;
    m_editor.GetWindowText(typed);
    std::wstring text = typed.GetString();
    if (!text.empty() && m_page && m_row == m_page->CapturedRow() && m_page->Conflicts(text, m_row)) {
        m_page->ShowConflict(text);
        text = m_page->OldText();
    }
    if (m_column == 1 && m_row >= 0 && m_row < GetItemCount() && !text.empty()) {
        if (m_page && m_page->IsSearchRow(m_row)) text = ToUpperAscii(text);
        SetItemText(m_row, 1, text.c_str());
    }
    m_editor.ShowWindow(SW_HIDE);
    m_closing = false;
}

void CDlgSettingShortCutListCtrl::OnLeftClick(POINT at)
{
    if (!m_page || m_page->ReadOnly()) return;
    m_editor.ShowWindow(SW_HIDE);
    LVHITTESTINFO hit {};
    hit.pt = at;
    SubItemHitTest(&hit);
    m_row = hit.iItem;
    m_column = hit.iSubItem;
    if (hit.iItem >= 0 && hit.iSubItem == 1) OpenEditor(hit.iItem);
}

LRESULT CDlgSettingShortCutListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLeftClick(POINT { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) });
        return 0;
    case WM_LBUTTONDBLCLK: return 0;
    default: break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

}  // namespace zrconfig
