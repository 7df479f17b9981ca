// What one chart calculation pays on the UI thread for a strategy line: DrawLine of 10,000
// values on a strategy canvas (each a value description turned into a tagged value), then
// CopyOutput of that output into the chart's holder. Peer in the same run: filling a
// CalcParam[10000] and copying it element by element into a fresh array with CalcParamCopy.
//
// Counters: us of DrawLine, of CopyOutput (targets 2000 and 1000), of the peer, and "ratio"
// (draw plus copy against the peer; target at most 2.0). For the reading of that ratio:
// "read_us", the walk over the input alone (each element's two members, its number read), and
// "walk_us", the walk over the array's elements alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "manage/canvas/Canvas.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kValues = 10'000;
constexpr int kRounds = 200;

class Holder final : public Veko::Strategy::OutputDataObj {
public:
    _outputdata* GetRecord() override { return &record; }
    _outputdata record;
};

Json::Value Line()
{
    Json::Value data(Json::arrayValue);
    for (int i = 0; i < kValues; ++i) {
        Json::Value description(Json::objectValue);
        description[L"Type"] = 4;
        description[L"Value"] = 3000.0 + 0.25 * i;
        data.append(description);
    }
    return data;
}

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

void CanvasLine(benchmark::State& state)
{
    const Json::Value data = Line();
    Veko::Strategy::Canvas canvas;
    Holder holder;
    double drawUs = 0, copyUs = 0, peerUs = 0;
    for (auto _ : state) {
        Clock::duration draw {}, copy {}, peer {};
        for (int round = 0; round < kRounds; ++round) {
            auto begin = Clock::now();
            canvas.DrawLine(L"L", data, 0, 1, 0xFF, 255);
            draw += Clock::now() - begin;
            begin = Clock::now();
            canvas.CopyOutput(holder, 0);
            copy += Clock::now() - begin;
            benchmark::DoNotOptimize(holder.record.values);

            begin = Clock::now();
            auto filled = std::make_unique<CalcParam[]>(kValues);
            for (int i = 0; i < kValues; ++i) filled[i] = CalcParam::MakeDouble(3000.0 + 0.25 * i);
            auto copied = std::make_unique<CalcParam[]>(kValues);
            for (int i = 0; i < kValues; ++i) CalcParamCopy(copied[i], filled[i]);
            benchmark::DoNotOptimize(copied.get());
            peer += Clock::now() - begin;
        }
        drawUs = Microseconds(draw) / kRounds;
        copyUs = Microseconds(copy) / kRounds;
        peerUs = Microseconds(peer) / kRounds;
    }
    // The input's reading alone, and its array's walk alone.
    {
        double sum = 0;
        auto t0 = Clock::now();
        for (int r = 0; r < kRounds; ++r)
            for (const Json::Value& e : data)
                for (auto it = e.begin(), end = e.end(); it != end; ++it)
                    if (it.nameView().size() == 5) sum += it->asDouble();
        state.counters["read_us"] = Microseconds(Clock::now() - t0) / kRounds;
        benchmark::DoNotOptimize(sum);
        t0 = Clock::now();
        for (int r = 0; r < kRounds; ++r)
            for (const Json::Value& e : data) sum += static_cast<int>(e.type());
        state.counters["walk_us"] = Microseconds(Clock::now() - t0) / kRounds;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["draw_us"] = drawUs;
    state.counters["copy_us"] = copyUs;
    state.counters["peer_us"] = peerUs;
    state.counters["ratio"] = (drawUs + copyUs) / peerUs;
}

BENCHMARK(CanvasLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
