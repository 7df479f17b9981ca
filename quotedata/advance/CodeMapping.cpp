/*
 * Maps exchange codes and code suffixes to market ids and back. One static rule list serves both
 * directions of the suffix mapping, while the exchange map is rebuilt by each Load under UpperCode
 * keys, so lookups fold their argument the same way.
 */
#include "advance/CodeMapping.h"

#include <algorithm>
#include <array>

#include "tables/MarketTable.h"

namespace Veko {

namespace {

struct SuffixRule {
    const wchar_t* suffix;
    const wchar_t* dotted;
    std::vector<int> markets;
};

const std::array<SuffixRule, 3>& SuffixRules()
{
    static const std::array<SuffixRule, 3> rules { {
        { L"SH", L".SH", { 1000, 1020, 1090 } },
        { L"SZ", L".SZ", { 1001, 1021, 1091 } },
        { L"HK", L".HK", { 9000 } },
    } };
    return rules;
}

}  // namespace

void ExchangeMap::Load(const Json::Value& value)
{
    m_markets.clear();
    if (!value.isObject()) return;
    for (const std::wstring& name : value.getMemberNames()) {
        const Json::Value& ids = value[name];
        if (!ids.isArray()) continue;
        // Names differing only in case share one key, so their ids merge into one set. An empty
        // array still creates an entry.
        std::set<int>& markets = m_markets[UpperCode(name)];
        for (Json::ArrayIndex i = 0; i < ids.size(); ++i) markets.insert(ids[i].isInt() ? ids[i].asInt() : 0);
    }
}

const std::set<int>& ExchangeMap::MarketsOf(const std::wstring& exchange) const
{
    // Static, so the returned reference outlives the call on a miss.
    static const std::set<int> none;
    const auto found = m_markets.find(UpperCode(exchange));
    return found == m_markets.end() ? none : found->second;
}

const std::vector<int>* MarketsOfSuffix(const std::wstring& suffix)
{
    const std::wstring upper = UpperCode(suffix);
    for (const SuffixRule& rule : SuffixRules()) {
        if (upper == rule.suffix) return &rule.markets;
    }
    return nullptr;
}

const wchar_t* SuffixOfMarket(int marketId)
{
    for (const SuffixRule& rule : SuffixRules()) {
        // The first rule listing the market wins: 1020 gives ".SH", while 2000 is in no rule and
        // gives null.
        if (std::find(rule.markets.begin(), rule.markets.end(), marketId) != rule.markets.end()) return rule.dotted;
    }
    return nullptr;
}

bool NamesByQuoteCode(int marketId)
{
    static constexpr std::array<int, 8> markets { 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2301 };
    return std::find(markets.begin(), markets.end(), marketId) != markets.end();
}

}  // namespace Veko
