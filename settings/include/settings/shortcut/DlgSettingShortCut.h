// CDlgSettingShortCut: the page "快捷键设置" of the common root. It shows the key assignments of
// a shortcut scheme of the shortcut service, key shortcuts first ("快捷键"), then the smart
// keyboard's search keys ("智能键盘搜索键"), and lets the user pick the scheme and, in
// "自定义方案" only, capture new keys in place. A scheme change takes effect in the service at
// once; the save stores the custom keys through the service (which posts 10000855 and reloads
// them) and the scheme name as "快捷键方案".
//
// Without the shortcut service the list stays empty and nothing can be edited.
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/windlg.h"
#include "sdk/component/ShortcutSvcI.h"
#include "settings/dialog/SettingsPage.h"
#include "settings/shortcut/DlgSettingShortCutListCtrl.h"

namespace zrconfig {

inline constexpr const wchar_t* SystemScheme = L"系统方案";
inline constexpr const wchar_t* SpareScheme = L"备用方案";
inline constexpr const wchar_t* CustomScheme = L"自定义方案";
inline constexpr const wchar_t* ShortcutKind = L"快捷键";
inline constexpr const wchar_t* SearchKeyKind = L"智能键盘搜索键";

class CDlgSettingShortCut : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12001;
    static constexpr int SchemeListId = 12056;
    static constexpr int ListId = 12015;

    CDlgSettingShortCut() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();

    // The scheme to show, handed in before the window exists ("DefaultShortCut").
    void SetSchemeName(const std::wstring& name) { m_schemeName = name; }
    const std::wstring& SchemeName() const { return m_schemeName; }

    void OnOK() override;
    void RestoreDefaults() override;
    BOOL PreTranslateMessage(MSG* message) override;

    CDlgSettingShortCutListCtrl& List() { return m_list; }
    const Veko::Interface::ShortcutList& Shortcuts() const { return m_shortcuts; }
    const Veko::Interface::ShortcutList& SearchKeys() const { return m_searchKeys; }
    bool ReadOnly() const;
    bool HasService() const;

    // The list's questions: whether the row is a search key's, its key text, the conflict test.
    bool IsSearchRow(int row) const;
    std::wstring RowText(int row) const;
    bool Conflicts(const std::wstring& text, int row) const;
    void ShowConflict(const std::wstring& text) const;
    const std::wstring& OldText() const { return m_oldText; }
    int CapturedRow() const { return m_capturedRow; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Fill();
    void ChangeScheme();
    void Store(bool postAfterOptions);
    bool CaptureKey(const MSG& message);
    bool CaptureShortcut(int row, const MSG& message);
    bool CaptureSearchKey(int row, const MSG& message);
    Veko::Interface::ShortcutItem* ItemOfRow(int row);

    std::wstring m_schemeName;
    std::wstring m_quickHideKey;
    Veko::Interface::ShortcutList m_shortcuts;
    Veko::Interface::ShortcutList m_searchKeys;
    std::wstring m_oldText;
    int m_capturedRow { -1 };
    CDlgSettingShortCutListCtrl m_list;
};

}  // namespace zrconfig
