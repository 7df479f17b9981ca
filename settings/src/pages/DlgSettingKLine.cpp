#include "settings/pages/DlgSettingKLine.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingKLine::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
