// Writes the bars the reference test calculates on, from the deterministic market (seed 7):
// 300 daily bars of rb2705 and the minute bars of one IF2701 trading day. Prices are the model's
// integers divided by the price rate. Run by hand; its output is checked in as fixture.csv.
//
//     qrcalc_make_fixture > outside/qrcalc/tests/reference/fixture.csv
#include <cstdio>
#include <string>

#include "market/model.h"

namespace {

void WriteBar(const char* series, const sim::market::Bar& bar, int date, int hhmm, double rate)
{
    std::printf("%s,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", series, date, hhmm, bar.open / rate, bar.high / rate,
                bar.low / rate, bar.close / rate, static_cast<double>(bar.volume), bar.turnover, bar.clear / rate);
}

}  // namespace

int main()
{
    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    const auto rb = model.GetUniverse().FindContract("rb2705");
    const auto index = model.GetUniverse().FindContract("IF2701");
    if (!rb || !index) return 1;
    std::printf("series,date,time,open,high,low,close,volume,amount,settle\n");
    int day = 20260105;
    if (!model.GetCalendar().IsTradingDay(day)) day = model.GetCalendar().NextTradingDay(day);
    for (int written = 0; written < 300; day = model.GetCalendar().NextTradingDay(day)) {
        const auto bar = model.DayBar("rb2705", day);
        if (!bar) continue;
        WriteBar("rb2705", *bar, day, 0, rb->priceRate);
        ++written;
    }
    const int indexDay = 20261105;
    for (const sim::market::Bar& bar : model.MinuteBars("IF2701", indexDay)) {
        // The model's times are the exchange's local times; the bar's end label as hhmm.
        const int local = static_cast<int>((bar.timeMs / 60000) % (24 * 60));
        WriteBar("IF2701", bar, indexDay, local / 60 * 100 + local % 60, index->priceRate);
    }
    return 0;
}
