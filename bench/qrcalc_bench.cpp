// The formula engine against plain loops over the same doubles, at 100 000 and 1 000 000 bars:
// - Calc of MA(C, 20), MACD, KDJ and BOLL (the bars read first) against one fused pass each;
//   Calc of STD(C, 20) and BBIBOLL beside, whose figures the sliding deviation's care for its
//   digits may raise by at most 1.2 times;
// - one new bar (InputData through the test feeder, then UpdateCalc) against the feeder's own
//   write of the same array (a copy of the HisBars);
// - the first Calc of a new engine against a repeated Calc and a loop that allocates and writes
//   the doubles the engine holds; the engine's bytes per bar beside;
// - Calc and UpdateCalc after one new bar at 10 000 bars for K, MA, VOL, MACD, KDJ and RSI.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

#include "../outside/qrcalc/tests/calc/QRCalcFeeder.h"
#include "qrcalc/CalcInterface.h"

namespace {

constexpr int MaxBars = 1000000;
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

std::vector<HisBar> Walk(int count)
{
    return qrcalctest::RandomWalkBars(count, 99, 1900, 0.02, 100);
}

// The shipped indicators and the one-line MA(C, 20) and STD(C, 20), loaded once with room for
// the longest run.
struct Engine {
    Engine()
    {
        root = std::filesystem::temp_directory_path() / ("qrcalc-bench-" + std::to_string(::getpid()));
        const auto system = root / "Cfg" / "Index";
        std::filesystem::create_directories(system);
        std::filesystem::create_directories(root / "User" / "Index");
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VEKO_SOURCE_DIR "/outside/qrcalc/index")))
            std::filesystem::copy_file(entry.path(), system / entry.path().filename());
        std::ofstream(system / "MA20.vkf") << "#name MA20\n#group 0\n#place 2\nM: MA(CLOSE, 20);\n";
        std::ofstream(system / "STD20.vkf") << "#name STD20\n#group 0\n#place 2\nS: STD(CLOSE, 20);\n";
        CalcInterface::Init(MaxBars + 20000, system.c_str(), (root / "User" / "Index").c_str(), 0, 4);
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

int Input(CalcInterface& engine, qrcalctest::TestFeeder& feeder)
{
    return engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0);
}

void CalcOf(benchmark::State& state, const char* name)
{
    const int id = TheEngine().Id(name);
    qrcalctest::TestFeeder feeder;
    feeder.bars = Walk(static_cast<int>(state.range(0)));
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    Input(engine, feeder);
    for (auto _ : state) benchmark::DoNotOptimize(engine.Calc(id, outputs));
    CalcInterface::DestroyOutObject(&outputs);
}

void BM_CalcMa20(benchmark::State& state) { CalcOf(state, "MA20"); }
void BM_CalcMacd(benchmark::State& state) { CalcOf(state, "MACD"); }
void BM_CalcKdj(benchmark::State& state) { CalcOf(state, "KDJ"); }
void BM_CalcBoll(benchmark::State& state) { CalcOf(state, "BOLL"); }
void BM_CalcStd20(benchmark::State& state) { CalcOf(state, "STD20"); }
void BM_CalcBbiboll(benchmark::State& state) { CalcOf(state, "BBIBOLL"); }
BENCHMARK(BM_CalcMa20)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcMacd)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcKdj)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcBoll)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcStd20)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcBbiboll)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);

// The plain loops: one pass over the bar doubles each, running sums for the windows, every
// output line written to its own array.
struct PlainBars {
    explicit PlainBars(int count)
    {
        for (const HisBar& bar : Walk(count)) {
            high.push_back(bar.high);
            low.push_back(bar.low);
            close.push_back(bar.close);
        }
    }
    std::vector<double> high, low, close;
};

void BM_PlainMa20(benchmark::State& state)
{
    const PlainBars bars(static_cast<int>(state.range(0)));
    const std::vector<double>& c = bars.close;
    const std::size_t n = c.size();
    std::vector<double> ma(n);
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += i >= 20 ? c[i] - c[i - 20] : c[i];
            ma[i] = i + 1 >= 20 ? sum / 20 : Nan;
        }
        benchmark::DoNotOptimize(ma.data());
        benchmark::ClobberMemory();
    }
}

