// CDlgSettingShortCut: the shortcut-key page "快捷键设置" of the common root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include <string>

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingShortCut : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12001;

    CDlgSettingShortCut() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();

    // The scheme to show, handed in before the window exists ("DefaultShortCut").
    void SetSchemeName(const std::wstring& name) { m_schemeName = name; }
    const std::wstring& SchemeName() const { return m_schemeName; }

private:
    std::wstring m_schemeName;
};

}  // namespace zrconfig
