// CDlgSettingPublic: the common page "公共参数" of the function root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingPublic : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12011;

    CDlgSettingPublic() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
