/*
 * Loads the arbitrage settings and groups the quote service's contracts into varieties for the
 * synthetic-instrument dialogs. Reload reads the market files first, because their ids decide
 * which markets supply ordinary contracts and which supply virtual items. Variety keys built by
 * VarietyKeyOf then tie together the key set, the code lists and the market of each variety, and
 * the lookup methods work on those maps. GetVStockConfig hands out one shared instance and keeps
 * trying to load it until the quote service is available.
 */
#include "tools/vstock/VStockConfig.h"

#include <memory>

#include "platform/paths.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"

namespace zrtools {

namespace {

// Two spaces; VarietyNamePart skips exactly this length when it takes a key apart.
constexpr wchar_t VarietySeparator[] = L"  ";

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> VarietyQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Json::Value ReadArbitrageFile(const wchar_t* name)
{
    return Veko::Utility::ReadJsonFile(platform::JoinPath(ArbitrageCfgFolder(), name), {});
}

// A market id as the files write it: a whole number.
bool MarketIdOf(const Json::Value& value, std::int32_t& id)
{
    if (value.isInt()) {
        id = value.asInt();
        return true;
    }
    if (!value.isDouble()) return false;
    const double number = value.asDouble();
    // The range is checked before the cast, since converting an out-of-range double is undefined.
    // Written as a negation, the test also rejects NaN. 5.0 passes as 5, while 5.5 fails the
    // comparison.
    if (!(number >= -2147483648.0 && number <= 2147483647.0) || number != static_cast<std::int32_t>(number)) return false;
    id = static_cast<std::int32_t>(number);
    return true;
}

// Every member of `section` names the markets of its value (an array, or an object's values).
void ReadMarketNames(const Json::Value& section, std::map<std::int32_t, std::wstring>& into)
{
    if (!section.isObject()) return;
    for (auto member = section.begin(); member != section.end(); ++member) {
        const Json::Value& ids = *member;
        if (!ids.isArray() && !ids.isObject()) continue;
        for (const Json::Value& value : ids) {
            std::int32_t id = 0;
            // Values that are not whole numbers are skipped, and an id listed under two members
            // keeps the later name.
            if (MarketIdOf(value, id)) into[id] = member.name();
        }
    }
}

// Exchange combinations ("SP a2405&a2409") and options ("m2405-C-3000") are no variety's
// contracts; a C or P at the code's start ("CF405") is a variety's letter.
bool IsCombinationOrOption(const std::wstring& code)
{
    const auto amp = code.find(L'&');
    if (amp != std::wstring::npos && amp > 0) return true;
    const auto call = code.find(L'C');
    // The position decides: in "m2405-C-3000" the C is at index 6, in "CF405" at index 0.
    if (call != std::wstring::npos && call >= 4) return true;
    const auto put = code.find(L'P');
    return put != std::wstring::npos && put >= 4;
}

// Tests the second-last character for a 2, or the last two for 90: codes ending in 21 or 90 pass,
// one ending in 05 does not.
bool EndsLikeSpreadMonth(const std::wstring& code)
{
    if (code.size() < 2) return false;
    const std::wstring lastTwo = code.substr(code.size() - 2);
    return lastTwo[0] == L'2' || lastTwo == L"90";
}

}  // namespace

std::wstring ArbitrageCfgFolder() { return platform::JoinPath(platform::GetCfgFolder(), L"ArbitrageCfg"); }

// Gives the text before the first digit or space, so "a2405" yields "a" and "CF405" yields "CF".
// The scan starts at index 1, so a prefix has at least one character. Text with no digit or space
// after its first character yields an empty string.
std::wstring CodePrefix(const std::wstring& text)
{
    if (text.size() < 2) return {};
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((text[i] >= L'0' && text[i] <= L'9') || text[i] == L' ') return text.substr(0, i);
    return {};
}

// "a  豆一" yields "豆一"; a key without the separator yields an empty string.
std::wstring VarietyNamePart(const std::wstring& key)
{
    const auto at = key.find(VarietySeparator);
    return at == std::wstring::npos ? std::wstring() : key.substr(at + 2);
}

// Code a2405 with name 豆一2405 gives the key "a  豆一", so all months of a contract share one key. In
// a market whose name contains 虚拟 or 指数, the market's name is the key and all its items form one
// variety. A code without a prefix falls back to the item's name.
std::wstring VarietyKeyOf(const Veko::BaseItemData& item)
{
    if (const auto quotes = VarietyQuotes()) {
        if (const auto market = quotes->GetMarketData(item.MarketID)) {
            if (market->Name.find(L"虚拟") != std::wstring::npos || market->Name.find(L"指数") != std::wstring::npos)
                return market->Name;
        }
    }
    const std::wstring prefix = CodePrefix(item.BRCode);
    if (prefix.empty()) return item.Name;
    return prefix + VarietySeparator + CodePrefix(item.Name);
}

void VStockConfig::LoadArbitrageMarket()
{
    const Json::Value file = ReadArbitrageFile(L"ArbitrageMarket.json");
    if (!file.isObject()) return;
    // Entries are written into the existing maps, so a file that cannot be used leaves the earlier
    // markets in place.
    ReadMarketNames(file.get(L"MarketCollections", Json::Value()), marketCollections);
    ReadMarketNames(file.get(L"VirtualMarket", Json::Value()), virtualMarkets);
}

void VStockConfig::LoadComplexArbiMarket()
{
    const Json::Value file = ReadArbitrageFile(L"ComplexArbiMarket.json");
    if (!file.isObject()) return;
    for (auto member = file.begin(); member != file.end(); ++member) {
        const Json::Value& value = *member;
        const std::wstring name = member.name();
        // Three shapes are accepted: a string, an array holding just the definition, or a pair of
        // a list and the definition. Members of another shape are ignored.
        if (value.isString()) {
            complexDefs[name] = value;
        } else if (value.isArray() && value.size() == 1) {
            complexDefs[name] = value[0u];
        } else if (value.isArray() && value.size() == 2) {
            complexDefs[name] = value[1u];
            const Json::Value& list = value[0u];
            // The definition has already been stored, so a pair whose first part is not a list
            // still defines its name.
            if (!list.isArray()) continue;
            for (const Json::Value& element : list)
                complexLists[name].push_back(element.isString() ? element.asString() : element.toStyledString());
        }
    }
    // Rebuilt, not appended to, so that a reload lists each name once.
    complexKeys = complexDefs.getMemberNames();
}

void VStockConfig::LoadRelativeVarieties() { relative = ReadArbitrageFile(L"RelativeVStcok.json"); }

// Without the quote service this returns before touching anything and loaded stays false, so the
// next GetVStockConfig call tries again.
void VStockConfig::Reload()
{
    const auto quotes = VarietyQuotes();
    if (!quotes) return;
    // Must run before the loop below, which sorts markets by the maps filled here.
    LoadArbitrageMarket();
    LoadComplexArbiMarket();
    varietyKeys.clear();
    varietyCodes.clear();
    varietyMarket.clear();
    for (const std::int32_t id : quotes->GetMarketIDs()) {
        if (marketCollections.contains(id)) {
            for (const Veko::BaseItemData& item : quotes->GetMarketItems(id)) {
                if (IsCombinationOrOption(item.BRCode)) continue;
                const std::wstring key = VarietyKeyOf(item);
                varietyKeys.insert(key);
                // Each contract of a variety writes this again, so if two markets share a key the
                // one visited last is kept.
                varietyMarket[key] = id;
                varietyCodes[key].push_back(item.BRCode);
            }
        }
        if (virtualMarkets.contains(id) && quotes->GetMarketData(id)) {
            // Indexed by name, because the dialog's rows show names; of two items with the same
            // name the later one is kept.
            for (const Veko::BaseItemData& item : quotes->GetMarketItems(id)) virtualItems[item.Name] = item;
        }
    }
    loaded = true;
}

Json::Value VStockConfig::GetRelatedVarieties(const std::wstring& key) const
{
    // If the relations are not a JSON object, the result is a null value, which callers see as no
    // relations.
    if (!relative.isObject()) return {};
    return relative.get(key, Json::Value());
}

std::int32_t VStockConfig::GetVarietyMarket(const std::wstring& key) const
{
    const auto found = varietyMarket.find(key);
    // 0 stands for an unknown variety.
    return found == varietyMarket.end() ? 0 : found->second;
}

const Veko::BaseItemData* VStockConfig::FindVirtualItem(const std::wstring& name) const
{
    const auto found = virtualItems.find(name);
    // The pointer refers to the entry inside the map; the caller does not own it, and null means
    // the name is not a virtual item.
    return found == virtualItems.end() ? nullptr : &found->second;
}

// Goes from the variety to its market, then to that market's collection name, and takes items from
// virtual markets whose name contains it. A collection named M thus matches a virtual market named
// M-spread. A variety with no known market or collection gives an empty list.
std::vector<Veko::BaseItemData> VStockConfig::GetVirtualItemsOfVariety(const std::wstring& key) const
{
    std::vector<Veko::BaseItemData> items;
    const auto market = varietyMarket.find(key);
    if (market == varietyMarket.end()) return items;
    const auto collection = marketCollections.find(market->second);
    if (collection == marketCollections.end()) return items;
    const std::wstring namePart = VarietyNamePart(key);
    for (const auto& [name, item] : virtualItems) {
        const auto virtualMarket = virtualMarkets.find(item.MarketID);
        if (virtualMarket == virtualMarkets.end() || virtualMarket->second.find(collection->second) == std::wstring::npos) continue;
        // An empty name part is found in every name, so for a key without the separator only the
        // code's ending filters here.
        if (name.find(namePart) == std::wstring::npos || !EndsLikeSpreadMonth(item.VKCode)) continue;
        items.push_back(item);
    }
    return items;
}

// Callers share one modifiable object. Relations are read again after each load attempt, even one
// that found no quote service.
VStockConfig& GetVStockConfig()
{
    static VStockConfig config;
    if (!config.loaded) {
        config.Reload();
        config.LoadRelativeVarieties();
    }
    return config;
}

}  // namespace zrtools
