// The group kinds of option instruments and the tests on them that the options data centre and
// the option calculator share.
#pragma once

#include <cstdint>
#include <string>

namespace Veko::OptionKinds {

inline constexpr std::int32_t FuturesOptions = 110;
inline constexpr std::int32_t StockOptions = 111;
inline constexpr std::int32_t IndexOptions = 112;
inline constexpr std::int32_t IndexOptionsToo = 152;

// Kinds whose groups make a market an option market; 150 and 151 never give records.
bool IsOptionMarketKind(std::int32_t kind);
// Whether the market exists and one of its groups has an option market kind; asks the base
// quote data service, false without it.
bool IsOptionMarketId(std::int32_t marketId);

// ASCII only: codes and names are compared the way the exchanges write them.
inline bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
inline bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
// The text before its first digit: "IO" of "IO2403", "m" of "m2405".
std::wstring LettersBeforeDigit(const std::wstring& text);
// The leading decimal digits as a number, stopping at the first other character; 0 without
// any, and INT32_MAX when they overflow.
std::int32_t LeadingNumber(const std::wstring& text, std::size_t from = 0);

}  // namespace Veko::OptionKinds
