// vksim: the simulator program.
//   vksim quote ...                       (the quote simulator, see quote/quote_command.h)
//   vksim universe                       (the default universe as JSON, a start for a file)
//   vksim market [--seed N] [--day yyyymmdd] [--days N] [--code CODE]... [--universe FILE]
//   vksim push|notice [--port N] [--port-file FILE] [--scenario FILE] [--log-json FILE] [--no-stdin] ...
//   vksim serve quote|push|notice [--port-file FILE] [--port N] [--seed N] [--clock real|demo|manual]
//         [--max-connections N] [--max-body N] [--lifetime-ms N] [--log-json FILE] [--no-stdin]
//         [--parent-pid PID]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/server.h"
#include "notice/notice_server.h"
#include "push/push_server.h"
#include "market/clock.h"
#include "market/dump.h"
#include "market/model.h"
#include "market/universe_file.h"
#include "quote/quote_command.h"

namespace {

using namespace sim;
using namespace sim::market;

struct Args {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
    std::string error;

    std::optional<std::string> Get(const std::string& name) const
    {
        for (const auto& [k, v] : options)
            if (k == name)
                return v;
        return std::nullopt;
    }
    std::vector<std::string> GetAll(const std::string& name) const
    {
        std::vector<std::string> all;
        for (const auto& [k, v] : options)
            if (k == name)
                all.push_back(v);
        return all;
    }
    bool Flag(const std::string& name) const
    {
        for (const auto& f : flags)
            if (f == name)
                return true;
        return false;
    }
};

Args Parse(int argc, char** argv)
{
    static const char* const kFlags[] = { "--no-stdin" };
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.rfind("--", 0) != 0) {
            a.words.push_back(word);
            continue;
        }
        bool isFlag = false;
        for (const char* f : kFlags)
            isFlag = isFlag || word == f;
        if (isFlag) {
            a.flags.push_back(word);
        } else if (i + 1 < argc) {
            a.options.emplace_back(word, argv[++i]);
        } else {
            a.error = "option " + word + " needs a value";
        }
    }
    return a;
}

bool ToNumber(const std::optional<std::string>& text, long long& out)
{
    if (!text)
        return true;
    char* end = nullptr;
    out = std::strtoll(text->c_str(), &end, 10);
    return !text->empty() && *end == '\0';
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vksim: %s\n", message.c_str());
    return 2;
}

std::optional<Universe> LoadUniverse(const Args& args)
{
    const auto path = args.Get("--universe");
    if (!path)
        return DefaultUniverse();
    std::string error;
    auto universe = LoadUniverseFile(*path, &error);
    if (!universe)
        std::fprintf(stderr, "vksim: bad universe file %s: %s\n", path->c_str(), error.c_str());
    return universe;
}

int RunMarket(const Args& args)
{
    long long seed = 7, day = 0, days = 1;
    if (!ToNumber(args.Get("--seed"), seed) || !ToNumber(args.Get("--day"), day) ||
        !ToNumber(args.Get("--days"), days) || days < 1 || days > 3660)
        return Fail("--seed, --day and --days take numbers");
    auto universe = LoadUniverse(args);
    if (!universe)
        return 2;
    MarketModel model(std::move(*universe), std::uint64_t(seed));
    const Calendar& calendar = model.GetCalendar();
    if (day == 0)
        day = DateOfTime(MarketClock::DemoStart(calendar, MarketClock::RealNowMs()));
    if (!IsValidDate(int(day)))
        return Fail("--day " + std::to_string(day) + " is no yyyymmdd date");
    std::vector<int> tradingDays;
    int d = calendar.IsTradingDay(int(day)) ? int(day) : calendar.PrevTradingDay(int(day));
    for (long long i = 0; i < days; ++i, d = calendar.PrevTradingDay(d))
        tradingDays.insert(tradingDays.begin(), d);
    std::vector<std::string> codes = args.GetAll("--code");
    if (codes.empty())
        for (const auto& c : model.GetUniverse().Contracts())
            codes.push_back(c.code);
    std::printf("seed %llu\n%s", static_cast<unsigned long long>(seed), DumpUniverse(model.GetUniverse()).c_str());
    for (const auto& code : codes) {
        if (!model.GetUniverse().FindContract(code)) {
            std::printf("%s unknown\n", code.c_str());
            continue;
        }
        for (int t : tradingDays)
            std::fputs(DumpDay(model, code, t).c_str(), stdout);
    }
    return 0;
}

