#include "settings/colors/DlgSetColor.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSetColor::Template() { return PageTemplate(TemplateId); }

}  // namespace zrconfig
