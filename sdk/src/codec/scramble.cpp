#include "sdk/codec/scramble.h"

#include <openssl/crypto.h>

#include <vector>

#include "platform/codec.h"
#include "sdk/codec/base64.h"

namespace Veko::Utility {

namespace {

// Texts here are passwords: each buffer is wiped before it is freed, so no copy stays behind.
template <class Text>
void Wipe(Text& text)
{
    OPENSSL_cleanse(text.data(), (text.capacity() + 1) * sizeof(typename Text::value_type));
}

// UTF-16 units as Windows holds the text; room for two units a character is made first, so
// that the buffer never moves (leaving a copy behind) while it is filled.
std::u16string Units(const wchar_t* text, int length)
{
    std::u16string units;
    if (!text || length <= 0)
        return units;
    units.reserve(static_cast<std::size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (c >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

void Mix(std::u16string& units, const std::u16string& key)
{
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(key[i % key.size()] + i));
}

}  // namespace

std::wstring ScrambleText(const wchar_t* text, int length, const wchar_t* key, int keyLength)
{
    std::u16string keyUnits = Units(key, keyLength);
    std::u16string units = Units(text, length);
    std::wstring scrambled;
    if (!keyUnits.empty() && !units.empty()) {
        Mix(units, keyUnits);
        std::string bytes;
        bytes.reserve(units.size() * 2);
        for (char16_t u : units) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
        std::string narrow = Base64EncodeString(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()));
        // Character by character: assigning the narrow range would go through a temporary copy.
        scrambled.reserve(narrow.size());
        for (char c : narrow)
            scrambled.push_back(static_cast<wchar_t>(c));
        Wipe(narrow);
        Wipe(bytes);
    }
    Wipe(units);
    Wipe(keyUnits);
    return scrambled;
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