int RunServe(const Args& args)
{
    if (args.words.size() < 2)
        return Fail("serve needs quote, push or notice");
    // push and notice have servers of their own; "serve quote" is the bare quote wire that
    // answers heartbeats only.
    const std::string kind = args.words[1];
    if (kind != "quote")
        return Fail("unknown server " + kind);
    const Wire wire = Wire::Quote;
    const int heartbeat = 1;
    long long port = 0, seed = 7, maxConnections = 64, maxBody = 1 << 20, lifetime = 0, parent = 0;
    if (!ToNumber(args.Get("--port"), port) || !ToNumber(args.Get("--seed"), seed) ||
        !ToNumber(args.Get("--max-connections"), maxConnections) || !ToNumber(args.Get("--max-body"), maxBody) ||
        !ToNumber(args.Get("--lifetime-ms"), lifetime) || !ToNumber(args.Get("--parent-pid"), parent) ||
        port < 0 || port > 65535)
        return Fail("numeric options take numbers");
    const auto mode = ParseClockMode(args.Get("--clock").value_or("demo"));
    if (!mode)
        return Fail("--clock takes real, demo or manual");
    auto universe = LoadUniverse(args);
    if (!universe)
        return 2;
    auto model = std::make_shared<MarketModel>(std::move(*universe), std::uint64_t(seed));
    auto clock = std::make_shared<MarketClock>(*mode, model->GetCalendar());

    auto log = std::make_shared<RequestLog>();
    if (const auto path = args.Get("--log-json"); path && !log->SetJsonLines(*path))
        return Fail("cannot open " + *path);
    Server server(kind, wire,
                  ServerLimits { std::size_t(maxConnections), std::size_t(maxBody), std::uint64_t(lifetime) });
    server.SetLog(log);
    server.SetHooks(std::make_shared<ScenarioHooks>());
    server.SetHandler([heartbeat](Connection&, const Frame& f, const BodyFields&) -> std::optional<Answer> {
        if (f.type == heartbeat)
            return Answer { heartbeat, {}, {} };
        return std::nullopt;
    });
    std::string error;
    if (!server.Start(std::uint16_t(port), &error))
        return Fail(error);
    if (const auto path = args.Get("--port-file"); path && !WritePortFile(*path, server.Port(), &error))
        return Fail(error);
    PrintReady(kind, server.Port());
    StopOptions stop;
    stop.watchStdin = !args.Flag("--no-stdin");
    stop.parentPid = pid_t(parent);
    stop.done = [&server] { return server.Done(); };
    const std::string why = WaitForStop(stop);
    server.Stop();
    std::fprintf(stderr, "vksim %s: stopped (%s)\n", kind.c_str(), why.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    sim::BlockStopSignals();
    sim::WatchParent();
    if (argc > 1 && std::string(argv[1]) == "quote")
        return sim::quote::RunQuoteCommand(std::vector<std::string>(argv + 2, argv + argc));
    const Args args = Parse(argc, argv);
    if (!args.error.empty())
        return Fail(args.error);
    if (args.words.empty())
        return Fail("usage: vksim universe|market|serve ...");
    if (args.words[0] == "universe") {
        std::fputs(sim::market::UniverseToJson(sim::market::DefaultUniverse()).c_str(), stdout);
        return 0;
    }
    if (args.words[0] == "market")
        return RunMarket(args);
    const std::string word = args.words[0] == "serve" && args.words.size() > 1 ? args.words[1] : args.words[0];
    if (word == "push" || word == "notice") {
        const bool serve = args.words[0] == "serve";
        const std::vector<std::string> rest(argv + (serve ? 3 : 2), argv + argc);
        return word == "push" ? sim::RunPushCommand(rest) : sim::RunNoticeCommand(rest);
    }
    if (args.words[0] == "serve")
        return RunServe(args);
    return Fail("unknown command " + args.words[0]);
}
