// The broker's books, shared by its source files: orders, trades, positions and users, with
// money in cents and prices in integer price units.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "market/universe.h"
#include "trade/broker.h"

namespace sim::trade {

struct Broker::Order {
    // A contract the order books on: the order's own, or each leg of a spread (the first in the
    // spread's direction, the second in the other).
    struct Leg {
        market::Contract contract;
        std::string exchange;
        char direction { '0' };
        int frozenEarlier { 0 };    // lots of the closed position still held
        int frozenToday { 0 };
    };

    std::int64_t number { 0 };
    std::string user;
    market::Contract contract;
    std::string exchange;
    char direction { '0' };         // '0' buy, '1' sell
    char offset { '0' };            // '0' open, '1' close, '2' close today, '6' close
    std::string hedge { "1" };
    bool market { false };          // a market order: its limit is the day's limit on its side
    bool net { false };             // a net-position account's: trades reduce or reverse, "117" aside
    bool stock { false };           // a stock account's: buys add, sells reduce, no "117"
    bool orderPush { true };        // false: placed elsewhere, its states are never pushed
    int limit { 0 };                // price units
    int volume { 0 };
    int traded { 0 };
    int cancelled { 0 };
    char status { '1' };
    double tradedUnits { 0 };       // price units times lots, for the average traded price
    std::int64_t frozenMargin { 0 };      // cents still held
    std::int64_t frozenCommission { 0 };
    std::vector<Leg> legs;
    std::uint64_t lastTick { 0 };   // the book it last met
    std::string timeKey;
    int tradingDay { 0 };

    bool Opens() const { return offset == '0'; }
    bool Working() const { return status == '1' || status == '2'; }
    bool Spread() const { return legs.size() > 1; }
    int Left() const { return volume - traded - cancelled; }
};

struct Broker::Trade {
    std::int64_t number { 0 };
    std::int64_t order { 0 };
    std::string user;
    market::Contract contract;
    std::string exchange;
    char direction { '0' };
    char offset { '0' };
    std::string hedge;
    int volume { 0 };
    int price { 0 };
    // A spread's legs as booked: contract, direction and price units.
    struct LegFill {
        market::Contract contract;
        char direction { '0' };
        int price { 0 };
    };
    std::vector<LegFill> legs;
    std::string timeKey;
};

struct Broker::Position {
    market::Contract contract;
    std::string exchange;
    char direction { '0' };
    std::string hedge;
    int today { 0 };
    int earlier { 0 };
    int frozenToday { 0 };          // held by working closing orders
    int frozenEarlier { 0 };
    double openUnits { 0 };         // price units times lots of what is held
    std::int64_t margin { 0 };      // cents

    int Volume() const { return today + earlier; }
    int Frozen() const { return frozenToday + frozenEarlier; }
};

struct Broker::User {
    AccountLogin account;
    std::string fundPassword;
    std::int64_t preBalance { kStartBalanceCents };
    std::int64_t closeProfit { 0 };
    std::int64_t commission { 0 };
    std::vector<std::int64_t> orders;  // the day's, by number
    std::vector<std::int64_t> trades;
    std::map<PositionKey, Position> positions;
    std::vector<Json::Value> execOrders;  // the day's exercise orders, as kept records

    std::int64_t Balance() const { return preBalance + closeProfit - commission; }
};

// Exchanges that keep today's positions apart from earlier ones.
bool KeepsTodayApart(const std::string& exchange);
// Account kinds ("67") with rules of their own: stocks, and foreign futures' net positions.
constexpr bool IsStockKind(int kind)
{
    return kind == 0 || kind == 5;
}
constexpr bool IsNetKind(int kind)
{
    return kind == 9;
}
constexpr bool IsStockContract(const market::Contract& contract)
{
    return contract.variety && contract.variety->volumeUnit > 0;
}
// Text helpers of the records.
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);
// A string member as UTF-8; empty when it is missing or no text.
std::string TextOf(const Json::Value& record, const wchar_t* field);
void SetText(Json::Value& record, const wchar_t* field, const std::string& utf8);
// A number in fixed notation with at most `decimals` decimals, trailing zeros dropped.
std::string PlainNumber(double value, int decimals);
std::string CentsText(std::int64_t cents);
// A price in price units as currency text with the contract's decimals.
std::string PriceText(const market::Contract& contract, double units);
std::string DayText(int ymd);
// A record's cursor ("7011"): the number zero-padded, so texts compare as numbers do.
std::string CursorText(std::int64_t number);
std::string UpperAscii(std::string text);
std::int64_t ValueCents(const market::Contract& contract, double units, int lots, double rate);
std::int64_t MarginCents(const market::Contract& contract, double units, int lots);
std::int64_t CommissionCents(const market::Contract& contract, double units, int lots);
// A stock holds its whole value; a future the margin rate of it.
double MarginRateOf(const market::Contract& contract);
// Yuan a traded lot pays on top of the rate by money; a stock's per share (a lot is its unit).
double PerLotCommissionOf(const market::Contract& contract);

}  // namespace sim::trade
