// A feeder for calculations in tests: it serves its own bars and other series from tables and
// records the calls the engine makes.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "qrcalc/CalcInterface.h"

namespace qrcalctest {

inline HisBar MakeBar(int year, int month, int day, int hour, int minute, double open, double high, double low, double close,
                      double volume = 100, double amount = 1000)
{
    HisBar bar {};
    bar.year = static_cast<std::uint16_t>(year);
    bar.month = static_cast<std::uint8_t>(month);
    bar.day = static_cast<std::uint8_t>(day);
    bar.hour = static_cast<std::uint8_t>(hour);
    bar.minute = static_cast<std::uint8_t>(minute);
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    bar.amount = amount;
    bar.volSell = volume / 2;
    bar.volBuy = volume - bar.volSell;
    return bar;
}

// Daily bars from 2027-01-01 whose four prices are the close.
inline std::vector<HisBar> BarsOfCloses(const std::vector<double>& closes)
{
    std::vector<HisBar> bars;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const int day = static_cast<int>(i % 28) + 1;
        const int month = static_cast<int>(i / 28) % 12 + 1;
        const int year = 2027 + static_cast<int>(i / (28 * 12));
        bars.push_back(MakeBar(year, month, day, 0, 0, closes[i], closes[i], closes[i], closes[i]));
    }
    return bars;
}

// Daily bars of a random walk from 3500 that the seed repeats, 28 days a month from the first
// year: an open moves up to 1 % from the last close, the close up to closeStep / 2 from the open;
// volumes run from 1000 to 1000 + volumeSpread; amounts from amountBase to twice that, or stay
// MakeBar's default when amountBase is 0 (no draw is made for them then).
inline std::vector<HisBar> RandomWalkBars(int count, std::uint64_t seed, int firstYear, double closeStep,
                                          double volumeSpread, double amountBase = 0)
{
    std::vector<HisBar> bars;
    bars.reserve(static_cast<std::size_t>(std::max(count, 0)));
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    double close = 3500;
    for (int i = 0; i < count; ++i) {
        const double open = close * (1 + (next() - 0.5) * 0.02);
        close = open * (1 + (next() - 0.5) * closeStep);
        const double high = std::max(open, close) * (1 + next() * 0.01);
        const double low = std::min(open, close) * (1 - next() * 0.01);
        const double volume = 1000 + volumeSpread * next();
        if (amountBase > 0)
            bars.push_back(MakeBar(firstYear + i / 336, i / 28 % 12 + 1, i % 28 + 1, 0, 0, open, high, low, close, volume,
                                   amountBase * (1 + next())));
        else
            bars.push_back(MakeBar(firstYear + i / 336, i / 28 % 12 + 1, i % 28 + 1, 0, 0, open, high, low, close, volume));
    }
    return bars;
}

class TestFeeder : public CDataReadyBase {
public:
    using SeriesKey = std::tuple<int, std::string, int>;  // market, code, period code

    std::uint16_t market { 1000 };
    std::string code { "rb2705" };
    int period { 7 };
    std::vector<HisBar> bars;
    std::map<SeriesKey, std::vector<HisBar>> other;
    // GetHisData's answer; 0 refuses every series.
    int hisAnswer { 1 };
    // Claims this many more records than the room it was given (writing only the room).
    int overclaim { 0 };
    bool hasRealtime { false };
    tag_REALTIME realtime {};
    int multiplier { 0 };
    std::map<std::string, std::pair<int, std::string>> resolve;
    std::vector<std::string> calls;
    std::vector<int> capacities;     // *count on the way in of the filling calls
    std::vector<int> alignCounts;      // main count, second count
    // The records the second array of each alignment holds: the usable size of its allocation.
    std::vector<std::size_t> alignRooms;

    int Reserved0(void*) override { return 0; }
    int GetMarketHours(void*, std::uint16_t, tag_MARKETHOURS*) override { return 0; }
    int Reserved2(void*, int) override { return 0; }
    int Reserved3(void*, int, int, int) override { return 0; }
    int Reserved4(void*, int, int) override { return -1; }
    int GetStockName(void*, std::uint16_t, const char*, char*) override { return 0; }
    int Reserved6(void*, int) override { return 0; }
    int Reserved7(void*, int, int, int) override { return 0; }
    int Reserved8(void*, int, int, int) override { return 0; }

