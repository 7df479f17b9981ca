// The gallery's simulated account: a day of orders on contracts of the watch list, placed at
// moments of the simulated market's day, their fills, the positions they leave and the funds
// behind them. Everything follows from the market, so the same day shows the same account.
// Rows are indexes into the market's futures.
#pragma once

#include <string>
#include <vector>

#include "gallery_market.h"

namespace gallery {

enum class OrderState { Filled, Partly, Cancelled, Waiting };

struct Order {
    int id { 0 };
    int second { 0 };     // time of day
    size_t row { 0 };     // into the futures
    bool buy { true };
    bool open { true };
    int price { 0 };      // price units
    int lots { 0 };
    int filled { 0 };
    OrderState state { OrderState::Waiting };
};

struct Fill {
    int id { 0 };
    int second { 0 };
    size_t row { 0 };
    bool buy { true };
    bool open { true };
    int price { 0 };
    int lots { 0 };
};

struct Position {
    size_t row { 0 };
    bool held { true };     // long; false short
    int lots { 0 };
    int closable { 0 };     // held lots not tied up by a waiting close order
    double openPrice { 0 }; // average, in currency
    double profit { 0 };    // against the last price, in currency
    double margin { 0 };
};

struct Account {
    double startBalance { 0 };
    double closedProfit { 0 };
    double floatingProfit { 0 };
    double margin { 0 };
    double frozen { 0 };  // margin of open orders still waiting
    std::vector<Order> orders;
    std::vector<Fill> fills;
    std::vector<Position> positions;

    double Balance() const { return startBalance + closedProfit + floatingProfit; }
    double Available() const { return Balance() - margin - frozen; }
    // Lots the available funds open at `price` units of `row`.
    int OpenableLots(const Row& row, int price) const;
};

// The margin one lot takes at a price, a share of its value.
double LotMargin(const Row& row, int price);
Account MakeAccount(const Market& market);
const wchar_t* StateText(OrderState state);
// "1,234,567.89".
std::wstring MoneyText(double value);

}  // namespace gallery
