// Secrets protected for the current user, in place of Windows' data protection
// (CryptProtectData / CryptUnprotectData).
//
// A blob is AES-256-GCM under a key file that only the user can read ("protect.key", mode
// 0600, in the user's configuration folder), made on first use. A blob that was changed,
// cut, or made under another key fails cleanly. Thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool ProtectData(std::string_view plain, std::string& blob);
bool UnprotectData(std::string_view blob, std::string& plain);

// Tests keep their key elsewhere; an empty folder goes back to the user's configuration folder.
void SetProtectionKeyFolder(const std::string& folder);

}  // namespace platform
