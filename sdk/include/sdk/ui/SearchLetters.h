// What the keyboard search compares: the initials of a Chinese name's pinyin readings, and
// which kinds of characters a typed text holds. Texts are taken per code point.
#pragma once

#include <string>

inline constexpr int CharClassDigit = 1;    // 0-9 and the full-width digits
inline constexpr int CharClassLetter = 2;   // A-Z, a-z and the full-width letters
inline constexpr int CharClassChinese = 4;  // U+4E00 to U+9FA5
inline constexpr int CharClassOther = 8;

// Full-width digits and letters become ASCII (small letters capital), each Chinese character
// the upper-case initial of its reading (nothing when it has none), anything else is kept.
std::wstring GetSearchLetters(const std::wstring& text);
// The classes of all characters or-ed together; 0 for an empty text.
int GetCharClassMask(const std::wstring& text);
