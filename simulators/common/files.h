// Files the simulators write into an installation: folders made on the way, whole files
// through a temporary name, replaced files kept.
#pragma once

#include <optional>
#include <string>

namespace sim {

// Every folder of the path; false when one cannot be made.
bool MakeFolders(const std::string& path);
// Through a temporary name, so a reader never sees half a file; false with `error` set.
bool WriteFile(const std::string& path, const std::string& bytes, std::string* error);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadExisting(const std::string& path);
// Moves a file about to be replaced by different bytes to the first free name of NAME.bak,
// NAME.bak.1, NAME.bak.2, ..., so no earlier copy is lost.
bool KeepReplaced(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace sim
