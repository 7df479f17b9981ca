// The cloud trade service's RSA key pair, made at start: the public half goes to each client
// that registers (Base64 of the DER form of a PKCS#1 RSAPublicKey), and the private half opens
// the trade passwords that bindings carry (PKCS#1 v1.5 blocks). Never written anywhere.
//
// Threads: any; the key is not changed after it is made.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

using EVP_PKEY = struct evp_pkey_st;

namespace sim::cloud {

class CloudKey {
public:
    static constexpr int kBits = 2048;
    static constexpr std::size_t kBlockSize = kBits / 8;

    // Null, with `error`, when OpenSSL cannot make the key.
    static std::unique_ptr<CloudKey> Make(std::string* error = nullptr);
    ~CloudKey();
    CloudKey(const CloudKey&) = delete;
    CloudKey& operator=(const CloudKey&) = delete;

    const std::string& PublicKeyBase64() const { return m_public; }
    // The clear bytes of one block; nullopt when the block has another size or does not open.
    std::optional<std::string> Decrypt(std::string_view block) const;

private:
    explicit CloudKey(EVP_PKEY* key);

    EVP_PKEY* m_key;
    std::string m_public;
};

}  // namespace sim::cloud
