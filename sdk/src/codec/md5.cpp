#include "sdk/codec/md5.h"

#include <openssl/evp.h>

namespace Veko::Utility {

std::array<std::uint8_t, 16> Md5Digest(const std::uint8_t* bytes, std::size_t length)
{
    std::array<std::uint8_t, 16> digest {};
    unsigned int size = 0;
    static const std::uint8_t kNothing = 0;
    // Fetched once: EVP_md5() looks the algorithm up in the provider store on every digest,
    // under its lock. Kept for the process.
    static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_Digest(bytes ? bytes : &kNothing, length, digest.data(), &size, md5 ? md5 : EVP_md5(), nullptr);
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
