#include "quote/quote_command.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "market/clock.h"
#include "market/model.h"
#include "market/universe_file.h"
#include "platform/codec.h"
#include "quote/fixture.h"
#include "quote/quote_sim.h"
#include "quotecom/template_parser.h"

namespace sim::quote {
namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vksim quote: %s\n", message.c_str());
    return 2;
}

bool Number(const std::string& text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

std::optional<Compression> CompressionOf(const std::string& word, bool& ok)
{
    ok = true;
    if (word == "zlib")
        return Compression::Zlib;
    if (word == "lzw")
        return Compression::Lzw;
    if (word == "none")
        return Compression::None;
    ok = word == "off";
    return std::nullopt;
}

// "market action code [name]"
std::optional<NameTableEdit> EditOf(const std::string& text)
{
    std::istringstream in(text);
    NameTableEdit e;
    if (!(in >> e.marketId >> e.action >> e.code))
        return std::nullopt;
    std::getline(in >> std::ws, e.name);
    return e;
}

// Control lines (each acknowledged by "DONE <line>" on stdout): drop | refuse N | slow on|off | roll | reinit | compress none|zlib|lzw|off [N]
// | edit MARKET ACTION CODE [NAME] | notice TEXT | time MS (a manual clock only: exchange milliseconds)
void Control(QuoteSim& sim, market::MarketClock& clock, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    long long n = 0;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (word == "drop") {
        sim.DropAll();
    } else if (word == "refuse" && Number(rest, n)) {
        sim.RefuseLogins(int(n));
    } else if (word == "slow") {
        sim.SlowAnswers(rest != "off");
    } else if (word == "roll") {
        sim.RollNow();
    } else if (word == "reinit") {
        sim.Reinitialise();
    } else if (word == "compress") {
        std::istringstream parts(rest);
        std::string kind;
        long long size = 0;
        parts >> kind >> size;
        bool ok = false;
        const auto c = CompressionOf(kind, ok);
        if (ok)
            sim.ForceCompression(c, std::size_t(std::max(0LL, size)));
    } else if (word == "edit") {
        if (const auto e = EditOf(rest); !e || !sim.EditNameTable(*e))
            std::fprintf(stderr, "vksim quote: edit refused: %s\n", rest.c_str());
    } else if (word == "notice") {
        sim.Notice(platform::Utf8ToWide(rest));
    } else if (word == "time" && Number(rest, n) && clock.Mode() == market::ClockMode::Manual) {
        clock.Set(n);
    } else {
        std::fprintf(stderr, "vksim quote: unknown control line: %s\n", line.c_str());
    }
}

}  // namespace

