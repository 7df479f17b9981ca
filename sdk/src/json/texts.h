// The texts of string values.
//
// A text is one block: a 4-byte head, then the characters and a terminating zero. The
// characters are UTF-8, which a parsed text keeps as it came and which the compact writer
// copies as they are; a text holding a character that UTF-8 cannot carry (a surrogate, a
// negative value or one above U+10FFFF) keeps wide characters instead, so every text keeps
// exactly the characters it was given up to its first U+0000. The form follows from the
// characters, so two equal texts always have the same form.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Json::detail {

struct TextView {
    // One of the two is set: UTF-8 bytes or wide characters, `length` of them.
    const char* bytes;
    const wchar_t* wide;
    std::size_t length;
};

// Texts longer than this many characters are refused.
inline constexpr std::size_t kMaxTextLength = 2147483642u;

// A text of well-formed UTF-8 bytes without a zero byte.
char* makeUtf8Text(const char* bytes, std::size_t length);
// A text of the characters before the first U+0000 of the range.
char* makeText(const wchar_t* text, std::size_t length);
char* copyText(const char* text);
void freeText(char* text) noexcept;

TextView viewText(const char* text) noexcept;
// The text as wide characters, valid while the text lives; a UTF-8 text is widened once.
const wchar_t* wideText(const char* text, std::size_t& length);
void appendWide(std::wstring& out, const TextView& text);

bool equalTexts(const char* a, const char* b) noexcept;
// By UTF-16LE bytes, the shorter first on a tie: <0, 0 or >0.
int compareTexts(const char* a, const char* b);

// Whether UTF-8 can carry the character.
inline bool encodable(wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
}

// Writes an encodable character as UTF-8; returns the end.
inline char* putUtf8(char* w, std::uint32_t u)
{
    if (u < 0x80) {
        *w++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *w++ = static_cast<char>(0xC0 | (u >> 6));
        *w++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (u >> 12));
        *w++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (u >> 18));
        *w++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return w;
}

// Reads one character of well-formed UTF-8 and steps past it.
inline wchar_t takeUtf8(const char*& p)
{
    const auto b0 = static_cast<unsigned char>(*p++);
    if (b0 < 0x80) return static_cast<wchar_t>(b0);
    auto next = [&p] { return static_cast<std::uint32_t>(static_cast<unsigned char>(*p++) & 0x3F); };
    if (b0 < 0xE0) return static_cast<wchar_t>(((b0 & 0x1Fu) << 6) | next());
    if (b0 < 0xF0) {
        const std::uint32_t c = (b0 & 0x0Fu) << 12;
        const std::uint32_t c1 = next() << 6;
        return static_cast<wchar_t>(c | c1 | next());
    }
    const std::uint32_t c = (b0 & 0x07u) << 18;
    const std::uint32_t c1 = next() << 12;
    const std::uint32_t c2 = next() << 6;
    return static_cast<wchar_t>(c | c1 | c2 | next());
}

}  // namespace Json::detail
