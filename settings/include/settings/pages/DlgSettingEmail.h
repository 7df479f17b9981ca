// CDlgSettingEmail: the indicator e-mail page, which the common root constructs but lists no row for. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingEmail : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 11023;

    CDlgSettingEmail() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
