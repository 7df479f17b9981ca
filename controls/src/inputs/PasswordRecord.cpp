#include "inputs/PasswordRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common/SdkNames.h"
#include "inputs/Blowfish.h"
#include "inputs/SecretText.h"
#include "platform/codec.h"

namespace zrctrls {
namespace {

constexpr unsigned kKeyBufferBytes = 512;
// The largest buffer any edit converts through: its text plus a terminator.
constexpr unsigned kLargestAnsiBuffer = 260;

// Runs `fn` on a cipher built from the key's ANSI bytes.
template <class Fn>
void WithCipher(RecordKey key, Fn fn)
{
    SecretArray<char, kKeyBufferBytes> bytes;
    WideToAnsiBuffer(key.chars, bytes.data, kKeyBufferBytes, platform::CP_ACP);
    CBlowfish cipher(reinterpret_cast<const unsigned char*>(bytes.data), static_cast<std::int16_t>(key.length));
    fn(cipher);
}

}  // namespace

int AnsiLengthWithin(const wchar_t* text, unsigned maxBytes)
{
    SecretArray<char, kLargestAnsiBuffer> ansi;
    const unsigned buffer = maxBytes + 1 < kLargestAnsiBuffer ? maxBytes + 1 : kLargestAnsiBuffer;
    if (!WideToAnsiBuffer(text ? text : L"", ansi.data, buffer, platform::CP_ACP)) return -1;
    return static_cast<int>(std::strlen(ansi.data));
}

std::uint32_t EncryptRecord(const wchar_t* text, unsigned maxBytes, RecordKey key, unsigned char* out)
{
    SecretArray<char, kLargestAnsiBuffer> ansi;
    const unsigned buffer = maxBytes + 1 < kLargestAnsiBuffer ? maxBytes + 1 : kLargestAnsiBuffer;
    if (!WideToAnsiBuffer(text ? text : L"", ansi.data, buffer, platform::CP_ACP)) return 0;
    const auto length = static_cast<std::uint32_t>(std::strlen(ansi.data));
    const std::uint32_t size = RecordSizeFor(length);
    if (!out) return size;
    std::memset(out, 0, size);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(length >> (8 * i));
    std::memcpy(out + 4, ansi.data, length);
    WithCipher(key, [&](CBlowfish& cipher) { cipher.Encrypt(out, size); });
    return size;
}

std::uint32_t DecryptRecord(const unsigned char* record, std::uint32_t size, unsigned maxBytes, RecordKey key,
                            wchar_t* out, int outSize)
{
    if (out && outSize > 0) out[0] = L'\0';
    if (!record || size < 4 || size % 8 != 0) return 0;
    auto* scratch = static_cast<unsigned char*>(std::malloc(size + 1));
    if (!scratch) return 0;
    std::memcpy(scratch, record, size);
    scratch[size] = 0;
    WithCipher(key, [&](CBlowfish& cipher) { cipher.Decrypt(scratch, size); });
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) length = length << 8 | scratch[i];
    if (length > size - 4 || length > maxBytes) length = 0;  // not a record of ours
    if (out && outSize > 0 && length > 0) {
        scratch[4 + length] = 0;
        SecretArray<wchar_t, kLargestAnsiBuffer> wide;
        AnsiToWideBuffer(reinterpret_cast<const char*>(scratch + 4), wide.data, kLargestAnsiBuffer, platform::CP_ACP);
        const std::size_t n = std::min<std::size_t>(std::wcslen(wide.data), static_cast<std::size_t>(outSize - 1));
        std::wmemcpy(out, wide.data, n);
        out[n] = L'\0';
    }
    OPENSSL_cleanse(scratch, size + 1);
    std::free(scratch);
    return length;
}

}  // namespace zrctrls