void BM_PlainMacd(benchmark::State& state)
{
    const PlainBars bars(static_cast<int>(state.range(0)));
    const std::vector<double>& c = bars.close;
    const std::size_t n = c.size();
    std::vector<double> dif(n), dea(n), macd(n);
    const double fast = 2.0 / 13, slow = 2.0 / 27, mid = 2.0 / 10;
    for (auto _ : state) {
        double f = c[0], s = c[0], d = 0;
        for (std::size_t i = 0; i < n; ++i) {
            f = fast * c[i] + (1 - fast) * f;
            s = slow * c[i] + (1 - slow) * s;
            const double x = f - s;
            d = mid * x + (1 - mid) * d;
            dif[i] = x;
            dea[i] = d;
            macd[i] = 2 * (x - d);
        }
        benchmark::DoNotOptimize(macd.data());
        benchmark::ClobberMemory();
    }
}

void BM_PlainKdj(benchmark::State& state)
{
    const PlainBars bars(static_cast<int>(state.range(0)));
    const std::size_t n = bars.close.size();
    const double* h = bars.high.data();
    const double* l = bars.low.data();
    const double* c = bars.close.data();
    std::vector<double> k(n), d(n), j(n);
    for (auto _ : state) {
        double kk = Nan, dd = Nan;
        for (std::size_t i = 0; i < n; ++i) {
            double rsv = Nan;
            if (i + 1 >= 9) {
                double high = h[i], low = l[i];
                for (std::size_t w = i - 8; w < i; ++w) {
                    high = std::max(high, h[w]);
                    low = std::min(low, l[w]);
                }
                if (high > low) rsv = (c[i] - low) / (high - low) * 100;
            }
            if (!std::isnan(rsv)) {
                kk = std::isnan(kk) ? rsv : (rsv + 2 * kk) / 3;
                dd = std::isnan(dd) ? kk : (kk + 2 * dd) / 3;
                k[i] = kk;
                d[i] = dd;
                j[i] = 3 * kk - 2 * dd;
            } else {
                k[i] = d[i] = j[i] = Nan;
            }
        }
        benchmark::DoNotOptimize(j.data());
        benchmark::ClobberMemory();
    }
}

void BM_PlainBoll(benchmark::State& state)
{
    const PlainBars bars(static_cast<int>(state.range(0)));
    const std::vector<double>& c = bars.close;
    const std::size_t n = c.size();
    std::vector<double> mid(n), upper(n), lower(n);
    for (auto _ : state) {
        double sum = 0, squares = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double out = i >= 20 ? c[i - 20] : 0;
            sum += c[i] - out;
            squares += c[i] * c[i] - out * out;
            if (i + 1 < 20) {
                mid[i] = upper[i] = lower[i] = Nan;
                continue;
            }
            const double mean = sum / 20;
            const double sd = std::sqrt(std::max(0.0, (squares - sum * mean) / 19));
            mid[i] = mean;
            upper[i] = mean + 2 * sd;
            lower[i] = mean - 2 * sd;
        }
        benchmark::DoNotOptimize(lower.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainMa20)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMacd)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKdj)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBoll)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);

