/*
 * Renders the model as text, so two runs can be compared as strings. The universe is written in
 * its own stored order. A contract's day is fetched through the model's calls, its 1-, 5- and
 * 60-minute bars are built from one trend, and ticks and bars shrink to digests printed beside the
 * readable values.
 */
#include "market/dump.h"

#include <cstdio>

namespace sim::market {
namespace {

// An order-dependent running hash: the same values added in another order give another result.
class Digest {
public:
    void Add(std::int64_t v)
    {
        // Bytes go in from the lowest up by shifting, so the digest doesn't depend on the
        // machine's byte order.
        for (int i = 0; i < 8; ++i)
            m_h = (m_h ^ std::uint64_t(v >> (8 * i) & 0xFF)) * 1099511628211ULL;
    }
    std::string Hex() const
    {
        char buf[20];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(m_h));
        return buf;
    }

private:
    std::uint64_t m_h { 1469598103934665603ULL };
};

void AddBar(Digest& d, const Bar& b)
{
    // The order of this list is part of the digest, so reordering it changes the bars# value of
    // unchanged data. Turnover isn't included.
    for (std::int64_t v : { b.timeMs, std::int64_t(b.open), std::int64_t(b.high), std::int64_t(b.low),
                            std::int64_t(b.close), b.volume, b.openInterest, std::int64_t(b.clear) })
        d.Add(v);
}

std::string Hhmm(int hhmm)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", hhmm);
    return buf;
}

}  // namespace

std::string FormatTime(std::int64_t ms)
{
    char buf[32];
    const int minute = MinuteOfTime(ms);
    // Seconds and milliseconds come straight from `ms`: 36061005 ends in 01.005.
    std::snprintf(buf, sizeof buf, "%08d %02d:%02d:%02d.%03d", DateOfTime(ms), minute / 60, minute % 60,
                  int(ms / 1000 % 60), int(ms % 1000));
    return buf;
}

std::string DumpUniverse(const Universe& u)
{
    std::string s;
    for (const auto& m : u.markets)
        s += "market " + std::to_string(m.id) + " " + m.code + "\n";
    for (const auto& v : u.varieties) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "variety %s market %d tick %g multiplier %d deci %d limit %d%% group %d flag %d "
                      "askbid %d sessions", v.code.c_str(), v.market, v.tick, v.multiplier, v.deci, v.limitPercent,
                      v.group.id, v.group.flag, v.group.askBidCount);
        s += buf;
        if (v.volumeUnit > 0)
            s += " unit " + std::to_string(v.volumeUnit);
        for (const auto& ses : v.group.sessions)
            s += " " + Hhmm(ses.begin) + "-" + Hhmm(ses.end);
        s += " contracts";
        for (const auto& c : v.contracts)
            s += " " + c;
        s += "\n";
    }
    s += "holidays";
    for (int h : u.holidays)
        s += " " + std::to_string(h);
    s += "\n";
    return s;
}

std::string DumpDay(MarketModel& model, const std::string& code, int tradingDay)
{
    const auto day = model.Day(code, tradingDay);
    // Checked before the costlier calls below, which generate the day's ticks.
    if (!day)
        return {};
    const auto ticks = model.Ticks(code, tradingDay);
    const auto trend = model.Trend(code, tradingDay);
    // The longer bars are grouped from these minute bars, so the trend isn't generated again for
    // each length.
    const auto minute = MinuteBarsFromTrend(trend);
    const auto five = GroupBars(minute, 5);
    const auto hour = GroupBars(minute, 60);
    const auto dayBar = model.DayBar(code, tradingDay);
    Digest tickDigest, barDigest;
    // A sample of each tick: of the book, just the best bid price and the fifth ask depth.
    for (const auto& t : ticks)
        for (std::int64_t v : { t.timeMs, std::int64_t(t.price), t.volume, t.openInterest, std::int64_t(t.bid[0]),
                                std::int64_t(t.askVolume[4]) })
            tickDigest.Add(v);
    for (const auto* bars : { &minute, &five, &hour })
        for (const auto& b : *bars)
            AddBar(barDigest, b);
    char buf[400];
    // The strings from FormatTime and Hex are temporaries that live until this call ends, so their
    // c_str() pointers hold. A missing day bar prints zeros.
    std::snprintf(buf, sizeof buf,
                  "%s %d prev %d/%d open %d high %d low %d close %d settle %d volume %lld oi %lld ticks %zu "
                  "first %s last %s points %zu bars %zu/%zu/%zu ticks# %s bars# %s\n",
                  code.c_str(), tradingDay, day->prevClose, day->prevSettlement, dayBar ? dayBar->open : 0,
                  dayBar ? dayBar->high : 0, dayBar ? dayBar->low : 0, day->close, day->settlement,
                  static_cast<long long>(dayBar ? dayBar->volume : 0),
                  static_cast<long long>(dayBar ? dayBar->openInterest : 0), ticks.size(),
                  ticks.empty() ? "-" : FormatTime(ticks.front().timeMs).c_str(),
                  ticks.empty() ? "-" : FormatTime(ticks.back().timeMs).c_str(), trend.size(), minute.size(),
                  five.size(), hour.size(), tickDigest.Hex().c_str(), barDigest.Hex().c_str());
    return buf;
}

}  // namespace sim::market
