// Look helpers of the styled lists and headers. Internal to the library.
#pragma once

#include "platform/afx/afxwin.h"

namespace zrctrls {

// n times the horizontal display factor, rounded half away from zero.
int ScaledRound(double n);

// Replaces `font` with the theme font "通用文字字体", its height display-scaled; false, the
// font left as it was, when the theme has no such font.
bool MakeThemeTextFont(CFont& font);

}  // namespace zrctrls
