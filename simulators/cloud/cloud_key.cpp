/*
 * Generates the RSA key with OpenSSL, keeps its public half as Base64 text and opens single
 * encrypted blocks with the private half. The private constructor cannot return an error, so it
 * leaves the public text empty and Make reads that as failure.
 */
#include "cloud/cloud_key.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "sdk/codec/base64.h"

namespace sim::cloud {

std::unique_ptr<CloudKey> CloudKey::Make(std::string* error)
{
    EVP_PKEY* key = EVP_RSA_gen(kBits);
    if (!key) {
        if (error)
            *error = "cannot make the cloud's RSA key";
        return nullptr;
    }
    // The object owns the key from here on, so the early return below frees it through the
    // destructor.
    std::unique_ptr<CloudKey> made(new CloudKey(key));
    if (made->m_public.empty()) {
        if (error)
            *error = "cannot write the cloud's public key";
        return nullptr;
    }
    return made;
}

CloudKey::CloudKey(EVP_PKEY* key) : m_key(key)
{
    // For an RSA key this is the PKCS#1 RSAPublicKey, not the SubjectPublicKeyInfo.
    unsigned char* der = nullptr;
    // A null buffer pointer makes OpenSSL allocate the output, which must be released with
    // OPENSSL_free.
    const int length = i2d_PublicKey(m_key, &der);
    if (length > 0)
        m_public = Veko::Utility::Base64EncodeString(der, length);
    OPENSSL_free(der);
}

CloudKey::~CloudKey()
{
    EVP_PKEY_free(m_key);
}

std::optional<std::string> CloudKey::Decrypt(std::string_view block) const
{
    if (block.size() != kBlockSize)
        return std::nullopt;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_key, nullptr);
    std::optional<std::string> clear;
    // Goes in as the room in the buffer and comes back as the clear length: an 8-byte password
    // shrinks the 256 bytes to 8.
    std::size_t length = kBlockSize;
    std::string out(kBlockSize, '\0');
    if (ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length,
                         reinterpret_cast<const unsigned char*>(block.data()), block.size()) == 1) {
        out.resize(length);
        clear = std::move(out);
    }
    // Errors stay queued per thread in OpenSSL, and a failed block must not surface in a later
    // call on this thread.
    ERR_clear_error();
    EVP_PKEY_CTX_free(ctx);
    return clear;
}

}  // namespace sim::cloud
