#include "sdk/codec/ProtectedText.h"

#include <string_view>
#include <vector>

#include "platform/codec.h"
#include "platform/protect.h"
#include "sdk/codec/base64.h"

namespace Veko::Utility {

namespace {

// The first bytes of every sealed blob.
constexpr std::string_view SealMark { "VKP1" };

bool IsBase64Text(const std::wstring& text)
{
    if (text.empty() || text.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool letter = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
                            c == L'+' || c == L'/';
        const bool padding = c == L'=' && i + 2 >= text.size();
        if (!letter && !padding) return false;
    }
    return true;
}

}  // namespace

std::wstring ProtectText(const std::wstring& plain)
{
    if (plain.empty()) return {};
    std::string blob;
    if (!platform::ProtectData(platform::WideToUtf16LE(plain), blob)) return {};
    const std::string text = Base64EncodeString(blob);
    return std::wstring(text.begin(), text.end());
}

std::wstring UnprotectText(const std::wstring& stored)
{
    if (!IsBase64Text(stored)) return stored;
    const std::vector<char> bytes = Base64DecodeBytes(std::string(stored.begin(), stored.end()));
    const std::string_view blob(bytes.data(), bytes.size());
    std::string plain;
    if (platform::UnprotectData(blob, plain)) return platform::Utf16LEToWide(plain);
    return blob.starts_with(SealMark) ? std::wstring() : stored;
}

}  // namespace Veko::Utility
