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
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "blocks.h"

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
// Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or code point past
// U+10FFFF) without a zero byte.
bool wellFormedUtf8(const char* bytes, std::size_t length) noexcept;
// Whether 4 to 16 bytes are ASCII without a zero byte, without a call; false for other
// lengths, which wellFormedUtf8 then tells.
inline bool shortAsciiWithoutZero(const char* bytes, std::size_t length) noexcept
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    auto plain = [](std::uint64_t word, std::uint64_t ones, std::uint64_t highs) {
        return ((word | ((word - ones) & ~word)) & highs) == 0;
    };
    if (length >= 8 && length <= 16) {
        // Two words that may overlap in the middle.
        std::uint64_t head, tail;
        __builtin_memcpy(&head, bytes, 8);
        __builtin_memcpy(&tail, bytes + length - 8, 8);
        return plain(head, kOnes, kHighs) && plain(tail, kOnes, kHighs);
    }
    if (length >= 4 && length < 8) {
        std::uint32_t head, tail;
        __builtin_memcpy(&head, bytes, 4);
        __builtin_memcpy(&tail, bytes + length - 4, 4);
        constexpr std::uint32_t ones = static_cast<std::uint32_t>(kOnes), highs = static_cast<std::uint32_t>(kHighs);
        return plain(head, ones, highs) && plain(tail, ones, highs);
    }
    return false;
}
// The same; short texts, most of a document's, without a call.
inline char* makeUtf8TextQuickly(const char* bytes, std::size_t length);
// A text of the characters before the first U+0000 of the range.
char* makeText(const wchar_t* text, std::size_t length);
// The same for characters known to hold no U+0000, such as a terminated text's.
char* makeTextWithoutZero(const wchar_t* text, std::size_t length);
char* copyText(const char* text);
void freeText(char* text) noexcept;
// Texts that have a wide copy: while there are none, a text is freed without reading its head,
// which a large tree's drop would otherwise fetch from memory text by text.
// The count is the process's, as the copies are: the first look binds this library to it.
extern std::atomic<std::atomic<std::size_t>*> g_widenedCount;
std::atomic<std::size_t>& bindWidenedCount() noexcept;
inline bool anyTextWidened() noexcept
{
    std::atomic<std::size_t>* const count = g_widenedCount.load(std::memory_order_relaxed);
    return (count != nullptr ? *count : bindWidenedCount()).load(std::memory_order_relaxed) != 0;
}
inline void freeTextQuickly(char* text) noexcept
{
    if (!anyTextWidened())
        giveBlockQuickly(text);
    else
        freeText(text);
}

inline TextView viewText(const char* text) noexcept;
// The text as wide characters, valid while the text lives; a UTF-8 text is widened once.
const wchar_t* wideText(const char* text, std::size_t& length);
void appendWide(std::wstring& out, const TextView& text);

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

// Copies `count` bytes, short runs without a library call; the two ranges do not overlap.
inline void copyBytes(char* to, const char* from, std::size_t count) noexcept
{
    if (count > 32) {
        __builtin_memcpy(to, from, count);
    } else if (count >= 16) {
        // Two moves that may overlap in the middle.
        __builtin_memcpy(to, from, 16);
        __builtin_memcpy(to + count - 16, from + count - 16, 16);
    } else if (count >= 8) {
        __builtin_memcpy(to, from, 8);
        __builtin_memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        __builtin_memcpy(to, from, 4);
        __builtin_memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
    }
}

// Whether two runs of `count` bytes are equal; short runs, member names above all, without a
// library call.
[[gnu::always_inline]] inline bool sameBytes(const void* a, const void* b, std::size_t count) noexcept
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    auto word8 = [](const unsigned char* p) { std::uint64_t w; __builtin_memcpy(&w, p, 8); return w; };
    auto word4 = [](const unsigned char* p) { std::uint32_t w; __builtin_memcpy(&w, p, 4); return w; };
    if (count > 16) return __builtin_memcmp(x, y, count) == 0;
    if (count >= 8) return ((word8(x) ^ word8(y)) | (word8(x + count - 8) ^ word8(y + count - 8))) == 0;
    if (count >= 4) return ((word4(x) ^ word4(y)) | (word4(x + count - 4) ^ word4(y + count - 4))) == 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) return false;
    }
    return true;
}

// The head of a text (texts.cpp): the length in units, the form, and whether a wide copy was
// made; a length that does not fit is counted up to the terminator.
inline constexpr std::uint32_t kTextLengthBits = 0x3FFFFFFF;
inline constexpr std::uint32_t kTextWideForm = 1u << 30;
inline constexpr std::uint32_t kTextWidened = 1u << 31;

// Inline: comparisons and copies of texts, map keys above all, read two heads each.
inline TextView viewText(const char* text) noexcept
{
    const std::uint32_t head = reinterpret_cast<const std::atomic<std::uint32_t>*>(text)->load(std::memory_order_relaxed);
    const char* data = text + sizeof head;
    const std::uint32_t length = head & kTextLengthBits;
    if (head & kTextWideForm) {
        const auto* wide = reinterpret_cast<const wchar_t*>(data);
        return { nullptr, wide, length != kTextLengthBits ? length : std::wcslen(wide) };
    }
    return { data, nullptr, length != kTextLengthBits ? length : std::strlen(data) };
}

// Alike for equal texts.
std::uint64_t hashText(const char* text) noexcept;
// equalTexts for texts whose lengths are not in their heads.
bool equalLongTexts(const char* a, const char* b) noexcept;
// Equal texts have one form and one length, so most unequal ones differ in their heads: these
// and short texts are told apart without a call.
inline bool equalTexts(const char* a, const char* b) noexcept
{
    // Relaxed, as every read of a head: a wide copy may be marked in it meanwhile.
    const std::uint32_t x = reinterpret_cast<const std::atomic<std::uint32_t>*>(a)->load(std::memory_order_relaxed);
    const std::uint32_t y = reinterpret_cast<const std::atomic<std::uint32_t>*>(b)->load(std::memory_order_relaxed);
    if (((x ^ y) & ~kTextWidened) != 0) return false;
    const std::uint32_t length = x & kTextLengthBits;
    if (length == kTextLengthBits) return equalLongTexts(a, b);
    const std::size_t bytes = (x & kTextWideForm) ? length * sizeof(wchar_t) : length;
    return sameBytes(a + sizeof x, b + sizeof y, bytes);
}

inline char* makeUtf8TextQuickly(const char* bytes, std::size_t length)
{
    // The head as makeUtf8Text writes it: the length, UTF-8 form, no wide copy.
    constexpr std::size_t kHead = sizeof(std::uint32_t);
    constexpr std::size_t kQuickLength = 256;
    if (length > kQuickLength) return makeUtf8Text(bytes, length);
    auto* text = static_cast<char*>(takeBlockQuickly(kHead + length + 1));
    if (text == nullptr) return makeUtf8Text(bytes, length);
    new (text) std::atomic<std::uint32_t>(static_cast<std::uint32_t>(length));
    copyBytes(text + kHead, bytes, length);
    text[kHead + length] = '\0';
    return text;
}

}  // namespace Json::detail
