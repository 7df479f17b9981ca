/*
 * Resolves a typed code to an instrument key by going from exact to loose matches, and reads item
 * records by key. FindStock runs FindInMarket, whose market scope has ended by the time the
 * optional MapToServerVirtual step starts. A serial below 0 means "not found yet" throughout
 * FindInMarket, so each later step runs only while the earlier ones have failed. Failure reaches
 * the caller as an empty key, a null pointer or false, depending on the method.
 */
#include "quotetables/lookup/StockLookup.h"

#include <limits>
#include <set>
#include <vector>

#include "blocks/ServerVirtualStockMap.h"
#include "quotetables/MarketScope.h"
#include "quotetables/lookup/CodeRules.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteTables {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// The item code takes precedence over the trade code. The final GetItem check means a serial is
// returned only when an item really stands behind it, so callers can test for a negative number
// alone.
int FindByCodes(const MarketRecord& market, const std::wstring& code)
{
    int serial = market.FindItemIndex(code);
    if (serial < 0) serial = market.FindItemIndexWithBRCode(code);
    return market.GetItem(serial) ? serial : -1;
}

// The alias candidates of a code: a member named like the code gives its value, a member whose
// value is the code gives its name. The name is compared upper-cased with the code as given.
int FindByHardMap(const MarketRecord& market, const std::wstring& code, const Json::Value& hardMap)
{
    if (!hardMap.isObject()) return -1;
    // A set, so an alias named twice is tried once and candidates go in sorted order, not in the
    // order of the options. With a member "AB" of value "CD", the code "AB" yields "CD" and the
    // code "CD" yields "AB".
    std::set<std::wstring> candidates;
    for (auto member = hardMap.begin(); member != hardMap.end(); ++member) {
        const std::wstring name = UpperCode(member.name());
        const std::wstring value = member->isString() ? UpperCode(member->asString()) : std::wstring();
        if (name == code && !value.empty()) {
            candidates.insert(value);
        } else if (value == code) {
            candidates.insert(name);
        }
    }
    for (const std::wstring& candidate : candidates) {
        const int serial = FindByCodes(market, candidate);
        if (serial >= 0) return serial;
    }
    return -1;
}

// The rule numbers of the probe. An element that is not a number is skipped: the look-up
// never raises.
std::vector<int> ProbeRules(const Json::Value& options)
{
    std::vector<int> rules;
    if (!JsonGetBool(options, L"ShortCodeProbably", false)) return rules;
    const Json::Value& kinds = options[L"ShortCodeMapType"];
    if (!kinds.isArray()) return rules;
    for (Json::ArrayIndex i = 0; i < kinds.size(); ++i) {
        const Json::Value& kind = kinds[i];
        if (kind.isInt()) {
            // The range is tested before the cast because converting an out-of-range double to int
            // is undefined. A fraction is cut off: 2.7 becomes rule 2.
            rules.push_back(kind.asInt());
        } else if (kind.isDouble() && kind.asDouble() >= std::numeric_limits<int>::min() &&
                   kind.asDouble() <= std::numeric_limits<int>::max()) {
            rules.push_back(static_cast<int>(kind.asDouble()));
        }
    }
    return rules;
}

// Gives the lowest matching serial, even if a later item matches by a rule that stands earlier in
// the list. Each item's lock is held only while its own trade code is compared.
int ProbeShortCodes(const MarketRecord& market, const std::wstring& code, const std::vector<int>& rules)
{
    for (int i = 0; i < market.GetItemCount(); ++i) {
        ItemRecord* item = market.GetItem(i);
        Guard guard(item->Lock);
        if (MatchCodeByRules(rules, item->Data.BRCode, code)) return i;
    }
    return -1;
}

}  // namespace

