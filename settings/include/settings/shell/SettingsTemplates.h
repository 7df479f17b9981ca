// The dialog templates of the settings component, in dialog units of the "宋体" 11 point
// font. RegisterSettingsTemplates enters every one once among the library's own resources, so
// that the dialogs and pages are made from their template ids.
#pragma once

#include "platform/windlg.h"
#include "platform/wintypes.h"

namespace zrconfig {

inline constexpr short PageWidth = 322;
inline constexpr short PageHeight = 271;

// A child page without controls, 322 x 271.
platform::DialogTemplate PageTemplate(UINT id);
// A page container: a child dialog without controls.
platform::DialogTemplate ContainerTemplate(UINT id);
// The child style and font every page template starts from.
platform::DialogTemplate ChildTemplate(UINT id, short cx, short cy);

void RegisterSettingsTemplates();

}  // namespace zrconfig
