#include "quote/quote_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/install_files.h"
#include "common/process.h"
#include "info/info_command.h"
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

// One control line: drop | refuse N | slow on|off | roll | reinit | compress none|zlib|lzw|off [N]
// | edit MARKET ACTION CODE [NAME] | notice TEXT | time MS | advance MS (a manual clock only:
// exchange milliseconds) | pump [N] | rate N | price CODE P|model | limit CODE up|down. Empty when it
// took effect, else why not.
std::string Control(QuoteSim& sim, market::MarketClock& clock, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    long long n = 0;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (word == "drop") {
        sim.DropAll();
    } else if (word == "refuse") {
        if (!Number(rest, n) || n < 0)
            return "refuse takes a count";
        sim.RefuseLogins(int(n));
    } else if (word == "slow") {
        if (rest != "on" && rest != "off" && !rest.empty())
            return "slow takes on or off";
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
        if (!ok)
            return "compress takes none, zlib, lzw or off";
        sim.ForceCompression(c, std::size_t(std::max(0LL, size)));
    } else if (word == "edit") {
        if (const auto e = EditOf(rest); !e || !sim.EditNameTable(*e))
            return "edit refused: " + rest;
    } else if (word == "notice") {
        sim.Notice(platform::Utf8ToWide(rest));
    } else if (word == "time") {
        if (!Number(rest, n))
            return "time takes exchange milliseconds since 1970";
        if (clock.Mode() != market::ClockMode::Manual)
            return "time sets only a manual clock (--clock manual)";
        clock.Set(n);
    } else if (word == "advance") {
        if (!Number(rest, n) || n < 0 || n > 10LL * 366 * 86400000)
            return "advance takes milliseconds, 0 to ten years";
        if (clock.Mode() != market::ClockMode::Manual)
            return "advance moves only a manual clock (--clock manual)";
        clock.Advance(n);
    } else if (word == "pump") {
        if (rest.empty())
            n = 1;
        else if (!Number(rest, n) || n < 1 || n > 100000)
            return "pump takes a count of rounds, 1 to 100000";
        // Each round's records are written when PumpOnce returns.
        for (long long i = 0; i < n; ++i)
            sim.PumpOnce();
    } else if (word == "rate") {
        if (!Number(rest, n) || !sim.SetPushRate(n))
            return "rate takes records a second per push connection, 0 (stop) to " +
                   std::to_string(QuoteSim::kMaxPushRate);
    } else if (word == "price" || word == "limit") {
        std::istringstream parts(rest);
        std::string code, value, extra;
        if (!(parts >> code >> value) || (parts >> extra))
            return word == "price" ? "price takes CODE PRICE or CODE model" : "limit takes CODE up or CODE down";
        if (word == "limit" && value != "up" && value != "down")
            return "limit takes up or down";
        const std::string why = word == "price" ? sim.FixPrice(code, value) : sim.FixLimit(code, value == "up");
        if (!why.empty())
            return why;
    } else {
        return "unknown control line (drop, refuse, slow, roll, reinit, compress, edit, notice, time, advance, pump, "
               "rate, price, limit, stop)";
    }
    return {};
}

}  // namespace

