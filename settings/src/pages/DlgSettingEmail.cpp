#include "settings/pages/DlgSettingEmail.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingEmail::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
