// The formula engine: Calc of MA(C, 20), MACD and KDJ over 100 000 bars (the bars read first)
// against a plain loop computing the same lines from the same doubles; UpdateCalc after one new
// bar against a full Calc at 10 000 bars for K, MA, VOL, MACD, KDJ and RSI; InputData beside.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../outside/qrcalc/tests/calc/QRCalcFeeder.h"
#include "qrcalc/CalcInterface.h"

namespace {

std::vector<HisBar> Walk(int count)
{
    return qrcalctest::RandomWalkBars(count, 99, 1900, 0.02, 100);
}

// The shipped indicators and a one-line MA(C, 20), loaded once with room for 200 000 bars.
struct Engine {
    Engine()
    {
        root = std::filesystem::temp_directory_path() / ("qrcalc-bench-" + std::to_string(::getpid()));
        const auto system = root / "Cfg" / "Index";
        std::filesystem::create_directories(system);
        std::filesystem::create_directories(root / "User" / "Index");
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index"))
            std::filesystem::copy_file(entry.path(), system / entry.path().filename());
        std::ofstream(system / "MA20.vkf") << "#name MA20\n#group 0\n#place 2\nM: MA(CLOSE, 20);\n";
        CalcInterface::Init(200000, system.c_str(), (root / "User" / "Index").c_str(), 0, 4);
    }
    ~Engine() { std::filesystem::remove_all(root); }
    static int Id(const char* name) { return CalcInterface::GetIndexInfo(name)->id; }
    std::filesystem::path root;
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

void CalcOf(benchmark::State& state, const char* name)
{
    const int id = TheEngine().Id(name);
    qrcalctest::TestFeeder feeder;
    feeder.bars = Walk(static_cast<int>(state.range(0)));
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(engine.Calc(id, outputs));
    CalcInterface::DestroyOutObject(&outputs);
}

void BM_CalcMa20(benchmark::State& state) { CalcOf(state, "MA20"); }
void BM_CalcMacd(benchmark::State& state) { CalcOf(state, "MACD"); }
void BM_CalcKdj(benchmark::State& state) { CalcOf(state, "KDJ"); }
BENCHMARK(BM_CalcMa20)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcMacd)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcKdj)->Arg(100000)->Unit(benchmark::kMicrosecond);

std::vector<double> Closes(const std::vector<HisBar>& bars)
{
    std::vector<double> closes;
    for (const HisBar& bar : bars) closes.push_back(bar.close);
    return closes;
}

void Ema(const std::vector<double>& x, int n, std::vector<double>& y)
{
    const double alpha = 2.0 / (n + 1);
    y.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = i == 0 ? x[0] : alpha * x[i] + (1 - alpha) * y[i - 1];
}

void Sma(const std::vector<double>& x, int n, std::vector<double>& y)
{
    y.resize(x.size());
    bool started = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::isnan(x[i])) {
            y[i] = std::nan("");
            continue;
        }
        y[i] = !started ? x[i] : (x[i] + (n - 1) * y[i - 1]) / n;
        started = true;
    }
}

void BM_PlainMa20(benchmark::State& state)
{
    const std::vector<double> c = Closes(Walk(static_cast<int>(state.range(0))));
    std::vector<double> ma(c.size());
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            sum += c[i];
            if (i >= 20) sum -= c[i - 20];
            ma[i] = i + 1 >= 20 ? sum / 20 : std::nan("");
        }
        benchmark::DoNotOptimize(ma.data());
    }
}

void BM_PlainMacd(benchmark::State& state)
{
    const std::vector<double> c = Closes(Walk(static_cast<int>(state.range(0))));
    std::vector<double> fast, slow, dif(c.size()), dea, macd(c.size());
    for (auto _ : state) {
        Ema(c, 12, fast);
        Ema(c, 26, slow);
        for (std::size_t i = 0; i < c.size(); ++i) dif[i] = fast[i] - slow[i];
        Ema(dif, 9, dea);
        for (std::size_t i = 0; i < c.size(); ++i) macd[i] = 2 * (dif[i] - dea[i]);
        benchmark::DoNotOptimize(macd.data());
    }
}

void BM_PlainKdj(benchmark::State& state)
{
    const std::vector<HisBar> bars = Walk(static_cast<int>(state.range(0)));
    const std::size_t n = bars.size();
    std::vector<double> rsv(n), k, d, j(n);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 1 < 9) {
                rsv[i] = std::nan("");
                continue;
            }
            double high = bars[i].high, low = bars[i].low;
            for (std::size_t w = i - 8; w < i; ++w) {
                high = std::max(high, bars[w].high);
                low = std::min(low, bars[w].low);
            }
            rsv[i] = high > low ? (bars[i].close - low) / (high - low) * 100 : std::nan("");
        }
        Sma(rsv, 3, k);
        Sma(k, 3, d);
        for (std::size_t i = 0; i < n; ++i) j[i] = 3 * k[i] - 2 * d[i];
        benchmark::DoNotOptimize(j.data());
    }
}
BENCHMARK(BM_PlainMa20)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMacd)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKdj)->Arg(100000)->Unit(benchmark::kMicrosecond);

// UpdateCalc after one new bar: each round calculates n - 1 bars and reads n untimed, then
// times the UpdateCalc alone by hand: pausing the framework's clocks reads the CPU time inside
// the timed span, which costs more than the call itself.
void UpdateOf(benchmark::State& state, const char* name)
{
    const int id = TheEngine().Id(name);
    qrcalctest::TestFeeder feeder;
    const std::vector<HisBar> all = Walk(static_cast<int>(state.range(0)));
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    for (auto _ : state) {
        feeder.bars.assign(all.begin(), all.end() - 1);
        engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0);
        engine.Calc(id, outputs);
        feeder.bars = all;
        engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine.UpdateCalc(id, outputs));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    CalcInterface::DestroyOutObject(&outputs);
}

#define QRCALC_BENCH_INDICATOR(NAME)                                                   \
    void BM_Calc_##NAME(benchmark::State& state) { CalcOf(state, #NAME); }             \
    void BM_UpdateCalc_##NAME(benchmark::State& state) { UpdateOf(state, #NAME); }     \
    BENCHMARK(BM_Calc_##NAME)->Arg(10000)->Unit(benchmark::kMicrosecond);              \
    BENCHMARK(BM_UpdateCalc_##NAME)->Arg(10000)->UseManualTime()->MinTime(0.02)->Unit(benchmark::kMicrosecond);
QRCALC_BENCH_INDICATOR(K)
QRCALC_BENCH_INDICATOR(MA)
QRCALC_BENCH_INDICATOR(VOL)
QRCALC_BENCH_INDICATOR(MACD)
QRCALC_BENCH_INDICATOR(KDJ)
QRCALC_BENCH_INDICATOR(RSI)

void BM_InputData(benchmark::State& state)
{
    qrcalctest::TestFeeder feeder;
    feeder.bars = Walk(static_cast<int>(state.range(0)));
    CalcInterface engine;
    for (auto _ : state) benchmark::DoNotOptimize(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
}
BENCHMARK(BM_InputData)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
