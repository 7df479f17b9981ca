// The trade simulator's matching round: 10,000 resting orders over 50 contracts, one new tick of
// every contract an iteration, must take under 5 ms, beside the bare walk of the same books over
// the same orders (the limit: one look at each order's book).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "market/calendar.h"
#include "market/universe.h"
#include "sdk/json/value.h"
#include "trade/broker.h"
#include "trade/market_source.h"

namespace {

using namespace sim;
using namespace sim::trade;

constexpr int kContracts = 50;
constexpr int kOrders = 10000;
constexpr int kUsers = 500;  // so that every order finds its funds
constexpr int kLast = 1000;  // price units: every book stands far above the orders

// Books that move on one tick a call of Next(), never down to the orders.
class TickingSource : public MarketSource {
public:
    TickingSource() : m_universe(market::GeneratedUniverse(kContracts, 7)), m_calendar(m_universe.holidays)
    {
        m_contracts = m_universe.Contracts();
        m_contracts.resize(kContracts);
    }
    void Next()
    {
        ++m_tick;
        m_now += 500;
    }
    const std::vector<market::Contract>& Traded() const { return m_contracts; }

    const market::Universe& GetUniverse() const override { return m_universe; }
    const market::Calendar& GetCalendar() const override { return m_calendar; }
    std::int64_t NowMs() const override { return m_now; }
    int TradingDay(int, std::int64_t) override { return 20261110; }
    std::optional<BookQuote> BookOf(const market::Contract& contract, std::int64_t) override
    {
        BookQuote b;
        b.tradingDay = 20261110;
        b.upperLimit = 100000;
        b.lowerLimit = 1;
        b.hasTick = true;
        b.tickMs = m_now;
        b.last = kLast + int(m_tick % 7) * contract.tickUnits;
        for (int i = 0; i < market::kMaxBookLevels; ++i) {
            b.bid[i] = b.last - (i + 1) * contract.tickUnits;
            b.ask[i] = b.last + (i + 1) * contract.tickUnits;
            b.bidVolume[i] = b.askVolume[i] = 10;
        }
        return b;
    }
    std::string FixPrice(const std::string&, const std::string&) override { return "fixed prices are not simulated here"; }
    std::string FixLimit(const std::string&, bool) override { return "fixed prices are not simulated here"; }
    void Roll() override {}

private:
    market::Universe m_universe;
    market::Calendar m_calendar;
    std::vector<market::Contract> m_contracts;
    std::int64_t m_now { market::TimeOf(20261110, 600) };
    std::int64_t m_tick { 0 };
};

struct Resting {
    std::size_t contract;
    int limit;  // price units
};

// A limit price in currency text of the contract, far below its book.
std::wstring LimitText(const market::Contract& c, int units)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", c.variety->deci, double(units) / c.priceRate);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

struct Setup {
    std::shared_ptr<TickingSource> source = std::make_shared<TickingSource>();
    std::shared_ptr<Broker> broker;
    std::vector<Resting> orders;
    std::size_t placed { 0 };

    Setup()
    {
        std::vector<AccountLogin> users;
        for (int u = 0; u < kUsers; ++u)
            users.push_back({ "u" + std::to_string(u), "p", 8 });
        broker = std::make_shared<Broker>(source, users);
        const auto& contracts = source->Traded();
        for (int i = 0; i < kOrders; ++i) {
            const std::size_t k = std::size_t(i) % contracts.size();
            const market::Contract& c = contracts[k];
            const int limit = (10 + i % 50) * c.tickUnits;
            Json::Value r(Json::objectValue);
            r[L"54"] = Json::Value(L"");
            r[L"63"] = Json::Value(std::wstring(c.code.begin(), c.code.end()));
            r[L"112"] = Json::Value(L"0");
            r[L"117"] = Json::Value(L"0");
            r[L"130"] = Json::Value(L"1");
            r[L"129"] = Json::Value(LimitText(c, limit));
            bool accepted = false;
            broker->Insert("u" + std::to_string(i % kUsers), r, [&](const Result& result) { accepted = result.code == 0; });
            placed += accepted;
            orders.push_back({ k, limit });
        }
    }
};

void BM_MatchingRound10000RestingOrders(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        s.source->Next();
        s.broker->MatchNow();
    }
    state.counters["resting"] = double(s.placed);
    state.SetLabel("target < 5 ms");
}
BENCHMARK(BM_MatchingRound10000RestingOrders)->Unit(benchmark::kMillisecond);

// The limit: each tick, every contract's book once, and every order compared with it.
void BM_BareWalkOfTheBooks(benchmark::State& state)
{
    Setup s;
    std::vector<BookQuote> books(s.source->Traded().size());
    for (auto _ : state) {
        s.source->Next();
        for (std::size_t k = 0; k < books.size(); ++k)
            books[k] = *s.source->BookOf(s.source->Traded()[k], s.source->NowMs());
        long crossing = 0;
        for (const Resting& o : s.orders)
            crossing += books[o.contract].ask[0] <= o.limit || books[o.contract].last <= o.limit;
        benchmark::DoNotOptimize(crossing);
    }
    state.counters["resting"] = double(s.placed);
}
BENCHMARK(BM_BareWalkOfTheBooks)->Unit(benchmark::kMillisecond);

}  // namespace
