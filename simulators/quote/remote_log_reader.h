// What the quote server does with an uploaded remote log record (type 194): field 3 holds the
// logger's 16-byte key wrapped with the operator's RSA public key, field 2 the record body,
// both in Base64; an enciphered body is AES-128-CBC with the logger's fixed vector, led by the
// number of zero bytes that pad it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/body_fields.h"

namespace sim::quote {

// The shipped private key of the operator (PEM), read from the source tree.
std::string RemoteLogPrivateKeyPem(const std::string& sourceDir);

// The logger's key from field 3; nullopt when it cannot be unwrapped.
std::optional<std::string> UnwrapRemoteLogKey(const BodyFields& fields, const std::string& privateKeyPem);

// The plain record body of fields 2 and 3; nullopt when the key or the body cannot be read.
std::optional<std::string> ReadRemoteLogBody(const BodyFields& fields, const std::string& privateKeyPem,
                                             bool enciphered, const std::array<std::uint8_t, 16>& iv);

}  // namespace sim::quote
