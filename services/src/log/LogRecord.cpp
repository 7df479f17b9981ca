#include "log/LogRecord.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace Veko::Log {
namespace {

void PutU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift & 0xFF));
}

void PutU64(std::string& out, std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>(value >> shift & 0xFF));
}

void PutText(std::string& out, const std::wstring& text)
{
    const std::string bytes = platform::WideToUtf16LE(text);
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
}

// The values of files written before the setting existed; they never change.
constexpr std::array<std::uint8_t, 32> BuiltInKey { 0x3A, 0x91, 0x5C, 0xE2, 0x07, 0x6D, 0xB4, 0x28, 0xF1, 0x4E, 0x83,
                                                    0x1B, 0xC9, 0x60, 0x2F, 0xD5, 0x77, 0x0A, 0xEC, 0x45, 0x98, 0x13,
                                                    0x6B, 0xA6, 0x3F, 0xD0, 0x52, 0x8E, 0x24, 0xB9, 0x71, 0xCD };
constexpr std::array<std::uint8_t, 16> BuiltInIv { 0x56, 0x65, 0x6B, 0x6F, 0x4C, 0x6F, 0x67, 0x49,
                                                   0x56, 0x2D, 0x31, 0x36, 0x42, 0x79, 0x74, 0x65 };

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

bool ReadHex(const std::wstring& text, std::size_t at, std::uint8_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const int high = HexDigit(text[at + 2 * i]);
        const int low = HexDigit(text[at + 2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

}  // namespace

void LogRecord::Resolve()
{
    if (!make) return;
    const auto maker = std::move(make);
    make = nullptr;
    maker(text, extra);
}

std::string LogRecord::Serialize() const
{
    std::string body;
    body.reserve(33 + 2 * (module.size() + text.size() + extra.size()));
    PutU64(body, static_cast<std::uint64_t>(time));
    PutU32(body, processId);
    PutU32(body, threadId);
    body.push_back(static_cast<char>(level));
    PutU32(body, tag);
    PutText(body, module);
    PutText(body, text);
    PutText(body, extra);
    return body;
}

std::string MakeRecordHead(std::uint32_t sequence, std::uint8_t flags, std::uint32_t bodyLength)
{
    std::string head;
    head.reserve(LogRecordHeadSize);
    head.push_back(static_cast<char>(LogRecordMarker));
    PutU32(head, sequence);
    head.push_back(static_cast<char>(flags));
    PutU32(head, bodyLength);
    return head;
}

LogCipherKey LogCipherKey::BuiltIn()
{
    LogCipherKey key;
    key.key = BuiltInKey;
    key.iv = BuiltInIv;
    return key;
}

LogCipherKey LogCipherKey::FromSettings()
{
    LogCipherKey key = BuiltIn();
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Log.ini");
    wchar_t buffer[128] = {};
    GetPrivateProfileStringW(L"Cipher", L"KeyAndIV", L"", buffer, 128, file.c_str());
    const std::wstring text(buffer);
    LogCipherKey read;
    if (text.size() != 2 * (read.key.size() + read.iv.size())) return key;
    if (!ReadHex(text, 0, read.key.data(), read.key.size())) return key;
    if (!ReadHex(text, 2 * read.key.size(), read.iv.data(), read.iv.size())) return key;
    return read;
}

std::string EncryptLogBody(const std::string& body, const LogCipherKey& key)
{
    const std::size_t pad = body.size() % 16 == 0 ? 0 : 16 - body.size() % 16;
    std::string plain = body;
    plain.append(pad, '\0');

    std::string out(1 + plain.size(), '\0');
    out[0] = static_cast<char>(pad);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int last = 0;
    // The body is already whole blocks: no padding of the cipher's own.
    const bool done = context && EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data()) == 1
                      && EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1
                      && EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data() + 1), &written,
                                           reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) == 1
                      && EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data() + 1 + written), &last) == 1;
    // A cipher that cannot run leaves the pad byte and zeros, so the record keeps its length.
    if (!done) std::fill(out.begin() + 1, out.end(), '\0');
    return out;
}

}  // namespace Veko::Log
