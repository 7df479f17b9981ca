// "replacehost.ini" beside the host program: section "hosts", keys "s1", "s2", ... that
// replace the fronts the host registered. Read by a reader of its own, as private-profile
// files are read: section and key names without regard to case, blanks around names and
// values dropped, one pair of enclosing quotes stripped, values cut at 255 bytes.
#pragma once

#include <string>
#include <vector>

namespace Veko::TraderApi {

// The folder of the running program (not of this library), without the closing "/"; empty
// when it cannot be read.
std::string ProgramFolder();

// The values of "s1", "s2", ... of section "hosts" of the file, up to the first key that is
// missing or empty. A missing file, or one holding no such section (a binary or UTF-16 file
// among them), gives none.
std::vector<std::string> ReadReplacementHosts(const std::string& path);

}  // namespace Veko::TraderApi
