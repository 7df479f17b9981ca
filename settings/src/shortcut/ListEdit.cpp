#include "settings/shortcut/ListEdit.h"

#include "platform/winuser_controls.h"
#include "settings/shortcut/DlgSettingShortCutListCtrl.h"

namespace zrconfig {

BOOL CListEdit::Make(CDlgSettingShortCutListCtrl* list)
{
    m_list = list;
    const RECT none {};
    return Create(WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | ES_AUTOHSCROLL, none, list, EditorId);
}

LRESULT CListEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KILLFOCUS && m_list) m_list->CloseEditor();
    return CEdit::WindowProc(message, wParam, lParam);
}

}  // namespace zrconfig
