// Checking a typed password against its stored scrambled form, and counting wrong entries.
// Shared by every dialog that re-checks or unlocks with the trade password.
#pragma once

#include <string_view>

#include "sdk/json/value.h"

namespace Veko::Utility {

// True when `typed` scrambled under `key` equals `stored`. False when any of the three is
// empty, so a missing key or stored value never lets "" equal "". The comparison takes time
// that depends on the lengths only, and the scrambled copy is wiped.
bool ScrambledEquals(std::wstring_view typed, std::wstring_view key, std::wstring_view stored);

// An account's options: "58" is `typed` scrambled under "249" (both texts; false otherwise).
bool ScrambledOptionsMatch(std::wstring_view typed, const Json::Value& options);

// The next count after `stored` wrong entries: a count below 1 starts again at 1; the largest
// count stays.
int NextFailureCount(int stored);

}  // namespace Veko::Utility
