// A broker account's answers and pushes a second, through the trade-API stand-in's scripted mode
// and the real manager: 6012 and 6019 answers and 56005 and 56006 pushes dispatched by the
// account (STEPRequestCallBack with its hooks, books and broadcast), against the same frames
// read by a bare user of the stand-in that only reads each answer and posts it (the peer).
// Target: at least 20,000 frames a second through the account, within 3x the peer. The
// account's run also reports how long its hooks hold accountLock a frame ("lock_ns").
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../accounts/tests/support/ManagerStage.h"
#include "../accounts/tests/support/TableKindAccount.h"
#include "entity/BaseEntityAccount.h"

namespace {

using accounttest::DeliverScripted;
using accounttest::TradeApiAccount;
using Veko::Utility::Handle;

constexpr int FramesPerBatch = 1000;
constexpr int Batches = 20;

// A normal centre that drops what is posted and counts it.
class CountingCentre : public Veko::Interface::MsgCenterI {
public:
    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Unregister(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Post(std::uint32_t, Json::Value&&, Veko::Interface::MsgHandlerI*) override { ++posts; }
    void Post(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override { ++posts; }
    void Send(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override { ++posts; }
    std::atomic<long long> posts { 0 };
};

// The account, counting the frames it dispatched and the time its hooks held accountLock.
class BenchAccount : public accounttest::TableKindAccount {
public:
    int OnStepResponse(int response) override
    {
        const int result = BaseEntityAccount::OnStepResponse(response);
        ++answered;
        return result;
    }
    void OnFundAnswer(Json::Value& output, Json::Value& answer) override
    {
        Timed([&] { BaseEntityAccount::OnFundAnswer(output, answer); });
    }
    void OnOrderAnswer(Json::Value& answer) override
    {
        Timed([&] { BaseEntityAccount::OnOrderAnswer(answer); });
    }
    bool OnOrderPush(Json::Value& push) override
    {
        bool kept = false;
        Timed([&] { kept = BaseEntityAccount::OnOrderPush(push); });
        return kept;
    }
    bool OnTradePush(Json::Value& push) override
    {
        bool kept = false;
        Timed([&] { kept = BaseEntityAccount::OnTradePush(push); });
        return kept;
    }

    std::atomic<long long> answered { 0 };
    std::atomic<long long> lockedNs { 0 };

private:
    template <class Work>
    void Timed(Work work)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            // The hooks take accountLock themselves; held here around them, it is what they hold.
            Veko::Matrix::CAutoLock guard(accountLock);
            work();
        }
        lockedNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    }
};

struct Stage : accounttest::GatewayStage {
    Stage()
    {
        container->RegisterService(NormalMsgCenterName, centre);
        Add(manager);
    }
    Handle<CountingCentre> centre { new CountingCentre };
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
};

// The frames of one batch, in turn: an order push that files or moves an order, a trade push of
// a new trade, a fund answer and an order answer.
std::vector<std::string> MakeFrames(int batch)
{
    std::vector<std::string> frames;
    for (int i = 0; i < FramesPerBatch / 4; ++i) {
        const std::string order = "O" + std::to_string(i % 100);
        const std::string trade = "T" + std::to_string(batch * FramesPerBatch + i);
        frames.push_back(R"([{"1":"0","3":"56005"},{"54":"SHFE","63":"rb2701","65":")" + order +
                         R"(","112":"0","117":"0","130":"1000","113":")" + std::to_string(i) + R"(","156":"1"}])");
        frames.push_back(R"([{"1":"0","3":"56006"},{"54":"SHFE","63":"rb2701","65":")" + order + R"(","66":")" +
                         trade + R"(","112":"0","113":"1","114":"3500"}])");
        frames.push_back(R"([{"1":"0","3":"6012","5":"9"},{"97":"1000000","96":"0"}])");
        frames.push_back(R"([{"1":"0","3":"6019","5":"10","6":"1","7":"1"},{"65":")" + order + R"(","156":"1"}])");
    }
    return frames;
}

template <class Answered>
void Deliver(benchmark::State& state, int user, Answered answered)
{
    int batch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> frames = MakeFrames(batch++);
        const long long target = answered() + FramesPerBatch;
        state.ResumeTiming();
        for (const std::string& frame : frames) DeliverScripted(user, frame.c_str());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (answered() < target && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        if (answered() < target) state.SkipWithError("frames not answered within a minute");
    }
    state.SetItemsProcessed(state.iterations() * FramesPerBatch);
}

void BM_AccountDispatch(benchmark::State& state)
{
    Stage stage;
    Handle<BenchAccount> account(new BenchAccount);
    account->GetTradeApi().SetLibrary(TradeApiAccount::StandIn, L"");
    stage.manager->AddEntityAccount(account, Veko::Account::NewEAccountID());
    if (!account->Open()) {
        state.SkipWithError("no stand-in");
        return;
    }
    Json::Value login(Json::arrayValue);
    login.append(Json::Value(Json::objectValue));
    Json::Value record(Json::objectValue);
    record[L"67"] = L"8";
    record[L"53"] = L"b1";
    record[L"249"] = L"ana";
    login.append(record);
    account->Connect(login, Json::Value(L"script:"));
    const int user = account->GetUserHandle();
    Deliver(state, user, [&] { return account->answered.load(); });
    state.counters["lock_ns"] = benchmark::Counter(double(account->lockedNs.load()) /
                                                   double(state.iterations() * FramesPerBatch));
    account->Logout(Json::Value());
}

void BM_PeerReadOnly(benchmark::State& state)
{
    Stage stage;
    Handle<TradeApiAccount> peer = Handle<TradeApiAccount>(new TradeApiAccount(TradeApiAccount::UuidId(L"peer")));
    stage.manager->AddEntityAccount(peer, peer->GetAccountID());
    peer->LogIn(L"script:", L"ana", L"pw");
    const int user = peer->GetUserHandle();
    if (user == 0) {
        state.SkipWithError("no stand-in");
        return;
    }
    Deliver(state, user, [&] { return (long long)peer->answered.load(); });
    peer->Logout(Json::Value());
}

}  // namespace

BENCHMARK(BM_AccountDispatch)->Iterations(Batches)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeerReadOnly)->Iterations(Batches)->Unit(benchmark::kMillisecond)->UseRealTime();
