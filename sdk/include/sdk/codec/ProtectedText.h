// The protected form of remembered passwords and tokens: the text's UTF-16LE bytes sealed for
// the current user (platform::ProtectData) and written as Base64.
//
// Reading takes a value that does not open unchanged, so that passwords an earlier version
// stored in plain form stay readable; but a value that carries the sealed blob's mark and still
// does not open (its key is lost, or it was changed) reads as empty: it is never shown or sent
// as a password. Any thread.
#pragma once

#include <string>

namespace Veko::Utility {

// Empty for an empty text, and when the text cannot be sealed (nothing is stored in clear).
std::wstring ProtectText(const std::wstring& plain);
std::wstring UnprotectText(const std::wstring& stored);

}  // namespace Veko::Utility
