#include "settings/pages/DlgSettingStatusbar.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingStatusbar::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
