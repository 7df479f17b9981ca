#include "settings/shortcut/DlgSettingShortCut.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingShortCut::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
