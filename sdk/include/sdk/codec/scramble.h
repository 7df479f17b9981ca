// Text scrambling for stored password-like texts: obfuscation, not encryption. The key is kept
// beside the value, so anyone who reads both reads the text. Kept as it is because stored
// values must stay readable; users that store passwords protect them by other means.
//
// Each UTF-16 code unit is XORed with (key unit [i mod key length] + i), 16-bit arithmetic,
// and the units' UTF-16LE bytes are written as Base64. A character above U+FFFF scrambles as
// two units, as on Windows, so stored values stay byte-compatible.
#pragma once

#include <string>

namespace Veko::Utility {

// An empty key (or text) gives an empty text.
std::wstring ScrambleText(const wchar_t* text, int length, const wchar_t* key, int keyLength);
std::wstring UnscrambleText(const wchar_t* scrambled, int length, const wchar_t* key, int keyLength);

}  // namespace Veko::Utility
