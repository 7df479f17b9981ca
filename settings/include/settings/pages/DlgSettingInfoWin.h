// CDlgSettingInfoWin: the information-window page "信息窗口" of the function root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingInfoWin : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12009;

    CDlgSettingInfoWin() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();
};

}  // namespace zrconfig
