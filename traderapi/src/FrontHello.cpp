#include "FrontHello.h"

#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <cstring>

namespace Veko::TraderApi {

namespace {

constexpr char kHelloTag[] = "VKTT1";
constexpr std::size_t kHelloTagLength = 5;
constexpr std::size_t kKeyBlockSize = 48;
constexpr std::size_t kRsaBlockSize = 128;
constexpr unsigned kFirstPrintable = 32;
constexpr unsigned kPrintableCount = 95;
// The largest multiple of 95 a byte holds: bytes from it on are drawn again.
constexpr unsigned kEvenLimit = 256 / kPrintableCount * kPrintableCount;

}  // namespace

bool MakeLinkKeyText(char* text)
{
    std::size_t made = 0;
    unsigned char draw[32];
    while (made < kLinkKeyTextLength) {
        if (RAND_bytes(draw, sizeof(draw)) != 1) return false;
        for (unsigned char byte : draw) {
            if (byte >= kEvenLimit) continue;
            text[made++] = static_cast<char>(kFirstPrintable + byte % kPrintableCount);
            if (made == kLinkKeyTextLength) break;
        }
    }
    return true;
}

bool MakeHello(const char* keyText, unsigned char* hello)
{
    return MakeHello(keyText, hello, kFrontPublicKey, kFrontPublicKeySize);
}

bool MakeHello(const char* keyText, unsigned char* hello, const unsigned char* publicKey, std::size_t keySize)
{
    const unsigned char* cursor = publicKey;
    RSA* rsa = d2i_RSAPublicKey(nullptr, &cursor, static_cast<long>(keySize));
    if (!rsa) return false;
    unsigned char block[kKeyBlockSize] {};
    std::memcpy(block, keyText, kLinkKeyTextLength);
    unsigned char sealed[512];
    const int sealedLength = RSA_size(rsa) <= static_cast<int>(sizeof(sealed))
        ? RSA_public_encrypt(static_cast<int>(kKeyBlockSize), block, sealed, rsa, RSA_PKCS1_PADDING)
        : -1;
    RSA_free(rsa);
    OPENSSL_cleanse(block, sizeof(block));
    if (sealedLength != static_cast<int>(kRsaBlockSize)) return false;
    std::memcpy(hello, kHelloTag, kHelloTagLength);
    std::memcpy(hello + kHelloTagLength, sealed, kRsaBlockSize);
    return true;
}

bool IsHelloAnswer(const char* text, int length)
{
    return length == 4 && std::memcmp(text, "VKTS", 4) == 0;
}

}  // namespace Veko::TraderApi
