// A quote push on its way to the strategies: the delegate's OnHPMsg of a 30001 with a quote
// block, converted and queued through DispatchStrategyMessage on the strategy pool (whose
// workers find no instance and drop it), against the normal message centre's post of the
// same JSON to one handler, in the same run.
//
// Dispatch/P: P posting threads, 1,000,000 pushes in rounds of 100,000 (each round drained
// before the next, the draining not timed). Counters: ns per push of the strategy path and of
// the centre, and "ratio" (target at most 3.0). The pool's Grow takes no worker-list lock while
// a worker is idle.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "kernel/MsgCenter.h"
#include "manage/strategy/StrategyManager.h"
#include "manage/strategy/StrategyMsgDelegate.h"
#include "manage/strategy/StrategyTask.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/core/Handle.h"

namespace {

using Clock = std::chrono::steady_clock;
using Veko::Utility::Handle;

constexpr int kPushes = 1'000'000;
constexpr int kRound = 100'000;
constexpr std::uint32_t kPeerMsg = 10000851;

class Sink : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        benchmark::DoNotOptimize(&payload);
        ++handled;
    }
    std::atomic<long> handled { 0 };
};

Veko::QuotePush MakePush()
{
    Veko::QuotePush push;
    push.Stock = Veko::STKPTR(2000, L"rb2705", 3, 17);
    push.IsNewQuote = true;
    push.Quote = std::make_shared<Veko::DynItemData>();
    push.Quote->Now = 35120;
    push.Quote->Volume = 1200;
    push.Quote->Levels[0] = { 35110, 7, 35130, 9.5 };
    return push;
}

// Runs `post` kRound times on each of `threads` threads, kRound in all per round, and
// `drain` untimed after each round; the timed nanoseconds per call.
template <class Post, class Drain>
double NsPerPush(int threads, Post post, Drain drain)
{
    Clock::duration timed {};
    for (int done = 0; done < kPushes; done += kRound) {
        std::atomic<int> ready { 0 };
        std::atomic<bool> go { false };
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t) {
            posters.emplace_back([&, t] {
                ++ready;
                while (!go.load()) std::this_thread::yield();
                const int count = kRound / threads + (t < kRound % threads ? 1 : 0);
                for (int i = 0; i < count; ++i) post();
            });
        }
        while (ready.load() < threads) std::this_thread::yield();
        const auto begin = Clock::now();
        go = true;
        for (std::thread& poster : posters) poster.join();
        timed += Clock::now() - begin;
        drain();
    }
    return std::chrono::duration<double, std::nano>(timed).count() / kPushes;
}

void Dispatch(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const auto manager = Veko::Strategy::StrategyManager::Instance();
    manager->InitStrategyManager();
    const Handle<Veko::Strategy::StrategyMsgDelegate> delegate(new Veko::Strategy::StrategyMsgDelegate(manager));
    const Veko::QuotePush push = MakePush();
    Json::Value extra(Json::objectValue);
    extra[L"UserData"][L"StrategyID"] = L"00000000-0000-0000-0000-000000000000";
    // The peer carries the same JSON the strategy path builds.
    const Json::Value payload = Veko::Strategy::StrategyMsgDelegate::QuoteMessage(push);

    Handle<Veko::Kernel::MsgCenter> centre(new Veko::Kernel::MsgCenter);
    centre->Start();
    Handle<Sink> sink(new Sink);
    centre->Register(kPeerMsg, Handle<Veko::Interface::MsgHandlerI>(sink));

    const auto drainPool = [&] {
        while (!manager->Pool()->Empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    long posted = 0;
    const auto drainCentre = [&] {
        posted += kRound;
        while (sink->handled.load() < posted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    double strategyNs = 0, peerNs = 0;
    for (auto _ : state) {
        strategyNs = NsPerPush(
            threads, [&] { delegate->OnHPMsg(Veko::MsgQuoteUpdate, const_cast<Veko::QuotePush*>(&push), extra); },
            drainPool);
        peerNs = NsPerPush(threads, [&] { centre->Post(kPeerMsg, payload, nullptr); }, drainCentre);
    }
    state.counters["strategy_ns"] = strategyNs;
    state.counters["centre_ns"] = peerNs;
    state.counters["ratio"] = strategyNs / peerNs;
    state.counters["pool_workers"] = manager->Pool()->WorkerCount();

    centre->Stop();
    Veko::Strategy::ReleaseStrategyManager();
}

BENCHMARK(Dispatch)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
