// The file of a theme picture as it can be opened: the theme names its skin folder from the
// program folder, whatever the current folder is.
#pragma once

#include <string>

namespace zrtools {

// Empty when the theme has no such picture.
std::wstring SkinFileOnDisk(const wchar_t* group, const wchar_t* name);

}  // namespace zrtools
