// The interpreter's module search path.
#pragma once

#include <string>

namespace Veko::Python {

// Appends the folder (UTF-8; backslashes become slashes) to sys.path as a text, never spliced
// into code; a folder that does not exist is reported ("无法访问的目录:%s\n") and not added.
// The caller holds the GIL.
void AddSysPath(const std::string& folder);

}  // namespace Veko::Python
