#include "settings/pages/DlgSettingPublic.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingPublic::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
