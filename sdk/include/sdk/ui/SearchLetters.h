// What the keyboard search compares: the initials of a Chinese name's pinyin readings, and
// which kinds of characters a typed text holds. Texts are taken per code point. Both letter
// functions read the same table of readings, built once when the library loads.
#pragma once

#include <string>

inline constexpr int CharClassDigit = 1;    // 0-9 and the full-width digits
inline constexpr int CharClassLetter = 2;   // A-Z, a-z and the full-width letters
inline constexpr int CharClassChinese = 4;  // U+4E00 to U+9FA5
inline constexpr int CharClassOther = 8;

// Full-width digits and letters become ASCII (small letters capital), each Chinese character
// the upper-case initial of its reading (nothing when it has none), anything else is kept.
std::wstring GetSearchLetters(const std::wstring& text);
// The abbreviation of a page or screen name, one character per character up to the first NUL:
// full-width digits and letters become ASCII (small letters capital), ASCII letters keep their
// case, each Chinese character gives exactly one capital (the usual reading of a few
// polyphones such as 行 H and 调 T, and "U" where the table has no reading), anything else is
// kept.
std::wstring GetPinyinInitials(const std::wstring& text);
// The initials the search box matches a name by: full-width digits and letters become ASCII
// (small letters capital), ASCII letters and every character outside U+4E00 to U+9FA5 are
// kept, each Chinese character becomes one capital or nothing. The characters of GB 2312 level
// 1 take the letter of their pinyin section of that code, but for 26 that stand under another
// of their readings (长 Z, 行 H, 调 T, ...); 39 characters without a Mandarin syllable of their
// own take "U"; U+5416, U+5C44, U+808F and U+80D4, and characters the readings leave out, give
// nothing; every other character takes the initial of its first reading.
std::wstring GetSearchItemInitials(const std::wstring& text);
// The classes of all characters or-ed together; 0 for an empty text.
int GetCharClassMask(const std::wstring& text);
