#include "market/universe.h"

#include <cmath>
#include <set>

namespace sim::market {
namespace {

std::vector<Session> DaySessions(bool night, int nightEnd)
{
    if (!night)
        return { { 900, 1015 }, { 1030, 1130 }, { 1330, 1500 } };
    return { { 2100, nightEnd }, { 3300, 3415 }, { 3430, 3530 }, { 3730, 3900 } };
}

Variety MakeVariety(const char* code, int market, double tick, int multiplier, int deci, int limit, double base,
                    std::vector<Session> sessions, std::vector<std::string> months)
{
    Variety v;
    v.code = code;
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
        MakeVariety("rb", 2000, 1, 10, 0, 7, 3500, DaySessions(true, 2300), { "2701", "2705", "2710" }),
        MakeVariety("cu", 2000, 10, 5, 0, 8, 75000, DaySessions(true, 2500), { "2701", "2702", "2703", "2704" }),
        MakeVariety("au", 2000, 0.02, 1000, 2, 6, 600, DaySessions(true, 2630), { "2702", "2704", "2706", "2708" }),
        MakeVariety("i", 2100, 0.5, 100, 1, 10, 800, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("m", 2100, 1, 10, 0, 6, 3000, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("TA", 2200, 2, 5, 0, 6, 5000, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("SR", 2200, 1, 10, 0, 6, 6000, DaySessions(true, 2300), { "2701", "2705", "2709" }),
        MakeVariety("IF", 2300, 0.2, 300, 1, 10, 4000, { { 930, 1130 }, { 1300, 1500 } },
                    { "2612", "2701", "2703", "2706" }),
        MakeVariety("sc", 2400, 0.1, 1000, 1, 10, 550, DaySessions(true, 2630), { "2702", "2703", "2704" }),
    };
    int group = 1;
    for (auto& v : u.varieties)
        v.group.id = group++;
    u.holidays = { 20260101, 20260102, 20260216, 20260217, 20260218, 20260219, 20260220, 20260406,
                   20260501, 20260504, 20260505, 20260619, 20260925, 20261001, 20261002, 20261005,
                   20261006, 20261007, 20270101, 20270208, 20270209, 20270210, 20270211, 20270212 };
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
    for (const auto& v : varieties) {
        for (const auto& c : v.contracts) {
            if (c != code)
                continue;
            Contract k;
            k.code = c;
            k.variety = &v;
            k.market = v.market;
            k.priceRate = int(std::lround(std::pow(10.0, v.deci)));
            k.tickUnits = std::max(1, int(std::lround(v.tick * k.priceRate)));
            const std::size_t digit = c.find_first_of("0123456789");
            k.contractMonth = digit == std::string::npos ? 0 : std::atoi(c.c_str() + digit);
            return k;
        }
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
    for (std::size_t i = 0; i < u.varieties.size(); ++i) {
        const Variety& v = u.varieties[i];
        const std::string at = "Varieties[" + std::to_string(i) + "].";
        if (v.code.empty())
            return at + "Code: empty";
        if (!u.FindMarket(v.market))
            return at + "Market: no market " + std::to_string(v.market);
        if (!(v.tick > 0))
            return at + "Tick: must be above 0";
        if (v.multiplier <= 0)
            return at + "Multiplier: must be above 0";
        if (v.deci < 0 || v.deci > 4)
            return at + "Deci: must be 0 to 4";
        if (v.limitPercent < 5 || v.limitPercent > 10)
            return at + "Limit: must be 5 to 10";
        if (!(v.basePrice > v.tick * 100))
            return at + "BasePrice: must be above 100 ticks";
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
            if (c.rfind(v.code, 0) != 0 || c.size() != v.code.size() + 4 ||
                c.find_first_not_of("0123456789", v.code.size()) != std::string::npos)
                return at + "Contracts: \"" + c + "\" is not the variety and yymm";
            if (!codes.insert(c).second)
                return at + "Contracts: \"" + c + "\" twice";
        }
    }
    for (int h : u.holidays)
        if (h / 10000 < 1990 || h % 10000 / 100 < 1 || h % 10000 / 100 > 12 || h % 100 < 1 || h % 100 > 31)
            return "Holidays: " + std::to_string(h) + " is no yyyymmdd date";
    return std::nullopt;
}

}  // namespace sim::market
