// CDlgSettingKLine: the K-line page "K线图" of the function root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingKLine : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12000;

    CDlgSettingKLine() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
