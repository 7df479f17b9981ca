#include "sdk/files/AesCipher.h"

#include <openssl/evp.h>

#include <cstring>
#include <limits>
#include <memory>

#include "sdk/core/Exception.h"

namespace Veko::Utility {

namespace {

// The failing step is reported as the exception's line, under the cipher unit's name.
constexpr const wchar_t* kUnit = L"AES";

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)>;

ContextPtr NewContext()
{
    return ContextPtr(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
}

const EVP_CIPHER* CipherForKey(std::size_t keyLength)
{
    switch (keyLength) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

// The step of the failed initialisation for each key length; other lengths select no cipher
// and fail at the first update.
int InitStep(std::size_t keyLength, int step16, int updateStep)
{
    switch (keyLength) {
    case 16: return step16;
    case 24: return step16 + 5;
    case 32: return step16 + 10;
    default: return updateStep;
    }
}

}  // namespace

AesCipher::AesCipher(const std::uint8_t* key, std::size_t keyLength)
    : m_key(key, key + (key ? keyLength : 0))
{
}

void AesCipher::Encrypt(const std::uint8_t* input, int inputLength, std::uint8_t* output, int* outputLength) const
{
    // The length must leave room for the padding block in an int.
    if (inputLength <= 0 || inputLength > std::numeric_limits<int>::max() - 16)
        throw AESEncryptException(kUnit, 64);
    const int length = (inputLength / 16 + 1) * 16;
    if (outputLength)
        *outputLength = length;
    if (!output)
        return;
    if (outputLength)
        std::memset(output, 0, static_cast<std::size_t>(length));

    ContextPtr ctx = NewContext();
    if (!ctx)
        throw AESEncryptException(kUnit, 81);
    const EVP_CIPHER* cipher = CipherForKey(m_key.size());
    if (!cipher || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, m_key.data(), m_iv.data()) != 1)
        throw AESEncryptException(kUnit, InitStep(m_key.size(), 88, 106));
    EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(m_key.size()));
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), output, &written, input, inputLength) != 1)
        throw AESEncryptException(kUnit, 106);
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), output + written, &tail) != 1)
        throw AESEncryptException(kUnit, 111);
}

void AesCipher::Decrypt(const std::uint8_t* input, std::uint8_t* output, int inputLength, int* outputLength) const
{
    if (inputLength <= 0)
        throw AESDecryptException(kUnit, 125);
    std::memset(output, 0, static_cast<std::size_t>(inputLength));

    ContextPtr ctx = NewContext();
    if (!ctx)
        throw AESDecryptException(kUnit, 134);
    const EVP_CIPHER* cipher = CipherForKey(m_key.size());
    if (!cipher || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, m_key.data(), m_iv.data()) != 1)
        throw AESDecryptException(kUnit, InitStep(m_key.size(), 141, 159));
    EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(m_key.size()));
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), output, &written, input, inputLength) != 1)
        throw AESDecryptException(kUnit, 159);
    int tail = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), output + written, &tail) != 1)
        throw AESDecryptException(kUnit, 164);
    const int total = written + tail;
    if (total > inputLength)
        throw AESDecryptException(kUnit, 172);
    if (outputLength)
        *outputLength = total;
}

}  // namespace Veko::Utility
