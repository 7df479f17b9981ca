// CListEdit: the shortcut list's in-place key editor, an edit over a cell of column 1. Losing
// the focus closes it (the list commits the text); the keys it receives are captured by the
// shortcut page before it sees them.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxwin.h"

namespace zrconfig {

class CDlgSettingShortCutListCtrl;

class CListEdit : public CEdit {
public:
    static constexpr UINT EditorId = 1001;

    BOOL Make(CDlgSettingShortCutListCtrl* list);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CDlgSettingShortCutListCtrl* m_list { nullptr };
};

}  // namespace zrconfig
