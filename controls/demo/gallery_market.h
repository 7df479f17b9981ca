// The gallery's picture of the market: the last trading day of the simulated market, as the
// quote table, the market tree and the order panel show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gallery {

// A moment of the day: the time of day in seconds and the last price and best quotes then.
struct Moment {
    int second { 0 };
    int last { 0 };
    int bid { 0 };
    int ask { 0 };
};

// One contract's day: its day bar, the settlement it is measured against, the five levels of
// bids and asks of its last tick and a few moments spread over the day.
struct Row {
    std::wstring code;
    std::wstring market;
    int priceRate { 1 };
    int tickUnits { 1 };
    int deci { 0 };
    int multiplier { 1 };
    int last { 0 };
    int prevSettlement { 0 };
    int open { 0 };
    int high { 0 };
    int low { 0 };
    int bid { 0 };
    int ask { 0 };
    int bidVolume { 0 };
    int askVolume { 0 };
    std::array<int, 5> bids {};
    std::array<int, 5> bidVolumes {};
    std::array<int, 5> asks {};
    std::array<int, 5> askVolumes {};
    std::int64_t volume { 0 };
    std::int64_t openInterest { 0 };
    std::vector<Moment> moments;

    int Change() const { return last - prevSettlement; }
    // 1 above yesterday's settlement, -1 below it, 0 at it: red, green or plain.
    int Against(int price) const { return (price > prevSettlement) - (price < prevSettlement); }
    double ChangePercent() const { return prevSettlement ? 100.0 * Change() / prevSettlement : 0; }
};

struct Market {
    int tradingDay { 0 };
    std::vector<Row> watch;    // 自选: a hand-picked few
    std::vector<Row> futures;  // 期货: every contract
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> tree;  // market name, varieties
};

Market LoadMarket();

// Price units as the contract writes them ("3456", "452.30").
std::wstring Price(int units, const Row& row);
// A change with its sign: "+12", "-0.40", "0".
std::wstring SignedPrice(int units, const Row& row);
std::wstring DayText(int tradingDay);
// "21:05:09".
std::wstring ClockText(int second);

}  // namespace gallery
