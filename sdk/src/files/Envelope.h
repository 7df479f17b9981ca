// The encrypted file envelope: AES-128-CBC, zero vector, PKCS#7 padding, keyed by the MD5
// digest of the key text in UTF-16LE. Shared by the JSON files and the XML readers.
#pragma once

#include <string>

#include "sdk/files/AesCipher.h"

namespace Veko::Utility {

AesCipher CipherForKeyText(const std::wstring& keyText);
// The plaintext bytes; false (and `plain` empty) when the envelope does not decrypt.
bool OpenEnvelope(const std::string& cipher, const std::wstring& keyText, std::string& plain);
// Reads an encrypted file and decodes its UTF-16LE plaintext; false when the file cannot be
// read (or is larger than kMaxJsonFileBytes) or does not decrypt. Each copy is freed when
// the next is made.
bool OpenEnvelopeFile(const std::wstring& path, const std::wstring& keyText, std::wstring& text);
// False when the cipher refuses the input.
bool SealEnvelope(const std::string& plain, const std::wstring& keyText, std::string& cipher);

}  // namespace Veko::Utility
