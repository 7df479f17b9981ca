// Files a simulator writes into an installation (`--install-root`): whole files through a
// temporary name, so a reader never sees half a file, and, when asked, each file it replaces
// with different bytes kept under a free backup name first.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// A folder and its parents.
bool MakeFolders(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Moves a file about to be replaced by different bytes to the first free name of NAME.bak,
// NAME.bak.1, NAME.bak.2, ..., so no earlier copy is lost.
bool KeepReplaced(const std::string& path, const std::string& bytes, std::string* error);
// Writes each (path, bytes) in order; false with `error` naming the file that failed.
bool WriteInstallFiles(const std::vector<std::pair<std::string, std::string>>& files, bool keepReplaced,
                       std::string* error);
// An installation's files are the user's: a folder that holds Cfg/ already is written only
// with `force`.
bool MayWriteInstallRoot(const std::string& root, bool force, std::string& error);

}  // namespace sim