int RunQuoteCommand(const std::vector<std::string>& args)
{
    std::vector<std::pair<std::string, std::string>> options;
    bool noStdin = false, slow = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-stdin")
            noStdin = true;
        else if (args[i] == "--slow")
            slow = true;
        else if (args[i].rfind("--", 0) == 0 && i + 1 < args.size())
            options.emplace_back(args[i], args[i + 1]), ++i;
        else
            return Fail("unexpected " + args[i]);
    }
    auto get = [&](const std::string& name) -> std::optional<std::string> {
        for (const auto& [k, v] : options)
            if (k == name)
                return v;
        return std::nullopt;
    };
    auto number = [&](const std::string& name, long long fallback, long long& out) {
        out = fallback;
        const auto v = get(name);
        return !v || Number(*v, out);
    };
    long long port, pushPort, noticePort, seed, pump, refuse, fragment, parent;
    if (!number("--port", 0, port) || !number("--push-port", 0, pushPort) ||
        !number("--notice-port", 0, noticePort) || !number("--seed", 7, seed) ||
        !number("--pump-ms", 250, pump) || !number("--refuse-logins", 0, refuse) ||
        !number("--fragment", 0, fragment) || !number("--parent-pid", 0, parent) || port < 0 || port > 65535 ||
        pushPort < 0 || pushPort > 65535 || noticePort < 0 || noticePort > 65535 || pump < 0)
        return Fail("numeric options take numbers");
    const auto mode = market::ParseClockMode(get("--clock").value_or("demo"));
    if (!mode)
        return Fail("--clock takes real, demo or manual");
    market::Universe universe = market::DefaultUniverse();
    if (const auto path = get("--universe")) {
        std::string error;
        auto loaded = market::LoadUniverseFile(*path, &error);
        if (!loaded)
            return Fail("bad universe file " + *path + ": " + error);
        universe = std::move(*loaded);
    }

    QuoteSimOptions simOptions;
    simOptions.seed = std::uint32_t(seed);
    simOptions.templatePath = get("--template").value_or(platform::WideToUtf8(Veko::QuoteCom::DefaultTemplateFilePath()));
    const auto root = get("--install-root");
    simOptions.filesRoot = get("--files").value_or(root ? ServedFilesRoot(*root) : "");
    for (const auto& [k, v] : options) {
        if (k != "--account")
            continue;
        const auto colon = v.find(':');
        if (colon == std::string::npos)
            return Fail("--account takes user:password");
        const auto ansi = [](const std::string& utf8) { return platform::WideToAnsi(platform::Utf8ToWide(utf8)); };
        if (simOptions.accounts.size() == 1 && simOptions.accounts[0].user == "demo")
            simOptions.accounts.clear();
        simOptions.accounts.push_back({ ansi(v.substr(0, colon)), ansi(v.substr(colon + 1)) });
    }

    auto model = std::make_shared<market::MarketModel>(universe, std::uint64_t(seed));
    auto clock = std::make_shared<market::MarketClock>(*mode, model->GetCalendar());
    QuoteSim sim(model, clock, simOptions);
    if (const auto path = get("--log-json"); path && !sim.Log()->SetJsonLines(*path))
        return Fail("cannot open " + *path);
    sim.RefuseLogins(int(refuse));
    sim.SlowAnswers(slow);
    if (const auto c = get("--compression")) {
        bool ok = false;
        const auto kind = CompressionOf(*c, ok);
        if (!ok)
            return Fail("--compression takes none, zlib or lzw");
        sim.ForceCompression(kind, std::size_t(fragment));
    } else if (fragment > 0) {
        sim.ForceCompression(Compression::None, std::size_t(fragment));
    }
    for (const auto& [k, v] : options)
        if (k == "--edit")
            if (const auto e = EditOf(v); !e || !sim.EditNameTable(*e))
                return Fail("--edit refused: " + v);

    std::string error;
    if (!sim.Start(std::uint16_t(port), std::uint16_t(pushPort), &error))
        return Fail(error);
    if (root) {
        FixtureOptions fixture { *root, sim.Port(), sim.PushPort(), simOptions.templatePath,
                                 std::uint16_t(noticePort) };
        if (!WriteInstallRoot(fixture, universe, &error))
            return Fail(error);
    }
    if (const auto path = get("--port-file"); path && !WritePortFile(*path, sim.Port(), &error))
        return Fail(error);
    if (const auto path = get("--push-port-file"); path && !WritePortFile(*path, sim.PushPort(), &error))
        return Fail(error);
    if (pump > 0)
        sim.StartPump(int(pump));
    PrintReady("quote", sim.Port());
    PrintReady("quotepush", sim.PushPort());
    StopOptions stop;
    stop.watchStdin = !noStdin;
    stop.parentPid = pid_t(parent);
    stop.done = [&sim] { return sim.Done(); };
    stop.onLine = [&sim, &clock](const std::string& line) {
        Control(sim, *clock, line);
        // Tells a driving test that the switch is in place.
        std::printf("DONE %s\n", line.c_str());
        std::fflush(stdout);
    };
    const std::string why = WaitForStop(stop);
    sim.Stop();
    std::fprintf(stderr, "vksim quote: stopped (%s)\n", why.c_str());
    return 0;
}

}  // namespace sim::quote