// One new bar, as a live chart sees it: the feeder's series grows by a bar (untimed), then
// InputData reads it through the feeder and UpdateCalc continues, timed together by hand.
void NewBarOf(benchmark::State& state, const char* name)
{
    const int id = TheEngine().Id(name);
    const int count = static_cast<int>(state.range(0));
    constexpr int Spare = 4096;
    const std::vector<HisBar> all = Walk(count + Spare);
    qrcalctest::TestFeeder feeder;
    feeder.bars.reserve(all.size());
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    std::size_t next = all.size();
    for (auto _ : state) {
        if (next == all.size()) {
            feeder.bars.assign(all.begin(), all.begin() + count);
            Input(engine, feeder);
            engine.Calc(id, outputs);
            next = count;
        }
        feeder.bars.push_back(all[next++]);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Input(engine, feeder));
        benchmark::DoNotOptimize(engine.UpdateCalc(id, outputs));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    CalcInterface::DestroyOutObject(&outputs);
}
void BM_NewBarMacd(benchmark::State& state) { NewBarOf(state, "MACD"); }
void BM_NewBarMa(benchmark::State& state) { NewBarOf(state, "MA"); }
BENCHMARK(BM_NewBarMacd)->Arg(100000)->Arg(MaxBars)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewBarMa)->Arg(100000)->Arg(MaxBars)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The feeder's own write: the test feeder's copy of its bars into the engine's array.
void BM_FeederCopy(benchmark::State& state)
{
    const std::vector<HisBar> bars = Walk(static_cast<int>(state.range(0)) + 1);
    std::unique_ptr<HisBar[]> room(new HisBar[bars.size()]);
    std::memcpy(static_cast<void*>(room.get()), bars.data(), bars.size() * sizeof(HisBar));
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(room.get()), bars.data(), bars.size() * sizeof(HisBar));
        benchmark::DoNotOptimize(room.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FeederCopy)->Arg(100000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);

// Large blocks always come fresh from the system and go back to it when freed: otherwise the
// allocator's moving threshold lets a block freed by an earlier benchmark serve a later one
// already touched, and the first-touch figures depend on the order the benchmarks ran in. The
// threshold lies below the smallest block of those figures (a field or a line at 100 000 bars,
// 0.8 to 1 MB), which the heap would otherwise serve from chunks freed earlier in the run.
const bool FreshLargeBlocks = mallopt(M_MMAP_THRESHOLD, 512 << 10) == 1;

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The first Calc of a new engine; the bytes the engine holds after it, per bar, beside.
void BM_FirstCalcMacd(benchmark::State& state)
{
    const int id = TheEngine().Id("MACD");
    qrcalctest::TestFeeder feeder;
    feeder.bars = Walk(static_cast<int>(state.range(0)));
    double bytesPerBar = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto engine = std::make_unique<CalcInterface>();
        _outputdata* outputs = CalcInterface::CreateOutObject();
        Input(*engine, feeder);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine->Calc(id, outputs));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        bytesPerBar = static_cast<double>(HeapInUse() - before) / feeder.bars.size();
        CalcInterface::DestroyOutObject(&outputs);
    }
    state.counters["bytes_per_bar"] = bytesPerBar;
    if (!FreshLargeBlocks) state.SkipWithError("the allocator's threshold could not be set");
}
BENCHMARK(BM_FirstCalcMacd)->Arg(100000)->Arg(MaxBars)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Allocating and writing the doubles MACD's first Calc holds, in the same pieces: the close
// field and three lines with their room for more bars.
void BM_AllocateAndWrite(benchmark::State& state)
{
    const std::size_t bars = static_cast<std::size_t>(state.range(0));
    const std::size_t pieces[] = { bars, bars + bars / 8 + 64, bars + bars / 8 + 64, bars + bars / 8 + 64 };
    for (auto _ : state) {
        std::unique_ptr<double[]> room[4];
        // Timed by hand as the first Calc is: the blocks go back after the timed span.
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 4; ++k) {
            room[k].reset(new double[pieces[k]]);
            for (std::size_t i = 0; i < pieces[k]; ++i) room[k][i] = static_cast<double>(i);
            benchmark::DoNotOptimize(room[k].get());
        }
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_AllocateAndWrite)->Arg(100000)->Arg(MaxBars)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
        Input(engine, feeder);
        engine.Calc(id, outputs);
        feeder.bars = all;
        Input(engine, feeder);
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
    for (auto _ : state) benchmark::DoNotOptimize(Input(engine, feeder));
}
BENCHMARK(BM_InputData)->Arg(10000)->Arg(MaxBars)->Unit(benchmark::kMicrosecond);

}  // namespace