STKPTR StockLookup::FindInMarket(int marketId, const std::wstring& code, const Json::Value& options)
{
    MarketScope market(m_table, marketId);
    if (!market) return {};
    const std::wstring upper = UpperCode(code);
    int serial = FindByCodes(*market, upper);
    if (serial < 0) {
        const int named = market->FindItemIndexWithName(upper);
        serial = market->GetItem(named) ? named : -1;
    }
    // The options come into play only after code, trade code and name have failed. The alias map
    // goes first, and a hit there spares the scan over all items. Both steps get the code as
    // typed, not the upper-cased one.
    if (serial < 0 && options.isObject()) {
        const Json::Value& hardMap = options[L"HardMap"];
        if (!hardMap.isNull()) serial = FindByHardMap(*market, code, hardMap);
        if (serial < 0) {
            const std::vector<int> rules = ProbeRules(options);
            if (!rules.empty()) serial = ProbeShortCodes(*market, code, rules);
        }
    }
    return serial < 0 ? STKPTR() : ItemKey(*market, serial);
}

STKPTR StockLookup::MapToServerVirtual(const STKPTR& found)
{
    ServerVirtualStockMap& map = m_virtualStocks ? *m_virtualStocks : ServerVirtualStockMap::Instance();
    STKPTR real = map.Resolve(found);
    // A negative market means the map has no real key for this one, so the found key stands. A
    // real key whose market is held here must also resolve; otherwise the result is empty and does
    // not fall back to the found key.
    if (real.MarketID < 0) return found;
    MarketScope market(m_table, real.MarketID);
    // A real key in a market this table does not hold is handed on as the map gave it.
    if (market && !ResolveKey(*market, real)) return {};
    return real;
}

std::shared_ptr<STKPTR> StockLookup::FindStock(int marketId, const std::wstring& code, const Json::Value& options)
{
    STKPTR key = FindInMarket(marketId, code, options);
    if (JsonGetBool(options, L"MapSvrVStock", false)) key = MapToServerVirtual(key);
    if (key.MarketID < 0) return nullptr;
    return std::make_shared<STKPTR>(std::move(key));
}

std::shared_ptr<STKPTR> StockLookup::FindStockAnyMarket(const std::wstring& code, const Json::Value& /*options*/)
{
    // Held over the whole loop, so the list of markets and the look-ups in them belong to one
    // state of the table.
    Guard table(m_table.TableLock);
    for (const int marketId : m_table.GetMarketIDs()) {
        // Empty options are passed on purpose: "MapSvrVStock" would start the virtual-instrument
        // step while the table lock is held, against the lock order.
        if (auto found = FindStock(marketId, code, Json::Value())) return found;
    }
    return std::make_shared<STKPTR>();
}

STKPTR StockLookup::ValidStockOrFirst(const STKPTR& key)
{
    STKPTR resolved = key;
    // Resolves a copy, so the caller gets the refreshed market and serial while its own key stays
    // unchanged. A negative market goes straight to the fallback.
    if (key.MarketID >= 0 && ResolveStock(resolved)) return resolved;
    Guard table(m_table.TableLock);
    MarketRecord* first = m_table.GetMarketAt(0);
    if (!first) return {};
    Guard items(first->ItemsLock);
    return ItemKey(*first, 0);
}

bool StockLookup::ResolveStock(STKPTR& key)
{
    MarketScope market(m_table, key);
    return market && ResolveKey(*market, key);
}

bool StockLookup::GetItemDataTo(const STKPTR& key, BaseItemData& out)
{
    MarketScope market(m_table, key);
    if (!market) return false;
    ItemRecord* item = market->GetItem(ResolveSerial(*market, key));
    if (!item) return false;
    Guard guard(item->Lock);
    // The whole record is copied under the item's lock, so the caller never sees a half-written
    // one and may read it later without locks.
    out = item->Data;
    return true;
}

std::shared_ptr<BaseItemData> StockLookup::GetItemData(const STKPTR& key)
{
    auto data = std::make_shared<BaseItemData>();
    return GetItemDataTo(key, *data) ? data : nullptr;
}

}  // namespace Veko::QuoteTables
