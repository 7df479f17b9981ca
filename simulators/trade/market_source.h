// Where the broker's prices come from: the book a trader meets at a moment. `vksim trade`
// reads the market model (ModelSource); `vksim quote --trade-port` reads the quote
// simulator's quotes, so that fills match what the terminal is shown.
//
// Threads: the broker calls a source only under its own lock; a source that other threads
// also use (the quote simulator) guards itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "market/live.h"
#include "market/universe.h"

namespace sim::trade {

// A contract's book at a moment, prices in integer price units (the price times PriceRate).
struct BookQuote {
    int tradingDay { 0 };
    int upperLimit { 0 };
    int lowerLimit { 0 };
    int prevSettlement { 0 };
    bool hasTick { false };       // false before the day's first tick: no prices yet
    std::int64_t tickMs { 0 };
    int last { 0 };
    int lastVolume { 0 };
    std::int64_t volume { 0 };        // the day's, so far
    std::int64_t openInterest { 0 };
    market::BookSide bid {}, bidVolume {}, ask {}, askVolume {};
};

class MarketSource {
public:
    virtual ~MarketSource() = default;

    virtual const market::Universe& GetUniverse() const = 0;
    virtual const market::Calendar& GetCalendar() const = 0;
    virtual std::int64_t NowMs() const = 0;
    // The trading day of a market at a moment, the roll included.
    virtual int TradingDay(int marketId, std::int64_t nowMs) = 0;
    // Nullopt when the contract has no such trading day.
    virtual std::optional<BookQuote> BookOf(const market::Contract& contract, std::int64_t nowMs) = 0;

    // A fixed last price ("model" releases it) or the day's limit as one; empty when it took
    // effect, else why not.
    virtual std::string FixPrice(const std::string& code, const std::string& price) = 0;
    virtual std::string FixLimit(const std::string& code, bool up) = 0;
    // Every market moves on to its next trading day.
    virtual void Roll() = 0;
};

}  // namespace sim::trade
