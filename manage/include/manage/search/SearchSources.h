// Where the items of each kind come from, as fresh lists: function keys from the shortcut
// store's search shortcuts, indicators from the formula engine and the instruction service's
// "QueryIndex" record, blocks from the quote data's block groups, sub windows from the global
// options and pages from the user's "UICfg/MySubPages.json", instruments from the markets of
// the "合约" lines and trade contracts from the entity accounts of the "交易合约" lines.
//
// A missing service or file adds nothing; members of the wrong kind read as empty texts.
//
// Threads: any thread; each builder asks its services on the caller's thread and holds none of
// their locks when it returns.
#pragma once

#include <memory>
#include <string>

#include "manage/search/SearchItem.h"

struct tag_INDEXINFO;

namespace zrmanage {

// The formula engine's catalogue, as the indicator builder reads it.
class IndicatorCatalogue {
public:
    virtual ~IndicatorCatalogue() = default;
    virtual int GetGroupNum(short kind) = 0;
    virtual int GetGroupID(short kind, int position) = 0;
    // The highest indicator number; numbers run from 1.
    virtual int GetIndexCount() = 0;
    // Null for a number without an indicator.
    virtual const tag_INDEXINFO* GetIndexInfo(int number) = 0;
};

// The process's formula engine (QRCalc).
std::shared_ptr<IndicatorCatalogue> MakeQRCalcCatalogue();

// The market number that files the spread contracts collected so far instead of a market.
inline constexpr std::int32_t SpreadMarker = 2;
// The group flag of spread contracts.
inline constexpr std::int32_t SpreadGroupFlag = 211;

// Sorted by code length, then code.
SearchItems BuildFunctionKeyItems();
// The catalogue's indicators, then the entries of the instruction records whose "Instruct" is
// `queryIndexWord` (none when it is empty); sorted by code length, then code.
SearchItems BuildIndicatorItems(IndicatorCatalogue& catalogue, const std::wstring& queryIndexWord);
SearchItems BuildBlockItems();
// The sub windows (.51, .52, ...), then the user's pages (.31, .32, ...).
SearchItems BuildPageItems();

struct ContractLists {
    // The instruments of every slot, spread contracts excepted.
    SearchItems Items;
    ContractSlots Slots;
};
// The markets of the lines in order, one slot per market number, "other" worked out against
// the markets the quote data reports now.
ContractLists BuildContractItems(const SearchCategories& contractCategories);
SearchItems BuildTradeContractItems(const SearchCategories& tradeContractCategories);

}  // namespace zrmanage
