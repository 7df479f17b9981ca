// How the first-generation theme store reads its images and fonts from the current theme; its
// core set and its lazily loaded sets share them. Internal to the library.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace zrctrls {

// The image or icon of the entry in the skin group "交易"; null when missing or unreadable.
HBITMAP LoadSkinBitmap(const std::wstring& name);
HICON LoadSkinIcon(const std::wstring& name);
// Fills `description` from the entry when the theme has it (else keeps it) and creates the
// font from it, unscaled.
HFONT CreateThemeFont(LOGFONTW& description, const wchar_t* name);

}  // namespace zrctrls
