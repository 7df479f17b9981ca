// The files of a storage database, "Index.sdb" and one "<file ID>.sdb" per unit, in one of two
// forms chosen by the database's local secret:
//   without a secret: the SDK's plain JSON file, bypassing the file cache;
//   with one: the value's compact JSON text in UTF-16LE under AES-128-CBC (zero vector, PKCS#7),
//   nothing else in the file. The key is the MD5 digest of the UTF-16LE bytes of
//   prefix + secret + built-in text.
// Every write goes to a temporary file in the same folder that is then renamed over the old
// one. Any thread may call; nothing here raises.
#pragma once

#include <memory>
#include <string>

#include "sdk/files/AesCipher.h"
#include "sdk/json/value.h"

namespace Veko::Platform {

// Null for a plain database.
using StorageCipher = std::shared_ptr<const Utility::AesCipher>;

// The key text's two fixed pieces are one setting, key "KeyParts" of section "Storage" in
// "Database.ini" of the configuration folder: 11 ASCII letters followed by 8 printable ASCII
// characters. Missing or malformed, the built-in texts hold, since stored files depend on them.
// They are not secrets: the caller's secret protects the files. Never logged.
std::wstring StorageKeyText(const std::wstring& secret);
// Null for an empty secret.
StorageCipher MakeStorageCipher(const std::wstring& secret);

enum class StorageRead {
    Missing,  // no such file
    Damaged,  // unreadable, does not decrypt or does not parse
    Read,
};

StorageRead ReadStorageFile(const std::wstring& path, const StorageCipher& cipher, Json::Value& value);
// False when nothing was written; the old file is then left as it was.
bool WriteStorageFile(const std::wstring& path, const Json::Value& value, const StorageCipher& cipher);
// True when the file is gone, also when it never existed.
bool DeleteStorageFile(const std::wstring& path);

}  // namespace Veko::Platform
