// The trade password a cloud binding carries: the account's stored password ("58", scrambled
// under its number "249") in clear, encrypted under the server's key (Base64 of the DER form of a
// PKCS#1 RSAPublicKey, at least 2048 bits) with PKCS#1 v1.5 padding, as Base64. Any thread.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace zrcloud {

// Empty when the key does not read or the encryption fails.
std::wstring EncryptedTradePassword(const std::wstring& publicKey, const Json::Value& accountOptions);

}  // namespace zrcloud
