// The instruments the simulated market trades: markets, varieties with their contracts and
// trading sessions, and the exchange holidays. Plain data; the default is built in code and a
// JSON file may replace it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim::market {

// One trading session in hhmm of the trading day; times after midnight that belong to a
// night trading day run past 2400, and night groups write their day sessions past 2400 too
// (3300-3900 for 09:00-15:00).
struct Session {
    int begin { 0 };
    int end { 0 };
};

// Group flags: what a group trades.
constexpr int kFlagIndex = 10;
constexpr int kFlagFutures = 100;    // settlement-priced
constexpr int kFlagOption = 110;
constexpr int kFlagForeign = 130;    // foreign futures
constexpr int kFlagBond = 202;
constexpr int kFlagSpread = 211;

// Futures name their contracts by the variety and yymm; the other groups name them freely.
constexpr bool IsDatedFlag(int flag)
{
    return flag == kFlagFutures || flag == kFlagForeign;
}

struct Group {
    int id { 0 };
    int flag { kFlagFutures };
    int askBidCount { 5 };
    std::vector<Session> sessions;  // at most four
};

struct Market {
    int id { 0 };
    std::string code;
    std::string name;
};

struct Variety {
    std::string code;
    std::string name;        // UTF-8; names its contracts with their month ("螺纹钢2705"), may be empty
    int market { 0 };
    double tick { 1 };       // price step in currency
    int multiplier { 1 };
    int deci { 0 };          // decimals of the price; PriceRate = 10^deci
    int limitPercent { 5 };  // daily price limit around the last settlement, 5 to 10
    // Shares a trading unit; set (1 or more) only on stock varieties, which trade in multiples
    // of it and only with stock accounts.
    int volumeUnit { 0 };
    double basePrice { 0 };  // where the simulated prices start and drift back to
    Group group;
    std::vector<std::string> contracts;  // variety + yymm (futures), else any code
    // Names of single contracts in place of the variety's name and month.
    std::map<std::string, std::string> contractNames;
    // Base data of a contract by field id, answered on its group's base-data templates
    // (options 5, bonds 4 and 19): numbers, or texts.
    std::map<std::string, std::map<int, std::variant<double, std::string>>> baseData;
    // Options whose quotes follow their underlying (option_chain.h) instead of the model's walk;
    // their base data names the underlying ("3001"), the strike, the side, the expiry and sigma.
    bool pricedFromUnderlying { false };
};

// What a foreign variety's configuration files say of it.
struct ForeignVariety {
    std::string variety;
    double rate { 1 };           // of the foreign unit in the local one
    std::string foreignUnit;
    std::string localUnit;
    int decimals { 2 };
    std::string currency;        // "USD"
    double currencyRate { 1 };   // of the currency in yuan
};

// A contract as the model and the servers use it.
struct Contract {
    std::string code;        // BRCode; the VKCode is the same
    const Variety* variety { nullptr };
    int market { 0 };
    int priceRate { 1 };
    int tickUnits { 1 };     // the price step in integer price units
    int contractMonth { 0 }; // yymm read from the code
};

// The contracts by code, built on the first lookup: a subscription of thousands of codes
// must not search the varieties for each.
class ContractIndex;

struct Universe {
    std::vector<Market> markets;
    std::vector<Variety> varieties;
    std::vector<int> holidays;  // yyyymmdd, weekdays without trading
    std::vector<ForeignVariety> foreign;

    Universe();
    ~Universe();
    // A copy builds an index of its own on its first lookup.
    Universe(const Universe& other);
    Universe(Universe&& other) noexcept;
    Universe& operator=(const Universe& other);
    Universe& operator=(Universe&& other) noexcept;

    // The index is built on the first lookup and again when it is found stale (a variety
    // added, a code moved); a contract added to an existing variety needs Reindex.
    std::optional<Contract> FindContract(const std::string& code) const;
    std::vector<Contract> Contracts() const;
    const Market* FindMarket(int id) const;
    void Reindex() const;

private:
    mutable std::mutex m_indexLock;
    mutable std::shared_ptr<const ContractIndex> m_index;
};

// Markets by id, in the universe's order: those of domestic futures (settlement-priced dated
// varieties, none of them foreign), those with foreign futures, and those with indices.
std::vector<int> DomesticFuturesMarkets(const Universe& universe);
std::vector<int> ForeignFuturesMarkets(const Universe& universe);
std::vector<int> IndexMarkets(const Universe& universe);

// The name a contract shows: its variety's name and month, or its code.
std::string ContractName(const Variety& variety, const std::string& code);

Universe DefaultUniverse();

// The default universe and the instruments of the information panels: an index market 1000
// (with a bond group), options on au, a calendar spread of rb, and a foreign variety "CL" in
// a market of its own.
Universe PanelUniverse();

// A wide universe of `instruments` contracts over the five default markets, the same for the
// same arguments: varieties of up to twelve months, named, with the default sessions.
Universe GeneratedUniverse(int instruments, std::uint64_t seed);

constexpr int kMaxVarietiesPerMarket = 255;

// Minutes of the trading day for an hhmm value (2630 -> 1590).
constexpr int HhmmToMinutes(int hhmm)
{
    return hhmm / 100 * 60 + hhmm % 100;
}

// Checks the rules the model relies on; the first fault named as "field: why".
std::optional<std::string> CheckUniverse(const Universe& universe);

}  // namespace sim::market
