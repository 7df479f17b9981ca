#include "sdk/codec/md5.h"

// The low-level digest is deprecated in favour of EVP, which is what is slow here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace Veko::Utility {

std::array<std::uint8_t, 16> Md5Digest(const std::uint8_t* bytes, std::size_t length)
{
    std::array<std::uint8_t, 16> digest {};
    static const std::uint8_t kNothing = 0;
    // The digest functions themselves: EVP_Digest makes and frees a context and its provider
    // state for every digest, several times the cost of hashing the short texts digested here
    // (trade plan ids are checked on every order's road).
    MD5(bytes ? bytes : &kNothing, length, digest.data());
    return digest;
}

std::string Md5Hex(const std::uint8_t* bytes, std::size_t length)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(32);
    for (std::uint8_t b : Md5Digest(bytes, length)) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

}  // namespace Veko::Utility
