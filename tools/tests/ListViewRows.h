// Report list views as the tests read and click them: a cell's text, and a row selected as the
// user's click selects it (with the click's notice to the list's parent when one is given).
#pragma once

#include <string>

#include "platform/commctrl.h"
#include "platform/commctrl_listview.h"
#include "platform/winuser.h"

namespace toolstest {

inline std::wstring ListCellText(HWND list, int row, int column = 0)
{
    wchar_t text[2048] {};
    LVITEMW item {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 2048;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

inline int ListRowCount(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// Selected, focused and the selection mark; `parent` gets NM_CLICK from control `id`.
inline void SelectListRow(HWND list, int row, HWND parent = HWND(), int id = 0)
{
    LVITEMW state {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, row);
    if (!parent) return;
    NMHDR click { list, static_cast<UINT_PTR>(id), NM_CLICK };
    ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&click));
}

}  // namespace toolstest
