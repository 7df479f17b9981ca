// The quote subscription service's two hot paths.
//
// PushQuote with a 960-byte quote block, delivered and recycled at once: target at least
// 100,000 pushes/s, at most 2 allocations a push (allocs_per_push), and within 2x of the bare
// work of a push (BM_PushBaseline: the record, the stock's code, the shared block and its
// 960-byte copy). BM_PushQuote/WithCentres runs the option and bond look-ups against the
// registry's real (empty) centres; BM_PushQuote/WithoutCentres leaves them out.
// RefreshSubscriptions over 200 subscribers of 500 stocks each, nothing changed since the last
// refresh: target under 5 ms, within 2x of BM_RefreshBaseline, which merges the same 200 sets
// and takes both std::set_difference against the subscribed set. BM_RefreshOneChanged is the
// everyday case: before each refresh one of the 200 swaps five of its stocks for five that
// nobody else wants, or back.
// BM_RefreshNothingChanged/N: the same unchanged refresh over N subscribers of 20 stocks each;
// BM_RefreshGrowth times it at 100 and at 10,000 in one run and reports the growth exponent
// (target: the cost does not grow with subscribers that did not change, exponent near 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "../quotecom/tests/support/base_data_service.h"
#include "../sdk/tests/component/ComponentFakes.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/window/QuoteSubscriber.h"
#include "subscribe/QuoteSubscribeSvc.h"

#include "counting_new.h"

using namespace Veko;
using Veko::Utility::Handle;

namespace {

// Delivers to nobody and recycles at once, as the real centre does after the last handler.
class RecyclingCentre : public componenttest::RecordingCentreBase<Interface::HPMsgCenterI> {
public:
    void PostAsync(std::uint32_t msgId, void* data, Handle<Interface::MsgRecycleI> recycler,
                   Interface::MsgHandlerI*) override
    {
        benchmark::DoNotOptimize(data);
        recycler->Recycle(msgId, data);
    }
    void Send(std::uint32_t msgId, void* data, Handle<Interface::MsgRecycleI> recycler,
              Interface::MsgHandlerI* sender) override
    {
        PostAsync(msgId, data, std::move(recycler), sender);
    }
};

struct Stage {
    Stage() : scope(container.get())
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Utility::Shared>(registry.get()));
        container->RegisterService(HPMsgCenterName, Handle<Utility::Shared>(centre.get()));
        registry->RegisterAPI(tables);
        container->running = true;
    }
    ~Stage()
    {
        container->running = false;
        registry->UnregisterAPI(tables);
        container->UnregisterService(HPMsgCenterName);
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    }

    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<RecyclingCentre> centre { new RecyclingCentre() };
    Handle<quotetest::NullBaseQuoteDataSvc> tables { new quotetest::NullBaseQuoteDataSvc() };
    componenttest::ContainerGlobalScope scope;
};

// Without centres the push is measured without the option and bond look-ups.
void BM_PushQuote(benchmark::State& state, bool withCentres)
{
    Stage stage;
    const Handle<QuoteSubscribeSvc> service(new QuoteSubscribeSvc());
    if (!withCentres) {
        QuoteSubscribeSvc::Environment env;
        env.dataCentre = [](int) { return DataCenterRegistry::CentreHandle(); };
        // Its answer never changes: one generation for good.
        env.centreGeneration = [] { return std::uint64_t { 1 }; };
        service->SetEnvironment(std::move(env));
    }
    DynItemData block;
    block.Now = 40125;
    Json::Value flags(Json::objectValue);
    flags[L"IsNewTick"] = true;
    flags[L"IsNewQuote"] = true;
    const STKPTR stock(2300, L"IF2406", 4, 12);
    service->PushQuote(stock, flags, &block);  // the data centres are made on first use

    const long before = g_allocations;
    for (auto _ : state) service->PushQuote(stock, flags, &block);
    state.counters["allocs_per_push"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PushQuote, WithCentres, true);
BENCHMARK_CAPTURE(BM_PushQuote, WithoutCentres, false);

void BM_PushBaseline(benchmark::State& state)
{
    DynItemData block;
    block.Now = 40125;
    const STKPTR stock(2300, L"IF2406", 4, 12);
    for (auto _ : state) {
        auto* push = new QuotePush();
        push->Stock = stock;
        push->Quote = std::make_shared<DynItemData>(block);
        benchmark::DoNotOptimize(push);
        delete push;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PushBaseline);

constexpr int Subscribers = 200;
constexpr int StocksEach = 500;
constexpr int Stride = 50;

// Subscriber i wants stocks i*50 to i*50+499: neighbours overlap, as windows on one market do.
std::set<STKPTR> StocksOf(int subscriber)
{
    std::set<STKPTR> stocks;
    for (int i = subscriber * Stride; i < subscriber * Stride + StocksEach; ++i)
        stocks.insert(STKPTR(1000 + i % 4, L"60" + std::to_wstring(1000 + i)));
    return stocks;
}

using SubscriberList = std::vector<Handle<Kernel::QuoteSubscriber>>;

// `count` subscribers wanting stocksOf(i) each, added without a refresh, then refreshed once.
SubscriberList AddSubscribers(QuoteSubscribeSvc& service, int count = Subscribers,
                              std::set<STKPTR> (*stocksOf)(int) = &StocksOf)
{
    SubscriberList subscribers;
    Json::Value noRefresh(Json::objectValue);
    noRefresh[L"AutoUpdate"] = false;
    for (int i = 0; i < count; ++i) {
        subscribers.emplace_back(new Kernel::QuoteSubscriber());
        subscribers.back()->SetStocks(stocksOf(i));
        service.AddSubscriber(Handle<Interface::QuoteSubscriberI>(subscribers.back()), noRefresh);
    }
    service.RefreshSubscriptions(Json::Value());
    return subscribers;
}

void BM_RefreshSubscriptions(benchmark::State& state)
{
    Stage stage;
    const Handle<QuoteSubscribeSvc> service(new QuoteSubscribeSvc());
    const SubscriberList subscribers = AddSubscribers(*service);
    const Json::Value none;
    for (auto _ : state) service->RefreshSubscriptions(none);
}
BENCHMARK(BM_RefreshSubscriptions)->Unit(benchmark::kMillisecond);

void BM_RefreshOneChanged(benchmark::State& state)
{
    Stage stage;
    const Handle<QuoteSubscribeSvc> service(new QuoteSubscribeSvc());
    const SubscriberList subscribers = AddSubscribers(*service);
    Kernel::QuoteSubscriber& changing = *subscribers[Subscribers / 2];
    const std::set<STKPTR> own = StocksOf(Subscribers / 2);
    const std::vector<STKPTR> common(own.begin(), std::next(own.begin(), 5));
    std::vector<STKPTR> fresh;
    for (int i = 0; i < 5; ++i) fresh.emplace_back(1000 + i % 4, L"70" + std::to_wstring(1000 + i));

    const Json::Value none;
    bool swapped = false;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            changing.RemoveStock(swapped ? fresh[i] : common[i]);
            changing.AddStock(swapped ? common[i] : fresh[i]);
        }
        swapped = !swapped;
        service->RefreshSubscriptions(none);
    }
}
BENCHMARK(BM_RefreshOneChanged)->Unit(benchmark::kMillisecond);

