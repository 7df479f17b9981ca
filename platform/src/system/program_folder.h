// The running program's folder, for the module and process searches.
#pragma once

#include <string>

namespace platform::detail {

std::string ProgramFolderOfProcess();

}  // namespace platform::detail
