// CDlgSetColor: the colour scheme page "颜色设置" of the common root. It holds no options yet: an empty page on its template, so
// that the page tree is complete.
#pragma once

#include "platform/windlg.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSetColor : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 101;

    CDlgSetColor() : CSettingsPage(TemplateId) {}

    static platform::DialogTemplate Template();

    // The step the dialog asks for when it opens the page from "设置显示颜色和线型".
    void ModeFourStep() {}
};

}  // namespace zrconfig
