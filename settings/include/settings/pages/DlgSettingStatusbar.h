// CDlgSettingStatusbar: the status-bar page "状态栏设置" of the common root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingStatusbar : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12010;

    CDlgSettingStatusbar() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
