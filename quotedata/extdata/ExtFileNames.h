// Names that come from outside (data kinds, server file lists) and become file names.
#pragma once

#include <string>

namespace Veko {

// True when the name stays in its folder: not empty, no separator, no drive, no "..", no NUL.
bool IsPlainFileName(const std::wstring& name);

}  // namespace Veko
