#include "settings/pages/DlgSettingTrend.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingTrend::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
