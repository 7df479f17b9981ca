// Reads a universe from a JSON file; a fault names the field.
#pragma once

#include <optional>
#include <string>

#include "market/universe.h"

namespace sim::market {

std::optional<Universe> LoadUniverseFile(const std::string& path, std::string* error);

}  // namespace sim::market
