/*
 * Builds the snapshot of one trading day from the market model and formats its numbers as text.
 * LoadMarket fixes the day first, turns the contracts with data for it into rows, then copies some
 * of those rows into the watch list. Prices stay whole units throughout and are divided by the
 * row's priceRate only when Price writes them.
 */
#include "gallery_market.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/format.h"

namespace gallery {
namespace {

using sim::market::MarketModel;

// How many moments of its day a row keeps, evenly between the first and the last tick.
constexpr size_t kMoments = 8;

// Packs the local date as year * 10000 + month * 100 + day, the form the calendar and DayText use.
// Today counts if it is a trading day, whatever the hour; otherwise the calendar steps back.
int LastTradingDay(const MarketModel& model)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    int day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    if (!model.GetCalendar().IsTradingDay(day)) day = model.GetCalendar().PrevTradingDay(day);
    return day;
}

std::optional<Row> MakeRow(MarketModel& model, const sim::market::Contract& contract, int day)
{
    const auto values = model.Day(contract.code, day);
    const auto bar = model.DayBar(contract.code, day);
    // A contract without values or a day bar yields no row, and LoadMarket leaves it out.
    if (!values || !bar) return std::nullopt;
    Row row;
    row.code = platform::Utf8ToWide(contract.code);
    if (const auto* m = model.GetUniverse().FindMarket(contract.market)) row.market = platform::Utf8ToWide(m->name);
    row.priceRate = contract.priceRate;
    row.tickUnits = contract.tickUnits;
    row.deci = contract.variety ? contract.variety->deci : 0;
    row.multiplier = contract.variety ? contract.variety->multiplier : 1;
    row.last = values->close;
    row.prevSettlement = values->prevSettlement;
    row.open = bar->open;
    row.high = bar->high;
    row.low = bar->low;
    row.volume = bar->volume;
    row.openInterest = bar->openInterest;
    const auto ticks = model.Ticks(contract.code, day);
    if (!ticks.empty()) {
        const auto& close = ticks.back();
        // The panel shows five levels of the model's ten.
        std::copy_n(close.bid.begin(), row.bids.size(), row.bids.begin());
        std::copy_n(close.bidVolume.begin(), row.bidVolumes.size(), row.bidVolumes.begin());
        std::copy_n(close.ask.begin(), row.asks.size(), row.asks.begin());
        std::copy_n(close.askVolume.begin(), row.askVolumes.size(), row.askVolumes.begin());
        for (size_t k = 1; k <= kMoments; ++k) {
            // Dividing by kMoments + 1 keeps the picks inside the day: 901 ticks give indexes 100,
            // 200 up to 800, without the first and last tick. Multiplying before dividing keeps
            // the integer steps even. A very short day repeats ticks; two ticks give index 0 eight
            // times.
            const auto& t = ticks[(ticks.size() - 1) * k / (kMoments + 1)];
            // The remainder drops whole days from the timestamp, leaving seconds since midnight.
            // An empty side is quoted one tick away from that moment's price.
            row.moments.push_back(Moment { static_cast<int>(t.timeMs % sim::market::kDayMs / 1000), t.price,
                                           t.bid[0] > 0 ? t.bid[0] : t.price - row.tickUnits,
                                           t.ask[0] > 0 ? t.ask[0] : t.price + row.tickUnits });
        }
    }
    // A book without a side still quotes one tick around the last price, and a missing level
    // one tick beyond the one before.
    for (size_t i = 0; i < row.bids.size(); ++i) {
        // Runs from the best level outwards, since a gap builds on the level just filled. With
        // last 3456, a tick of 1 and no bids, the levels become 3455, 3454 down to 3451. Volumes
        // are left as they were.
        if (row.bids[i] <= 0) row.bids[i] = (i ? row.bids[i - 1] : row.last) - row.tickUnits;
        if (row.asks[i] <= 0) row.asks[i] = (i ? row.asks[i - 1] : row.last) + row.tickUnits;
    }
    // Copied after the gaps are filled, so the best quotes agree with the first level of the book.
    row.bid = row.bids[0];
    row.ask = row.asks[0];
    row.bidVolume = row.bidVolumes[0];
    row.askVolume = row.askVolumes[0];
    return row;
}

}  // namespace

Market LoadMarket()
{
    MarketModel model(sim::market::DefaultUniverse(), 7);
    Market market;
    market.tradingDay = LastTradingDay(model);
    const auto& universe = model.GetUniverse();
    for (const auto& m : universe.markets) {
        std::vector<std::wstring> varieties;
        for (const auto& v : universe.varieties)
            if (v.market == m.id) varieties.push_back(platform::Utf8ToWide(v.code));
        market.tree.emplace_back(platform::Utf8ToWide(m.name), std::move(varieties));
    }
    // Orders, fills and positions name their contract by its index in this vector, so its order
    // must not change once an account is built on it.
    for (const auto& contract : universe.Contracts())
        if (auto row = MakeRow(model, contract, market.tradingDay)) market.futures.push_back(std::move(*row));
    for (const char* code : { "rb2705", "rb2710", "cu2703", "au2706", "i2705", "m2705", "TA2705", "SR2705", "IF2703",
                              "sc2703" }) {
        const auto found = std::find_if(market.futures.begin(), market.futures.end(),
                                        [&](const Row& r) { return r.code == platform::Utf8ToWide(code); });
        // The watch list holds copies, so a later change to a row in futures does not reach it.
        // Codes not found are skipped.
        if (found != market.futures.end()) market.watch.push_back(*found);
    }
    if (market.watch.empty())
        market.watch.assign(market.futures.begin(), market.futures.begin() + std::min<size_t>(6, market.futures.size()));
    return market;
}

std::wstring Price(int units, const Row& row)
{
    // 45230 units at a priceRate of 100 with deci 2 give "452.30".
    return platform::FormatW(L"%.*f", row.deci, static_cast<double>(units) / row.priceRate);
}

std::wstring SignedPrice(int units, const Row& row)
{
    // A negative number brings its own minus from Price, and zero gets no sign.
    return (units > 0 ? L"+" : L"") + Price(units, row);
}

std::wstring DayText(int d)
{
    return platform::FormatW(L"%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
}

std::wstring ClockText(int second)
{
    // 75909 seconds give 21 hours, then 1265 % 60 = 5 minutes and 9 seconds: "21:05:09".
    return platform::FormatW(L"%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
}

}  // namespace gallery
