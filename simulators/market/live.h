// What the simulated market shows at a moment: a contract's day followed tick by tick, the
// book laid around a fixed price, and the trading day a market is in. The quote simulator and
// the trade simulator's market both build on these, so a trader meets the quotes a terminal
// is shown.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "market/model.h"

namespace sim::market {

// A contract's ticks of one trading day followed up to a moment, without the day's ticks in
// memory: only the current tick and the one after it.
struct DayCursor {
    std::optional<TickStream> stream;
    Tick current, next;
    bool hasCurrent { false }, hasNext { false };
    // The price of the trade before the current one; false while the current one is the day's first.
    bool hasPrevious { false };
    int previousPrice { 0 };
    int open { 0 }, high { 0 }, low { 0 };
    // Time and price of the ticks since five minutes ago, and of the last one before.
    std::deque<std::pair<std::int64_t, int>> recent;

    // Nullopt when the contract has no such day.
    static std::optional<DayCursor> Start(MarketModel& model, const std::string& code, int tradingDay);
    // A clock set back before the current tick: the day must start again.
    bool IsPast(std::int64_t nowMs) const { return hasCurrent && current.timeMs > nowMs; }
    // Moves on to the last tick at or before `nowMs`, keeping the last five minutes' ticks.
    void MoveTo(std::int64_t nowMs);
    // 1 when the current trade is above the one before, 2 below it, 0 at the same price or first.
    int TradeDirect() const;
};

using BookSide = std::array<int, kMaxBookLevels>;

// The ten levels of a book around `price`, a tick apart, within the limits [fall, rise]; a
// level's depth stays where it had one. Levels beyond a limit are empty (price and depth 0).
void BookAround(BookSide& bid, BookSide& bidVolume, BookSide& ask, BookSide& askVolume, int price, int tick,
                int fall, int rise);

// A price text in currency as integer price units (the price times PriceRate) on the
// contract's tick grid; nullopt, with `why` set, for a text that is no finite number or a
// price off the grid.
std::optional<int> PriceUnitsOnGrid(const Contract& contract, const std::string& text, std::string* why);

// The trading day a market is in at a moment: a day begins half an hour before its first
// session (the night session when it has one).
int MarketTradingDay(const MarketModel& model, int marketId, std::int64_t nowMs);

}  // namespace sim::market
