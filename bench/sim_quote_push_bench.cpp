// The quote simulator pushes real-time deltas for 2,000 subscribed instruments four times a
// second; that must stay within 10% of one core, so one push round must take under 25 ms, and
// a wide universe of 5,000 must keep to the same 25 ms. The instruments trade one short
// session, which keeps the day's ticks small; a round's cost does not depend on the length of
// the day.
//
// A subscription costs in proportion to its codes: all 5,000 at most 100 times 50. Paced
// pushes of 2,000 records a second to one subscriber of 5,000 codes come within 5 %.
//
// The 27 options of `--options` priced from their two underlyings cost a round at most 1.3
// times what 27 futures contracts in their place cost, beside the same underlyings.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "common/framing.h"
#include "market/clock.h"
#include "market/model.h"
#include "market/option_chain.h"
#include "quote/quote_sim.h"
#include "sdk/codec/md5.h"

namespace {

using namespace sim;
using namespace sim::market;

Universe WideUniverse(int instruments)
{
    Universe u = DefaultUniverse();
    u.varieties.clear();
    for (int i = 0; i < instruments / 10; ++i) {
        Variety v;
        v.code = std::string("x") + char('a' + i / 676 % 26) + char('a' + i / 26 % 26) + char('a' + i % 26);
        v.market = u.markets[std::size_t(i) % u.markets.size()].id;
        v.tick = 1;
        v.multiplier = 10;
        v.basePrice = 1000 + i;
        v.group.id = i + 1;
        v.group.sessions = { { 1000, 1030 } };
        for (int m = 1; m <= 10; ++m)
            v.contracts.push_back(v.code + std::to_string(2700 + m));
        u.varieties.push_back(v);
    }
    return u;
}

int Connect(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

void Send(int fd, int type, const std::string& body)
{
    const std::string bytes = QuoteHeader(type, 1, 0, std::uint16_t(body.size()), 1, 0) + body;
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::string ReadSome(int fd)
{
    pollfd p { fd, POLLIN, 0 };
    if (::poll(&p, 1, 2000) <= 0)
        return {};
    char buf[4096];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

// A logged-in simulator with one push connection, its answers drained by a thread that counts
// the records in them.
class PushStage {
public:
    PushStage(int instruments, std::int64_t startMs) : PushStage(WideUniverse(instruments), startMs) {}
    PushStage(Universe universe, std::int64_t startMs)
        : model(std::make_shared<MarketModel>(std::move(universe), 7)),
          clock(std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), startMs)),
          sim(model, clock, Options())
    {
        if (!sim.Start(0, 0))
            return;
        m_main = Connect(sim.Port());
        const std::string digest = Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>("demo"), 4);
        Send(m_main, 180, "1=0|2=demo|3=" + digest + "|9=1|10=1511|11=0|14=1|13 =");
        const std::string login = ReadSome(m_main);
        std::uint32_t token = 0;
        if (login.size() >= 17)
            std::memcpy(&token, login.data() + 13, 4);
        push = Connect(sim.PushPort());
        Send(push, 180, "1=1|6=" + std::to_string(token) + "|10=1511|11 = 0");
        ReadSome(push);
        started = true;
        m_drain = std::thread([this] { Drain(); });
    }
    ~PushStage()
    {
        m_stop = true;
        if (m_drain.joinable())
            m_drain.join();
        if (push >= 0)
            ::close(push);
        if (m_main >= 0)
            ::close(m_main);
        sim.Stop();
    }

    // Subscribes the first `count` contracts, then waits for the heartbeat sent after them:
    // the connection handles its requests in order, so every whole record is in by then.
    void Subscribe(std::size_t count) { Subscribe(model->GetUniverse().Contracts(), count); }
    void Subscribe(const std::vector<Contract>& contracts, std::size_t count)
    {
        std::string body;
        int inBody = 0;
        for (std::size_t i = 0; i < count && i < contracts.size(); ++i) {
            body += "|2=" + std::to_string(contracts[i].market) + "|3=" + contracts[i].code;
            if (++inBody == 500 || i + 1 == count) {
                Send(push, 184, "1=" + std::to_string(inBody) + body + "|7=1");
                body.clear();
                inBody = 0;
            }
        }
        Heartbeat();
    }
    void Heartbeat()
    {
        const std::size_t before = heartbeats;
        Send(push, 1, "");
        for (int i = 0; heartbeats == before && i < 600000; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    std::shared_ptr<MarketModel> model;
    std::shared_ptr<MarketClock> clock;
    quote::QuoteSim sim;
    int push { -1 };
    bool started { false };
    std::atomic<std::size_t> records { 0 };
    std::atomic<std::size_t> heartbeats { 0 };

private:
    static quote::QuoteSimOptions Options()
    {
        quote::QuoteSimOptions options;
        options.templatePath = VEKO_SOURCE_DIR "/quotecom/cfg/vktransclnt.xml";
        return options;
    }
    void Drain()
    {
        std::string buffer;
        char chunk[65536];
        while (!m_stop) {
            pollfd p { push, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(push, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            buffer.append(chunk, std::size_t(n));
            std::size_t at = 0;
            for (;;) {
                Frame f;
                const ReadResult r = ReadQuoteFrame(std::string_view(buffer).substr(at), 1 << 20, f);
                if (r.status != ReadStatus::Ok)
                    break;
                at += r.used;
                if (f.type == 1)
                    ++heartbeats;
                // Plain batches: a length before each record.
                for (std::size_t k = 0; k + 4 <= f.body.size();) {
                    std::uint32_t length = 0;
                    std::memcpy(&length, f.body.data() + k, 4);
                    k += 4 + length;
                    ++records;
                }
            }
            buffer.erase(0, at);
        }
    }

    int m_main { -1 };
    std::atomic<bool> m_stop { false };
    std::thread m_drain;
};

void BM_PushRound(benchmark::State& state)
{
    PushStage stage(int(state.range(0)), TimeOf(20261110, 605));
    if (!stage.started) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    stage.Subscribe(std::size_t(state.range(0)));
    stage.sim.PumpOnce();
    for (auto _ : state) {
        stage.clock->Advance(250);
        stage.sim.PumpOnce();
    }
    state.counters["instruments"] = double(state.range(0));
    state.SetLabel("target < 25 ms per round");
}
BENCHMARK(BM_PushRound)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(40);

// A round over the two au months and 27 options that follow them (0), or 27 futures contracts
// in their place (1), in one run.
void BM_OptionPushRound(benchmark::State& state)
{
    Universe universe = DefaultUniverse();
    if (AddOptionChain(universe)) {
        state.SkipWithError("no option chain");
        return;
    }
    PushStage stage(std::move(universe), TimeOf(20261110, 605));
    if (!stage.started) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    const bool options = state.range(0) == 0;
    std::vector<Contract> codes;
    for (const Contract& c : stage.model->GetUniverse().Contracts()) {
        const bool underlying = c.code == kChainUnderlyings[0] || c.code == kChainUnderlyings[1];
        if (underlying || (options ? OptionTermsOf(c).has_value() : IsDatedFlag(c.variety->group.flag)))
            codes.push_back(c);
    }
    codes.resize(std::min<std::size_t>(codes.size(), 29));
    stage.Subscribe(codes, codes.size());
    stage.sim.PumpOnce();
    stage.Heartbeat();
    const std::size_t before = stage.records;
    for (auto _ : state) {
        stage.clock->Advance(250);
        stage.sim.PumpOnce();
    }
    stage.Heartbeat();
    state.counters["codes"] = double(codes.size());
    state.counters["records_a_round"] = double(stage.records - before) / double(state.iterations());
    state.SetLabel(options ? "27 options: at most 1.3 x the 27 futures" : "27 futures beside the underlyings");
}
BENCHMARK(BM_OptionPushRound)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);

// One subscription of N codes, answered whole, then dropped again.
void BM_Subscription(benchmark::State& state)
{
    PushStage stage(5000, TimeOf(20261110, 605));
    if (!stage.started) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    stage.Subscribe(5000);  // the day's cursors made once for all
    Send(stage.push, 184, "7=3");
    for (auto _ : state) {
        stage.Subscribe(std::size_t(state.range(0)));
        state.PauseTiming();
        Send(stage.push, 184, "7=3");
        stage.Heartbeat();
        state.ResumeTiming();
    }
    state.counters["codes"] = double(state.range(0));
    state.SetLabel("5000 codes at most 100 x 50 codes");
}
BENCHMARK(BM_Subscription)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

// Paced pushes of 2,000 records a second to one subscriber of 5,000 codes, for two seconds an
// iteration.
void BM_PacedPushes2000(benchmark::State& state)
{
    PushStage stage(5000, TimeOf(20261110, 605));
    if (!stage.started) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    stage.Subscribe(5000);
    stage.sim.SetPushRate(2000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double rate = 0;
    for (auto _ : state) {
        const std::size_t before = stage.records;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rate = double(stage.records - before) / seconds;
        state.SetIterationTime(seconds);
    }
    stage.sim.SetPushRate(0);
    state.counters["records_per_second"] = rate;
    state.SetLabel("target 2000 +- 5 % a second");
}
BENCHMARK(BM_PacedPushes2000)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace
