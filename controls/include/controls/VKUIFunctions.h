// The control library's exported C functions that dress single controls in the theme's looks.
// UI thread only.
#pragma once

#include "controls/ControlsExport.h"

class CVKColorButton;
class CVkImageButton2;

extern "C" {
// Nothing without a button window. Otherwise splice drawing on for a non-zero `splice`, the
// button invalidated with erasing, then the state pictures "<entry>-..." of `group`. Always 0.
ZRCTRLS_API int VKUI_InitBtnWithImage2(CVkImageButton2* button, const wchar_t* group, const wchar_t* entry, int splice);
// The common fixed look: text RGB(50, 50, 50), face RGB(244, 244, 244) with derived hover and
// pressed shades, a border of RGB(50, 50, 50); repainted. Nothing for a null button.
ZRCTRLS_API void VKUI_UpdateCommonBtnFixColor(CVKColorButton* button);
}
