#include "sdk/codec/base64.h"

#include <cstring>

#include "platform/codec.h"

namespace Veko::Utility {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kPadding = -1;

int EncodedLength(int length)
{
    return length <= 0 ? 0 : (length + 2) / 3 * 4;
}

int SymbolValue(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -2;
}

}  // namespace

int Base64Encode(char* out, const unsigned char* data, int length)
{
    const int total = data ? EncodedLength(length) : 0;
    if (!out)
        return total;
    char* o = out;
    int i = 0;
    for (; total > 0 && i + 2 < length; i += 3) {
        const unsigned b0 = data[i], b1 = data[i + 1], b2 = data[i + 2];
        *o++ = kAlphabet[b0 >> 2];
        *o++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *o++ = kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        *o++ = kAlphabet[b2 & 63];
    }
    if (total > 0 && length - i == 1) {
        const unsigned b0 = data[i];
        *o++ = kAlphabet[b0 >> 2];
        *o++ = kAlphabet[(b0 & 3) << 4];
        *o++ = '=';
        *o++ = '=';
    } else if (total > 0 && length - i == 2) {
        const unsigned b0 = data[i], b1 = data[i + 1];
        *o++ = kAlphabet[b0 >> 2];
        *o++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *o++ = kAlphabet[(b1 & 15) << 2];
        *o++ = '=';
    }
    *o = '\0';
    return total;
}

std::string Base64EncodeString(const unsigned char* data, int length)
{
    const int total = Base64Encode(nullptr, data, length);
    if (total == 0)
        return {};
    std::string text(static_cast<std::size_t>(total), '\0');
    Base64Encode(text.data(), data, length);  // the terminator lands on the string's own
    return text;
}

std::string Base64EncodeString(const std::string& bytes)
{
    return Base64EncodeString(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::wstring Base64EncodeW(const unsigned char* data, int length)
{
    const std::string text = Base64EncodeString(data, length);
    return std::wstring(text.begin(), text.end());
}

std::wstring Base64EncodeWText(const std::wstring& text)
{
    const std::string bytes = platform::WideToUtf16LE(text);
    return Base64EncodeW(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

int Base64Decode(char* out, const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ')
        ++p;
    int count = 0;
    while (*p) {
        int slots[4] = { kPadding, kPadding, kPadding, kPadding };
        int filled = 0;
        while (*p && filled < 4) {
            const char c = *p++;
            if (c == '=') {
                ++filled;  // the slot stays padding and the group ends
                break;
            }
            const int v = SymbolValue(c);
            if (v >= 0)
                slots[filled++] = v;
        }
        int bytes = 3;
        if (slots[0] == kPadding)
            bytes = 0;
        else if (slots[1] == kPadding || slots[2] == kPadding)
            bytes = 1;
        else if (slots[3] == kPadding)
            bytes = 2;
        if (out && bytes > 0) {
            unsigned bits = 0;
            for (int s : slots)
                bits = (bits << 6) | static_cast<unsigned>(s == kPadding ? 0 : s);
            const char decoded[3] = { static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                                      static_cast<char>(bits) };
            std::memcpy(out + count, decoded, static_cast<std::size_t>(bytes));
        }
        count += bytes;
        if (bytes != 3)
            break;
    }
    return count;
}

std::vector<char> Base64DecodeBytes(const std::string& text)
{
    std::vector<char> bytes(static_cast<std::size_t>(Base64Decode(nullptr, text.c_str())));
    if (!bytes.empty())
        Base64Decode(bytes.data(), text.c_str());
    return bytes;
}

std::vector<char> Base64DecodeBytes(const std::wstring& text)
{
    return Base64DecodeBytes(platform::WideToAnsi(text));
}

std::string Base64DecodeString(const std::string& text)
{
    const std::vector<char> bytes = Base64DecodeBytes(text);
    return std::string(bytes.begin(), bytes.end());
}

std::wstring Base64DecodeWText(const std::wstring& text)
{
    const std::vector<char> bytes = Base64DecodeBytes(text);
    return platform::Utf16LEToWide(std::string_view(bytes.data(), bytes.size()));
}

}  // namespace Veko::Utility
