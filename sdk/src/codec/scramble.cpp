#include "sdk/codec/scramble.h"

#include <vector>

#include "platform/codec.h"
#include "sdk/codec/base64.h"

namespace Veko::Utility {

namespace {

std::u16string Units(const wchar_t* text, int length)
{
    if (!text || length <= 0)
        return {};
    return platform::WideToUtf16(std::wstring_view(text, static_cast<std::size_t>(length)));
}

void Mix(std::u16string& units, const std::u16string& key)
{
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(key[i % key.size()] + i));
}

}  // namespace

std::wstring ScrambleText(const wchar_t* text, int length, const wchar_t* key, int keyLength)
{
    const std::u16string keyUnits = Units(key, keyLength);
    std::u16string units = Units(text, length);
    if (keyUnits.empty() || units.empty())
        return {};
    Mix(units, keyUnits);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return Base64EncodeW(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::wstring UnscrambleText(const wchar_t* scrambled, int length, const wchar_t* key, int keyLength)
{
    const std::u16string keyUnits = Units(key, keyLength);
    if (keyUnits.empty() || !scrambled || length <= 0)
        return {};
    const std::vector<char> bytes = Base64DecodeBytes(std::wstring(scrambled, static_cast<std::size_t>(length)));
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                         | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    Mix(units, keyUnits);
    return platform::Utf16ToWide(units);
}

}  // namespace Veko::Utility
