// The records of the search service: one searchable item, one recognised line of the category
// file, and one entry of the instrument slots. Plain values.
//
// Texts are wide strings of at most 63 code points (SearchText cuts them), the limit the search
// box's fixed fields hold. An item's parameter map is shared with every result made from it, so
// a reload of the index never frees a map that a caller still holds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/component/SearchServiceI.h"

namespace zrmanage {

using SearchParams = std::shared_ptr<const Veko::Interface::SearchTextMap>;

// Most characters of a category line's label and key text.
inline constexpr std::size_t CategoryLabelLimit = 31;

// `text` up to its first NUL, cut to `limit` characters.
std::wstring SearchText(std::wstring_view text, std::size_t limit = Veko::Interface::SearchTextLimit);
// Whether a category label (or any text) begins with `prefix`.
bool BeginsWith(std::wstring_view text, std::wstring_view prefix);

struct SearchItem {
    // What the item is filed under: `Code`, or an indicator's name.
    std::wstring Key;
    // What the user types: an instrument or trade code, a shortcut, ".31", a block name.
    std::wstring Code;
    std::wstring Name;
    // What choosing the item runs or opens: an instruction, a block id, a quote code.
    std::wstring Target;
    // The initials of `Name` (or a page's stored ones); empty when they equal it.
    std::wstring Spell;
    std::wstring Category;
    std::int32_t MarketID { 0 };
    // An instrument's main-contract mark.
    std::int32_t ItemMark { 0 };
    SearchParams Params;
    // The kind bits of the result (Veko::Interface::SearchKind*).
    std::int32_t Kind { 0 };
};

using SearchItems = std::vector<SearchItem>;

// One recognised line of the category file.
struct SearchCategory {
    // The text before the first "-"; its first characters give the line type.
    std::wstring Label;
    std::wstring Category;
    std::wstring KeyText;
    // The line's numbers: market numbers, account contract markets, a ranking number.
    std::optional<std::vector<std::int32_t>> Numbers;
    // Of a "合约" line: where the word "other" stood, as positions in Numbers (a position equal
    // to Numbers' size: after the last number). Each stands for every market the quote data
    // reports that no earlier "合约" line names, worked out whenever the instruments load.
    std::vector<std::size_t> OtherMarkets;
};

using SearchCategories = std::vector<SearchCategory>;

// One instrument filed under a slot: the market number of the category line that filed it.
struct ContractSlotEntry {
    std::int32_t SourceMarket { 0 };
    SearchItem Item;
};

// Slot number -> its instruments, in filing order.
using ContractSlots = std::map<std::int32_t, std::vector<ContractSlotEntry>>;

}  // namespace zrmanage
