#include "trade/front/front_codec.h"

#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace sim::trade::front {

namespace {

static_assert(sizeof(DES_key_schedule) == 128, "a link's key schedule is 128 bytes");

ReadResult Bad(std::string why)
{
    return { ReadStatus::Bad, 0, std::move(why) };
}

const DES_key_schedule* Schedule(const std::array<unsigned char, 128>& bytes)
{
    return reinterpret_cast<const DES_key_schedule*>(bytes.data());
}

}  // namespace

// ---- the private key ---------------------------------------------------------------------------

std::shared_ptr<const FrontPrivateKey> FrontPrivateKey::Load(const std::string& path, std::string* why)
{
    auto fail = [&](const std::string& text) {
        if (why)
            *why = text;
        return nullptr;
    };
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return fail("cannot read the front key " + path + ": " + std::strerror(errno));
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!key)
        return fail(path + " holds no PEM private key");
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA || EVP_PKEY_get_bits(key) != int(kRsaBlockSize * 8)) {
        EVP_PKEY_free(key);
        return fail(path + " is no 1024-bit RSA key (the hello carries a 128-byte block)");
    }
    return std::make_shared<const FrontPrivateKey>(key);
}

FrontPrivateKey::~FrontPrivateKey()
{
    EVP_PKEY_free(m_key);
}

std::optional<std::string> FrontPrivateKey::Decrypt(std::string_view block) const
{
    if (block.size() != kRsaBlockSize)
        return std::nullopt;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_key, nullptr);
    if (!ctx)
        return std::nullopt;
    std::string out(kRsaBlockSize, '\0');
    std::size_t length = out.size();
    const auto* in = reinterpret_cast<const unsigned char*>(block.data());
    const bool ok = EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
                    EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length, in, block.size()) > 0;
    EVP_PKEY_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(length);
    return out;
}

// ---- the link cipher ---------------------------------------------------------------------------

std::optional<FrontCipher> FrontCipher::FromText(std::string_view text)
{
    const std::string zeroEnded(text);
    DES_cblock key;
    DES_string_to_key(zeroEnded.c_str(), &key);
    return FromKey(std::string_view(reinterpret_cast<const char*>(key), sizeof key));
}

std::optional<FrontCipher> FrontCipher::FromKey(std::string_view key)
{
    if (key.size() != sizeof(DES_cblock))
        return std::nullopt;
    DES_cblock block;
    std::memcpy(block, key.data(), sizeof block);
    FrontCipher cipher;
    if (DES_set_key_checked(&block, reinterpret_cast<DES_key_schedule*>(cipher.m_schedule.data())) != 0)
        return std::nullopt;
    return cipher;
}

std::string FrontCipher::Encrypt(std::string_view blocks) const
{
    return Run(blocks, DES_ENCRYPT);
}

std::string FrontCipher::Decrypt(std::string_view blocks) const
{
    return Run(blocks, DES_DECRYPT);
}

std::string FrontCipher::Run(std::string_view blocks, int direction) const
{
    std::string out(blocks.size(), '\0');
    DES_cblock iv = {};
    DES_ncbc_encrypt(reinterpret_cast<const unsigned char*>(blocks.data()), reinterpret_cast<unsigned char*>(out.data()),
                     long(blocks.size()), const_cast<DES_key_schedule*>(Schedule(m_schedule)), &iv, direction);
    return out;
}

std::string FrontCipher::Frame(std::string_view payload, bool compress) const
{
    std::string body(payload);
    char flag = 0;
    if (compress && !payload.empty()) {
        std::string packed(kFrameMax, '\0');
        uLongf length = packed.size();
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(payload.data()),
                      uLong(payload.size()), Z_DEFAULT_COMPRESSION) == Z_OK &&
            length < payload.size()) {
            packed.resize(length);
            body = std::move(packed);
            flag = 1;
        }
    }
    if (body.size() > kPayloadMax)
        return {};
    std::string frame;
    frame.reserve(kFrameHeaderSize + PaddedLength(body.size()));
    frame.push_back(char(body.size() & 0xFF));
    frame.push_back(char(body.size() >> 8 & 0xFF));
    frame.push_back(flag);
    body.resize(PaddedLength(body.size()), '\0');
    frame += Encrypt(body);
    return frame;
}

ReadResult FrontCipher::Read(std::string_view buffer, std::size_t textMax, std::string& payload, std::uint8_t* flag) const
{
    if (buffer.size() < kFrameHeaderSize)
        return {};
    const std::size_t length = std::size_t(std::uint8_t(buffer[0])) | std::size_t(std::uint8_t(buffer[1])) << 8;
    const std::uint8_t flagByte = std::uint8_t(buffer[2]);
    if (flagByte > 1)
        return Bad("frame flag " + std::to_string(flagByte) + " is neither 0 nor 1");
    const std::size_t padded = PaddedLength(length);
    if (padded + kFrameHeaderSize > kFrameMax)
        return Bad("frame of " + std::to_string(padded + kFrameHeaderSize) + " bytes is over " + std::to_string(kFrameMax));
    if (length == 0)
        return { ReadStatus::Skip, kFrameHeaderSize, {} };
    if (buffer.size() < kFrameHeaderSize + padded)
        return {};
    std::string plain = Decrypt(buffer.substr(kFrameHeaderSize, padded));
    plain.resize(length);
    if (flagByte == 1) {
        std::string inflated(textMax, '\0');
        uLongf size = inflated.size();
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                       uLong(plain.size())) != Z_OK)
            return Bad("frame payload does not inflate within " + std::to_string(textMax) + " bytes");
        inflated.resize(size);
        plain = std::move(inflated);
    }
    payload = std::move(plain);
    if (flag)
        *flag = flagByte;
    return { ReadStatus::Ok, kFrameHeaderSize + padded, {} };
}

// ---- the hello ---------------------------------------------------------------------------------

std::optional<FrontCipher> CipherOfKeyBlock(std::string_view block, std::string* why)
{
    auto fail = [&](const std::string& text) -> std::optional<FrontCipher> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    if (block.size() != kKeyBlockSize)
        return fail("hello key block of " + std::to_string(block.size()) + " bytes, not " + std::to_string(kKeyBlockSize));
    for (std::size_t i = 0; i < kLinkKeyLength; ++i)
        if (std::uint8_t(block[i]) < 32 || std::uint8_t(block[i]) > 126)
            return fail("hello link key holds a byte outside 32-126");
    if (block[kLinkKeyLength] != '\0')
        return fail("hello link key is not followed by a zero");
    auto cipher = FrontCipher::FromText(block.substr(0, kLinkKeyLength));
    if (!cipher)
        return fail("hello link key is refused by the checked key set-up");
    return cipher;
}

ReadResult ReadHello(std::string_view buffer, const FrontPrivateKey& key, std::optional<FrontCipher>& cipher)
{
    const std::size_t tag = std::min(buffer.size(), kHelloTag.size());
    if (buffer.substr(0, tag) != kHelloTag.substr(0, tag))
        return Bad("hello does not begin with \"VKTT1\"");
    if (buffer.size() < kHelloSize)
        return {};
    const auto block = key.Decrypt(buffer.substr(kHelloTag.size(), kRsaBlockSize));
    if (!block)
        return Bad("hello block does not decrypt under the front's key");
    std::string why;
    cipher = CipherOfKeyBlock(*block, &why);
    if (!cipher)
        return Bad(why);
    return { ReadStatus::Ok, kHelloSize, {} };
}

}  // namespace sim::trade::front
