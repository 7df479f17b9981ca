// CDlgSettingReport: the quote-list page "报价窗口" of the function root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingReport : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12008;

    CDlgSettingReport() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
