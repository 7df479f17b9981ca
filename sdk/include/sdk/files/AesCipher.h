// AES in CBC mode with a zero initialisation vector and PKCS#7 padding, over OpenSSL's EVP.
//
// Failures raise AESEncryptException / AESDecryptException whose file is "AES" and whose line
// is the number of the step that failed, so a report names the failing step. An object may be
// used by several threads at once: each call makes its own cipher context.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Veko::Utility {

class AesCipher {
public:
    // Keys of 16, 24 and 32 bytes select AES-128, AES-192 and AES-256.
    AesCipher(const std::uint8_t* key, std::size_t keyLength);
    explicit AesCipher(const std::array<std::uint8_t, 16>& key) : AesCipher(key.data(), key.size()) {}

    // The ciphertext length is (inputLength / 16 + 1) * 16. Without an output buffer only that
    // length is stored into `outputLength` (a length query).
    void Encrypt(const std::uint8_t* input, int inputLength, std::uint8_t* output, int* outputLength = nullptr) const;
    // `output` must hold inputLength + 16 bytes: OpenSSL may write a block beyond the input
    // before it removes the padding. `outputLength` receives the plaintext length.
    void Decrypt(const std::uint8_t* input, std::uint8_t* output, int inputLength, int* outputLength = nullptr) const;

private:
    std::vector<std::uint8_t> m_key;
    std::array<std::uint8_t, 16> m_iv {};
};

}  // namespace Veko::Utility
