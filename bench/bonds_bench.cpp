// The yield of a ten-year bond paying twice a year from its price, as a quote push asks for it,
// against one price evaluation at a given yield, the step the yield search repeats. The search's
// bracket steps and bisection mids for the benchmarked price are reported as counters.
#include <benchmark/benchmark.h>

#include "../quotedata/tests/bonds/BondsStage.h"
#include "bonds/BondMath.h"

namespace {

using namespace bondstest;

constexpr double Coupon = 3.5;
constexpr int DaysToNextCoupon = 64;
constexpr int Payments = 19;

BondRecord TenYearBond()
{
    BondRecord record;
    record.SetInterestKind(BondRecord::Periodic);
    record.SetInterestStartDate(20160315);
    record.SetMaturityDate(20260315);
    record.SetCouponsPerYear(2);
    record.SetCouponRate(Coupon);
    record.SetFaceValue(100);
    return record;
}

void BM_CalcYieldAt(benchmark::State& state)
{
    BondsStage stage(true);
    const BondsCalculator calculator;
    const BondRecord record = TenYearBond();
    const VirDate date(2017, 1, 10);
    const double yield = static_cast<double>(state.range(0)) / 10000;
    const double price = calculator.CalcPriceAtYield(100, Coupon, yield, DaysToNextCoupon, 2, Payments);

    Bonds::SearchSteps steps;
    Bonds::SearchYield(
        [&](double y) { return calculator.CalcPriceAtYield(100, Coupon, y, DaysToNextCoupon, 2, Payments); }, price,
        Coupon / 100, &steps);
    for (auto _ : state) benchmark::DoNotOptimize(calculator.CalcYieldAt(record, price, date));
    state.counters["mids"] = steps.mids;
    state.counters["bracket_steps"] = steps.bracketSteps;
    state.counters["error"] = calculator.CalcYieldAt(record, price, date) - yield;
}
BENCHMARK(BM_CalcYieldAt)->Arg(100)->Arg(420)->Arg(1500)->Unit(benchmark::kMicrosecond);

void BM_PriceAtYield(benchmark::State& state)
{
    const BondsCalculator calculator;
    double yield = 0.042;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yield);
        benchmark::DoNotOptimize(calculator.CalcPriceAtYield(100, Coupon, yield, DaysToNextCoupon, 2, Payments));
    }
}
BENCHMARK(BM_PriceAtYield)->Unit(benchmark::kMicrosecond);

}  // namespace
