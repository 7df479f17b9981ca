// The option T-quote's chain as plain values: strike rows keyed by the integer strike (in the
// underlying's price units), the display order of those keys, the flash ticks of its change
// marks, and the small reckonings the ladder makes over them. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "boards/OptionTQuoteRow.h"
#include "sdk/util/ItemData.h"
#include "shell/FlashTicks.h"

namespace zrfunc {

using TQuoteRowMap = std::map<int, OptionTQuoteRow>;

// The 100 ms flash counter runs 0 to 64999, then 0 again; a change mark lives 16 ticks.
inline constexpr int TQuoteFlashTicks = 16;

// Change-mark bits of a side: last price, current volume, bid price, ask price, bid volume,
// ask volume, day volume (the first level of the book).
inline constexpr std::int32_t TQuoteMarkLast = 0x01;
inline constexpr std::int32_t TQuoteMarkCurrent = 0x02;
inline constexpr std::int32_t TQuoteMarkBid = 0x04;
inline constexpr std::int32_t TQuoteMarkAsk = 0x08;
inline constexpr std::int32_t TQuoteMarkBidVolume = 0x10;
inline constexpr std::int32_t TQuoteMarkAskVolume = 0x20;
inline constexpr std::int32_t TQuoteMarkVolume = 0x40;

// The names ascending by the bytes of their text in the ANSI code page (GBK), a prefix first.
void SortByAnsiBytes(std::vector<std::wstring>& names);

// Files one option under its strike key: a call (sign < 0) or a put (sign > 0) fills that side
// of the key's row, made and appended to `order` when new; a later option of the same key and
// side replaces the earlier one. False, with nothing changed, for sign 0.
bool AddChainOption(TQuoteRowMap& rows, std::vector<int>& order, int strikeKey, int sign, const OptionTQuoteSide& side);

// The display index of the row whose strike key lies nearest `price` (the first on ties); -1
// without rows.
int NearestStrikeRow(const TQuoteRowMap& rows, const std::vector<int>& order, int price);

// Whether marks set at `start` still show at `counter`.
inline bool FlashMarksLive(int counter, int start) { return FlashTicksSince(counter, start) < TQuoteFlashTicks; }

// The marks of what changed from `stored` to `fresh`; none when the fresh last price is 0.
std::int32_t QuoteChangeMarks(const Veko::DynItemData& stored, const Veko::DynItemData& fresh);

// The text before the first decimal digit ("黄金" of "黄金2704"); empty without a digit.
std::wstring TextBeforeDigit(const std::wstring& text);

// The first visible row that brings grid row `row` into view: `first` the first visible row,
// `shown` the rows fully shown, `fixed` the fixed rows and `count` the row count.
int FirstRowShowing(int row, int first, int shown, int fixed, int count);

}  // namespace zrfunc
