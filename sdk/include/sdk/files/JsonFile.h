// JSON files, plain or encrypted, chosen by an option map:
//   "Secret"      encrypted; the key text is the secret prefix, the value, the secret suffix
//   "LocalSecret" encrypted; the key text is the value itself ("Secret" wins when both are given)
//   "NoFileCache" a plain file is read and written directly, not through the file cache
// An option present with an empty value still counts.
//
// Encrypted file: the whole file is the AES-128-CBC ciphertext (zero vector, PKCS#7 padding, no
// header) of the value's indented JSON text in UTF-16LE; the key is the MD5 digest of the key
// text in UTF-16LE. Plain file: the indented text in UTF-8; a byte-order mark is skipped on
// reading and none is written.
//
// Nothing here raises; any thread may call. Rewrites go through a temporary file and a rename.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

namespace Veko::Utility {

using JsonFileOptions = std::map<std::wstring, std::wstring>;

// The file's value, or null when it is missing, unreadable, does not decrypt or does not parse.
Json::Value ReadJsonFile(const std::wstring& path, const JsonFileOptions& options);
// False when the file is missing, cannot be opened, does not decrypt or does not parse.
// An encrypted file replaces `value` by what ReadJsonFile gives (null on failure). A plain
// file is parsed into `value` in place: a missing file leaves it as it was, a text that does
// not parse leaves what the reader built.
bool LoadJsonFile(Json::Value& value, const std::wstring& path, const JsonFileOptions& options);
// True when the file was written.
bool WriteJsonFile(const std::wstring& path, const Json::Value& value, const JsonFileOptions& options);

bool EncryptJsonFile(const Json::Value& value, const std::wstring& path, const std::wstring& keyText);
Json::Value DecryptJsonFile(const std::wstring& path, const std::wstring& keyText);

// The key text of a "Secret" option: prefix + secret + suffix. The two built-in parts are one
// setting, key "KeyParts" of section "Secret" in "JsonFile.ini" of the configuration folder:
// the 8-letter prefix followed by the 27-character text. Missing or malformed, the built-in
// values hold, so that existing files stay readable. Never logged.
std::wstring SecretKeyText(const std::wstring& secret);

}  // namespace Veko::Utility
