// CDlgSettingTrend: the time-sharing page "分时图" of the function root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingTrend : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12003;

    CDlgSettingTrend() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
