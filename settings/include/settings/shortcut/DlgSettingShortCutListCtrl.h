// CDlgSettingShortCutListCtrl: the shortcut page's list of entries (function, key text, kind),
// subclassed from the template's list view. A left click on a key cell opens the in-place
// editor there, except in the read-only schemes and on a row whose key is "Esc"; the list does
// no click processing of its own, so rows are never selected; a double click does nothing.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxcmn.h"
#include "settings/shortcut/ListEdit.h"

namespace zrconfig {

class CDlgSettingShortCut;

class CDlgSettingShortCutListCtrl : public CListCtrl {
public:
    void SetPage(CDlgSettingShortCut* page) { m_page = page; }
    void SetSchemeName(const std::wstring& scheme) { m_scheme = scheme; }
    const std::wstring& SchemeName() const { return m_scheme; }

    CListEdit& Editor() { return m_editor; }
    bool Editing() const;
    int EditedRow() const { return m_row; }
    int EditedColumn() const { return m_column; }
    // Opens the editor over the key cell of `row` (what a left click there does).
    void OpenEditor(int row);
    // Commits the editor's text (after the conflict check) and hides it.
    void CloseEditor();
    // Puts a text into the editor with its caret at the end.
    void SetEditorText(const std::wstring& text);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnLeftClick(POINT at);

    CDlgSettingShortCut* m_page { nullptr };
    std::wstring m_scheme;
    CListEdit m_editor;
    int m_row { -1 };
    int m_column { -1 };
    bool m_closing { false };
};

}  // namespace zrconfig
