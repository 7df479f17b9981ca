// CDlgSettingUpdate: the update and start-up page "系统设置" of the common root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingUpdate : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12007;

    CDlgSettingUpdate() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
