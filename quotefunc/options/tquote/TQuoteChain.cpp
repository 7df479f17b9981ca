/*
 * Holds the ladder's calculations, which work on plain values and need no window or service. A
 * chain is a map of rows keyed by strike plus a vector of strikes in display order; options are
 * added to both together, and the nearest-strike search reads both. The other functions order
 * names, compare two quotes for flashing, cut a name at its first digit and choose the scroll
 * position.
 */
#include "options/tquote/TQuoteChain.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/codec.h"

namespace zrfunc {

void SortByAnsiBytes(std::vector<std::wstring>& names)
{
    // The code points of two Chinese names may order them the other way round.
    std::vector<std::pair<std::string, std::wstring>> keyed;
    keyed.reserve(names.size());
    // The names are moved out here, so the vector is cleared and refilled after the sort.
    for (std::wstring& name : names) keyed.emplace_back(platform::WideToAnsi(name), std::move(name));
    // Bytes compare as unsigned: a signed 0xB0 would be negative and fall before the letter A.
    // Names with equal bytes keep their order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    names.clear();
    for (auto& entry : keyed) names.push_back(std::move(entry.second));
}

// A negative sign fills the call half, a positive one the put half, and 0 is refused. A repeated
// half replaces the earlier one.
bool AddChainOption(TQuoteRowMap& rows, std::vector<int>& order, int strikeKey, int sign, const OptionTQuoteSide& side)
{
    if (sign == 0) return false;
    auto found = rows.find(strikeKey);
    if (found == rows.end()) {
        found = rows.emplace(strikeKey, OptionTQuoteRow()).first;
        // Listed only when the row is new, so a strike appears once however many options share it.
        order.push_back(strikeKey);
    }
    OptionTQuoteRow& row = found->second;
    if (sign < 0) {
        row.call = side;
        row.hasCall = 1;
    } else {
        row.put = side;
        row.hasPut = 1;
    }
    return true;
}

// Returns a display position, or -1 for an empty chain. On a tie the first shown wins: strikes
// 3400 and 3500 at price 3450 give 3400 in ascending order.
int NearestStrikeRow(const TQuoteRowMap& rows, const std::vector<int>& order, int price)
{
    int best = -1;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!rows.count(order[i])) continue;
        // Widened first, as the difference of two ints may overflow.
        const long long distance = std::llabs(static_cast<long long>(order[i]) - price);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::int32_t QuoteChangeMarks(const Veko::DynItemData& stored, const Veko::DynItemData& fresh)
{
    // A quote without a last price sets no marks.
    if (fresh.Now == 0) return 0;
    std::int32_t marks = 0;
    if (stored.Now != fresh.Now) marks |= TQuoteMarkLast;
    if (stored.CurrentVolume != fresh.CurrentVolume) marks |= TQuoteMarkCurrent;
    if (stored.Levels[0].BidPrice != fresh.Levels[0].BidPrice) marks |= TQuoteMarkBid;
    if (stored.Levels[0].AskPrice != fresh.Levels[0].AskPrice) marks |= TQuoteMarkAsk;
    if (stored.Levels[0].BidVolume != fresh.Levels[0].BidVolume) marks |= TQuoteMarkBidVolume;
    if (stored.Levels[0].AskVolume != fresh.Levels[0].AskVolume) marks |= TQuoteMarkAskVolume;
    if (stored.Volume != fresh.Volume) marks |= TQuoteMarkVolume;
    return marks;
}

// Text without any digit gives an empty result, not the whole text.
std::wstring TextBeforeDigit(const std::wstring& text)
{
    const std::size_t digit = text.find_first_of(L"0123456789");
    return digit == std::wstring::npos ? std::wstring() : text.substr(0, digit);
}

// Scrolls only when needed. With first 1, shown 20, fixed 1 and count 100, row 15 keeps 1, row 30
// gives 20 and row 95 stops at 80.
int FirstRowShowing(int row, int first, int shown, int fixed, int count)
{
    if (row > first + shown - fixed) return std::min(row - shown / 2, count - shown);
    return std::min(row, first);
}

}  // namespace zrfunc