int RunQuoteCommand(const std::vector<std::string>& args)
{
    std::vector<std::pair<std::string, std::string>> options;
    bool noStdin = false, slow = false, force = false, panels = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-stdin")
            noStdin = true;
        else if (args[i] == "--panels")
            panels = true;
        else if (args[i] == "--slow")
            slow = true;
        else if (args[i] == "--force")
            force = true;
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
    long long port, pushPort, noticePort, seed, pump, refuse, fragment, parent, rate;
    if (!number("--port", 0, port) || !number("--push-port", 0, pushPort) ||
        !number("--notice-port", 0, noticePort) || !number("--seed", 7, seed) ||
        !number("--pump-ms", 250, pump) || !number("--refuse-logins", 0, refuse) ||
        !number("--fragment", 0, fragment) || !number("--parent-pid", 0, parent) ||
        !number("--push-rate", 0, rate) || port < 0 || port > 65535 ||
        pushPort < 0 || pushPort > 65535 || noticePort < 0 || noticePort > 65535 || pump < 0)
        return Fail("numeric options take numbers");
    const auto mode = market::ParseClockMode(get("--clock").value_or("demo"));
    if (!mode)
        return Fail("--clock takes real, demo or manual");
    std::string error;
    const auto root = get("--install-root");
    if (root && !MayWriteInstallRoot(*root, force, error))
        return Fail(error);
    market::Universe universe = panels ? market::PanelUniverse() : market::DefaultUniverse();
    if (const auto path = get("--universe")) {
        if (panels)
            return Fail("--panels and --universe exclude each other (vksim universe --panels writes a file)");
        std::string error;
        auto loaded = market::LoadUniverseFile(*path, &error);
        if (!loaded)
            return Fail("bad universe file " + *path + ": " + error);
        universe = std::move(*loaded);
    }

    QuoteSimOptions simOptions;
    simOptions.seed = std::uint32_t(seed);
    simOptions.templatePath = get("--template").value_or(platform::WideToUtf8(Veko::QuoteCom::DefaultTemplateFilePath()));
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

    if (!sim.Start(std::uint16_t(port), std::uint16_t(pushPort), &error))
        return Fail(error);
    if (root) {
        FixtureOptions fixture { *root, sim.Port(), sim.PushPort(), simOptions.templatePath,
                                 std::uint16_t(noticePort), force, sim.DomesticMainContracts() };
        if (!WriteInstallRoot(fixture, universe, &error))
            return Fail(error);
    }
    std::unique_ptr<info::InfoServer> infoServer;
    if (const auto infoPort = get("--info-port")) {
        long long p = 0;
        if (!Number(*infoPort, p) || p < 0 || p > 65535)
            return Fail("--info-port takes 0 to 65535");
        const info::BesideQuote beside { std::uint16_t(p), get("--info-port-file"), root, force, std::uint64_t(seed) };
        if (!(infoServer = info::StartBesideQuote(model, clock, sim.Log(), beside, &error)))
            return Fail(error);
    }
    if (const auto path = get("--port-file"); path && !WritePortFile(*path, sim.Port(), &error))
        return Fail(error);
    if (const auto path = get("--push-port-file"); path && !WritePortFile(*path, sim.PushPort(), &error))
        return Fail(error);
    if (pump > 0)
        sim.StartPump(int(pump));
    if (!sim.SetPushRate(rate))
        return Fail("--push-rate takes 0 to " + std::to_string(QuoteSim::kMaxPushRate));
    PrintReady("quote", sim.Port());
    PrintReady("quotepush", sim.PushPort());
    if (infoServer)
        PrintReady("info", infoServer->Port());
    StopOptions stop;
    stop.watchStdin = !noStdin;
    stop.parentPid = pid_t(parent);
    stop.done = [&sim] { return sim.Done(); };
    stop.onLine = [&sim, &clock, &infoServer](const std::string& line) {
        // Tells a driving program that the switch is in place, or that it was refused.
        const bool info = infoServer && info::InfoServer::TakesLine(line);
        if (const std::string why = info ? infoServer->Control(line) : Control(sim, *clock, line); !why.empty()) {
            std::fprintf(stderr, "vksim quote: %s: %s\n", line.c_str(), why.c_str());
            std::printf("ERROR %s\n", line.c_str());
        } else {
            std::printf("DONE %s\n", line.c_str());
        }
        std::fflush(stdout);
    };
    const std::string why = WaitForStop(stop);
    if (infoServer)
        infoServer->Stop();
    sim.Stop();
    std::fprintf(stderr, "vksim quote: stopped (%s)\n", why.c_str());
    return 0;
}

}  // namespace sim::quote
