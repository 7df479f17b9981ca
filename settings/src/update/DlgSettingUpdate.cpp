#include "settings/update/DlgSettingUpdate.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingUpdate::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
