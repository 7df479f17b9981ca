// CDlgSettingTick: the tick-chart page "闪电图" of the function root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingTick : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12022;

    CDlgSettingTick() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
