/*
 * Checks and converts text for the rest of the engine, reporting bad input through an empty
 * optional or an error offset instead of an exception. The name check builds on the GBK
 * conversion; the other functions stand alone and keep no state.
 */
#include "Text.h"

#include <charconv>
#include <cmath>

#include "platform/codec.h"

namespace qrcalc {

std::wstring FoldName(std::wstring_view name)
{
    std::wstring folded(name);
    for (wchar_t& c : folded)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return folded;
}

// Converts back and compares, so a character that was replaced or dropped on the way gives
// nothing.
std::optional<std::string> ToGbk(std::wstring_view text)
{
    std::string gbk = platform::WideToGbk(text);
    if (platform::GbkToWide(gbk) != text) return std::nullopt;
    return gbk;
}

bool IsSafeIndicatorName(std::wstring_view name, std::size_t maxBytes)
{
    // Two dots are refused anywhere, so "a..b" fails while "a.b" passes.
    if (name.empty() || name.find(L"..") != std::wstring_view::npos) return false;
    for (const wchar_t c : name)
        if (c < 0x20 || c == 0x7F || c == L'/' || c == L'\\' || c == L':') return false;
    const auto gbk = ToGbk(name);
    // The limit counts bytes: ten Chinese characters take 20.
    return gbk && gbk->size() <= maxBytes;
}

DecodedText DecodeUtf8(std::string_view bytes)
{
    DecodedText out;
    out.text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so
        // neither is accepted as a lead byte.
        if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out.errorOffset = i;
            return out;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= bytes.size()) {
                // A sequence cut off by the end is reported at its lead byte; the text decoded
                // before it stays in the result.
                out.errorOffset = i;
                return out;
            }
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                out.errorOffset = i;
                return out;
            }
            // Each following byte adds six bits: E4 B8 AD goes from 4 to 0x138 to 0x4E2D.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out.errorOffset = i;
            return out;
        }
        out.text.push_back(static_cast<wchar_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::optional<double> ParseNumber(std::wstring_view text)
{
    std::string ascii;
    for (const wchar_t c : text) {
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    // std::from_chars does not accept a leading plus sign.
    if (!ascii.empty() && ascii[0] == '+') ascii.erase(0, 1);
    if (ascii.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Checking the end refuses "1.5x", and isfinite refuses "inf", which from_chars parses.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace qrcalc
