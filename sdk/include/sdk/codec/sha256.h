// SHA-256 digests (over OpenSSL), written in the header so that a library of its own, such as
// the trade-API stand-in, takes it without the SDK.
#pragma once

#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace Veko::Utility {

// The digest of the bytes as 64 lower-case hexadecimal digits.
inline std::string Sha256Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const char kNothing = 0;
    EVP_Digest(bytes.empty() ? &kNothing : bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (unsigned int i = 0; i < size; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}

}  // namespace Veko::Utility
