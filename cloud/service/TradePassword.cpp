#include "service/TradePassword.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

#include "platform/codec.h"
#include "sdk/codec/base64.h"
#include "sdk/codec/rsa.h"
#include "sdk/codec/scramble.h"
#include "service/MemberText.h"

namespace zrcloud {

namespace {

constexpr int kMinimumKeyBits = 2048;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

std::unique_ptr<EVP_PKEY, KeyFree> ServerKey(const std::wstring& text)
{
    const std::vector<char> der = Veko::Utility::Base64DecodeBytes(text);
    if (der.empty()) return nullptr;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<EVP_PKEY, KeyFree> key(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &at, long(der.size())));
    if (!key || EVP_PKEY_get_bits(key.get()) < kMinimumKeyBits) return nullptr;
    return key;
}

}  // namespace

std::wstring EncryptedTradePassword(const std::wstring& publicKey, const Json::Value& options)
{
    const auto key = ServerKey(publicKey);
    if (!key) return {};
    const std::wstring stored = MemberText(options, L"58"), number = MemberText(options, L"249");
    const std::wstring clear =
        Veko::Utility::UnscrambleText(stored.c_str(), int(stored.size()), number.c_str(), int(number.size()));
    const std::string block = Veko::Utility::RsaEncryptBlock(key.get(), platform::WideToAnsi(clear), 0);
    if (block.empty()) return {};
    return platform::Utf8ToWide(Veko::Utility::Base64EncodeString(block));
}

}  // namespace zrcloud
