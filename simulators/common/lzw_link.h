// The simulators compress LZW fragments with the project's one LZW encoder, which lives in
// the codec library beside this one. This is the single place that calls it.
#pragma once

#include <string>
#include <string_view>

namespace sim {

// False when no encoder is linked in.
bool LzwCompress(std::string_view in, std::string& out);

}  // namespace sim
