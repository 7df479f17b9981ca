#include "sdk/codec/rsa.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

namespace Veko::Utility {

std::string RsaEncryptBlock(EVP_PKEY* key, const std::string& input, const int& mode)
{
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
    if (!key || (mode != 0 && mode != 1))
        return {};
    const int size = EVP_PKEY_get_size(key);
    if (size <= 0)
        return {};
    std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    if (!ctx)
        return {};
    const bool ready = mode == 0 ? EVP_PKEY_encrypt_init(ctx.get()) == 1 : EVP_PKEY_sign_init(ctx.get()) == 1;
    if (!ready || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return {};
    std::string output(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t length = output.size();
    const auto* in = reinterpret_cast<const unsigned char*>(input.data());
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const int result = mode == 0 ? EVP_PKEY_encrypt(ctx.get(), out, &length, in, input.size())
                                 : EVP_PKEY_sign(ctx.get(), out, &length, in, input.size());
    if (result != 1)
        return {};
    output.resize(length);
    return output;
}

}  // namespace Veko::Utility
