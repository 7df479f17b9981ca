#include "settings/pages/DlgSettingTick.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingTick::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