    int GetHisData(void* self, std::uint16_t m, const char* c, std::uint16_t p, int, HisBar* out, int* count, int, int,
                   int) override
    {
        calls.push_back(std::string(out ? "fill " : "count ") + std::to_string(m) + " " + c + " " + std::to_string(p));
        if (self != this || !count || hisAnswer == 0) return 0;
        const std::vector<HisBar>* source = nullptr;
        if (m == market && code == c && p == period) source = &bars;
        else if (const auto found = other.find({ m, c, p }); found != other.end()) source = &found->second;
        if (!source) return 0;
        if (!out) {
            *count = static_cast<int>(source->size());
            return 1;
        }
        capacities.push_back(*count);
        const int room = *count;
        const int n = std::min(room, static_cast<int>(source->size()));
        std::memcpy(static_cast<void*>(out), source->data(), n * sizeof(HisBar));
        *count = n + overclaim;
        return 1;
    }

    int GetExtraRecords(void*, int, int, int, int, void*, int* count, int, int) override
    {
        if (count) *count = 0;
        return 0;
    }
    int GetRealtime(void*, std::uint16_t, const char*, tag_REALTIME* record) override
    {
        calls.push_back("realtime");
        if (!hasRealtime || !record) return 0;
        *record = realtime;
        return 1;
    }
    int GetStockBaseData(void*, std::uint16_t, const char*, void*) override { return 0; }
    int GetWeightData(void*, std::uint16_t, const char*, void*, int* count) override
    {
        if (count) *count = 0;
        return 0;
    }
    int GetMarketDateTime(void*, std::uint16_t, tag_MARKETDATETIME*) override { return 0; }
    int GetTradeStatus(void*, std::uint16_t) override { return 0; }
    int GetGroupInfo(void*, std::uint16_t, const char*, char*, int*) override { return 0; }
    int Reserved17(void*, int, int, int, int) override { return 0; }
    std::uint16_t GetTradingMinutes(void*, int) override { return 0; }
    std::uint16_t GetTradingMinuteNow(void*, std::uint16_t) override { return 0; }
    std::uint16_t GetTradingMinuteRaw(void*, std::uint16_t, int) override { return 0; }

    // Each main record takes the last second record at or before its time (empty before the first).
    void AlignSeries(void*, const void* main, int mainCount, std::uint16_t mainSize, int, void* second, int secondCount,
                     std::uint16_t secondSize, int, int) override
    {
        calls.push_back("align");
        alignCounts.push_back(mainCount);
        alignCounts.push_back(secondCount);
        const std::size_t room = second ? ::malloc_usable_size(second) / sizeof(HisBar) : 0;
        alignRooms.push_back(room);
        if (mainSize != sizeof(HisBar) || secondSize != sizeof(HisBar)) return;
        const auto* mains = static_cast<const HisBar*>(main);
        auto* seconds = static_cast<HisBar*>(second);
        std::vector<HisBar> out(static_cast<std::size_t>(mainCount));
        int j = -1;
        for (int i = 0; i < mainCount; ++i) {
            while (j + 1 < secondCount && Key(seconds[j + 1]) <= Key(mains[i])) ++j;
            if (j >= 0) out[i] = seconds[j];
            else out[i].close = std::nan("");
            std::memcpy(&out[i], &mains[i], 7);
        }
        // An aligner may use all the room it was promised, max(main, second) records; this one
        // stops at the room it has, so that a short array shows in `alignRooms`, not as a crash.
        out.resize(std::min(static_cast<std::size_t>(std::max(mainCount, secondCount)), room));
        std::memcpy(second, out.data(), out.size() * sizeof(HisBar));
    }

    int ToEngineMarket(void*, std::uint16_t) override { return 0; }
    std::uint16_t GetEngineMarketKind(void*, int) override { return 0; }
    int ResolveCode(void*, const char* text, int* m, char* code30, int*) override
    {
        calls.push_back(std::string("resolve ") + text);
        const auto found = resolve.find(text);
        if (found == resolve.end()) return 0;
        if (m) *m = found->second.first;
        if (code30) std::strncpy(code30, found->second.second.c_str(), 30);
        return 1;
    }
    int IsOfProduct(void*, std::uint16_t, const char*, const char*) override { return 1; }
    int GetProductCategory(void*, std::uint16_t, const char*) override { return 255; }
    int GetBondRecord(void*, std::uint16_t, const char*, void*) override { return 0; }
    int Query(void*, int request, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t p5, std::intptr_t, std::intptr_t,
              std::intptr_t) override
    {
        calls.push_back("query " + std::to_string(request));
        if (request == 0 && p5 && multiplier) *reinterpret_cast<std::int32_t*>(p5) = multiplier;
        return 0;
    }

private:
    static long long Key(const HisBar& b)
    {
        return ((((b.year & 0xFFFLL) * 16 + (b.month & 0xF)) * 32 + (b.day & 0x1F)) * 32 + (b.hour & 0x1F)) * 64 + (b.minute & 0x3F);
    }
};

}  // namespace qrcalctest
