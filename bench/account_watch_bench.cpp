// The market watch of a broker account without pushes: OnQuoteData with 500 watched working
// orders, for a tick of an instrument no order watches and one of an instrument ten orders
// watch (none of them triggers, so every entry of the instrument is tested), and the worst case
// of all 500 on one instrument. The peer, in the same run: one IsStockWanted and one
// CopyItemDataByKind, what any subscriber does for a tick. Targets: unwatched within 3x of the
// peer (under 20 us), watched under 200 us.
#include <benchmark/benchmark.h>

#include <cwctype>
#include <string>
#include <vector>

#include "../accounts/tests/support/GatewayStage.h"
#include "../accounts/tests/support/TableKindAccount.h"
#include "../quotecom/tests/qsession/fake_base_quote_data.h"
#include "sdk/util/ItemData.h"

namespace {

using Veko::Utility::Handle;

constexpr int WatchedOrders = 500;
constexpr int Instruments = 50;
constexpr std::int32_t FirstMarket = 1000;

std::wstring Code(int i) { return L"RB" + std::to_wstring(2700 + i); }

std::vector<accounttest::TableKindAccount::Contract> WatchContracts()
{
    std::vector<accounttest::TableKindAccount::Contract> table;
    for (int i = 0; i <= Instruments; ++i) {
        Json::Value info(Json::objectValue);
        info[L"54"] = L"SHFE";
        info[L"63"] = Code(i);
        info[L"244"] = L"10";
        table.push_back({ L"SHFE", Code(i), FirstMarket + i, info });
    }
    return table;
}

// Every instrument has a record and a block: latest 3600, a trade of 2 lots averaging 3600, the
// best ask 3600; a buy at 3500 never triggers.
class WatchQuotes : public qsessiontest::FakeBaseQuoteData {
public:
    WatchQuotes()
    {
        block.Now = 3600;
        block.TickAmountChange = 2;
        block.TickTurnover = 3600 * 2 * 10;
        block.Levels[0].AskPrice = 3600;
        block.Levels[0].BidPrice = 3599;
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR&) override
    {
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        item->ContractMultiple = 10;
        return item;
    }
    std::int32_t CopyItemDataByKind(std::int32_t, const Veko::STKPTR&, void* destination, std::uint32_t length) override
    {
        std::memcpy(destination, &block, std::min<std::size_t>(length, sizeof block));
        return 1;
    }
    Veko::DynItemData block;
};

class WatchAccount : public accounttest::TableKindAccount {
public:
    WatchAccount() : TableKindAccount(WatchContracts())
    {
        Handle<MyQuoteSubscriber> subscriber(new MyQuoteSubscriber);
        subscriber->SetOwner(this);
        Veko::Matrix::CAutoLock guard(subscriberLock);
        quoteSubscriber = subscriber;
    }
    ~WatchAccount() override { ReleaseQuoteSubscriber(); }
    // Working buys at 3500, order i on instrument instrumentOf(i).
    template <class InstrumentOf>
    void WatchOrders(InstrumentOf instrumentOf)
    {
        ServerHasNoPush = true;
        Json::Value answer(Json::arrayValue);
        answer.append(Json::Value(Json::objectValue));
        answer[0u][L"3"] = L"6019";
        for (int i = 0; i < WatchedOrders; ++i) {
            Json::Value order(Json::objectValue);
            order[L"65"] = std::to_wstring(100000 + i);
            order[L"54"] = L"SHFE";
            order[L"63"] = Code(instrumentOf(i));
            order[L"112"] = L"0";
            order[L"40"] = L"2";
            order[L"129"] = L"3500";
            order[L"156"] = L"1";
            answer.append(std::move(order));
        }
        OnOrderAnswer(answer);
        // The instrument no order watches is wanted by the subscriber all the same.
        GetQuoteSubscriber()->AddStock(Veko::STKPTR(FirstMarket + Instruments, Code(Instruments)));
    }
};

struct WatchStage {
    WatchStage() { stage.Add(quotes); }
    accounttest::GatewayStage stage;
    Handle<WatchQuotes> quotes { new WatchQuotes };
};

Veko::QuotePush Tick(int instrument, bool watchedSubscriberWants = true)
{
    (void)watchedSubscriberWants;
    Veko::QuotePush push;
    push.Stock = Veko::STKPTR(FirstMarket + instrument, Code(instrument));
    push.IsNewQuote = true;
    push.IsNewTick = true;
    return push;
}

void BM_Peer(benchmark::State& state)
{
    WatchStage stage;
    Handle<WatchAccount> account { new WatchAccount };
    account->WatchOrders([](int i) { return i % Instruments; });
    const auto subscriber = account->GetQuoteSubscriber();
    const Veko::QuotePush push = Tick(3);
    Veko::DynItemData block;
    for (auto _ : state) {
        benchmark::DoNotOptimize(subscriber->IsStockWanted(push.Stock, false));
        stage.quotes->CopyItemDataByKind(0, push.Stock, &block, sizeof block);
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_Peer)->Name("peer_wanted_and_copy")->Unit(benchmark::kMicrosecond);

void BM_Unwatched(benchmark::State& state)
{
    WatchStage stage;
    Handle<WatchAccount> account { new WatchAccount };
    account->WatchOrders([](int i) { return i % Instruments; });
    const Veko::QuotePush push = Tick(Instruments);
    for (auto _ : state) account->OnQuoteData(push);
}
BENCHMARK(BM_Unwatched)->Name("tick_unwatched_500")->Unit(benchmark::kMicrosecond);

void BM_Watched(benchmark::State& state)
{
    WatchStage stage;
    Handle<WatchAccount> account { new WatchAccount };
    account->WatchOrders([](int i) { return i % Instruments; });
    const Veko::QuotePush push = Tick(3);
    for (auto _ : state) account->OnQuoteData(push);
}
BENCHMARK(BM_Watched)->Name("tick_watched_10_of_500")->Unit(benchmark::kMicrosecond);

void BM_AllOnOne(benchmark::State& state)
{
    WatchStage stage;
    Handle<WatchAccount> account { new WatchAccount };
    account->WatchOrders([](int) { return 3; });
    const Veko::QuotePush push = Tick(3);
    for (auto _ : state) account->OnQuoteData(push);
}
BENCHMARK(BM_AllOnOne)->Name("tick_watched_500_of_500")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
