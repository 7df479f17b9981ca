#include "market/universe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

namespace sim::market {
namespace {

std::vector<Session> DaySessions(bool night, int nightEnd)
{
    if (!night)
        return { { 900, 1015 }, { 1030, 1130 }, { 1330, 1500 } };
    return { { 2100, nightEnd }, { 3300, 3415 }, { 3430, 3530 }, { 3730, 3900 } };
}

Variety MakeVariety(const char* code, const char* name, int market, double tick, int multiplier, int deci, int limit, double base,
                    std::vector<Session> sessions, std::vector<std::string> months)
{
    Variety v;
    v.code = code;
    v.name = name;
    v.market = market;
    v.tick = tick;
    v.multiplier = multiplier;
    v.deci = deci;
    v.limitPercent = limit;
    v.basePrice = base;
    v.group.sessions = std::move(sessions);
    for (const auto& m : months)
        v.contracts.push_back(v.code + m);
    return v;
}

}  // namespace

Universe DefaultUniverse()
{
    Universe u;
    u.markets = { { 2000, "SHFE", "上海期货交易所" },
                  { 2100, "DCE", "大连商品交易所" },
                  { 2200, "CZCE", "郑州商品交易所" },
                  { 2300, "CFFEX", "中国金融期货交易所" },
                  { 2400, "INE", "上海国际能源交易中心" } };
    u.varieties = {
        MakeVariety("rb", "螺纹钢", 2000, 1, 10, 0, 7, 3500, DaySessions(true, 2300), { "2701", "2705", "2710" }),
        MakeVariety("cu", "沪铜", 2000, 10, 5, 0, 8, 75000, DaySessions(true, 2500), { "2701", "2702", "2703", "2704" }),
        MakeVariety("au", "黄金", 2000, 0.02, 1000, 2, 6, 600, DaySessions(true, 2630), { "2702", "2704", "2706", "2708" }),
        MakeVariety("i", "铁矿石", 2100, 0.5, 100, 1, 10, 800, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("m", "豆粕", 2100, 1, 10, 0, 6, 3000, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("TA", "PTA", 2200, 2, 5, 0, 6, 5000, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("SR", "白糖", 2200, 1, 10, 0, 6, 6000, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("IF", "沪深300", 2300, 0.2, 300, 1, 10, 4000, { { 930, 1130 }, { 1300, 1500 } },
                    { "2612", "2701", "2703", "2706" }),
        MakeVariety("sc", "原油", 2400, 0.1, 1000, 1, 10, 550, DaySessions(true, 2630), { "2702", "2703", "2704" }),
    };
    int group = 1;
    for (auto& v : u.varieties)
        v.group.id = group++;
    u.varieties[1].group.askBidCount = 10;  // cu: the ten-level book of the information panels
    u.holidays = { 20260101, 20260102, 20260216, 20260217, 20260218, 20260219, 20260220, 20260406,
                   20260501, 20260504, 20260505, 20260619, 20260925, 20261001, 20261002, 20261005,
                   20261006, 20261007, 20270101, 20270208, 20270209, 20270210, 20270211, 20270212 };
    return u;
}

namespace {

std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Letters only, so the contract month that follows stays readable: "gaa", "gab", ...
std::string GeneratedCode(int ordinal)
{
    std::string code = "g";
    code += char('a' + ordinal / 26 % 26);
    code += char('a' + ordinal % 26);
    if (ordinal >= 26 * 26)
        code += char('a' + ordinal / (26 * 26) % 26);
    return code;
}

}  // namespace

Universe GeneratedUniverse(int instruments, std::uint64_t seed)
{
    static const char* const kSyllables[] = { "金", "银", "铜", "铝", "锌", "铅", "镍", "锡", "煤", "焦", "油",
                                              "棉", "糖", "豆", "麦", "米", "玉", "纸", "胶", "钢", "铁", "硅",
                                              "锰", "碱", "玻", "菜", "果", "枣", "猪", "蛋", "丝", "木" };
    constexpr int kSyllableCount = int(sizeof kSyllables / sizeof kSyllables[0]);
    constexpr int kMonths = 12;
    Universe u = DefaultUniverse();
    int total = 0;
    for (const Variety& v : u.varieties)
        total += int(v.contracts.size());
    if (instruments < total) {
        u.varieties.clear();
        total = 0;
    }
    std::map<int, int> counts;
    for (const Market& m : u.markets)
        counts[m.id] = 0;
    for (const Variety& v : u.varieties)
        counts[v.market] += int(v.contracts.size());
    std::uint64_t state = seed * 0x2545F4914F6CDD1DULL + 11;
    int ordinal = 0;
    int group = int(u.varieties.size()) + 1;
    std::map<int, std::size_t> open;  // the market's variety that still takes months
    std::map<int, int> varietiesIn;
    for (const Variety& v : u.varieties)
        ++varietiesIn[v.market];
    for (; total < instruments; ++total) {
        // The market with the fewest contracts takes the next one, so the markets stay even.
        int market = u.markets.front().id;
        for (const Market& m : u.markets)
            if (counts[m.id] < counts[market])
                market = m.id;
        const auto at = open.find(market);
        if (at == open.end() || int(u.varieties[at->second].contracts.size()) == kMonths) {
            if (varietiesIn[market] == kMaxVarietiesPerMarket)
                break;  // the markets are full; the caller checks the count
            Variety fresh;
            fresh.code = GeneratedCode(ordinal++);
            const std::uint64_t r = SplitMix(state);
            fresh.name = std::string(kSyllables[r % kSyllableCount]) + kSyllables[r / 64 % kSyllableCount] +
                         std::to_string(ordinal);
            fresh.market = market;
            static const struct {
                double tick;
                int deci;
            } kTicks[] = { { 1, 0 }, { 2, 0 }, { 5, 0 }, { 10, 0 }, { 0.5, 1 }, { 0.2, 1 }, { 0.02, 2 } };
            const auto& t = kTicks[r / 4096 % (sizeof kTicks / sizeof kTicks[0])];
            fresh.tick = t.tick;
            fresh.deci = t.deci;
            fresh.multiplier = int(std::array { 5, 10, 20, 100, 1000 }[r / 65536 % 5]);
            fresh.limitPercent = 5 + int(r / 1048576 % 6);
            fresh.basePrice = t.tick * double(500 + r / 16777216 % 20000);
            fresh.group.id = group++;
            fresh.group.askBidCount = 5;
            const bool night = market != 2300 && (r >> 40) % 3 != 0;
            fresh.group.sessions = market == 2300 ? std::vector<Session> { { 930, 1130 }, { 1300, 1500 } }
                                                  : DaySessions(night, 2300);
            u.varieties.push_back(std::move(fresh));
            ++varietiesIn[market];
            open[market] = u.varieties.size() - 1;
        }
        Variety* v = &u.varieties[open[market]];
        char month[16];
        std::snprintf(month, sizeof month, "%02d%02d", 27 + int(v->contracts.size()) / 12,
                      1 + int(v->contracts.size()) % 12);
        v->contracts.push_back(v->code + month);
        ++counts[market];
    }
    return u;
}

class ContractIndex {
public:
    explicit ContractIndex(const std::vector<Variety>& varieties) : m_varieties(varieties.size())
    {
        for (std::size_t v = 0; v < varieties.size(); ++v)
            for (std::size_t c = 0; c < varieties[v].contracts.size(); ++c)
                m_at.emplace(varieties[v].contracts[c], std::make_pair(v, c));
    }
    const std::pair<std::size_t, std::size_t>* Find(const std::string& code) const
    {
        const auto found = m_at.find(code);
        return found == m_at.end() ? nullptr : &found->second;
    }
    std::size_t Varieties() const { return m_varieties; }

private:
    std::size_t m_varieties;
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> m_at;
};

Universe::Universe() = default;
Universe::~Universe() = default;

Universe::Universe(const Universe& other)
    : markets(other.markets), varieties(other.varieties), holidays(other.holidays), foreign(other.foreign)
{
}

Universe::Universe(Universe&& other) noexcept
    : markets(std::move(other.markets)),
      varieties(std::move(other.varieties)),
      holidays(std::move(other.holidays)),
      foreign(std::move(other.foreign))
{
    other.Reindex();
}

Universe& Universe::operator=(const Universe& other)
{
    if (this != &other) {
        markets = other.markets;
        varieties = other.varieties;
        holidays = other.holidays;
        foreign = other.foreign;
        Reindex();
    }
    return *this;
}

Universe& Universe::operator=(Universe&& other) noexcept
{
    if (this != &other) {
        markets = std::move(other.markets);
        varieties = std::move(other.varieties);
        holidays = std::move(other.holidays);
        foreign = std::move(other.foreign);
        Reindex();
        other.Reindex();
    }
    return *this;
}

void Universe::Reindex() const
{
    std::lock_guard guard(m_indexLock);
    m_index.reset();
}

namespace {

std::vector<int> MarketsWith(const Universe& u, int flag, int without)
{
    std::vector<int> ids;
    for (const Market& m : u.markets) {
        bool with = false, excluded = false;
        for (const Variety& v : u.varieties)
            if (v.market == m.id) {
                with = with || v.group.flag == flag;
                excluded = excluded || v.group.flag == without;
            }
        if (with && !excluded)
            ids.push_back(m.id);
    }
    return ids;
}

}  // namespace

std::vector<int> DomesticFuturesMarkets(const Universe& u)
{
    return MarketsWith(u, kFlagFutures, kFlagForeign);
}

std::vector<int> ForeignFuturesMarkets(const Universe& u)
{
    return MarketsWith(u, kFlagForeign, -1);
}

std::vector<int> IndexMarkets(const Universe& u)
{
    return MarketsWith(u, kFlagIndex, -1);
}

std::string ContractName(const Variety& variety, const std::string& code)
{
    if (const auto own = variety.contractNames.find(code); own != variety.contractNames.end())
        return own->second;
    if (!IsDatedFlag(variety.group.flag))
        return variety.name.empty() || code != variety.code ? code : variety.name;
    if (variety.name.empty() || code.rfind(variety.code, 0) != 0)
        return code;
    return variety.name + code.substr(variety.code.size());
}

Universe PanelUniverse()
{
    Universe u = DefaultUniverse();
    u.markets.push_back({ 1000, "SSE", "上海证券交易所" });
    u.markets.push_back({ 3000, "NYMEX", "纽约商业交易所" });
    int group = 0;
    for (const Variety& v : u.varieties)
        group = std::max(group, v.group.id);
    auto add = [&](Variety v, int flag, int depth) {
        v.group.id = ++group;
        v.group.flag = flag;
        v.group.askBidCount = depth;
        u.varieties.push_back(std::move(v));
        return &u.varieties.back();
    };
    const std::vector<Session> stockDay { { 930, 1130 }, { 1300, 1500 } };
    const struct {
        const char* code;
        const char* name;
        double base;
    } indices[] = { { "000001", "上证指数", 3300 }, { "000002", "A股指数", 3450 }, { "000003", "B股指数", 260 },
                    { "000010", "上证180", 9000 },  { "000011", "基金指数", 6500 }, { "000012", "国债指数", 210 },
                    { "000013", "企债指数", 230 },  { "000016", "上证50", 2700 },   { "000300", "沪深300", 3900 } };
    for (const auto& i : indices)
        add(MakeVariety(i.code, i.name, 1000, 0.01, 1, 2, 10, i.base, stockDay, {}), kFlagIndex, 1)
            ->contracts = { i.code };

    Variety* bonds = add(MakeVariety("gz", "国债", 1000, 0.001, 1, 3, 10, 101, stockDay, {}), kFlagBond, 5);
    bonds->contracts = { "019547", "019552" };
    bonds->contractNames = { { "019547", "16国债19" }, { "019552", "16国债24" } };
    const int maturities[] = { 20460915, 20361110 };
    for (std::size_t b = 0; b < bonds->contracts.size(); ++b)
        bonds->baseData[bonds->contracts[b]] = { { 8, double(maturities[b]) }, { 8001, 2.0 }, { 8002, 2.0 },
                                                 { 8003, 0.0 }, { 8004, double(maturities[b] - 300000) },
                                                 { 8005, 30.0 - 20 * double(b) }, { 8006, 0.0 }, { 8007, 100.0 },
                                                 { 8008, 3.27 + 0.3 * double(b) }, { 8014, 101.2 + double(b) },
                                                 { 8017, 3.1 }, { 8018, 17.5 - 8 * double(b) }, { 8019, 420.0 } };

    Variety* options = add(MakeVariety("auo", "黄金期权", 2000, 0.02, 1000, 2, 10, 20, DaySessions(true, 2630), {}),
                           kFlagOption, 5);
    for (int strike : { 580, 600, 620 })
        for (int put = 0; put < 2; ++put) {
            const std::string code = "au2704" + std::string(put ? "P" : "C") + std::to_string(strike);
            options->contracts.push_back(code);
            options->contractNames[code] = std::string("黄金2704") + (put ? "沽" : "购") + std::to_string(strike);
            options->baseData[code] = { { 3001, std::string("au2704.SHFE") }, { 3003, 0.0 }, { 3004, double(strike) },
                                        { 3005, 20270325.0 }, { 3006, 100.0 }, { 3007, double(put) },
                                        { 3027, std::string("M") }, { 6, 0.18 } };
        }

    Variety* spread = add(MakeVariety("sprb", "螺纹钢跨期", 2000, 1, 10, 0, 10, 120, DaySessions(true, 2300), {}),
                          kFlagSpread, 1);
    spread->contracts = { "SPrb2705&rb2710" };
    spread->contractNames = { { "SPrb2705&rb2710", "螺纹钢2705&2710" } };

    add(MakeVariety("CL", "原油", 3000, 0.01, 1000, 2, 10, 70, DaySessions(true, 2630), { "2702", "2703", "2704" }),
        kFlagForeign, 5);
    u.foreign.push_back({ "CL", 1, "美元/桶", "元/桶", 2, "USD", 7.1 });
    return u;
}

const Market* Universe::FindMarket(int id) const
{
    for (const auto& m : markets)
        if (m.id == id)
            return &m;
    return nullptr;
}

std::optional<Contract> Universe::FindContract(const std::string& code) const
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::shared_ptr<const ContractIndex> index;
        {
            std::lock_guard guard(m_indexLock);
            if (!m_index || attempt > 0)
                m_index = std::make_shared<const ContractIndex>(varieties);
            index = m_index;
        }
        const auto* at = index->Find(code);
        if (!at) {
            // A universe that gained varieties since is looked at afresh.
            if (index->Varieties() == varieties.size())
                return std::nullopt;
            continue;
        }
        if (at->first >= varieties.size() || at->second >= varieties[at->first].contracts.size() ||
            varieties[at->first].contracts[at->second] != code)
            continue;
        const Variety& v = varieties[at->first];
        Contract k;
        k.code = code;
        k.variety = &v;
        k.market = v.market;
        k.priceRate = int(std::lround(std::pow(10.0, v.deci)));
        k.tickUnits = std::max(1, int(std::lround(v.tick * k.priceRate)));
        const std::size_t digit = code.find_first_of("0123456789");
        k.contractMonth = digit == std::string::npos || !IsDatedFlag(v.group.flag) ? 0 : std::atoi(code.c_str() + digit);
        return k;
    }
    return std::nullopt;
}

std::vector<Contract> Universe::Contracts() const
{
    std::vector<Contract> all;
    for (const auto& v : varieties)
        for (const auto& c : v.contracts)
            all.push_back(*FindContract(c));
    return all;
}

std::optional<std::string> CheckUniverse(const Universe& u)
{
    if (u.markets.empty())
        return "Markets: no market";
    if (u.varieties.empty())
        return "Varieties: no variety";
    std::set<std::string> codes;
    std::map<int, int> perMarket;
    for (std::size_t i = 0; i < u.varieties.size(); ++i) {
        const Variety& v = u.varieties[i];
        const std::string at = "Varieties[" + std::to_string(i) + "].";
        if (v.code.empty())
            return at + "Code: empty";
        if (!u.FindMarket(v.market))
            return at + "Market: no market " + std::to_string(v.market);
        if (++perMarket[v.market] > kMaxVarietiesPerMarket)
            return at + "Market: more than " + std::to_string(kMaxVarietiesPerMarket) + " varieties in market " +
                   std::to_string(v.market);
        if (!(v.tick > 0))
            return at + "Tick: must be above 0";
        if (v.multiplier <= 0)
            return at + "Multiplier: must be above 0";
        if (v.deci < 0 || v.deci > 4)
            return at + "Deci: must be 0 to 4";
        if (v.limitPercent < 5 || v.limitPercent > 10)
            return at + "Limit: must be 5 to 10";
        if (v.volumeUnit < 0)
            return at + "VolumeUnit: must be 1 or more";
        if (!(v.basePrice > v.tick * 100))
            return at + "BasePrice: must be above 100 ticks";
        if (v.group.askBidCount < 1 || v.group.askBidCount > 10)
            return at + "Group.AskBidCount: must be 1 to 10";
        if (v.group.sessions.empty() || v.group.sessions.size() > 4)
            return at + "Sessions: one to four sessions";
        int last = -1;
        for (const auto& s : v.group.sessions) {
            if (s.begin % 100 >= 60 || s.end % 100 >= 60 || s.begin <= last || s.end <= s.begin || s.end > 4800)
                return at + "Sessions: " + std::to_string(s.begin) + "-" + std::to_string(s.end) +
                       " out of order or not hhmm";
            last = s.end;
        }
        if (v.contracts.empty())
            return at + "Contracts: no contract";
        for (const auto& c : v.contracts) {
            if (IsDatedFlag(v.group.flag)) {
                if (c.rfind(v.code, 0) != 0 || c.size() != v.code.size() + 4 ||
                    c.find_first_not_of("0123456789", v.code.size()) != std::string::npos)
                    return at + "Contracts: \"" + c + "\" is not the variety and yymm";
            } else if (c.empty() || c.size() > 30 ||
                       c.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&-_.") !=
                           std::string::npos) {
                return at + "Contracts: \"" + c + "\" is no code of 1 to 30 letters, digits and &-_.";
            }
            if (!codes.insert(c).second)
                return at + "Contracts: \"" + c + "\" twice";
        }
    }
    // Options that follow an underlying name a dated contract and a strike in their base data.
    std::set<std::string> dated;
    for (const Variety& v : u.varieties)
        if (IsDatedFlag(v.group.flag))
            dated.insert(v.contracts.begin(), v.contracts.end());
    for (std::size_t i = 0; i < u.varieties.size(); ++i) {
        const Variety& v = u.varieties[i];
        if (!v.pricedFromUnderlying)
            continue;
        const std::string at = "Varieties[" + std::to_string(i) + "].";
        if (v.group.flag != kFlagOption)
            return at + "PricedFromUnderlying: only options (group flag 110) follow an underlying";
        for (const auto& c : v.contracts) {
            const auto fields = v.baseData.find(c);
            const auto subject = fields == v.baseData.end() ? nullptr : &fields->second;
            const auto* text = subject && subject->count(3001) ? std::get_if<std::string>(&subject->at(3001)) : nullptr;
            const auto* strike = subject && subject->count(3004) ? std::get_if<double>(&subject->at(3004)) : nullptr;
            if (!text || !dated.count(text->substr(0, text->find('.'))))
                return at + "BaseData." + c + ".3001: names no dated contract to follow";
            if (!strike || !(*strike > 0))
                return at + "BaseData." + c + ".3004: a strike above 0 is needed";
        }
    }
    for (const ForeignVariety& f : u.foreign) {
        const auto v = std::find_if(u.varieties.begin(), u.varieties.end(),
                                    [&](const Variety& each) { return each.code == f.variety; });
        if (v == u.varieties.end() || v->group.flag != kFlagForeign)
            return "Foreign: \"" + f.variety + "\" is no variety of group flag 130";
        if (!(f.rate > 0) || !(f.currencyRate > 0) || f.currency.empty() || f.decimals < 0 || f.decimals > 6)
            return "Foreign: \"" + f.variety + "\" needs rates above 0, a currency and 0 to 6 decimals";
        for (const std::string& text : { f.foreignUnit, f.localUnit, f.currency })
            if (text.find_first_of("|\r\n=[]") != std::string::npos)
                return "Foreign: \"" + f.variety + "\" has a text with | = [ ] or a line break";
    }
    for (int h : u.holidays)
        if (h / 10000 < 1990 || h % 10000 / 100 < 1 || h % 10000 / 100 > 12 || h % 100 < 1 || h % 100 > 31)
            return "Holidays: " + std::to_string(h) + " is no yyyymmdd date";
    return std::nullopt;
}

}  // namespace sim::market
