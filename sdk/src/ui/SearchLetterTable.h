// The search-letter texts: each is an upper-case initial followed by Chinese characters whose
// reading begins with it, ordered by initial. A character's first text wins.
#pragma once

#include <array>

namespace Veko::Utility {

extern const std::array<const wchar_t*, 270> SearchLetterTexts;

}  // namespace Veko::Utility
