#include "market/universe_file.h"

namespace sim::market {

std::optional<Universe> LoadUniverseFile(const std::string& path, std::string* error)
{
    // The JSON reader is not part of the build yet.
    if (error)
        *error = "universe files are not read yet (" + path + ")";
    return std::nullopt;
}

}  // namespace sim::market
