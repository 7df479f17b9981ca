/*
 * Recovers the plain text of an uploaded log record in two stages, using OpenSSL. The RSA private
 * key opens the record's own AES key, and that key then deciphers the body. ReadRemoteLogBody runs
 * both stages on one record, with PEM text that RemoteLogPrivateKeyPem can load. Nothing is kept
 * between calls, and a stage that fails ends the call with nullopt.
 */
#include "quote/remote_log_reader.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "sdk/codec/base64.h"

namespace sim::quote {

namespace {

// An absent field gives nullopt, but one that decodes to nothing gives an empty string, so callers
// check for that themselves.
std::optional<std::string> Base64Field(const BodyFields& fields, int number)
{
    const auto text = fields.Get(number);
    if (!text) return std::nullopt;
    const std::vector<char> bytes = Veko::Utility::Base64DecodeBytes(*text);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string RemoteLogPrivateKeyPem(const std::string& sourceDir)
{
    // An unreadable file gives an empty string, in which UnwrapRemoteLogKey finds no key and
    // returns nullopt.
    std::ifstream in(sourceDir + "/simulators/quote/remote_log_key.pem", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> UnwrapRemoteLogKey(const BodyFields& fields, const std::string& privateKeyPem)
{
    const auto wrapped = Base64Field(fields, 3);
    if (!wrapped || wrapped->empty()) return std::nullopt;
    std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size())),
                                            BIO_free);
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr),
                                                       EVP_PKEY_free);
    if (!key) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> ctx(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    std::string plain(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())), '\0');
    // Goes in as the buffer's capacity and comes back as the plain length: with a 2048-bit key,
    // 256 becomes 16 for a 16-byte secret.
    std::size_t length = plain.size();
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                         reinterpret_cast<const unsigned char*>(wrapped->data()), wrapped->size()) != 1)
        return std::nullopt;
    plain.resize(length);
    return plain;
}

std::optional<std::string> ReadRemoteLogBody(const BodyFields& fields, const std::string& privateKeyPem,
                                             bool enciphered, const std::array<std::uint8_t, 16>& iv)
{
    const auto key = UnwrapRemoteLogKey(fields, privateKeyPem);
    const auto content = Base64Field(fields, 2);
    // The cipher reads 16 key bytes without being told a length, so a shorter key must stop here.
    // A body that is not enciphered still needs a valid key.
    if (!key || key->size() != 16 || !content) return std::nullopt;
    if (!enciphered) return content;
    // One count byte, then whole AES blocks: 33 bytes are the count and two blocks, and a count of
    // 5 leaves 27 plain bytes.
    if (content->empty() || (content->size() - 1) % 16 != 0) return std::nullopt;
    const std::size_t padding = static_cast<std::uint8_t>((*content)[0]);
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr,
                                   reinterpret_cast<const unsigned char*>(key->data()), iv.data()) != 1)
        return std::nullopt;
    // The padding is zeros counted by the first byte, so OpenSSL's own padding check would reject
    // the last block.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::string plain(content->size(), '\0');
    int written = 0, last = 0;
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
                          reinterpret_cast<const unsigned char*>(content->data() + 1),
                          static_cast<int>(content->size() - 1)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &last) != 1)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(written + last));
    // The count can be as high as 255, and the unsigned subtraction below would wrap if it
    // exceeded the text.
    if (padding > plain.size()) return std::nullopt;
    plain.resize(plain.size() - padding);
    return plain;
}

}  // namespace sim::quote
