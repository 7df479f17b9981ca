// The implied-volatility search against the price calls it makes: the same option prices,
// evaluated at the very volatilities the search asks for, without the search around them.
// All report one item per search; the search should take at most 1.2 times the plain calls
// and under 20 microseconds a call.
#include <benchmark/benchmark.h>

#include <vector>

#include "sdk/quote/OptionFormulas.h"

namespace {

struct Search {
    bool isPut;
    int model;
    double S, K, sigma0, r, T, price;
    // The volatilities the search prices, in order.
    std::vector<double> asked;
};

std::vector<Search> MakeSearches()
{
    std::vector<Search> searches;
    const double strikes[] = { 80, 95, 100, 105, 120 };
    const double sigmas[] = { 0.08, 0.2, 0.35, 0.7, 1.5 };
    for (int model : { 0, 1 }) {
        for (bool isPut : { false, true }) {
            for (double K : strikes) {
                for (double sigma : sigmas) {
                    const double T = 45.0 / 365;
                    const double price = Veko::OptionTheoreticalPrice(isPut, model, 100, K, sigma, 0.03, T);
                    Search search { isPut, model, 100, K, 0.25, 0.03, T, price, {} };
                    Veko::SearchImpliedVolatility(
                        [&](double s) {
                            search.asked.push_back(s);
                            return Veko::OptionTheoreticalPrice(isPut, model, 100, K, s, 0.03, T);
                        },
                        search.sigma0, price);
                    searches.push_back(std::move(search));
                }
            }
        }
    }
    return searches;
}

const std::vector<Search>& Searches()
{
    static const std::vector<Search> searches = MakeSearches();
    return searches;
}

void BM_ImpliedVolatility(benchmark::State& state)
{
    const auto& searches = Searches();
    for (auto _ : state) {
        for (const Search& s : searches) {
            benchmark::DoNotOptimize(
                Veko::CalcImpliedVolatility(s.isPut, s.model, s.S, s.K, s.sigma0, s.r, s.T, s.price));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(searches.size()));
}
BENCHMARK(BM_ImpliedVolatility);

void BM_PriceCallsOfTheSearch(benchmark::State& state)
{
    const auto& searches = Searches();
    std::size_t calls = 0;
    for (const Search& s : searches) calls += s.asked.size();
    for (auto _ : state) {
        for (const Search& s : searches) {
            for (double sigma : s.asked) {
                benchmark::DoNotOptimize(Veko::OptionTheoreticalPrice(s.isPut, s.model, s.S, s.K, sigma, s.r, s.T));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(searches.size()));
    state.counters["PriceCallsPerSearch"] = static_cast<double>(calls) / static_cast<double>(searches.size());
}
BENCHMARK(BM_PriceCallsOfTheSearch);

// The same calls, each waiting for the one before as the search's do (a zero multiple of the
// last price joins the next sigma), so the processor cannot overlap them.
void BM_ChainedPriceCallsOfTheSearch(benchmark::State& state)
{
    const auto& searches = Searches();
    for (auto _ : state) {
        for (const Search& s : searches) {
            double last = 0;
            for (double sigma : s.asked) last = Veko::OptionTheoreticalPrice(s.isPut, s.model, s.S, s.K, sigma + 0.0 * last, s.r, s.T);
            benchmark::DoNotOptimize(last);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(searches.size()));
}
BENCHMARK(BM_ChainedPriceCallsOfTheSearch);

}  // namespace
