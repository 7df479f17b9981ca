// The spread editors' tables: the contracts of each variety, the varieties related to each
// other and the exchanges' ready-made spread items, read from three JSON files in the
// configuration folder's "ArbitrageCfg" and built from the quote tables.
//
// A variety key names a variety throughout the spread code and its files: the code's letters,
// two blanks and the name's letters ("rb  螺纹钢"), or the whole name of an item without them.
//
// Threads: the user-interface thread only; no locks.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/util/ItemData.h"

namespace zrtools {

class VStockConfig {
public:
    // Rebuilds the variety tables from the two market files and the quote tables. Without the
    // quote data service nothing is built and the tables stay unloaded, so a later call loads.
    void Reload();
    void LoadArbitrageMarket();
    void LoadComplexArbiMarket();
    void LoadRelativeVarieties();

    // The varieties related to `key` (an array of keys), null when none are listed.
    Json::Value GetRelatedVarieties(const std::wstring& key) const;
    Json::Value GetRelativeJson() const { return relative; }
    // 0 when the variety is unknown.
    std::int32_t GetVarietyMarket(const std::wstring& key) const;
    const Veko::BaseItemData* FindVirtualItem(const std::wstring& name) const;
    // The exchanges' spread items of the variety's collection, in name order.
    std::vector<Veko::BaseItemData> GetVirtualItemsOfVariety(const std::wstring& key) const;

    bool loaded { false };
    std::set<std::wstring> varietyKeys;
    std::map<std::wstring, std::int32_t> varietyMarket;
    std::map<std::wstring, std::vector<std::wstring>> varietyCodes;
    Json::Value relative;
    std::map<std::int32_t, std::wstring> marketCollections;
    std::map<std::int32_t, std::wstring> virtualMarkets;
    std::map<std::wstring, Veko::BaseItemData> virtualItems;
    std::vector<std::wstring> complexKeys;
    Json::Value complexDefs { Json::objectValue };
    std::map<std::wstring, std::vector<std::wstring>> complexLists;
};

// The process's tables, loaded on the first call and whenever they are not loaded yet.
VStockConfig& GetVStockConfig();

// The folder of the three files: the configuration folder's "ArbitrageCfg".
std::wstring ArbitrageCfgFolder();

std::wstring VarietyKeyOf(const Veko::BaseItemData& item);
// The text before the first digit or blank at position 1 or later; empty when there is none.
std::wstring CodePrefix(const std::wstring& text);
// The text after the key's first two blanks; empty without them.
std::wstring VarietyNamePart(const std::wstring& key);

}  // namespace zrtools
