// The control library's exported C functions that dress single controls in the theme's looks.
// UI thread only.
#pragma once

#include "controls/ControlsExport.h"

class CVkImageButton2;

extern "C" {
// Nothing without a button window. Otherwise splice drawing on for a non-zero `splice`, the
// button invalidated with erasing, then the state pictures "<entry>-..." of `group`. Always 0.
ZRCTRLS_API int VKUI_InitBtnWithImage2(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry, int splice);
}
