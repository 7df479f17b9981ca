#include "settings/pages/DlgSettingInfoWin.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingInfoWin::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