void BM_RefreshBaseline(benchmark::State& state)
{
    std::vector<std::set<STKPTR>> sets;
    for (int i = 0; i < Subscribers; ++i) sets.push_back(StocksOf(i));
    std::set<STKPTR> subscribed;
    for (const auto& set : sets) subscribed.insert(set.begin(), set.end());

    for (auto _ : state) {
        std::set<STKPTR> wanted;
        for (const auto& set : sets) wanted.insert(set.begin(), set.end());
        std::set<STKPTR> added;
        std::set<STKPTR> removed;
        std::set_difference(wanted.begin(), wanted.end(), subscribed.begin(), subscribed.end(),
                            std::inserter(added, added.end()));
        std::set_difference(subscribed.begin(), subscribed.end(), wanted.begin(), wanted.end(),
                            std::inserter(removed, removed.end()));
        benchmark::DoNotOptimize(added);
        benchmark::DoNotOptimize(removed);
    }
}
BENCHMARK(BM_RefreshBaseline)->Unit(benchmark::kMillisecond);

// Subscriber i of many wants 20 stocks from i*5 on.
std::set<STKPTR> FewStocksOf(int subscriber)
{
    std::set<STKPTR> stocks;
    for (int s = subscriber * 5; s < subscriber * 5 + 20; ++s)
        stocks.insert(STKPTR(1000 + s % 4, L"60" + std::to_wstring(1000 + s)));
    return stocks;
}

SubscriberList AddSmallSubscribers(QuoteSubscribeSvc& service, int count)
{
    return AddSubscribers(service, count, &FewStocksOf);
}

void BM_RefreshNothingChanged(benchmark::State& state)
{
    Stage stage;
    const Handle<QuoteSubscribeSvc> service(new QuoteSubscribeSvc());
    const SubscriberList subscribers = AddSmallSubscribers(*service, static_cast<int>(state.range(0)));
    const Json::Value none;
    for (auto _ : state) service->RefreshSubscriptions(none);
    state.counters["ns_per_subscriber"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshNothingChanged)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Both sizes in one run, refreshes alternating in rounds; the exponent is log(t10000 / t100) / log(100).
void BM_RefreshGrowth(benchmark::State& state)
{
    Stage stage;
    const Handle<QuoteSubscribeSvc> small(new QuoteSubscribeSvc());
    const Handle<QuoteSubscribeSvc> large(new QuoteSubscribeSvc());
    const SubscriberList few = AddSmallSubscribers(*small, 100);
    const SubscriberList many = AddSmallSubscribers(*large, 10000);
    const Json::Value none;
    constexpr int Rounds = 1000;
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Rounds; ++i) small->RefreshSubscriptions(none);
        smallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < Rounds; ++i) large->RefreshSubscriptions(none);
        largeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perSmall = smallSeconds / static_cast<double>(state.iterations() * Rounds);
    const double perLarge = largeSeconds / static_cast<double>(state.iterations() * Rounds);
    state.counters["us_at_100"] = perSmall * 1e6;
    state.counters["us_at_10000"] = perLarge * 1e6;
    state.counters["exponent"] = std::log(perLarge / perSmall) / std::log(100.0);
}
BENCHMARK(BM_RefreshGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
