/*
 * Turns the model's generated days into what is visible at a given moment. A day cursor pulls
 * ticks from a stream with one tick of lookahead and keeps running figures as time moves forward;
 * the free functions lay out a book, check a price text against a contract's grid and find a
 * market's trading day, and keep no state.
 */
#include "market/live.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sim::market {
namespace {

constexpr std::int64_t kRollBeforeMs = 30 * kMinuteMs;

}  // namespace

std::optional<DayCursor> DayCursor::Start(MarketModel& model, const std::string& code, int tradingDay)
{
    auto stream = model.Stream(code, tradingDay);
    if (!stream)
        return std::nullopt;
    DayCursor fresh;
    fresh.stream = std::move(stream);
    // Loads the lookahead only; there is no current tick until MoveTo reaches the first one's
    // time.
    fresh.hasNext = fresh.stream->Next(fresh.next);
    return fresh;
}

void DayCursor::MoveTo(std::int64_t nowMs)
{
    // With ticks at 1000, 5000 and 9000, moving to 6000 leaves 5000 current and 9000 waiting. It
    // can't step back, hence IsPast.
    while (hasNext && next.timeMs <= nowMs) {
        // Saved before `current` is overwritten.
        hasPrevious = hasCurrent;
        previousPrice = current.price;
        current = next;
        if (!hasCurrent) {
            open = high = low = current.price;
            hasCurrent = true;
        }
        high = std::max(high, current.price);
        low = std::min(low, current.price);
        recent.emplace_back(current.timeMs, current.price);
        hasNext = stream->Next(next);
    }
    constexpr std::int64_t kFiveMinutesMs = 5 * 60 * 1000;
    // Tests the second entry, so one tick at or before the window's start stays as its reference
    // price.
    while (recent.size() >= 2 && recent[1].first <= nowMs - kFiveMinutesMs)
        recent.pop_front();
}

int DayCursor::TradeDirect() const
{
    if (!hasCurrent || !hasPrevious)
        return 0;
    return current.price > previousPrice ? 1 : current.price < previousPrice ? 2 : 0;
}

void BookAround(BookSide& bid, BookSide& bidVolume, BookSide& ask, BookSide& askVolume, int price, int tick,
                int fall, int rise)
{
    for (std::size_t i = 0; i < bid.size(); ++i) {
        const int below = price - int(i + 1) * tick, above = price + int(i + 1) * tick;
        // A depth of 0 is replaced by a default, so a level emptied by a limit fills again once
        // the price moves away.
        const int bidDepth = bidVolume[i] ? bidVolume[i] : int(i) + 1;
        const int askDepth = askVolume[i] ? askVolume[i] : int(i) + 4;
        bid[i] = below >= fall ? below : 0;
        bidVolume[i] = below >= fall ? bidDepth : 0;
        ask[i] = above <= rise ? above : 0;
        askVolume[i] = above <= rise ? askDepth : 0;
    }
}

std::optional<int> PriceUnitsOnGrid(const Contract& contract, const std::string& text, std::string* why)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e9) {
        if (why)
            *why = "the price must be a number in currency";
        return std::nullopt;
    }
    const double units = value * contract.priceRate;
    const long long rounded = std::llround(units);
    // Allows for binary fractions: 1.1 times 100 is slightly over 110 but counts as 110, which
    // fits a tick of 5 and not of 20.
    if (std::fabs(units - double(rounded)) > 1e-6 * std::max(1.0, std::fabs(units)) ||
        rounded % contract.tickUnits != 0) {
        if (why)
            *why = text + " is not on the price grid of " + contract.code;
        return std::nullopt;
    }
    return int(rounded);
}

int MarketTradingDay(const MarketModel& model, int marketId, std::int64_t nowMs)
{
    const Calendar& calendar = model.GetCalendar();
    const Universe& u = model.GetUniverse();
    auto rollOf = [&](int day) {
        std::int64_t first = -1;
        for (const Variety& v : u.varieties) {
            if (v.market != marketId)
                continue;
            for (const SessionSpan& s : calendar.Spans(v.group, day)) {
                if (s.night && !calendar.HasNight(day))
                    continue;
                // The market rolls with its earliest variety; one without varieties rolls at
                // midnight.
                if (first < 0 || s.beginMs < first)
                    first = s.beginMs;
                break;
            }
        }
        return first < 0 ? TimeOf(day, 0) : first - kRollBeforeMs;
    };
    // Starts a day ahead, since a night session can open on the evening before its trading day,
    // then walks back to a day already begun.
    int day = calendar.NextTradingDay(DateOfTime(nowMs));
    for (int i = 0; i < 16 && rollOf(day) > nowMs; ++i)
        day = calendar.PrevTradingDay(day);
    return day;
}

}  // namespace sim::market
