// One indicator item that a chart asks its series library for: the data key it is calculated
// on, the indicator, how the layers treat its values, and the name the calculation ended up
// with. The chart windows and layers keep sets of them; the library keys its calculations by
// them. A plain value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/quote/DataKey.h"

struct SubStockItem {
    SubStockItem() = default;
    // Copies every field.
    SubStockItem(const SubStockItem& other) = default;
    // Keeps this item's range flag and spare byte: they belong to the holder's slot.
    SubStockItem& operator=(const SubStockItem& other);

    // Key (market, code ignoring case, then the other fields), name, result name, indicator id.
    bool operator<(const SubStockItem& other) const;
    bool operator==(const SubStockItem& other) const { return !(*this < other) && !(other < *this); }
    // Same key and same requested name: the item a calculation was made for.
    bool SameRequest(const SubStockItem& other) const { return key == other.key && name == other.name; }

    Veko::DataKey key;
    // Ids from 65537 up are strategy indicators.
    std::int32_t indexId { -1 };
    // 3: never in value ranges; 2: left out on request.
    std::int32_t kind { 4 };
    // Nonzero: a value outside the visible window may set the range.
    std::uint8_t rangeFlag { 0 };
    // Empty: an item without calculation (an overlaid instrument).
    std::wstring name;
    // For a strategy its instance id.
    std::wstring resultName;
    std::uint8_t spare { 0 };
};

// The K-line window's name for the same record.
using GraphIndexEntry = SubStockItem;
// Kept in the caller's order; the library writes indicator ids and result names back into it.
using SubStockItemSet = std::vector<SubStockItem>;
