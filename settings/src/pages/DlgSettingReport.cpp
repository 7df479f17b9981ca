#include "settings/pages/DlgSettingReport.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingReport::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
