// The picture of a captcha: its digits drawn in a small block font on a light ground, with a
// few lines across, as PNG bytes. A reader sees the digits; the tests read them from `cloud
// captcha` instead.
#pragma once

#include <cstdint>
#include <string>

namespace sim::cloud {

// PNG bytes of `digits` (characters other than 0-9 are left blank); empty when encoding fails.
std::string CaptchaPicture(const std::string& digits, std::uint32_t noiseSeed);

}  // namespace sim::cloud
