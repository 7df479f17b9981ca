#include "sdk/codec/rsa.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>

using namespace Veko::Utility;

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;
using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)>;

// One 2048-bit key for the whole suite: making it is the slow part.
EVP_PKEY* TestKey()
{
    static KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048)), EVP_PKEY_free);
    return key.get();
}

std::string Decrypt(EVP_PKEY* key, const std::string& cipher)
{
    ContextPtr ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY_decrypt_init(ctx.get());
    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
    std::string plain(cipher.size(), '\0');
    size_t length = plain.size();
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                         reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) != 1)
        return "<failed>";
    plain.resize(length);
    return plain;
}

std::string Recover(EVP_PKEY* key, const std::string& signature)
{
    ContextPtr ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY_verify_recover_init(ctx.get());
    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
    std::string plain(signature.size(), '\0');
    size_t length = plain.size();
    if (EVP_PKEY_verify_recover(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                                reinterpret_cast<const unsigned char*>(signature.data()), signature.size()) != 1)
        return "<failed>";
    plain.resize(length);
    return plain;
}

}  // namespace

TEST(Rsa, ModeZeroEncryptsForThePrivateKey)
{
    EVP_PKEY* key = TestKey();
    ASSERT_NE(key, nullptr);
    const std::string password("trade\0pass\xFF", 11);
    const std::string cipher = RsaEncryptBlock(key, password, 0);
    ASSERT_EQ(cipher.size(), 256u);
    EXPECT_EQ(Decrypt(key, cipher), password);
    const std::string longest(256 - 11, 'x');
    EXPECT_EQ(Decrypt(key, RsaEncryptBlock(key, longest, 0)), longest);
}

TEST(Rsa, ModeOneEncryptsWithThePrivateKey)
{
    EVP_PKEY* key = TestKey();
    ASSERT_NE(key, nullptr);
    const std::string signature = RsaEncryptBlock(key, "digest", 1);
    ASSERT_EQ(signature.size(), 256u);
    EXPECT_EQ(Recover(key, signature), "digest");
}

TEST(Rsa, FailuresGiveEmptyResults)
{
    EVP_PKEY* key = TestKey();
    ASSERT_NE(key, nullptr);
    const std::string tooLong(256 - 10, 'x');
    EXPECT_EQ(RsaEncryptBlock(key, tooLong, 0), "");
    EXPECT_EQ(RsaEncryptBlock(key, tooLong, 1), "");
    EXPECT_EQ(RsaEncryptBlock(nullptr, "x", 0), "");
    EXPECT_EQ(RsaEncryptBlock(key, "x", 2), "");
    EXPECT_EQ(RsaEncryptBlock(key, "x", -1), "");
}
