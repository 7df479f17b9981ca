// The quote simulator pushes real-time deltas for 2,000 subscribed instruments four times a
// second; that must stay within 10% of one core, so one push round must take under 25 ms.
// The instruments trade one short session, which keeps the day's ticks small; a round's cost
// does not depend on the length of the day.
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
#include "quote/quote_sim.h"
#include "sdk/codec/md5.h"

namespace {

using namespace sim;
using namespace sim::market;

Universe WideUniverse()
{
    Universe u = DefaultUniverse();
    u.varieties.clear();
    for (int i = 0; i < 200; ++i) {
        Variety v;
        v.code = std::string("x") + char('a' + i / 26) + char('a' + i % 26);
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

void BM_PushRound2000Instruments(benchmark::State& state)
{
    auto model = std::make_shared<MarketModel>(WideUniverse(), 7);
    auto clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(20261110, 605));
    quote::QuoteSimOptions options;
    options.templatePath = std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml";
    quote::QuoteSim sim(model, clock, options);
    if (!sim.Start(0, 0)) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    const int main = Connect(sim.Port());
    const std::string digest = Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>("123456"), 6);
    Send(main, 180, "1=0|2=demo|3=" + digest + "|9=1|10=1511|11=0|14=1|13 =");
    const std::string login = ReadSome(main);
    std::uint32_t token = 0;
    if (login.size() >= 17)
        std::memcpy(&token, login.data() + 13, 4);
    const int push = Connect(sim.PushPort());
    Send(push, 180, "1=1|6=" + std::to_string(token) + "|10=1511|11 = 0");
    ReadSome(push);
    std::atomic<bool> stop { false };
    std::atomic<std::size_t> received { 0 };
    std::thread drain([&] {
        char buf[65536];
        while (!stop) {
            pollfd p { push, POLLIN, 0 };
            if (::poll(&p, 1, 50) > 0) {
                const ssize_t n = ::recv(push, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                received += std::size_t(n);
            }
        }
    });
    const auto contracts = model->GetUniverse().Contracts();
    std::string body;
    int count = 0;
    for (const auto& c : contracts) {
        body += "|2=" + std::to_string(c.market) + "|3=" + c.code;
        if (++count == 100) {
            Send(push, 184, "1=100" + body + "|7=1");
            body.clear();
            count = 0;
        }
    }
    // Every subscription is answered with a whole record: wait until they stop coming.
    for (int quiet = 0, i = 0; quiet < 10 && i < 600; ++i) {
        const std::size_t before = received;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        quiet = received == before ? quiet + 1 : 0;
    }
    sim.PumpOnce();
    for (auto _ : state) {
        clock->Advance(250);
        sim.PumpOnce();
    }
    state.counters["instruments"] = double(contracts.size());
    state.SetLabel("target < 25 ms per round");
    stop = true;
    drain.join();
    ::close(push);
    ::close(main);
    sim.Stop();
}
BENCHMARK(BM_PushRound2000Instruments)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
