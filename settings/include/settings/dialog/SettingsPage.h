// CSettingsPage: what every page of the settings dialog shares. A page is a child dialog of
// its own template, a member of one of the two page containers and so constructed with the
// settings dialog (it loads its values then); its window is created on first show. The
// container calls OnOK when the dialog's OK saves, RestoreDefaults for "恢复默认" while the page
// is visible, and (the function container only) CheckSettings before the saves.
//
// The common look: text in the pop-up dialogs' text colour, edits on the edit background and
// everything else on the page background of the second-generation controls.
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxwin.h"

namespace zrconfig {

class CSettingsPage : public CDialogEx {
public:
    explicit CSettingsPage(UINT templateId) : CDialogEx(templateId, nullptr), m_templateId(templateId) {}

    UINT TemplateId() const { return m_templateId; }

    // Saves what the page changed; a page without options stores nothing.
    void OnOK() override {}
    // Takes the shipped defaults into the controls; nothing is stored until OnOK.
    virtual void RestoreDefaults() {}
    // False keeps the settings dialog open; the page has told the user why.
    virtual bool CheckSettings() { return true; }

protected:
    // Escape is the settings dialog's: a page never ends itself on it.
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    // The Enter key's presses that reach the page window itself are dropped.
    bool m_swallowEnter { false };

private:
    UINT m_templateId;
};

}  // namespace zrconfig
