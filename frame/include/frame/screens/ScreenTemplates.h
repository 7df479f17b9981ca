// The dialog templates of the screens: 20017 (screen window) and 20020 (screen merge). The
// frame's template table registers them with the library's resources.
#pragma once

#include <vector>

namespace platform {
class DialogTemplate;
}

std::vector<platform::DialogTemplate> ScreenDialogTemplates();
