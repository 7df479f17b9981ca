#include "sdk/codec/base64.h"

namespace Veko::Utility {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string Base64EncodeString(const unsigned char* data, int length)
{
    std::string text;
    if (!data || length <= 0)
        return text;
    text.reserve(static_cast<std::size_t>((length + 2) / 3) * 4);
    int i = 0;
    for (; i + 2 < length; i += 3) {
        const unsigned b0 = data[i], b1 = data[i + 1], b2 = data[i + 2];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += kAlphabet[b2 & 63];
    }
    if (length - i == 1) {
        const unsigned b0 = data[i];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[(b0 & 3) << 4];
        text += "==";
    } else if (length - i == 2) {
        const unsigned b0 = data[i], b1 = data[i + 1];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[(b1 & 15) << 2];
        text += '=';
    }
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

}  // namespace Veko::Utility
